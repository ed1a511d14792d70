#pragma once
// One downloaded picture being decoded away from the frames, on a thread of its own: whoever
// waits for it asks `done()` each frame and takes the pixels, or the reason there are none,
// once it is. A decode that outlasts its time limit is given up (its thread still ends on its
// own; the picture store joins it).

#include <chrono>
#include <memory>
#include <mutex>
#include <string>

#include "platform/core/decoded_picture.h"

namespace platform {

class PictureJob {
public:
    using Clock = std::chrono::steady_clock;

    explicit PictureJob(Clock::time_point deadline) : deadline_(deadline) {}
    // A job that ended before it started: refused, or decoded where it was asked.
    static std::shared_ptr<PictureJob> Ended(std::shared_ptr<const DecodedPicture> decoded,
                                             std::string error);

    // The decode's result, from whichever thread ran it.
    void Finish(std::shared_ptr<const DecodedPicture> decoded, std::string error);
    // Finished, or past the time limit.
    bool done() const;
    // Whether the decode has ended, in time or not.
    bool finished() const;
    // The pixels once done, or nullptr with the reason in `error` (the time limit too).
    std::shared_ptr<const DecodedPicture> Take(std::string& error);

private:
    const Clock::time_point deadline_;
    mutable std::mutex mutex_;
    bool finished_ = false;
    std::shared_ptr<const DecodedPicture> decoded_;
    std::string error_;
};

}  // namespace platform
