#include "platform/sdl/outside_commands.h"

namespace platform {

// A desktop window takes its commands from a script only.
std::unique_ptr<OutsideCommands> OutsideCommands::Open() {
    return nullptr;
}

}  // namespace platform
