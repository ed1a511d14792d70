/*
 * Counts and logs each reference reported absent, and returns the checker so that calls chain.
 */
#include "platform/core/reference_check.h"

#include "platform/core/log.h"

namespace platform {

ReferenceCheck& ReferenceCheck::Report(std::string_view field, bool present) {
    if (!present) {
        ++missing_;
        log_.Write(className_ + "." + std::string(field) + " missing");
    }
    return *this;
}

}  // namespace platform
