#include "platform/core/save_watch.h"

#include <string>

#include "platform/core/notices.h"
#include "platform/core/preferences.h"

namespace platform {

// Polls the unsaved reason and turns each spell of failure into one notice and spaced retries.
void SaveWatch::Update(Preferences& preferences, Notices& notices, double realTimeNow) {
    if (preferences.unsavedReason().empty()) {
        failing_ = false;
        return;
    }
    if (!failing_) {
        failing_ = true;
        nextRetry_ = realTimeNow + kRetrySeconds;
        notices.Show(std::string(kNotice), realTimeNow);
        return;
    }
    // A failure first seen at 10.0 sets 13.0; a call at 13.1 retries and sets 16.1.
    if (realTimeNow >= nextRetry_) {
        nextRetry_ = realTimeNow + kRetrySeconds;
        preferences.RetrySaving();
    }
}

}  // namespace platform
