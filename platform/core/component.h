#pragma once
// A behaviour attached to an object. The runtime calls its steps in the frame order:
// creation (Awake), enable, start, per-frame, late, disable, destruction, app pause.

#include <cstdint>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/handle_registry.h"
#include "platform/core/handler_table.h"
#include "platform/core/routine.h"

namespace platform {

class Engine;
class Object;
class ReferenceCheck;

class Component {
public:
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Object& gameObject() const { return *object_; }
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool isDestroyed() const { return destroyed_; }
    // What ComponentRef holds; resolves to null from the destruction steps on.
    Handle handle() const { return handle_; }

    // Timed routines run while the object is active; deactivation and destruction stop them.
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    // Lets a routine parked in WaitForWake run again from the next routine phase on.
    void WakeCoroutine(RoutineId id);
    void StopAllCoroutines();

    // Calls the handler named `method` after `delaySeconds` of game time.
    void Invoke(std::string_view method, float delaySeconds);
    void CancelInvoke();
    bool IsInvoking(std::string_view method) const;

    // The class's callable methods; a class that has none keeps the empty default.
    virtual const HandlerTable& Handlers() const;

    // Step called on every live component when the app loses or regains the foreground.
    virtual void OnApplicationPause(bool /*paused*/) {}
    // Adds what automation's `inspect` should show of this component (text, value, colour...).
    virtual void Inspect(nlohmann::json& /*out*/) const {}
    // Contact step: a contact area of this object began touching `other`'s.
    virtual void OnTriggerEnter2D(Object& /*other*/) {}
    // Reports the authored references this component expects but was not given; the runtime
    // calls it once after the screen or template that made the component is built.
    virtual void CheckReferences(ReferenceCheck& /*check*/) const {}

protected:
    Component();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The runtime keeps only classes that override these in its per-frame passes: the base
    // steps, when first called, take their component out. An override never calls them.
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class Engine;
    friend class Object;

    Object* object_ = nullptr;
    Handle handle_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableNotified_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroyed_ = false;
    // Place in the engine's creation order, which the per-frame passes keep.
    std::uint64_t sequence_ = 0;
    // Whether the class has its own Update / LateUpdate, and whether the engine's list for
    // that pass holds this component (perhaps stale until the frame's end).
    bool runsUpdate_ = true;
    bool runsLateUpdate_ = true;
    bool inUpdateList_ = false;
    bool inLateUpdateList_ = false;
};

}  // namespace platform
