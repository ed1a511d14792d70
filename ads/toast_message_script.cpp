/*
 * Stores the notice text, then shows it through the engine's notices, stamped with the real-time
 * clock.
 */
#include "ads/toast_message_script.h"

#include "platform/core/engine.h"

void ToastMessageScript::showToastOnUiThread(const std::string& text) {
    toastString = text;
    showToast();
}

void ToastMessageScript::showToast() {
    platform::Engine& runtime = engine();
    runtime.notices().Show(toastString, runtime.clock().realtimeSinceStartup());
}
