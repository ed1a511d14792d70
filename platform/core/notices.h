#pragma once
// Short on-screen notices (toasts): recorded here, drawn by the UI toolkit for about 2 s.

#include <string>
#include <vector>

namespace platform {

class Notices {
public:
    static constexpr double kShowSeconds = 2.0;

    struct Notice {
        std::string text;
        double shownAt;  // real clock
    };

    void Show(std::string text, double realTimeNow) {
        all_.push_back({std::move(text), realTimeNow});
    }
    const std::vector<Notice>& all() const { return all_; }
    // The notice to draw now, or nullptr.
    const Notice* Current(double realTimeNow) const;

private:
    std::vector<Notice> all_;
};

}  // namespace platform
