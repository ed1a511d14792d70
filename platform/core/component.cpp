#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace platform {

Component::Component() : handle_(HandleRegistry::Instance().Register(this)) {}

Component::~Component() {
    HandleRegistry::Instance().Release(handle_);
}

Engine& Component::engine() const {
    return object_->engine();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    // Until Awake has run, or while the object is inactive, just the flag changes;
    // Engine::Activate reads it later and runs OnEnable then.
    if (object_ == nullptr || !object_->live() || !object_->activeInHierarchy() || !awoken_) {
        return;
    }
    if (enabled) {
        engine().EnableComponent(*this);
    } else {
        engine().DisableComponent(*this);
    }
}

void Component::Update() {
    // RunPass sees the cleared flag right after this call and marks its list stale, so DropStale
    // takes the component out.
    runsUpdate_ = false;
}

void Component::LateUpdate() {
    runsLateUpdate_ = false;
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && object_ != nullptr && object_->live() &&
           object_->activeInHierarchy();
}

RoutineId Component::StartCoroutine(Routine routine) {
    return engine().StartRoutine(*this, std::move(routine));
}

void Component::StopCoroutine(RoutineId id) {
    engine().StopRoutine(id);
}

void Component::WakeCoroutine(RoutineId id) {
    engine().WakeRoutine(id);
}

void Component::StopAllCoroutines() {
    engine().StopRoutines(*this);
}

void Component::Invoke(std::string_view method, float delaySeconds) {
    engine().AddDelayedCall(*this, method, delaySeconds);
}

void Component::CancelInvoke() {
    engine().CancelDelayedCalls(*this);
}

bool Component::IsInvoking(std::string_view method) const {
    return engine().HasDelayedCall(*this, method);
}

const HandlerTable& Component::Handlers() const {
    static const HandlerTable empty("", {});
    return empty;
}

}  // namespace platform
