#include "platform/services/ad_overlay.h"

#include <string>
#include <utility>

#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"

namespace platform {

namespace {

constexpr Color kBannerBackground{0.96f, 0.96f, 0.96f, 1.0f};
constexpr Color kDarkText{0.1f, 0.1f, 0.1f, 1.0f};
constexpr Color kInterstitialBackground{0.12f, 0.12f, 0.12f, 1.0f};
constexpr Color kButtonFace{0.88f, 0.88f, 0.88f, 1.0f};
constexpr Vector2 kCloseButtonSize{140.0f, 140.0f};
constexpr Vector2 kSkipButtonSize{280.0f, 120.0f};
constexpr Vector2 kCornerMargin{40.0f, 40.0f};

struct Placement {
    Vector2 anchorMin;
    Vector2 anchorMax;
    Vector2 pivot;
    Vector2 sizeDelta;
    Vector2 position;
};

constexpr Placement kFullScreen{{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {}, {}};

Object& AddRect(Object& parent, std::string name, const Placement& placement) {
    Object& object = parent.CreateChild(std::move(name));
    RectTransform& rect = RectTransform::Of(object);
    rect.SetAnchors(placement.anchorMin, placement.anchorMax);
    rect.SetPivot(placement.pivot);
    rect.SetSizeDelta(placement.sizeDelta);
    rect.SetAnchoredPosition(placement.position);
    return object;
}

Label& AddLabel(Object& parent, std::string name, const Placement& placement, std::string text,
                float fontSize, Color color) {
    Label& label = AddRect(parent, std::move(name), placement).AddComponent<Label>(std::move(text));
    label.SetFontSize(fontSize);
    label.SetColor(color);
    label.SetAlignment(TextAnchor::MiddleCenter);
    // Presses go through to the creative or the button under the text.
    label.SetRaycastTarget(false);
    return label;
}

Image& AddImage(Object& object, Color color) {
    Image& image = object.AddComponent<Image>();
    image.SetColor(color);
    return image;
}

// A button in a corner of the screen, with a one-word face.
Button& AddCornerButton(Object& parent, std::string name, Vector2 corner, Vector2 size,
                        std::string face) {
    const Vector2 inward{corner.x > 0.5f ? -kCornerMargin.x : kCornerMargin.x,
                         corner.y > 0.5f ? -kCornerMargin.y : kCornerMargin.y};
    Object& object = AddRect(parent, name, {corner, corner, corner, size, inward});
    AddImage(object, kButtonFace);
    AddLabel(object, name + "Label", kFullScreen, std::move(face), 48.0f, kDarkText);
    return object.AddComponent<Button>();
}

}  // namespace

AdOverlay::AdOverlay(Engine& engine) : engine_(engine) {}

void AdOverlay::ShowBanner(Vector2 size, std::function<void()> onPressed) {
    bannerPressed_ = std::move(onPressed);
    Object& canvas = Open(banner_);
    if (Object* creative = canvas.FindChild("AdBanner")) {
        RectTransform::Of(*creative).SetSizeDelta(size);
    }
}

void AdOverlay::HideBanner() {
    Close(banner_);
    bannerPressed_ = nullptr;
}

bool AdOverlay::bannerVisible() const {
    return Visible(banner_);
}

void AdOverlay::ShowInterstitial(std::function<void()> onClose, std::function<void()> onPressed) {
    interstitialClosed_ = std::move(onClose);
    interstitialPressed_ = std::move(onPressed);
    Open(interstitial_);
}

void AdOverlay::HideInterstitial() {
    Close(interstitial_);
    interstitialClosed_ = nullptr;
    interstitialPressed_ = nullptr;
}

bool AdOverlay::interstitialVisible() const {
    return Visible(interstitial_);
}

void AdOverlay::ShowVideo(int secondsLeft, std::function<void()> onSkip) {
    videoSkipped_ = std::move(onSkip);
    Open(video_);
    SetCountdown(secondsLeft);
}

void AdOverlay::SetCountdown(int secondsLeft) {
    if (!Alive(video_)) {
        return;
    }
    if (Object* countdown = video_.root->FindChild("AdVideo/AdCountdown")) {
        if (auto* label = countdown->GetComponent<Label>()) {
            label->SetText(std::to_string(secondsLeft));
        }
    }
}

void AdOverlay::HideVideo() {
    Close(video_);
    videoSkipped_ = nullptr;
}

bool AdOverlay::videoVisible() const {
    return Visible(video_);
}

Object& AdOverlay::Open(Layer& layer) {
    if (!Alive(layer)) {
        Object& root = engine_.CreateObject(std::string(layer.name));
        root.SetPersistent();
        RectTransform::Of(root);
        root.AddComponent<Canvas>().SetSortingOrder(layer.sortingOrder);
        (this->*layer.build)(root);
        layer.root = root;
    }
    layer.root->SetActive(true);
    return *layer.root;
}

void AdOverlay::Close(Layer& layer) {
    if (Alive(layer)) {
        layer.root->SetActive(false);
    }
}

bool AdOverlay::Visible(const Layer& layer) const {
    return Alive(layer) && layer.root->activeSelf();
}

bool AdOverlay::Alive(const Layer& layer) const {
    // Something may have removed the layer's canvas since it was built.
    return static_cast<bool>(layer.root);
}

void AdOverlay::BuildBanner(Object& canvas) {
    Object& creative = AddRect(canvas, "AdBanner",
                               {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {960.0f, 150.0f}, {}});
    AddImage(creative, kBannerBackground);
    creative.AddComponent<Button>().onClick().AddListener([this] { Call(bannerPressed_); });
    AddLabel(creative, "AdBannerTitle", {{0.0f, 0.5f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {}, {}},
             "Greyhide", 56.0f, kDarkText)
        .SetBold(true);
    AddLabel(creative, "AdBannerLine", {{0.0f, 0.0f}, {1.0f, 0.5f}, {0.5f, 0.5f}, {}, {}},
             "Hide in the grey. Free to play!", 36.0f, kDarkText);
}

void AdOverlay::BuildInterstitial(Object& canvas) {
    Object& creative = AddRect(canvas, "AdInterstitial", kFullScreen);
    AddImage(creative, kInterstitialBackground);
    creative.AddComponent<Button>().onClick().AddListener([this] { Call(interstitialPressed_); });
    AddLabel(creative, "AdCaption", {{0.1f, 0.3f}, {0.9f, 0.7f}, {0.5f, 0.5f}, {}, {}},
             "Greyhide\nEvery shade hides a secret. Play now!", 88.0f, Color::White())
        .SetWrap(true);
    AddCornerButton(creative, "AdClose", {1.0f, 1.0f}, kCloseButtonSize, "X")
        .onClick()
        .AddListener([this] { Call(interstitialClosed_); });
}

void AdOverlay::BuildVideo(Object& canvas) {
    Object& screen = AddRect(canvas, "AdVideo", kFullScreen);
    AddImage(screen, Color::Black());
    AddLabel(screen, "AdVideoCaption", {{0.1f, 0.35f}, {0.9f, 0.65f}, {0.5f, 0.5f}, {}, {}},
             "Greyhide\nMatch the grey and slip past every shadow.", 80.0f, Color::White());
    AddLabel(screen, "AdCountdown",
             {{0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f}, {200.0f, 140.0f}, {40.0f, -40.0f}}, "",
             72.0f, Color::White());
    AddCornerButton(screen, "AdSkip", {1.0f, 0.0f}, kSkipButtonSize, "Skip")
        .onClick()
        .AddListener([this] { Call(videoSkipped_); });
}

void AdOverlay::Call(const std::function<void()>& handler) {
    if (handler) {
        const std::function<void()> copy = handler;
        copy();
    }
}

}  // namespace platform
