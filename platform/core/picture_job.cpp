/*
 * Hands a decode's result from one thread to another: Finish stores it under the mutex and Take
 * moves it out.
 */
#include "platform/core/picture_job.h"

#include <utility>

namespace platform {

std::shared_ptr<PictureJob> PictureJob::Ended(std::shared_ptr<const DecodedPicture> decoded,
                                              std::string error) {
    // The deadline does not matter here, since the job is finished before anyone else sees it.
    auto job = std::make_shared<PictureJob>(Clock::now());
    job->Finish(std::move(decoded), std::move(error));
    return job;
}

void PictureJob::Finish(std::shared_ptr<const DecodedPicture> decoded, std::string error) {
    const std::lock_guard lock(mutex_);
    finished_ = true;
    decoded_ = std::move(decoded);
    error_ = std::move(error);
}

bool PictureJob::finished() const {
    const std::lock_guard lock(mutex_);
    return finished_;
}

bool PictureJob::done() const {
    // The deadline is constant and needs no lock. Past it, Take gives the time-limit reason until
    // Finish has run.
    return finished() || Clock::now() >= deadline_;
}

std::shared_ptr<const DecodedPicture> PictureJob::Take(std::string& error) {
    const std::lock_guard lock(mutex_);
    if (!finished_) {
        error = "the picture took too long to decode";
        return nullptr;
    }
    if (decoded_ == nullptr) {
        error = error_;
    }
    // The pixels move out, so only one call gets them.
    return std::move(decoded_);
}

}  // namespace platform
