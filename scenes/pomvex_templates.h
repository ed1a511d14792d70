#pragma once
// The cross-promotion templates: the full-screen ad, the icon and the icon's panel.

#include "platform/core/templates.h"

// Registers "PomvexAdsPrefabs/PomvexAdsCanvas", "PomvexAdsPrefabs/PomvexAdsIcon" and
// "PomvexAdsPrefabs/PomvexAdsIconIntersitial".
void RegisterPomvexTemplates(platform::TemplateLibrary& library);
