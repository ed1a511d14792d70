#pragma once
// What a banner or interstitial load asks the ad network for: here, only the devices that are
// to be served test ads.

#include <string>
#include <utility>
#include <vector>

namespace platform {

class AdRequest {
public:
    class Builder {
    public:
        Builder& AddTestDevice(std::string id) {
            testDevices_.push_back(std::move(id));
            return *this;
        }
        AdRequest Build() const { return AdRequest(testDevices_); }

    private:
        std::vector<std::string> testDevices_;
    };

    AdRequest() = default;

    // In the order they were added.
    const std::vector<std::string>& testDevices() const { return testDevices_; }

private:
    explicit AdRequest(std::vector<std::string> testDevices)
        : testDevices_(std::move(testDevices)) {}

    std::vector<std::string> testDevices_;
};

}  // namespace platform
