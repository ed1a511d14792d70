#include "platform/world/contact_system.h"

#include <algorithm>
#include <iterator>

#include "platform/core/object.h"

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

void ContactSystem::Register(ContactArea2D& area) {
    areas_.push_back({&area, nextId_++});
}

void ContactSystem::Unregister(ContactArea2D& area) {
    const auto involves = [&area](const Pair& pair) {
        return pair.first.area == &area || pair.second.area == &area;
    };
    std::erase_if(areas_, [&area](const Registered& entry) { return entry.area == &area; });
    std::erase_if(previous_, involves);
    // A contact still waiting for its calls may not reach a destroyed area.
    for (Pair& pair : begun_) {
        if (involves(pair)) {
            pair.first.area = nullptr;
            pair.second.area = nullptr;
        }
    }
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
    for (const Registered& entry : areas_) {
        if (entry.area->isActiveAndEnabled()) {
            candidates_.push_back({entry, entry.area->ComputeWorldShape()});
        }
    }
}

void ContactSystem::FindOverlaps() {
    current_.clear();
    // Candidates are in registration order, so `a` always holds the smaller id.
    for (std::size_t i = 0; i < candidates_.size(); ++i) {
        const Candidate& a = candidates_[i];
        for (std::size_t j = i + 1; j < candidates_.size(); ++j) {
            const Candidate& b = candidates_[j];
            if (&a.entry.area->gameObject() == &b.entry.area->gameObject() ||
                !ContactArea2D::Overlap(a.shape, b.shape)) {
                continue;
            }
            current_.push_back(
                {a.entry, b.entry, a.entry.area->enableCount(), b.entry.area->enableCount()});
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
    for (std::size_t i = 0; i < begun_.size(); ++i) {
        if (begun_[i].first.area == nullptr) {
            continue;
        }
        Object& first = begun_[i].first.area->gameObject();
        Object& second = begun_[i].second.area->gameObject();
        CallContactSteps(first, second);
        if (begun_[i].first.area != nullptr) {
            CallContactSteps(second, first);
        }
    }
    begun_.clear();
}

void ContactSystem::CallContactSteps(Object& object, Object& other) {
    // By index: a contact step may add components.
    for (std::size_t i = 0; i < object.components().size(); ++i) {
        Component& component = *object.components()[i];
        if (component.isActiveAndEnabled()) {
            component.OnTriggerEnter2D(other);
        }
    }
}

}  // namespace platform
