/*
 * Keeps the registered canvases, hands them out in drawing order and lists the graphics each one
 * draws. Canvases() refills one shared list on every call, TopCanvas() included, so a list taken
 * earlier changes under its holder. CollectGraphics() walks down from the canvas's object, passing
 * the clip rectangle from parent to child, so each item carries the overlap of the masks above it.
 */
#include "platform/ui/ui_module.h"

#include <algorithm>

#include "platform/ui/approximate_text_metrics.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"

namespace platform {

namespace {

// Sibling indices from the root down: comparing them gives hierarchy order.
int Depth(const Object& object) {
    int depth = 0;
    for (const Object* o = object.parent(); o != nullptr; o = o->parent()) {
        ++depth;
    }
    return depth;
}

// True when `a` comes before `b` in hierarchy order (a parent before its children, siblings in
// order). Walks up instead of building paths, so sorting the canvases allocates nothing.
bool ComesBefore(const Object& a, const Object& b) {
    // Lifts the deeper object to the other's depth, then both together until they share a parent.
    // Two objects under different roots end at the roots, whose parents are both null, and the
    // roots' sibling indices decide.
    const Object* x = &a;
    const Object* y = &b;
    int depthX = Depth(a);
    int depthY = Depth(b);
    for (; depthX > depthY; --depthX) {
        x = x->parent();
    }
    for (; depthY > depthX; --depthY) {
        y = y->parent();
    }
    if (x == y) {
        // Measured afresh because the loops counted depthX and depthY down to the same value. An
        // object compared with itself gives false, which std::sort requires.
        return Depth(a) < Depth(b);  // one is the other's ancestor
    }
    while (x->parent() != y->parent()) {
        x = x->parent();
        y = y->parent();
    }
    return x->SiblingIndex() < y->SiblingIndex();
}

Rect Intersect(const Rect& a, const Rect& b) {
    const float left = std::max(a.x, b.x);
    const float bottom = std::max(a.y, b.y);
    const float right = std::min(a.x + a.width, b.x + b.width);
    const float top = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that don't overlap give a zero size, not a negative one: spans 0 to 10 and 20 to
    // 30 give left 20, right 10, width 0.
    return {left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom)};
}

// `clip` is a copy, so a mask narrows it for its own subtree and leaves the siblings' clip alone.
void CollectFrom(const Object& object, UiModule::DrawItem clip,
                 std::vector<UiModule::DrawItem>& out) {
    for (const auto& component : object.components()) {
        auto* graphic = dynamic_cast<Graphic*>(component.get());
        if (graphic != nullptr && graphic->enabled() && !graphic->isDestroyed()) {
            out.push_back({graphic, clip.clipped, clip.clip});
        }
    }
    // Read after the object's own graphics were added, so a mask clips its descendants but not the
    // graphics beside it.
    if (const RectMask* mask = object.GetComponent<RectMask>();
        mask != nullptr && mask->enabled()) {
        if (const RectTransform* rect = object.GetComponent<RectTransform>()) {
            const Rect own = rect->WorldRect();
            clip.clip = clip.clipped ? Intersect(clip.clip, own) : own;
            clip.clipped = true;
        }
    }
    for (const auto& child : object.children()) {
        if (child->activeSelf() && !child->isDestroyed() &&
            child->GetComponent<Canvas>() == nullptr) {
            CollectFrom(*child, clip, out);
        }
    }
}

}  // namespace

UiModule::UiModule(Engine& engine)
    : engine_(engine), metrics_(std::make_unique<ApproximateTextMetrics>()) {}

void UiModule::SetTextMetrics(std::unique_ptr<TextMetrics> metrics) {
    // metrics_ is never left null, since textMetrics() dereferences it unchecked.
    metrics_ = metrics != nullptr ? std::move(metrics) : std::make_unique<ApproximateTextMetrics>();
    ++metricsSerial_;
}

const std::vector<Canvas*>& UiModule::Canvases() {
    ordered_.clear();
    for (const ComponentRef<Canvas>& ref : canvases_) {
        if (Canvas* canvas = ref.Get(); canvas != nullptr && canvas->isActiveAndEnabled()) {
            ordered_.push_back(canvas);
        }
    }
    // Hierarchy order breaks ties, so the order is total and a plain sort is stable enough.
    std::sort(ordered_.begin(), ordered_.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder() != b->sortingOrder()) {
            return a->sortingOrder() < b->sortingOrder();
        }
        return ComesBefore(a->gameObject(), b->gameObject());
    });
    return ordered_;
}

Canvas* UiModule::TopCanvas() {
    const std::vector<Canvas*>& canvases = Canvases();
    return canvases.empty() ? nullptr : canvases.back();
}

void UiModule::CollectGraphics(const Canvas& canvas, std::vector<DrawItem>& out) const {
    // Covers the canvas's object and its ancestors; the walk below then needs only each child's
    // own active flag.
    if (canvas.gameObject().activeInHierarchy()) {
        CollectFrom(canvas.gameObject(), {}, out);
    }
}

void UiModule::Register(Canvas& canvas) {
    const ComponentRef<Canvas> ref(canvas);
    if (std::find(canvases_.begin(), canvases_.end(), ref) == canvases_.end()) {
        canvases_.push_back(ref);
    }
}

void UiModule::Unregister(Canvas& canvas) {
    std::erase(canvases_, ComponentRef<Canvas>(canvas));
}

}  // namespace platform
