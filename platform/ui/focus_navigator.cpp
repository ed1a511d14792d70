/*
 * Works out the focus afresh from the live object tree on each call: the enabled focus orders are
 * gathered, the one in front is picked, and its controls form the list the focus walks. The focus
 * itself is kept as just a handle and a shown flag. Moving sets both, while pressing, sliding and
 * finding the screen rectangle go through Focused(), which tests them against the current list. A
 * control that is destroyed or leaves the list therefore stops being the focus without telling the
 * navigator.
 */
#include "platform/ui/focus_navigator.h"

#include <algorithm>
#include <vector>

#include "platform/core/object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/focus_order.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slide_control.h"
#include "platform/ui/slider.h"

namespace platform {

namespace {

// The layer decides first, by the order of the enumerators: a window stamped 3 stands in front of
// a screen stamped 7. The stamps only settle ties within a layer.
bool InFrontOf(const FocusOrder& a, const FocusOrder& b) {
    if (a.layer() != b.layer()) {
        return a.layer() > b.layer();
    }
    return a.shownAt() > b.shownAt();
}

}  // namespace

std::vector<FocusOrder*> FocusNavigator::ActiveOrders() const {
    std::vector<FocusOrder*> orders;
    for (const auto& root : engine_.roots()) {
        if (!root->isDestroyed()) {
            root->GetComponentsInChildren<FocusOrder>(orders);
        }
    }
    std::erase_if(orders, [](const FocusOrder* order) { return !order->enabled(); });
    return orders;
}

FocusOrder* FocusNavigator::Front() const {
    FocusOrder* front = nullptr;
    for (FocusOrder* order : ActiveOrders()) {
        // The comparison is strict, so of two equal orders the one found first stays in front.
        if (front == nullptr || InFrontOf(*order, *front)) {
            front = order;
        }
    }
    return front;
}

std::vector<Selectable*> FocusNavigator::Reachable() const {
    const FocusOrder* front = Front();
    if (front == nullptr) {
        return {};
    }
    // A window in front shuts out the screen's controls and those of other windows beneath it.
    if (front->layer() == FocusOrder::Layer::Window) {
        return front->Reachable();
    }
    // A screen may stand on several canvases, each with its order: one walk in the order they
    // were shown.
    std::vector<FocusOrder*> screen = ActiveOrders();
    std::erase_if(screen, [](const FocusOrder* order) {
        return order->layer() != FocusOrder::Layer::Screen;
    });
    // Oldest first, the reverse of Front(): orders stamped 4 and 2 are walked 2, then 4.
    std::sort(screen.begin(), screen.end(),
              [](const FocusOrder* a, const FocusOrder* b) { return a->shownAt() < b->shownAt(); });
    std::vector<Selectable*> reachable;
    for (const FocusOrder* order : screen) {
        const std::vector<Selectable*> part = order->Reachable();
        reachable.insert(reachable.end(), part.begin(), part.end());
    }
    return reachable;
}

// The handle is left alone when its control is not reachable, so a focus covered by a window comes
// back once the window goes, unless it was moved meanwhile.
Selectable* FocusNavigator::Focused() {
    Selectable* focused = focused_.Get();
    if (!shown_ || focused == nullptr) {
        return nullptr;
    }
    const std::vector<Selectable*> reachable = Reachable();
    return std::find(reachable.begin(), reachable.end(), focused) != reachable.end() ? focused
                                                                                     : nullptr;
}

bool FocusNavigator::Move(Step step) {
    const std::vector<Selectable*> reachable = Reachable();
    if (reachable.empty()) {
        return false;
    }
    // May be null; the list holds no nulls, so the search then ends at end().
    Selectable* current = Focused();
    const auto at = std::find(reachable.begin(), reachable.end(), current);
    std::size_t index = 0;
    if (at != reachable.end()) {
        const std::size_t count = reachable.size();
        const std::size_t here = static_cast<std::size_t>(at - reachable.begin());
        // The count is added before subtracting because the index is unsigned. With 4 controls,
        // Previous from 0 gives (0 + 3) % 4 = 3, and Next from 3 gives 0.
        index = step == Step::Next ? (here + 1) % count : (here + count - 1) % count;
    } else if (step == Step::Previous && shown_) {
        // The focus is shown but its control has left the list, so stepping back enters at the far
        // end. A hidden focus starts at the first control for either step.
        index = reachable.size() - 1;
    }
    focused_ = reachable[index];
    shown_ = true;
    return true;
}

bool FocusNavigator::Press() {
    Selectable* focused = Focused();
    if (focused == nullptr) {
        return Move(Step::Next);
    }
    const Rect rect = focused->gameObject().GetComponent<RectTransform>() != nullptr
                          ? RectTransform::Of(focused->gameObject()).WorldRect()
                          : Rect{};
    PointerEvent event;
    // The click is placed at the control's centre, with the press at the same point, so it reads
    // as a press that did not move.
    event.position = {rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
    event.pressPosition = event.position;
    // The control's own click: a button's handlers, a toggle's flip, a text field's focus.
    focused->OnPointerClick(event);
    return true;
}

bool FocusNavigator::Slide(float amount) {
    Selectable* focused = Focused();
    // A null focus fails both casts and ends in false. The slider is moved in normalised terms, so
    // the amount is a share of its range: 0.95 plus 0.1 stops at 1.
    if (auto* slider = dynamic_cast<Slider*>(focused)) {
        slider->SetNormalizedValue(std::clamp(slider->normalizedValue() + amount, 0.0f, 1.0f));
        return true;
    }
    if (auto* slide = dynamic_cast<SlideControl*>(focused)) {
        slide->SetValue(std::clamp(slide->value() + amount, 0.0f, 1.0f));  // a scrollbar's 0 to 1
        return true;
    }
    return false;
}

bool FocusNavigator::Scroll(float pages) {
    // Needs no shown focus, and looks under the front order alone, even where Reachable() joins
    // several screen orders.
    FocusOrder* front = Front();
    if (front == nullptr) {
        return false;
    }
    std::vector<ScrollView*> views;
    front->gameObject().GetComponentsInChildren<ScrollView>(views);
    for (ScrollView* view : views) {
        const RectTransform* content = view->content();
        if (!view->vertical() || content == nullptr) {
            continue;
        }
        const float shown = view->viewport().rect().height;
        const float hidden = content->rect().height - shown;
        // Leaving here also keeps the division below from a zero or negative divisor. The
        // normalised position spans only the hidden height: with a viewport of 400 and content of
        // 1000, half a page is 200 / 600, about 0.33.
        if (hidden <= 0.0f) {
            return true;  // all of it is in view already
        }
        // Normalised 1 is the top, so scrolling down lowers it.
        const float step = pages * shown / hidden;
        view->SetVerticalNormalizedPosition(
            std::clamp(view->verticalNormalizedPosition() - step, 0.0f, 1.0f));
        return true;
    }
    return false;
}

std::optional<Rect> FocusNavigator::FocusedScreenRect() {
    Selectable* focused = Focused();
    if (focused == nullptr || focused->gameObject().GetComponent<RectTransform>() == nullptr) {
        return std::nullopt;
    }
    const Canvas* canvas = focused->gameObject().GetComponentInParent<Canvas>();
    if (canvas == nullptr) {
        return std::nullopt;
    }
    // The control's own canvas converts the rectangle, as each canvas has its own scale.
    return canvas->CanvasToScreen(RectTransform::Of(focused->gameObject()).WorldRect());
}

bool FocusNavigator::LeftRightFree() const {
    // On a screen of several canvases, the flag of the latest shown order decides.
    const FocusOrder* front = Front();
    return front == nullptr || front->keepsLeftRight();
}

}  // namespace platform
