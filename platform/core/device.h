#pragma once
// Device services: language, network reachability, the back key, opening addresses, quitting.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Device {
public:
    using UrlOpener = std::function<void(const std::string& url)>;

    // The parts of a locale that choose texts and faces: "zh_TW.UTF-8" is {"zh", "", "TW"},
    // "zh-Hant" {"zh", "Hant", ""}, "sr_RS@latin" {"sr", "Latn", "RS"}.
    struct Locale {
        std::string language = "en";  // ISO 639 code, lower case
        std::string script;           // ISO 15924 code in title case, or ""
        std::string region;           // ISO 3166 code in upper case (or UN M.49 digits), or ""
        bool operator==(const Locale&) const = default;
    };

    // POSIX ("pt_BR.UTF-8@euro") and BCP 47 ("zh-Hant-TW") forms; nullopt for anything else.
    // "C" and "POSIX" are English.
    static std::optional<Locale> ParseLocale(std::string_view text);

    // ISO 639 code of the device language, lower case ("en", "ru", "de", ...).
    const std::string& language() const { return locale_.language; }
    const Locale& locale() const { return locale_; }
    // Takes a whole locale or a bare language code; anything unreadable is English.
    void SetLanguage(std::string_view locale);
    bool IsRussian() const { return locale_.language == "ru"; }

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

    // The OS locale as the environment gives it ("zh_TW.UTF-8"), "en" when none is set.
    static std::string SystemLocale();

private:
    Locale locale_;
    bool networkReachable_ = true;
    bool backKeyPressed_ = false;
    bool quitRequested_ = false;
    int screenWidth_ = 1920;
    int screenHeight_ = 1080;
    UrlOpener urlOpener_;
    std::vector<std::string> openedUrls_;
};

}  // namespace platform
