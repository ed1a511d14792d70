/*
 * Only the latest notice can be current, and it lapses once exactly kShowSeconds have passed.
 */
#include "platform/core/notices.h"

namespace platform {

const Notices::Notice* Notices::Current(double realTimeNow) const {
    if (all_.empty()) {
        return nullptr;
    }
    const Notice& last = all_.back();
    return realTimeNow - last.shownAt < kShowSeconds ? &last : nullptr;
}

}  // namespace platform
