/*
 * A failed check is counted and logged but never stops the chain, so one pass reports every gap.
 */
#include "platform/core/reference_check.h"

#include "platform/core/handler_table.h"
#include "platform/core/log.h"

namespace platform {

ReferenceCheck& ReferenceCheck::RequireHandler(const HandlerTable& table,
                                               std::string_view handler) {
    if (table.Find(handler) == nullptr) {
        ++missing_;
        // Named after the table's class, whatever In last set.
        log_.Write(table.className() + "." + std::string(handler) + " missing");
    }
    return *this;
}

ReferenceCheck& ReferenceCheck::Report(std::string_view field, bool present) {
    if (!present) {
        ++missing_;
        // Without an earlier In call the name is empty and the line starts with the dot.
        log_.Write(className_ + "." + std::string(field) + " missing");
    }
    return *this;
}

}  // namespace platform
