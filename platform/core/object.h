#pragma once
// A screen object: name, tag, active flag, a parent with ordered children, and components.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle_registry.h"

namespace platform {

class Engine;

class Object {
public:
    Object(Engine& engine, std::string name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Engine& engine() const { return engine_; }

    const std::string& name() const { return name_; }
    void SetName(std::string name);
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    // Activation runs creation, enable and (next start phase) start; deactivation runs the
    // disable steps and stops the routines of the object and its children.
    void SetActive(bool active);

    // Kept when the screen is replaced; applies to a root object.
    void SetPersistent();
    bool persistent() const { return persistent_; }
    bool isDestroyed() const { return destroyed_; }
    // What ObjectRef holds; resolves to null from the destruction steps on.
    Handle handle() const { return handle_; }
    // False while the object is being built from a screen or a template.
    bool live() const { return live_; }

    Object* parent() const { return parent_; }
    const std::vector<std::unique_ptr<Object>>& children() const { return children_; }
    Object& CreateChild(std::string name);
    // Moves this object under `newParent` (nullptr makes it a root of its screen).
    void SetParent(Object* newParent);
    // A direct child by name, or a path of names separated by '/'.
    Object* FindChild(std::string_view path) const;
    int SiblingIndex() const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T>
    T* GetComponent() const {
        T* found = nullptr;
        ForEachComponent<T>([&found](T& typed) {
            found = &typed;
            return false;
        });
        return found;
    }
    // Calls `visit` with each live component of type T in order until it returns false.
    // Found through a per-object index of the types asked for, not a type check per component.
    template <class T, class Visit>
    void ForEachComponent(const Visit& visit) const {
        // A copy: a visit that asks for another type may reuse the entry.
        const TypeMatch match = MatchOf(typeid(T), &OffsetAs<T>);
        if (match.overflow) {
            for (const auto& c : components_) {
                if (auto* typed = dynamic_cast<T*>(c.get());
                    typed != nullptr && !c->isDestroyed() && !visit(*typed)) {
                    return;
                }
            }
            return;
        }
        for (std::size_t k = 0; k < match.count; ++k) {
            Component* c = components_[match.index[k]].get();
            if (!c->isDestroyed() &&
                !visit(*reinterpret_cast<T*>(reinterpret_cast<char*>(c) + match.offset[k]))) {
                return;
            }
        }
    }
    // Searches this object and then its children depth-first in hierarchy order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) {
            return nullptr;
        }
        if (T* own = GetComponent<T>()) {
            return own;
        }
        for (const auto& child : children_) {
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) {
            return;
        }
        ForEachComponent<T>([&out](T& typed) {
            out.push_back(&typed);
            return true;
        });
        for (const auto& child : children_) {
            child->GetComponentsInChildren<T>(out, includeInactive);
        }
    }
    // Searches this object and then its parents.
    template <class T>
    T* GetComponentInParent() const {
        for (const Object* o = this; o != nullptr; o = o->parent_) {
            if (T* found = o->GetComponent<T>()) {
                return found;
            }
        }
        return nullptr;
    }

private:
    friend class Engine;

    // The components of one type: their indices and where the type starts in each (an
    // interface such as a drawn thing's colour sits apart from the component's own start).
    // Past kMatchesKept matches, or components past what an index holds, the object falls back
    // to checking each component.
    static constexpr std::size_t kMatchesKept = 4;
    static constexpr std::size_t kTypesKept = 8;
    static constexpr std::ptrdiff_t kNotOfType = PTRDIFF_MIN;
    struct TypeMatch {
        const std::type_info* type = nullptr;
        bool overflow = false;
        std::uint8_t count = 0;
        std::array<std::uint8_t, kMatchesKept> index{};
        std::array<std::int32_t, kMatchesKept> offset{};
    };
    using OffsetTest = std::ptrdiff_t (*)(Component&);

    template <class T>
    static std::ptrdiff_t OffsetAs(Component& component) {
        T* typed = dynamic_cast<T*>(&component);
        return typed == nullptr
                   ? kNotOfType
                   : reinterpret_cast<char*>(typed) - reinterpret_cast<char*>(&component);
    }
    // The index entry for `type`, made with `test` on a miss (the oldest entry makes room).
    const TypeMatch& MatchOf(const std::type_info& type, OffsetTest test) const;
    // The components changed: every entry is stale.
    void ForgetComponentTypes() const;

    void Attach(std::unique_ptr<Component> component);
    void SetLiveRecursive(bool live);

    Engine& engine_;
    Handle handle_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool persistent_ = false;
    bool destroyed_ = false;
    bool live_ = false;
    Object* parent_ = nullptr;
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    mutable std::array<TypeMatch, kTypesKept> typeMatches_{};
    mutable std::uint8_t nextTypeMatch_ = 0;
    // The type asked for last is most often asked for again (a transform, frame after frame).
    mutable std::uint8_t lastTypeMatch_ = 0;
};

}  // namespace platform
