#pragma once
// The order in which the keyboard and the gamepad walk each screen's and each window's
// controls, authored with the screens: one table per screen and per window template.

#include <string_view>

namespace platform {
class Engine;
class Object;
}  // namespace platform

// Puts the named screen's orders on its objects; called at the end of the screen's builder.
void AddScreenFocusOrders(platform::Engine& engine, std::string_view screen);
// Puts a window template's orders on a fresh copy of it (the template's root).
void AddTemplateFocusOrders(platform::Object& root, std::string_view templateName);
