/*
 * Finds the object a script names by searching depth first from the engine's roots for the first
 * active match, keeping the first inactive one as a fallback. FindByPath splits the path at its
 * first slash; Collect compares the head with each object's name and leaves the rest to
 * Object::FindChild.
 */
#include "platform/automation/object_path.h"

#include <memory>

#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace platform {

namespace {

struct Matches {
    Object* shown = nullptr;
    Object* any = nullptr;
};

void Collect(const Object& object, std::string_view head, std::string_view rest, Matches& matches) {
    // A shown match ends the search for the remaining roots too; a destroyed object is skipped
    // with its children.
    if (matches.shown != nullptr || object.isDestroyed()) {
        return;
    }
    if (object.name() == head) {
        Object* found = rest.empty() ? const_cast<Object*>(&object) : object.FindChild(rest);
        if (found != nullptr) {
            if (found->activeInHierarchy()) {
                matches.shown = found;
                return;
            }
            if (matches.any == nullptr) {
                matches.any = found;
            }
        }
    }
    for (const auto& child : object.children()) {
        Collect(*child, head, rest, matches);
    }
}

}  // namespace

Object* FindByPath(const Engine& engine, std::string_view path) {
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    // Refuses "", "/Text" and "Decline/".
    if (head.empty() || (slash != std::string_view::npos && rest.empty())) {
        return nullptr;
    }
    Matches matches;
    for (const auto& root : engine.roots()) {
        Collect(*root, head, rest, matches);
    }
    return matches.shown != nullptr ? matches.shown : matches.any;
}

}  // namespace platform
