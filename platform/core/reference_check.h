#pragma once
// Checks a component's authored references once its screen or template is built: each one
// missing writes one log line naming the class and the field ("GameController.WinWindow
// missing"), so a wrongly wired screen shows up at once instead of silently doing nothing.
// Handlers that controls bind by name are checked the same way ("Rate.OnClick_Star missing").

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component_ref.h"
#include "platform/core/object_ref.h"

namespace platform {

class HandlerTable;
class LogSink;
struct Template;

class ReferenceCheck {
public:
    explicit ReferenceCheck(LogSink& log) : log_(log) {}

    // Names the class whose fields the next Require calls check.
    ReferenceCheck& In(std::string_view className) {
        className_ = className;
        return *this;
    }

    // A handle, or a template (templates live as long as the engine, so they are held plainly).
    template <class Ref>
    ReferenceCheck& Require(std::string_view field, const Ref& ref) {
        return Report(field, IsSet(ref));
    }
    // A list must have at least one entry, and every entry must be set.
    template <class Ref>
    ReferenceCheck& Require(std::string_view field, const std::vector<Ref>& refs) {
        if (refs.empty()) {
            return Report(field, false);
        }
        for (std::size_t i = 0; i < refs.size(); ++i) {
            Report(std::string(field) + "[" + std::to_string(i) + "]", IsSet(refs[i]));
        }
        return *this;
    }

    // A handler a control calls by name must stand in its target's table.
    ReferenceCheck& RequireHandler(const HandlerTable& table, std::string_view handler);

    int missingCount() const { return missing_; }

private:
    static bool IsSet(const ObjectRef& ref) { return ref.Get() != nullptr; }
    template <class T>
    static bool IsSet(const ComponentRef<T>& ref) {
        return ref.Get() != nullptr;
    }
    static bool IsSet(const Template* tmpl) { return tmpl != nullptr; }

    ReferenceCheck& Report(std::string_view field, bool present);

    LogSink& log_;
    std::string className_;
    int missing_ = 0;
};

}  // namespace platform
