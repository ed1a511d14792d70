/*
 * Keeps a tree of named objects and tells the engine when an object's effective active state
 * flips. A parent owns its children and the engine owns the roots, while parent_ is a plain back
 * pointer. Renames and changes to the tree raise the engine's hierarchyVersion_. Component lookups
 * go through a small per-object cache of types, which Attach clears.
 */
#include "platform/core/object.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace platform {

Object::Object(Engine& engine, std::string name)
    : engine_(engine), handle_(HandleRegistry::Instance().Register(this)), name_(std::move(name)) {}

Object::~Object() {
    HandleRegistry::Instance().Release(handle_);
}

void Object::SetName(std::string name) {
    name_ = std::move(name);
    ++engine_.hierarchyVersion_;
}

bool Object::activeInHierarchy() const {
    for (const Object* o = this; o != nullptr; o = o->parent_) {
        if (!o->activeSelf_ || o->destroyed_) {
            return false;
        }
    }
    return true;
}

// Under an inactive parent both readings of activeInHierarchy are false, so only the flag is
// stored and the engine is not called.
void Object::SetActive(bool active) {
    if (activeSelf_ == active || destroyed_) {
        return;
    }
    const bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    // An object still being built only records the flag.
    if (!live_) {
        return;
    }
    const bool isActive = activeInHierarchy();
    if (wasActive && !isActive) {
        engine_.Deactivate(*this);
    } else if (!wasActive && isActive) {
        engine_.Activate(*this);
    }
}

void Object::SetPersistent() {
    if (parent_ != nullptr) {
        Log::Write("Only a root object can survive screen changes: " + name_);
        return;
    }
    persistent_ = true;
}

Object& Object::CreateChild(std::string name) {
    auto child = std::make_unique<Object>(engine_, std::move(name));
    child->parent_ = this;
    // A child added during building stays not live like its parent, so Attach does not report its
    // components to the engine yet.
    child->live_ = live_;
    Object& ref = *child;
    children_.push_back(std::move(child));
    ++engine_.hierarchyVersion_;
    return ref;
}

void Object::SetParent(Object* newParent) {
    if (newParent == parent_ || newParent == this || destroyed_) {
        return;
    }
    // Hanging an object under its own descendant would leave the two owning each other, cut off
    // from the roots.
    for (const Object* o = newParent; o != nullptr; o = o->parent_) {
        if (o == this) {
            return;  // would make a cycle
        }
    }
    // Read before detaching, because the answer depends on the old parent chain.
    const bool wasActive = live_ && activeInHierarchy();
    std::unique_ptr<Object> self = engine_.DetachObject(*this);
    parent_ = newParent;
    if (newParent != nullptr) {
        newParent->children_.push_back(std::move(self));
    } else {
        engine_.roots_.push_back(std::move(self));
    }
    ++engine_.hierarchyVersion_;
    // A new root keeps its own live flag; otherwise the new parent decides.
    const bool shouldBeLive = newParent == nullptr ? live_ : newParent->live_;
    if (shouldBeLive && !live_) {
        engine_.MakeLive(*this);
        return;
    }
    const bool isActive = live_ && activeInHierarchy();
    if (wasActive && !isActive) {
        engine_.Deactivate(*this);
    } else if (!wasActive && isActive) {
        engine_.Activate(*this);
    }
}

// Takes the first child that matches at each level and never goes back: with two children named
// "a", "a/b" looks only under the first. An empty path gives this object, and "a/" gives the same
// as "a".
Object* Object::FindChild(std::string_view path) const {
    const Object* current = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Object* next = nullptr;
        for (const auto& child : current->children_) {
            if (child->name_ == part && !child->destroyed_) {
                next = child.get();
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Object*>(current);
}

int Object::SiblingIndex() const {
    const auto& siblings = parent_ != nullptr ? parent_->children_ : engine_.roots_;
    const auto it = std::find_if(siblings.begin(), siblings.end(),
                                 [this](const auto& o) { return o.get() == this; });
    // -1 when the owner's list does not hold this object.
    return it != siblings.end() ? static_cast<int>(it - siblings.begin()) : -1;
}

// Types are compared by the address of their type_info. Should one type have two addresses, it
// costs a second entry, not a wrong answer.
const Object::TypeMatch& Object::MatchOf(const std::type_info& type, OffsetTest test) const {
    if (typeMatches_[lastTypeMatch_].type == &type) {
        return typeMatches_[lastTypeMatch_];
    }
    for (std::uint8_t i = 0; i < kTypesKept; ++i) {
        if (typeMatches_[i].type == &type) {
            lastTypeMatch_ = i;
            return typeMatches_[i];
        }
    }
    lastTypeMatch_ = nextTypeMatch_;
    TypeMatch& match = typeMatches_[nextTypeMatch_];
    // The slots are reused in a ring: after slot 7 comes slot 0.
    nextTypeMatch_ = static_cast<std::uint8_t>((nextTypeMatch_ + 1) % kTypesKept);
    match = TypeMatch{};
    match.type = &type;
    // An index is kept in eight bits, 0 to 255, so 256 components are the most it can reach.
    constexpr std::size_t kIndexable = 256;
    match.overflow = components_.size() > kIndexable;
    for (std::size_t i = 0; i < components_.size() && !match.overflow; ++i) {
        const std::ptrdiff_t offset = test(*components_[i]);
        if (offset == kNotOfType) {
            continue;
        }
        // A fifth match does not fit in the four slots; the overflow flag makes ForEachComponent
        // ignore the entry's indices and check each component instead.
        if (match.count == kMatchesKept) {
            match.overflow = true;
            break;
        }
        match.index[match.count] = static_cast<std::uint8_t>(i);
        match.offset[match.count] = static_cast<std::int32_t>(offset);
        ++match.count;
    }
    return match;
}

void Object::ForgetComponentTypes() const {
    // lastTypeMatch_ can stay as it is: a cleared entry has a null type, which equals no type
    // asked for.
    typeMatches_.fill(TypeMatch{});
}

void Object::Attach(std::unique_ptr<Component> component) {
    component->object_ = this;
    Component& ref = *component;
    components_.push_back(std::move(component));
    // Even an entry with no matches is stale now. Cleared before the engine is told, so a lookup
    // made from there finds the new component.
    ForgetComponentTypes();
    if (live_) {
        engine_.OnComponentAttached(ref);
    }
}

void Object::SetLiveRecursive(bool live) {
    live_ = live;
    for (const auto& child : children_) {
        child->SetLiveRecursive(live);
    }
}

}  // namespace platform
