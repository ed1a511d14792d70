#pragma once
// Device services: language, network reachability, the back key, opening addresses, quitting.

#include <functional>
#include <string>
#include <vector>

namespace platform {

class Device {
public:
    using UrlOpener = std::function<void(const std::string& url)>;

    // ISO 639-1 code of the device language, lower case ("en", "ru", "de", ...).
    const std::string& language() const { return language_; }
    void SetLanguage(std::string code);
    bool IsRussian() const { return language_ == "ru"; }

    bool networkReachable() const { return networkReachable_; }
    void SetNetworkReachable(bool reachable) { networkReachable_ = reachable; }

    // The back key counts for the frame in which it was pressed.
    bool backKeyPressed() const { return backKeyPressed_; }
    void PressBackKey() { backKeyPressed_ = true; }
    void EndFrame() { backKeyPressed_ = false; }

    // Opens http and https addresses through the host's opener; anything else is refused with
    // a log line. Every opened address is recorded.
    bool OpenURL(const std::string& url);
    void SetUrlOpener(UrlOpener opener) { urlOpener_ = std::move(opener); }
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }

    // The drawable size in pixels; the UI canvas scales to it.
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    void SetScreenSize(int width, int height);

    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // The OS locale's language ("ru_RU.UTF-8" gives "ru"), "en" when none is set.
    static std::string LanguageFromLocale();

private:
    std::string language_ = "en";
    bool networkReachable_ = true;
    bool backKeyPressed_ = false;
    bool quitRequested_ = false;
    int screenWidth_ = 1920;
    int screenHeight_ = 1080;
    UrlOpener urlOpener_;
    std::vector<std::string> openedUrls_;
};

}  // namespace platform
