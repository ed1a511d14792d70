#pragma once
// Finds the overlaps of contact areas that began since the last contact phase and calls the
// contact steps of both objects, each with the other object.

#include <cstdint>
#include <vector>

#include "platform/core/component_ref.h"
#include "platform/core/engine.h"
#include "platform/world/contact_area_2d.h"

namespace platform {

class ContactSystem : public EngineModule {
public:
    explicit ContactSystem(Engine& engine);

    // Numbers a new area; only areas switched on take part in the contact phases.
    std::uint64_t Register();
    // The area's OnEnable and OnDisable: it takes part, in registration order, while on. A
    // destroyed area is switched off first, and drops out by itself regardless.
    void SwitchedOn(ContactArea2D& area, std::uint64_t id);
    void SwitchedOff(std::uint64_t id);

    // The contact phase of a frame; installed as the engine's contacts hook.
    void Step();

private:
    struct Registered {
        ComponentRef<ContactArea2D> area;
        std::uint64_t id;  // registration order, which fixes the order of the calls
    };
    // A live area as the phase finds it; read only before the contact steps run.
    struct Candidate {
        Registered entry;
        ContactArea2D::WorldShape shape;
        const Object* object;
        std::uint32_t enables;
    };
    // An overlapping pair, the earlier-registered area first, with each area's enable count.
    struct Pair {
        Registered first;
        Registered second;
        std::uint32_t firstEnables;
        std::uint32_t secondEnables;

        bool SameContact(const Pair& other) const;
        bool Precedes(const Pair& other) const;
    };

    void CollectCandidates();
    void FindOverlaps();
    void FindBegun();
    void Dispatch();
    static void CallContactSteps(Object& object, Object& other);

    std::uint64_t nextId_ = 1;
    std::vector<Registered> areas_;  // switched on, by id
    // Reused every phase so that a steady frame allocates nothing.
    std::vector<Candidate> candidates_;
    std::vector<Pair> previous_;
    std::vector<Pair> current_;
    std::vector<Pair> begun_;
};

}  // namespace platform
