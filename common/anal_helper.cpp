/*
 * Turns the game's ad, button, content and progress events into analytics event names and sends
 * them. The public methods pick the fixed words, Send joins them and passes the result to
 * FirebaseSendAnalytics. Overloads that take an enumeration look the value up in a name table
 * first, then call the overload that takes text. No state is kept between calls.
 */
#include "common/anal_helper.h"

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>

#include "common/firebase_send_analytics.h"

namespace {

// The value itself is the index, so each table must list its names in enumerator order. A negative
// value becomes a huge index in the cast, so the single bound check catches both ends: with five
// names, 5 and -1 both give nullopt.
template <class Enum, std::size_t N>
std::optional<std::string_view> MemberName(Enum value,
                                           const std::array<std::string_view, N>& names) {
    const auto index = static_cast<std::size_t>(value);
    if (index >= names.size()) {
        return std::nullopt;
    }
    return names[index];
}

std::optional<std::string_view> NameOf(AnalHelper::StandartButton button) {
    static constexpr std::array<std::string_view, 5> kNames = {"START", "MORE_GAMES", "RATING",
                                                               "SHARE", "INAPP_STORE"};
    return MemberName(button, kNames);
}

std::optional<std::string_view> NameOf(AnalHelper::StandartProgress progress) {
    static constexpr std::array<std::string_view, 3> kNames = {"TUTOR", "LEVEL", "QUEST"};
    return MemberName(progress, kNames);
}

// Joins the parts without any separator, so the underscores must be in the parts themselves.
void Send(std::initializer_list<std::string_view> parts) {
    std::string name;
    for (const std::string_view part : parts) {
        name += part;
    }
    FirebaseSendAnalytics::LogEvent(name);
}

}  // namespace

// Content and isStart matter only for rewarded ads. With content "LIFE" on Unity, a start sends
// AD_REWARDED_LIFE_START; a finish sends AD_REWARDED_LIFE_FINISH, AD_REWARDED_UNITY and
// AD_REWARDED.
void AnalHelper::SendAdsEvent(AdsType type, Text content, bool isStart) {
    switch (type) {
        case AdsType::BANNER:
            Send({"AD_BANNER"});
            return;
        // The "INTERSITIAL" spelling is what the reports have always been filed under.
        case AdsType::INTERSTITIAL_UNITY:
            Send({"AD_INTERSITIAL_UNITY"});
            Send({"AD_INTERSITIAL"});
            return;
        case AdsType::INTERSTITIAL_ADMOB:
            Send({"AD_INTERSITIAL_ADMOB"});
            Send({"AD_INTERSITIAL"});
            return;
        case AdsType::REWARDED_UNITY:
        case AdsType::REWARDED_ADMOB:
            if (isStart) {
                Send({"AD_REWARDED_", content.value_or(""), "_START"});
                return;
            }
            Send({"AD_REWARDED_", content.value_or(""), "_FINISH"});
            // The AdMob twin has always been reported without the AD_ prefix.
            Send({type == AdsType::REWARDED_UNITY ? "AD_REWARDED_UNITY" : "REWARDED_ADMOB"});
            Send({"AD_REWARDED"});
            return;
    }
}

void AnalHelper::SendAdsEvent(AdsType type) {
    SendAdsEvent(type, std::nullopt, true);
}

void AnalHelper::SendButtonEvent(Text nameOfScreen, Text nameOfButton) {
    Send({"BUTTON_", nameOfScreen.value_or(""), "_", nameOfButton.value_or("")});
}

void AnalHelper::SendButtonEvent(Text nameOfScreen, StandartButton nameOfButton) {
    // The name found is text, so the call below picks the text overload and does not recurse.
    if (const auto button = NameOf(nameOfButton)) {
        SendButtonEvent(nameOfScreen, *button);
    }
}

void AnalHelper::SendContentEvent(Text nameOfContent, int indexOfContent) {
    Send({"CONTENT_", nameOfContent.value_or(""), "_", std::to_string(indexOfContent)});
}

// Unlike the other events this one has no leading prefix: "LEVEL" and 7 give LEVEL_COMPLETE_7.
void AnalHelper::SendProgressEvent(Text nameOfProgress, int stepOfProgress) {
    Send({nameOfProgress.value_or(""), "_COMPLETE_", std::to_string(stepOfProgress)});
}

void AnalHelper::SendProgressEvent(StandartProgress nameOfProgress, int stepOfProgress) {
    if (const auto progress = NameOf(nameOfProgress)) {
        SendProgressEvent(*progress, stepOfProgress);
    }
}
