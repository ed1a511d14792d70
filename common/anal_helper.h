#pragma once
// Builds every analytics event name of the game from a few fixed formats and sends it.

#include <optional>
#include <string_view>

class AnalHelper {
public:
    AnalHelper() = delete;

    enum class AdsType {
        BANNER = 0,
        INTERSTITIAL_UNITY = 1,
        INTERSTITIAL_ADMOB = 2,
        REWARDED_UNITY = 3,
        REWARDED_ADMOB = 4,
    };
    enum class StandartButton {
        START = 0,
        MORE_GAMES = 1,
        RATING = 2,
        SHARE = 3,
        INAPP_STORE = 4,
    };
    enum class StandartProgress {
        TUTOR = 0,
        LEVEL = 1,
        QUEST = 2,
    };

    // An absent text (std::nullopt) is inserted as empty text. A value outside an enumeration
    // sends nothing.
    using Text = std::optional<std::string_view>;

    static void SendAdsEvent(AdsType type, Text content, bool isStart);
    static void SendAdsEvent(AdsType type);
    static void SendButtonEvent(Text nameOfScreen, Text nameOfButton);
    static void SendButtonEvent(Text nameOfScreen, StandartButton nameOfButton);
    static void SendContentEvent(Text nameOfContent, int indexOfContent);
    static void SendProgressEvent(Text nameOfProgress, int stepOfProgress);
    static void SendProgressEvent(StandartProgress nameOfProgress, int stepOfProgress);
};
