#include "platform/world/contact_system.h"

#include <algorithm>
#include <iterator>

#include "platform/core/object.h"
#include "platform/core/object_ref.h"

namespace platform {

namespace {

// Room for a busy screen before the vectors have to grow.
constexpr std::size_t kExpectedAreas = 64;

}  // namespace

bool ContactSystem::Pair::SameContact(const Pair& other) const {
    return first.id == other.first.id && second.id == other.second.id &&
           firstEnables == other.firstEnables && secondEnables == other.secondEnables;
}

bool ContactSystem::Pair::Precedes(const Pair& other) const {
    if (first.id != other.first.id) {
        return first.id < other.first.id;
    }
    if (second.id != other.second.id) {
        return second.id < other.second.id;
    }
    if (firstEnables != other.firstEnables) {
        return firstEnables < other.firstEnables;
    }
    return secondEnables < other.secondEnables;
}

ContactSystem::ContactSystem(Engine& engine) {
    areas_.reserve(kExpectedAreas);
    candidates_.reserve(kExpectedAreas);
    previous_.reserve(kExpectedAreas);
    current_.reserve(kExpectedAreas);
    begun_.reserve(kExpectedAreas);
    engine.AddPhaseHook(FramePhase::Contacts, [this] { Step(); });
}

std::uint64_t ContactSystem::Register() {
    return nextId_++;
}

void ContactSystem::SwitchedOn(ContactArea2D& area, std::uint64_t id) {
    const auto at = std::lower_bound(
        areas_.begin(), areas_.end(), id,
        [](const Registered& entry, std::uint64_t wanted) { return entry.id < wanted; });
    if (at == areas_.end() || at->id != id) {
        areas_.insert(at, {&area, id});
    }
}

void ContactSystem::SwitchedOff(std::uint64_t id) {
    std::erase_if(areas_, [id](const Registered& entry) { return entry.id == id; });
}

void ContactSystem::Step() {
    CollectCandidates();
    FindOverlaps();
    FindBegun();
    std::swap(previous_, current_);
    Dispatch();
}

void ContactSystem::CollectCandidates() {
    candidates_.clear();
    // One pass drops the destroyed areas and gathers the live ones; only areas switched on are
    // listed, and the check stays for one switched off by its object. A destroyed area's pairs
    // leave the previous phase's list at the next swap.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < areas_.size(); ++i) {
        const ContactArea2D* area = areas_[i].area.Get();
        if (area == nullptr) {
            continue;
        }
        const Registered& entry = areas_[kept++] = areas_[i];
        if (area->isActiveAndEnabled()) {
            candidates_.push_back(
                {entry, area->ComputeWorldShape(), &area->gameObject(), area->enableCount()});
        }
    }
    areas_.erase(areas_.begin() + static_cast<std::ptrdiff_t>(kept), areas_.end());
}

void ContactSystem::FindOverlaps() {
    current_.clear();
    // Candidates are in registration order, so `a` always holds the smaller id.
    for (std::size_t i = 0; i < candidates_.size(); ++i) {
        const Candidate& a = candidates_[i];
        for (std::size_t j = i + 1; j < candidates_.size(); ++j) {
            const Candidate& b = candidates_[j];
            if (a.object == b.object || !ContactArea2D::Overlap(a.shape, b.shape)) {
                continue;
            }
            current_.push_back({a.entry, b.entry, a.enables, b.enables});
        }
    }
    // Already ordered by (first, second); enable counts differ only across phases.
}

void ContactSystem::FindBegun() {
    begun_.clear();
    const auto precedes = [](const Pair& x, const Pair& y) { return x.Precedes(y); };
    std::set_difference(current_.begin(), current_.end(), previous_.begin(), previous_.end(),
                        std::back_inserter(begun_), precedes);
}

void ContactSystem::Dispatch() {
    // Any contact step may destroy any area, so both sides are looked up before each call.
    for (const Pair& pair : begun_) {
        if (pair.first.area != nullptr && pair.second.area != nullptr) {
            CallContactSteps(pair.first.area->gameObject(), pair.second.area->gameObject());
        }
        if (pair.first.area != nullptr && pair.second.area != nullptr) {
            CallContactSteps(pair.second.area->gameObject(), pair.first.area->gameObject());
        }
    }
    begun_.clear();
}

void ContactSystem::CallContactSteps(Object& object, Object& other) {
    const ObjectRef self(object);
    const ObjectRef target(other);
    // By index: a contact step may add components. A step that destroys either object ends
    // the calls.
    for (std::size_t i = 0; self && target && i < object.components().size(); ++i) {
        Component& component = *object.components()[i];
        if (component.isActiveAndEnabled()) {
            component.OnTriggerEnter2D(other);
        }
    }
}

}  // namespace platform
