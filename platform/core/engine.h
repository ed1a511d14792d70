#pragma once
// The runtime: owns the services and the live objects, and runs one frame in the fixed order.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/analytics_sink.h"
#include "platform/core/app_settings.h"
#include "platform/core/assets.h"
#include "platform/core/audio.h"
#include "platform/core/device.h"
#include "platform/core/engine_services.h"
#include "platform/core/log.h"
#include "platform/core/notices.h"
#include "platform/core/object.h"
#include "platform/core/picture_store.h"
#include "platform/core/preferences.h"
#include "platform/core/random.h"
#include "platform/core/save_watch.h"
#include "platform/core/screens.h"
#include "platform/core/signal.h"
#include "platform/core/templates.h"
#include "platform/core/time.h"
#include "platform/core/variable_registry.h"

namespace platform {

struct EngineOptions {
    // Holds prefs.sqlite3, analytics.jsonl and log.txt; empty keeps everything in memory.
    std::filesystem::path dataDir;
    std::filesystem::path contentDir = Assets::DefaultContentDir();
    std::uint32_t seed = 0;
    bool echoLogToStderr = true;
    // Opens the preferences and the analytics record on the data dir's files; required (the
    // running game passes OpenStandardServices from platform/services).
    ServiceFactory services;
};

// A runtime module (contacts, UI events, ...) that lives as long as its engine; see Engine::Module.
class EngineModule {
public:
    virtual ~EngineModule() = default;
};

// Work that other runtime modules add to a fixed point of the frame.
enum class FramePhase { Contacts, AfterLateUpdate };

class Engine {
public:
    // Throws std::runtime_error naming the path when the data dir cannot be created or written,
    // std::invalid_argument when the options name no service factory.
    explicit Engine(const EngineOptions& options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine that game code talks to; the last one constructed.
    static Engine& Current();
    static Engine* TryCurrent();

    LogSink& log() { return log_; }
    Clock& clock() { return clock_; }
    RandomSource& random() { return random_; }
    Device& device() { return device_; }
    Audio& audio() { return audio_; }
    Notices& notices() { return notices_; }
    Assets& assets() { return assets_; }
    Preferences& settings() { return *settings_; }
    AnalyticsSink& analytics() { return *analytics_; }
    AppSettings& appSettings() { return *appSettings_; }
    ScreenManager& screens() { return screens_; }
    TemplateLibrary& templates() { return templates_; }
    VariableRegistry& variables() { return variables_; }
    PictureStore& pictures() { return pictures_; }

    // The engine's one instance of module T (constructed from Engine&), made on first use, so
    // that a module installs its frame hooks only where it is used.
    template <class T>
    T& Module() {
        static_assert(std::is_base_of_v<EngineModule, T>);
        if (EngineModule* found = FindModuleOf(typeid(T))) {
            return static_cast<T&>(*found);
        }
        auto module = std::make_unique<T>(*this);
        T& made = *module;
        modules_.emplace_back(&typeid(T), std::move(module));
        return made;
    }

    // Module T if something has made it, else nullptr.
    template <class T>
    T* FindModule() const {
        return static_cast<T*>(FindModuleOf(typeid(T)));
    }

    // Steps 2 to 9 of a frame: time, start, update, routines and delayed calls, contacts,
    // late update, a finished screen load, deferred destruction. The host does input before
    // and drawing after.
    void Frame(double realDeltaSeconds);
    void AddPhaseHook(FramePhase phase, std::function<void()> hook);

    // Tells every live component that the app lost (true) or regained (false) the foreground.
    void NotifyApplicationPause(bool paused);

    // Replaces the current screen at once, and any load still pending with it; false when no such
    // screen is registered.
    bool LoadScreen(std::string_view name);
    bool LoadScreen(int buildIndex);

    // Frees what has been destroyed now rather than at the end of the next frame. Only for a
    // caller between frames with no game code on the stack (the automation between commands),
    // so that screens replaced one after another do not pile up.
    void CollectDestroyed();

    // A new root object of the current screen (live at once unless a screen is being built).
    Object& CreateObject(std::string name);
    // A copy of a template under `parent` (or as a root), with its creation steps run.
    Object& Instantiate(const Template& tmpl, Object* parent = nullptr);
    // Raised with each template copy made while a screen plays (not one made by a screen's
    // builder), once its creation steps have run: the host readies what the copy draws.
    Signal<Object&>& instantiated() { return instantiated_; }

    void Destroy(Object& object);        // at the end of the frame
    void Destroy(Component& component);  // at the end of the frame
    void DestroyImmediate(Object& object);

    // Grows with every change to which objects are whose children, by what name: what a path
    // of names found stays true while it holds.
    std::uint64_t hierarchyVersion() const { return hierarchyVersion_; }

    // Lookup over the live objects of the running game, screen and persistent ones.
    template <class T>
    T* FindObjectOfType() const {
        for (Component* c : ComponentsOfType(typeid(T), &IsOfType<T>)) {
            if (IsFindable(*c)) {
                return AsType<T>(*c);
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> found;
        for (Component* c : ComponentsOfType(typeid(T), &IsOfType<T>)) {
            if (IsFindable(*c)) {
                found.push_back(AsType<T>(*c));
            }
        }
        return found;
    }
    // Active objects only, like a player would see them.
    Object* Find(std::string_view name) const;
    Object* FindWithTag(std::string_view tag) const;
    std::vector<Object*> FindGameObjectsWithTag(std::string_view tag) const;
    // Any object of the running game by name, active or not.
    Object* FindIncludingInactive(std::string_view name) const;

    const std::vector<std::unique_ptr<Object>>& roots() const { return roots_; }
    // Every live component with a handler table named `className`, first active one first.
    Component* FindHandlerComponent(std::string_view className) const;

    // Routine and delayed-call plumbing used by Component.
    RoutineId StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineId id);
    void WakeRoutine(RoutineId id);
    void StopRoutines(const Component& owner);
    std::size_t runningRoutineCount() const;
    void AddDelayedCall(Component& owner, std::string_view method, float delaySeconds);
    void CancelDelayedCalls(const Component& owner);
    bool HasDelayedCall(const Component& owner, std::string_view method) const;

private:
    friend class Object;
    friend class Component;

    struct RunningRoutine {
        Routine::Handle handle;
        Component* owner;
        RoutineId id;
        bool stopped = false;
        // Kept beside the handle, so that passing over a parked routine does not touch its
        // frame: parked until woken or until a frame's step is longer than wakeAboveDelta.
        bool parked = false;
        float wakeAboveDelta = 0.0f;
    };
    struct DelayedCall {
        Component* owner;
        std::string method;
        double dueTime;
        int startFrame;
        bool done = false;
    };

    // The components that take part in one per-frame pass (started, enabled, active, and of a
    // class with that step), in creation order. One that stops taking part stays in place,
    // skipped, until the frame's end, so that a pass never shifts under itself.
    struct StepList {
        void (Component::*step)();
        bool Component::*runsStep;  // cleared by the base step: the class has none of its own
        bool Component::*listed;
        std::vector<Component*> members;
        std::size_t cursor = 0;  // the member being stepped while the pass runs
        bool running = false;
        bool stale = false;  // some member no longer takes part
    };

    static bool IsFindable(const Component& c) {
        return !c.isDestroyed() && c.gameObject().activeInHierarchy();
    }

    // The live components of one type asked for by the finds, in creation order: brought up
    // to date with the components made since the last find of it, and pruned with the rest.
    using TypeTest = bool (*)(const Component&);
    struct TypeIndex {
        const std::type_info* type;
        TypeTest test;
        std::vector<Component*> members;
        std::uint64_t nextSequence = 0;  // components from this creation number on are unseen
    };
    template <class T>
    static bool IsOfType(const Component& component) {
        return dynamic_cast<const T*>(&component) != nullptr;
    }
    template <class T>
    static T* AsType(Component& component) {
        if constexpr (std::is_base_of_v<Component, T>) {
            return static_cast<T*>(&component);
        } else {
            return dynamic_cast<T*>(&component);
        }
    }
    const std::vector<Component*>& ComponentsOfType(const std::type_info& type,
                                                    TypeTest test) const;
    EngineModule* FindModuleOf(const std::type_info& type) const;

    // Lifecycle plumbing called by Object and Component.
    void OnComponentAttached(Component& component);
    void Activate(Object& object);
    void Deactivate(Object& object);
    void EnableComponent(Component& component);
    void DisableComponent(Component& component);
    void RunDestroySteps(Object& object);
    void RunDestroySteps(Component& component);
    void Bury(std::unique_ptr<Object> object);
    std::unique_ptr<Object> DetachObject(Object& object);

    void RegisterLive(Component& component);
    void JoinPasses(Component& component);
    static void Join(StepList& list, Component& component);
    static void RunPass(StepList& list);
    static void DropStale(StepList& list);

    void RunStartSteps();
    void RunRoutines();
    void RunDelayedCalls();
    void RunHooks(FramePhase phase);
    void FinishPendingLoad();
    void RunDeferredDestruction();
    bool ResumeRoutine(RunningRoutine& routine);
    // Resumes `index` and notes whether it finished or parked.
    void StepRoutine(std::size_t index);
    bool ReplaceScreen(const ScreenManager::Entry& entry);
    void MakeLive(Object& root);
    // Logs every authored reference that the components under `root` miss.
    void CheckReferences(Object& root);

    LogSink log_;
    Clock clock_;
    RandomSource random_;
    Device device_;
    Audio audio_;
    Notices notices_;
    Assets assets_;
    std::unique_ptr<Preferences> settings_;
    std::unique_ptr<AnalyticsSink> analytics_;
    std::unique_ptr<AppSettings> appSettings_;
    ScreenManager screens_;
    TemplateLibrary templates_;
    VariableRegistry variables_;
    PictureStore pictures_{log_};
    SaveWatch saveWatch_;

    std::vector<std::unique_ptr<Object>> roots_;
    std::vector<Object*> staged_;  // roots built by a screen builder, made live together
    bool buildingScreen_ = false;
    Signal<Object&> instantiated_;
    std::vector<Component*> components_;  // live components, in creation order
    std::uint64_t nextSequence_ = 0;
    std::vector<Component*> pendingStart_;
    StepList updates_{&Component::Update, &Component::runsUpdate_, &Component::inUpdateList_, {}};
    StepList lateUpdates_{
        &Component::LateUpdate, &Component::runsLateUpdate_, &Component::inLateUpdateList_, {}};
    std::vector<RunningRoutine> routines_;  // in start order
    std::uint64_t nextRoutineId_ = 1;
    std::vector<DelayedCall> delayedCalls_;
    std::vector<Object*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::vector<std::unique_ptr<Object>> graveyard_;
    std::vector<std::unique_ptr<Component>> componentGraveyard_;
    // A deque keeps a running hook in place when another hook is added meanwhile.
    std::deque<std::pair<FramePhase, std::function<void()>>> hooks_;
    // Few, looked up by type many times a frame: a short list searched by type identity.
    std::vector<std::pair<const std::type_info*, std::unique_ptr<EngineModule>>> modules_;
    mutable std::vector<TypeIndex> typeIndexes_;
    Engine* previous_ = nullptr;
    std::uint64_t hierarchyVersion_ = 0;
};

}  // namespace platform
