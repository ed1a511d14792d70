#pragma once
// Watches the player's preferences for writes that could not be saved: tries them again every
// few seconds and tells the player, once each time saving stops working.

#include <string_view>

namespace platform {

class Notices;
class Preferences;

class SaveWatch {
public:
    static constexpr double kRetrySeconds = 3.0;
    // In English: the runtime has no localized texts of its own.
    static constexpr std::string_view kNotice = "Progress cannot be saved";

    // Called once a frame with the real clock.
    void Update(Preferences& preferences, Notices& notices, double realTimeNow);

private:
    bool failing_ = false;
    double nextRetry_ = 0.0;
};

}  // namespace platform
