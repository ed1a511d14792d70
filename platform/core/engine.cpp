/*
 * Runs the game world: it owns the tree of objects, steps their components frame by frame and
 * swaps one screen for another. An object built for a screen waits in a staged list, becomes live
 * together with its subtree, and from then on its components are registered, woken, enabled,
 * started and stepped in that order. Game code is called in the middle of these walks, so removal
 * is split in two: a flag takes effect at once, while the memory stays in graveyards until
 * CollectDestroyed has cleared the lists that point into it. Routines and delayed calls follow the
 * same pattern and are erased only after a pass. Engines nest: the newest is the current one, and
 * its destructor brings back the one before.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <system_error>

#include "platform/core/private_files.h"
#include "platform/core/reference_check.h"

namespace platform {

namespace {

// Set by the constructor and put back by the destructor, so engines must end in the reverse order
// of their making.
Engine* gCurrent = nullptr;

// Summed frame times drift below exact sums (30 frames of 1/60 s give 0.49999...); a wait of
// 0.5 s must still end on the 30th frame.
constexpr double kClockTolerance = 1e-9;

// The index after the child visited at `index`, which the visit may have moved or removed (a
// creation or disable step can destroy or re-parent its siblings).
std::size_t NextChildIndexOf(const std::vector<std::unique_ptr<Object>>& children,
                             const Object* visited, std::size_t index) {
    // With children A, B, C and B visited at 1: if B's step destroyed A, B now stands at 0 and the
    // scan returns 1, which is C; a plain increment would give 2 and skip it. `visited` is
    // compared by address alone, so it may already have left the list.
    if (index < children.size() && children[index].get() == visited) {
        return index + 1;
    }
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (children[i].get() == visited) {
            return i + 1;
        }
    }
    return index;  // removed: the next sibling now stands at `index`
}

// Depth first, a parent before its children. The child count is read anew at each step, so
// children appended by a visit are reached as well. A visit cannot end the walk early; searches
// guard against later matches themselves.
template <class Visit>
void VisitTree(Object& object, const Visit& visit) {
    visit(object);
    for (std::size_t i = 0; i < object.children().size(); ++i) {
        VisitTree(*object.children()[i], visit);
    }
}

}  // namespace

Engine::Engine(const EngineOptions& options)
    : random_(options.seed),
      assets_(options.contentDir),
      appSettings_(std::make_unique<AppSettings>()) {
    previous_ = gCurrent;
    // Current before the services are made, so that code the factory runs can already reach this
    // engine through Current().
    gCurrent = this;
    log_.SetEchoToStderr(options.echoLogToStderr);
    try {
        if (!options.services) {
            throw std::invalid_argument("The engine options name no service factory");
        }
        ServiceFiles files;
        // Without a data dir no log file is opened and the two service paths stay as ServiceFiles
        // sets them up.
        if (!options.dataDir.empty()) {
            PrivateFiles::PrepareDir(options.dataDir);
            if (!log_.OpenFile(options.dataDir / "log.txt")) {
                // A link, a FIFO or a directory in the log's place is never written through.
                throw std::runtime_error("Cannot write to the data dir " +
                                         options.dataDir.string() + ": " +
                                         (options.dataDir / "log.txt").string() + ": " +
                                         std::generic_category().message(errno));
            }
            files.preferences = options.dataDir / "prefs.sqlite3";
            files.analytics = options.dataDir / "analytics.jsonl";
        }
        EngineServices services = options.services(files, log_);
        settings_ = std::move(services.preferences);
        analytics_ = std::move(services.analytics);
    } catch (...) {
        // A constructor that throws gets no destructor call, so the earlier engine has to be
        // restored here; otherwise gCurrent would point to a half-made one.
        gCurrent = previous_;
        throw;
    }
    // Settings are optional: when no text is read nothing is logged, and text that fails to load
    // costs a log line but does not stop the engine.
    if (const auto text = assets_.ReadText("config/settings.json")) {
        std::string error;
        if (!appSettings_->LoadJson(*text, error)) {
            log_.Write("config/settings.json: " + error);
        }
    }
    // Has to follow LoadJson, because the limits come out of the settings just read.
    pictures_.ReadLimitsFrom(*appSettings_);
    // Reserving only saves early reallocations. The vectors can still outgrow it, so loops that
    // call game code go by index and not by iterator.
    components_.reserve(1024);
    pendingStart_.reserve(256);
    updates_.members.reserve(1024);
    lateUpdates_.members.reserve(1024);
    routines_.reserve(1024);
    delayedCalls_.reserve(64);
}

// The order matters. Objects go first, while modules and services still exist for their OnDestroy;
// DestroyImmediate only buries them, so their memory outlasts the routine frames, whose locals may
// refer to them. Hooks go before the modules that may have added them.
Engine::~Engine() {
    // Run the destruction steps so components unsubscribe from shared statics.
    while (!roots_.empty()) {
        DestroyImmediate(*roots_.back());
    }
    for (RunningRoutine& routine : routines_) {
        routine.handle.destroy();
    }
    routines_.clear();
    componentGraveyard_.clear();
    graveyard_.clear();
    hooks_.clear();
    // Latest first: a module may use those made before it.
    while (!modules_.empty()) {
        modules_.pop_back();
    }
    gCurrent = previous_;
}

Engine& Engine::Current() {
    if (gCurrent == nullptr) {
        throw std::logic_error("No engine is running");
    }
    return *gCurrent;
}

Engine* Engine::TryCurrent() {
    return gCurrent;
}

// The order is a contract with the game code. Start steps come before the passes, so a component
// is started before its first update. A pending load waits until both passes are over, so no
// screen is swapped under a running pass, and it comes before the deferred destruction, which then
// frees the old screen in the same frame. The back key is cleared last, so the steps of this frame
// can all see it.
void Engine::Frame(double realDeltaSeconds) {
    clock_.Advance(realDeltaSeconds);
    RunStartSteps();
    RunPass(updates_);
    RunRoutines();
    RunDelayedCalls();
    RunHooks(FramePhase::Contacts);
    RunPass(lateUpdates_);
    RunHooks(FramePhase::AfterLateUpdate);
    FinishPendingLoad();
    RunDeferredDestruction();
    saveWatch_.Update(*settings_, notices_, clock_.realtimeSinceStartup());
    device_.EndFrame();
}

void Engine::AddPhaseHook(FramePhase phase, std::function<void()> hook) {
    hooks_.emplace_back(phase, std::move(hook));
}

void Engine::RunHooks(FramePhase phase) {
    // By index: a hook may make a module whose constructor adds a hook of its own.
    for (std::size_t i = 0; i < hooks_.size(); ++i) {
        if (hooks_[i].first == phase) {
            hooks_[i].second();
        }
    }
}

void Engine::NotifyApplicationPause(bool paused) {
    // The count is taken first, so components that a handler adds are not told of this pause.
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (!c->destroyed_ && c->awoken_ && c->gameObject().activeInHierarchy()) {
            c->OnApplicationPause(paused);
        }
    }
}

// ---- objects -------------------------------------------------------------------------------

Object& Engine::CreateObject(std::string name) {
    auto object = std::make_unique<Object>(*this, std::move(name));
    Object& ref = *object;
    roots_.push_back(std::move(object));
    // During a screen build the root is only noted down; ReplaceScreen makes it live once the
    // whole screen stands.
    if (buildingScreen_) {
        staged_.push_back(&ref);
    } else {
        ref.live_ = true;
    }
    return ref;
}

// The copy is built while it belongs to no parent and is not live, so build steps wake nothing.
// Only then are the references checked, the template's active flag set (over anything the builder
// chose) and the parent linked. Listeners of instantiated_ are called last, after the creation
// steps have run; copies made during a screen build are not announced.
Object& Engine::Instantiate(const Template& tmpl, Object* parent) {
    auto object = std::make_unique<Object>(*this, tmpl.name);
    Object& ref = *object;
    if (tmpl.build) {
        tmpl.build(ref);
    }
    if (!buildingScreen_) {
        CheckReferences(ref);  // a screen being built checks its copies with the rest
    }
    ref.activeSelf_ = tmpl.active;
    ref.parent_ = parent;
    bool makeLive = true;
    if (parent != nullptr) {
        parent->children_.push_back(std::move(object));
        ++hierarchyVersion_;
        // Under a parent that is not live yet the copy waits too: MakeLive on the parent's root
        // walks the whole subtree and reaches it. That is why only copies without a parent are
        // staged.
        makeLive = parent->live_;
    } else {
        roots_.push_back(std::move(object));
        if (buildingScreen_) {
            staged_.push_back(&ref);
            makeLive = false;
        }
    }
    if (makeLive) {
        MakeLive(ref);
    }
    if (!buildingScreen_) {
        instantiated_.Raise(ref);
    }
    return ref;
}

// Two rounds on purpose: the whole subtree is marked and registered before the first Awake, so a
// creation step can already look up components further down the tree. An inactive root is
// registered as well, but its components stay unwoken until it is activated.
void Engine::MakeLive(Object& root) {
    VisitTree(root, [this](Object& o) {
        o.live_ = true;
        for (const auto& c : o.components_) {
            RegisterLive(*c);
        }
    });
    if (root.activeInHierarchy()) {
        Activate(root);
    }
}

EngineModule* Engine::FindModuleOf(const std::type_info& type) const {
    for (const auto& [moduleType, module] : modules_) {
        if (moduleType == &type) {
            return module.get();
        }
    }
    return nullptr;
}

// Each type gets a list on its first query, and later queries test only components registered
// since. With nextSequence at 40 and the engine's counter at 43, just 40, 41 and 42 are tested.
// This needs components_ sorted by sequence, which RegisterLive keeps by appending rising numbers.
// A component destroyed after it was listed stays in the result until CollectDestroyed, so callers
// have to expect destroyed ones.
const std::vector<Component*>& Engine::ComponentsOfType(const std::type_info& type,
                                                        TypeTest test) const {
    auto index = std::find_if(typeIndexes_.begin(), typeIndexes_.end(),
                              [&type](const TypeIndex& entry) { return entry.type == &type; });
    if (index == typeIndexes_.end()) {
        typeIndexes_.push_back({&type, test, {}, 0});
        index = typeIndexes_.end() - 1;
    }
    // Live components are in creation order, so the unseen ones are a tail.
    const auto unseen = std::partition_point(
        components_.begin(), components_.end(),
        [&index](const Component* c) { return c->sequence_ < index->nextSequence; });
    for (auto it = unseen; it != components_.end(); ++it) {
        if (!(*it)->destroyed_ && index->test(**it)) {
            index->members.push_back(*it);
        }
    }
    index->nextSequence = nextSequence_;
    return index->members;
}

void Engine::RegisterLive(Component& component) {
    component.sequence_ = nextSequence_++;
    components_.push_back(&component);
}

void Engine::OnComponentAttached(Component& component) {
    RegisterLive(component);
    if (component.gameObject().activeInHierarchy()) {
        component.awoken_ = true;
        component.Awake();
        // Awake may have disabled or destroyed the component or switched its object off; OnEnable
        // must not follow then.
        if (component.enabled_ && !component.destroyed_ &&
            component.gameObject().activeInHierarchy()) {
            EnableComponent(component);
        }
    }
}

void Engine::Activate(Object& object) {
    // Indices, not iterators: creation steps may add components and children.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        // Checked for each component again, since the Awake or OnEnable of an earlier one may have
        // destroyed this one or deactivated the object.
        if (c.destroyed_ || !object.activeInHierarchy()) {
            continue;
        }
        if (!c.awoken_) {
            // Set before the call, so that an Awake which leads back here does not wake the
            // component twice.
            c.awoken_ = true;
            c.Awake();
        }
        if (c.enabled_ && !c.enableNotified_ && !c.destroyed_ && object.activeInHierarchy()) {
            EnableComponent(c);
        }
    }
    for (std::size_t i = 0; i < object.children_.size();) {
        Object* child = object.children_[i].get();
        // A child switched off by itself keeps its whole subtree asleep, even when its parent
        // becomes active.
        if (child->activeSelf_ && !child->destroyed_ && object.activeInHierarchy()) {
            Activate(*child);
        }
        i = NextChildIndexOf(object.children_, child, i);
    }
}

// Routines stop here even for components that were already disabled: they depend on the object
// being active, and disabling a component alone leaves them running. Delayed calls survive
// deactivation and are cancelled only by destruction.
void Engine::Deactivate(Object& object) {
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (c.enableNotified_) {
            DisableComponent(c);
        }
        StopRoutines(c);
    }
    for (std::size_t i = 0; i < object.children_.size();) {
        Object* child = object.children_[i].get();
        if (child->activeSelf_) {
            Deactivate(*child);
        }
        i = NextChildIndexOf(object.children_, child, i);
    }
}

void Engine::EnableComponent(Component& component) {
    component.enableNotified_ = true;
    if (component.started_) {
        JoinPasses(component);  // before OnEnable, which may disable it again
    }
    component.OnEnable();
    // Not started yet: RunStartSteps calls Start first and joins the passes afterwards. A
    // component enabled, disabled and enabled again before that is queued twice; the started_ flag
    // makes the second entry do nothing.
    if (!component.started_) {
        pendingStart_.push_back(&component);
    }
}

void Engine::DisableComponent(Component& component) {
    component.enableNotified_ = false;
    // The entry stays in its list and is only marked as stale, because a pass may be walking that
    // list right now. RunPass skips it, and DropStale takes it out later.
    updates_.stale = updates_.stale || component.inUpdateList_;
    lateUpdates_.stale = lateUpdates_.stale || component.inLateUpdateList_;
    component.OnDisable();
}

// Queued until the end of the frame, and the object works normally until then. The search keeps it
// from being queued twice.
void Engine::Destroy(Object& object) {
    if (!object.destroyed_ &&
        std::find(destroyQueue_.begin(), destroyQueue_.end(), &object) == destroyQueue_.end()) {
        destroyQueue_.push_back(&object);
    }
}

void Engine::Destroy(Component& component) {
    if (!component.destroyed_ &&
        std::find(componentDestroyQueue_.begin(), componentDestroyQueue_.end(), &component) ==
            componentDestroyQueue_.end()) {
        componentDestroyQueue_.push_back(&component);
    }
}

// The destroy steps run at once, but the memory stays in the graveyard until CollectDestroyed, so
// a component can destroy its own object and still return from its method.
void Engine::DestroyImmediate(Object& object) {
    if (object.destroyed_) {
        return;
    }
    RunDestroySteps(object);
    Bury(DetachObject(object));
}

void Engine::RunDestroySteps(Object& object) {
    // The whole subtree is deactivated first, so the OnDisable calls in it come before the first
    // OnDestroy. An object that was never live has nothing to deactivate.
    if (object.live_ && object.activeInHierarchy()) {
        Deactivate(object);
    }
    VisitTree(object, [this](Object& o) {
        for (std::size_t i = 0; i < o.components_.size(); ++i) {
            RunDestroySteps(*o.components_[i]);
        }
        o.destroyed_ = true;
        HandleRegistry::Instance().Release(o.handle_);
        ++hierarchyVersion_;
    });
}

void Engine::RunDestroySteps(Component& component) {
    if (component.destroyed_) {
        return;
    }
    if (component.enableNotified_) {
        DisableComponent(component);
    }
    // Marked before OnDestroy, so a second destruction asked for from there returns at once.
    component.destroyed_ = true;
    HandleRegistry::Instance().Release(component.handle_);
    StopRoutines(component);
    CancelDelayedCalls(component);
    // A component whose object was never active got no Awake and gets no OnDestroy either; the two
    // come in pairs.
    if (component.awoken_) {
        component.OnDestroy();
    }
}

std::unique_ptr<Object> Engine::DetachObject(Object& object) {
    auto& siblings = object.parent_ != nullptr ? object.parent_->children_ : roots_;
    const auto it = std::find_if(siblings.begin(), siblings.end(),
                                 [&object](const auto& o) { return o.get() == &object; });
    if (it == siblings.end()) {
        return nullptr;
    }
    std::unique_ptr<Object> detached = std::move(*it);
    siblings.erase(it);
    ++hierarchyVersion_;
    // A root that the builder makes and destroys again has to leave the staged list, or
    // ReplaceScreen would go on to handle it.
    std::erase(staged_, &object);
    return detached;
}

void Engine::Bury(std::unique_ptr<Object> object) {
    if (object != nullptr) {
        graveyard_.push_back(std::move(object));
    }
}

void Engine::CheckReferences(Object& root) {
    ReferenceCheck check(log_);
    VisitTree(root, [&check](Object& o) {
        for (const auto& c : o.components_) {
            c->CheckReferences(check);
        }
    });
}

// ---- lookup --------------------------------------------------------------------------------

Object* Engine::Find(std::string_view name) const {
    Object* found = nullptr;
    for (const auto& root : roots_) {
        if (!root->live_) {
            continue;
        }
        VisitTree(*root, [&](Object& o) {
            if (found == nullptr && o.name_ == name && o.activeInHierarchy()) {
                found = &o;
            }
        });
        if (found != nullptr) {
            break;
        }
    }
    return found;
}

Object* Engine::FindIncludingInactive(std::string_view name) const {
    Object* found = nullptr;
    for (const auto& root : roots_) {
        VisitTree(*root, [&](Object& o) {
            if (found == nullptr && o.name_ == name && !o.destroyed_) {
                found = &o;
            }
        });
        if (found != nullptr) {
            break;
        }
    }
    return found;
}

Object* Engine::FindWithTag(std::string_view tag) const {
    const auto all = FindGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<Object*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<Object*> found;
    for (const auto& root : roots_) {
        if (!root->live_) {
            continue;
        }
        VisitTree(*root, [&](Object& o) {
            if (o.tag_ == tag && o.activeInHierarchy()) {
                found.push_back(&o);
            }
        });
    }
    return found;
}

// An active component is preferred, whatever its age; without one the inactive component created
// first is the answer.
Component* Engine::FindHandlerComponent(std::string_view className) const {
    Component* inactive = nullptr;
    for (Component* c : components_) {
        if (c->destroyed_ || c->Handlers().className() != className) {
            continue;
        }
        if (c->gameObject().activeInHierarchy()) {
            return c;
        }
        if (inactive == nullptr) {
            inactive = c;
        }
    }
    return inactive;
}

// ---- frame steps ---------------------------------------------------------------------------

void Engine::RunStartSteps() {
    if (pendingStart_.empty()) {
        return;
    }
    // By index, because a Start may enable further components; they join the queue's end and are
    // started in this same loop, so they still take part in this frame's update.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        if (!c->started_ && c->enableNotified_) {
            c->started_ = true;
            c->Start();
            // Start may have disabled its own component, which must then stay out of the passes
            // until it is enabled again.
            if (c->enableNotified_) {
                JoinPasses(*c);
            }
        }
    }
    // One disabled before its start is queued again when it is next enabled.
    std::erase_if(pendingStart_,
                  [](const Component* c) { return c->started_ || !c->enableNotified_; });
}

void Engine::JoinPasses(Component& component) {
    Join(updates_, component);
    Join(lateUpdates_, component);
}

// Keeps the list in creation order, with at most one entry for a component. With members 3, 7, 9,
// component 5 goes in at index 1. If the pass is just stepping 7 there, 7 moves to index 2 and the
// cursor with it, so the next one is 9: 7 is not stepped twice and 5 waits for the next pass. A
// component that lands behind the cursor's place is stepped in the running pass.
void Engine::Join(StepList& list, Component& component) {
    if (!(component.*list.runsStep) || component.*list.listed) {
        return;  // a stale entry that takes part again is already in its place
    }
    component.*list.listed = true;
    auto& members = list.members;
    if (members.empty() || members.back()->sequence_ < component.sequence_) {
        members.push_back(&component);
        return;
    }
    // Re-enabled after later components joined: back into creation order.
    const auto at = std::upper_bound(
        members.begin(), members.end(), component.sequence_,
        [](std::uint64_t sequence, const Component* m) { return sequence < m->sequence_; });
    const auto index = static_cast<std::size_t>(at - members.begin());
    if (list.running && index <= list.cursor) {
        ++list.cursor;  // the member being stepped moved one on
    }
    members.insert(at, &component);
}

void Engine::RunPass(StepList& list) {
    // By index: a step may enable components (which join in creation order) or destroy them.
    list.running = true;
    for (list.cursor = 0; list.cursor < list.members.size(); ++list.cursor) {
        Component* c = list.members[list.cursor];
        // Tested right before the step, as an earlier step in this pass may have disabled or
        // destroyed the component. Its entry is still there, since nothing is removed from the
        // list during a pass.
        if (c->started_ && c->enableNotified_ && c->*list.runsStep) {
            (c->*list.step)();
            // A step may clear its own runsStep flag; the entry is then dropped at the next
            // clean-up.
            list.stale = list.stale || !(c->*list.runsStep);
        }
    }
    list.running = false;
}

void Engine::DropStale(StepList& list) {
    if (!list.stale) {
        return;
    }
    std::erase_if(list.members, [&list](Component* c) {
        if (c->started_ && c->enableNotified_ && c->*list.runsStep) {
            return false;
        }
        // Without clearing the mark, Join would take the component for listed and it would never
        // be stepped again.
        c->*list.listed = false;
        return true;
    });
    list.stale = false;
}

// ---- routines ------------------------------------------------------------------------------

RoutineId Engine::StartRoutine(Component& owner, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) {
        return {};
    }
    if (owner.destroyed_ || !owner.gameObject().live_ || !owner.gameObject().activeInHierarchy()) {
        log_.Write("A routine cannot start on the inactive object " + owner.gameObject().name());
        handle.destroy();
        return {};
    }
    const RoutineId id{nextRoutineId_++};
    routines_.push_back({handle, &owner, id});
    StepRoutine(routines_.size() - 1);  // runs at once up to its first wait
    return id;
}

void Engine::StepRoutine(std::size_t index) {
    Routine::Handle handle = routines_[index].handle;  // resume() is not const everywhere
    handle.resume();
    // The routine may have started others: look it up again.
    RunningRoutine& routine = routines_[index];
    if (handle.done()) {
        // Only marked: the caller may be walking routines_ by index, so the frame is destroyed and
        // the entry erased after the pass.
        routine.stopped = true;
        return;
    }
    const RoutineWait& wait = handle.promise().wait;
    // For a Wake wait, `until` holds a frame length and not a time. With 0.05 the routine sleeps
    // through frames of 0.016 s and is resumed on one of 0.1 s, unless WakeRoutine unparks it
    // earlier.
    routine.parked = wait.kind == WaitKind::Wake;
    routine.wakeAboveDelta = static_cast<float>(wait.until);
}

// Resumes nothing itself: it clears the mark, and RunRoutines continues the routine when it next
// comes to it. An unknown id is ignored.
void Engine::WakeRoutine(RoutineId id) {
    for (RunningRoutine& routine : routines_) {
        if (routine.id == id) {
            routine.parked = false;
            return;
        }
    }
}

// A routine may stop itself, and a running coroutine must not be destroyed. So it is only marked,
// runs on to its next wait and is not resumed after that.
void Engine::StopRoutine(RoutineId id) {
    for (RunningRoutine& routine : routines_) {
        if (routine.id == id) {
            routine.stopped = true;
            return;
        }
    }
}

void Engine::StopRoutines(const Component& owner) {
    for (RunningRoutine& routine : routines_) {
        if (routine.owner == &owner) {
            routine.stopped = true;
        }
    }
}

std::size_t Engine::runningRoutineCount() const {
    return static_cast<std::size_t>(std::count_if(
        routines_.begin(), routines_.end(), [](const RunningRoutine& r) { return !r.stopped; }));
}

bool Engine::ResumeRoutine(RunningRoutine& routine) {
    const RoutineWait& wait = routine.handle.promise().wait;
    // No wait ends before the frame count has passed the wait's frame, not even one of 0 seconds
    // or with a condition that already holds.
    if (clock_.frameCount() <= wait.frame) {
        return false;
    }
    switch (wait.kind) {
        case WaitKind::None:
        case WaitKind::Frame:
            return true;
        case WaitKind::GameSeconds:
            return clock_.time() + kClockTolerance >= wait.until;
        case WaitKind::RealSeconds:
            return clock_.realtimeSinceStartup() + kClockTolerance >= wait.until;
        case WaitKind::Condition:
            return wait.test(wait.predicate);
        case WaitKind::Wake:
            return true;  // parked no longer
    }
    return false;
}

void Engine::RunRoutines() {
    // Routines started during this pass already ran their first step in StartRoutine, so they are
    // left for the next frame.
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RunningRoutine& routine = routines_[i];
        if (routine.stopped) {
            continue;
        }
        if (routine.parked) {
            if (!(clock_.deltaTime() > routine.wakeAboveDelta)) {
                continue;
            }
            routine.parked = false;
        }
        if (ResumeRoutine(routine)) {
            // By index, not through `routine`: the condition just tested is game code and may have
            // started a routine, which can move the vector.
            StepRoutine(i);
        }
    }
    // Finished and stopped routines go now; none of them is running at this point.
    std::erase_if(routines_, [](RunningRoutine& routine) {
        if (routine.stopped) {
            routine.handle.destroy();
        }
        return routine.stopped;
    });
}

// The frame number keeps a call with no delay from running in the frame that asked for it: added
// during an update of frame 7, it runs in frame 8. Otherwise it is due by game time, so 0.5 s
// asked for at 10.0 falls due at 10.5.
void Engine::AddDelayedCall(Component& owner, std::string_view method, float delaySeconds) {
    delayedCalls_.push_back(
        {&owner, std::string(method), clock_.time() + delaySeconds, clock_.frameCount()});
}

void Engine::CancelDelayedCalls(const Component& owner) {
    for (DelayedCall& call : delayedCalls_) {
        if (call.owner == &owner) {
            // Marked and not erased, since the owner may be destroyed from within a handler that
            // RunDelayedCalls is just running.
            call.done = true;
        }
    }
}

bool Engine::HasDelayedCall(const Component& owner, std::string_view method) const {
    return std::any_of(delayedCalls_.begin(), delayedCalls_.end(), [&](const DelayedCall& call) {
        // An empty name asks for any call of this owner that is still to come.
        return !call.done && call.owner == &owner && (method.empty() || call.method == method);
    });
}

void Engine::RunDelayedCalls() {
    const std::size_t count = delayedCalls_.size();
    for (std::size_t i = 0; i < count; ++i) {
        DelayedCall& call = delayedCalls_[i];
        if (call.done || clock_.frameCount() <= call.startFrame ||
            clock_.time() + kClockTolerance < call.dueTime) {
            continue;
        }
        // Before the handler runs, so that it can ask for the same method again and HasDelayedCall
        // counts only the new call.
        call.done = true;
        Component* owner = call.owner;
        if (owner->destroyed_) {
            continue;
        }
        // Copy the name: the handler may add delayed calls and move the vector.
        const std::string method = call.method;
        if (!owner->Handlers().Call(*owner, method)) {
            log_.Write("Delayed call of an unknown method " + method + " on " +
                       owner->gameObject().name());
        }
    }
    std::erase_if(delayedCalls_, [](const DelayedCall& call) { return call.done; });
}

// ---- screens -------------------------------------------------------------------------------

bool Engine::LoadScreen(std::string_view name) {
    const ScreenManager::Entry* entry = screens_.Find(name);
    if (entry == nullptr) {
        log_.Write("Screen '" + std::string(name) + "' is not registered");
        return false;
    }
    return ReplaceScreen(*entry);
}

bool Engine::LoadScreen(int buildIndex) {
    const ScreenManager::Entry* entry = screens_.Find(buildIndex);
    if (entry == nullptr) {
        log_.Write("No screen has build number " + std::to_string(buildIndex));
        return false;
    }
    return ReplaceScreen(*entry);
}

bool Engine::ReplaceScreen(const ScreenManager::Entry& entry) {
    // This load is the later one: a load still pending must not undo it at the end of the frame.
    screens_.TakePending();
    // Gathered first, because DestroyImmediate takes roots out of roots_. The pointers stay good
    // even if one root's OnDestroy destroys another: that one is only buried, and its own turn
    // then does nothing.
    std::vector<Object*> leaving;
    for (const auto& root : roots_) {
        if (!root->persistent_) {
            leaving.push_back(root.get());
        }
    }
    for (Object* object : leaving) {
        DestroyImmediate(*object);
    }
    // Set before the builder runs, so the builder and the creation steps already see the new
    // screen as the current one.
    screens_.currentName_ = entry.name;
    screens_.currentIndex_ = entry.buildIndex;
    // Copy: the builder may register screens and move the entry.
    const ScreenBuilder builder = entry.builder;
    const std::string name = entry.name;
    buildingScreen_ = true;
    builder(*this);
    buildingScreen_ = false;
    const std::vector<Object*> staged = std::move(staged_);
    staged_.clear();
    // References are checked in all roots before the first one wakes, so the check sees the screen
    // as built and not as changed by creation steps.
    for (Object* root : staged) {
        if (!root->destroyed_) {
            CheckReferences(*root);
        }
    }
    // Roots go live one after another, so Find called from an Awake does not see the roots after
    // its own. An Awake may also destroy a later root, hence the test; the graveyard keeps that
    // pointer valid.
    for (Object* root : staged) {
        if (!root->destroyed_) {
            MakeLive(*root);
        }
    }
    screens_.loaded_.Raise(name);
    return true;
}

// Loads asked for in one frame do not pile up: the last one wins and the screens it replaced
// are never built.
void Engine::FinishPendingLoad() {
    const std::optional<std::string> next = screens_.TakePending();
    if (!next) {
        return;
    }
    if (const ScreenManager::Entry* entry = screens_.Find(*next)) {
        ReplaceScreen(*entry);
    }
}

void Engine::RunDeferredDestruction() {
    // By index, as an OnDestroy may queue more components, which this loop then still handles. One
    // that was destroyed with its object in the meantime is skipped; its memory is still there,
    // because the graveyards empty only at the end.
    for (std::size_t i = 0; i < componentDestroyQueue_.size(); ++i) {
        Component* c = componentDestroyQueue_[i];
        if (c->destroyed_) {
            continue;
        }
        RunDestroySteps(*c);
        auto& owned = c->gameObject().components_;
        const auto it =
            std::find_if(owned.begin(), owned.end(), [c](const auto& p) { return p.get() == c; });
        if (it != owned.end()) {
            // Moved and not deleted, since components_, the type lists and perhaps the passes
            // still point to it.
            componentGraveyard_.push_back(std::move(*it));
            owned.erase(it);
            c->gameObject().ForgetComponentTypes();
        }
    }
    componentDestroyQueue_.clear();
    for (std::size_t i = 0; i < destroyQueue_.size(); ++i) {
        DestroyImmediate(*destroyQueue_[i]);
    }
    destroyQueue_.clear();
    CollectDestroyed();
}

// The one place that frees buried objects and components while the engine runs. It takes their
// pointers out of the lists first, and it erases from lists that RunPass and RunRoutines walk by
// index, so it must not be called from inside a step or a routine.
void Engine::CollectDestroyed() {
    // Before the graveyards empty: stale pass entries may point into them. A screen replaced
    // between frames (the automation's load) comes here too, not only the frame's end.
    DropStale(updates_);
    DropStale(lateUpdates_);
    if (graveyard_.empty() && componentGraveyard_.empty()) {
        return;
    }
    std::erase_if(components_, [](const Component* c) { return c->destroyed_; });
    for (TypeIndex& index : typeIndexes_) {
        std::erase_if(index.members, [](const Component* c) { return c->destroyed_; });
    }
    std::erase_if(pendingStart_, [](const Component* c) { return c->destroyed_; });
    // The destroy steps already marked the routines and delayed calls of destroyed owners, so
    // testing the marks is enough. The frames go before the graveyards empty, while the components
    // their locals may refer to still exist.
    std::erase_if(routines_, [](RunningRoutine& routine) {
        if (routine.stopped) {
            routine.handle.destroy();
        }
        return routine.stopped;
    });
    std::erase_if(delayedCalls_, [](const DelayedCall& call) { return call.done; });
    graveyard_.clear();
    componentGraveyard_.clear();
}

}  // namespace platform
