#pragma once
// How scripts name objects: a name, or a path of names down from an object through its
// children ("Decline/Text", "PauseWindow/Panel/Restart").

#include <string_view>

namespace platform {

class Engine;
class Object;

// The object `path` names, the one on screen first (a name may stand in several windows),
// else the first one in the hierarchy; nullptr when none.
Object* FindByPath(const Engine& engine, std::string_view path);

}  // namespace platform
