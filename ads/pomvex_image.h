#pragma once
// Holds the downloaded picture an Image on the same object shows. The authored art stays as a
// stand-in until images can draw downloaded bytes; an empty picture clears the art.

#include "ads/pomvex_picture.h"
#include "platform/core/component.h"

namespace platform {
class Image;
}

class PomvexImage : public platform::Component {
public:
    const PomvexPicture& picture() const { return picture_; }

    // Sets the picture `image` shows.
    static void Set(platform::Image& image, const PomvexPicture& picture);
    // Gives `to` the picture `from` shows now, downloaded or authored.
    static void Copy(const platform::Image& from, platform::Image& to);
    // The downloaded picture `image` shows; empty when it shows authored art or nothing.
    static PomvexPicture Of(const platform::Image& image);

    void Inspect(nlohmann::json& out) const override;

private:
    PomvexPicture picture_;
};
