#pragma once
// The hero templates, one per entry of content/data/heroes.json, registered under
// "Characters/<name>" so that the play screen can copy the chosen one.

#include <string>
#include <string_view>

namespace platform {
class Engine;
}

// The asset path of the hero template named `name` ("vellor_0" → "Characters/vellor_0").
std::string HeroTemplatePath(std::string_view name);

// Reads the hero data and registers a template for each valid entry; a broken entry is left out
// with a log line.
void RegisterHeroTemplates(platform::Engine& engine);
