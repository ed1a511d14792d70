#pragma once
// The thin analytics entry point: sends a ready-made event name unchanged.

#include <string_view>

class FirebaseSendAnalytics {
public:
    FirebaseSendAnalytics() = delete;

    // Safe to call at any time; without a running engine the event is dropped.
    static void LogEvent(std::string_view message);
};
