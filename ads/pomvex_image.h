#pragma once
// Holds the downloaded picture an Image on the same object shows: its bytes go to the engine's
// picture store and the Image draws them by the store's key. An empty picture clears the art.

#include <memory>
#include <optional>
#include <string>

#include "ads/pomvex_picture.h"
#include "platform/core/component.h"

namespace platform {
class Image;
class PictureJob;
class PictureStore;
class WebRequest;
}  // namespace platform

class PomvexImage : public platform::Component {
public:
    const PomvexPicture& picture() const { return picture_; }
    // The picture store's key for the picture, which the Image's sprite carries; empty without
    // a picture.
    const std::string& art() const { return art_; }

    // Starts decoding the picture a finished download brings, away from the frames; the job
    // has ended at once for a transfer error or a body that is no picture or over the limits.
    static std::shared_ptr<platform::PictureJob> StartReceiving(
        const platform::WebRequest& request);
    // The picture of `job`, once done, decoded whole; nullopt with the reason in `error` (the
    // transfer's error, a body that is no picture, a damaged one, one over the size limit or
    // the budget, one that took too long), and then the authored picture stays.
    static std::optional<PomvexPicture> Received(const platform::WebRequest& request,
                                                 platform::PictureJob& job, std::string& error);
    // Sets the picture `image` shows.
    static void Set(platform::Image& image, const PomvexPicture& picture);
    // Gives `to` the picture `from` shows now, downloaded or authored.
    static void Copy(const platform::Image& from, platform::Image& to);
    // The downloaded picture `image` shows; empty when it shows authored art or nothing.
    static PomvexPicture Of(const platform::Image& image);

    void Inspect(nlohmann::json& out) const override;

    // Gives the stored picture back, whether or not this ever woke (an inactive copy does not).
    ~PomvexImage() override;

private:
    // Keeps `picture`, stored under a key of its own use; the previous one is given back.
    void Hold(const PomvexPicture& picture);
    // Points the image's sprite at the held picture, at the size the sprite had.
    void ShowOn(platform::Image& image) const;

    PomvexPicture picture_;
    std::string art_;
    platform::PictureStore* store_ = nullptr;  // the engine's, which outlives every component
};
