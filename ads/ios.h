#pragma once
// The iOS part of the build settings; it carries nothing yet.

struct IOS {};
