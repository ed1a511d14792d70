#pragma once
// The privacy windows of the first screen, on a canvas of their own above the screen's: the
// consent window a first start shows, and the policy view window with the withdrawal.

namespace platform {
class Button;
class Engine;
class Object;
}  // namespace platform

namespace privacy_windows {

// "PrivacyCanvas" with "PrivacyWindowControl", the hidden "PrivacyWindow" and the hidden
// "PolicyLookWindow". Returns the policy view window, for the button that opens it.
platform::Object& AddPrivacyWindows(platform::Engine& engine);

// Makes `button` open the policy view window, with or without its withdrawal.
void OpensPolicyView(platform::Button& button, platform::Object& policyLookWindow, bool withdrawal);

}  // namespace privacy_windows
