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
constexpr Color kFaintText{1.0f, 1.0f, 1.0f, 0.7f};
constexpr Color kAccent{0.25f, 0.5f, 0.47f, 1.0f};
// A thumb's width on a phone held sideways, and kept off the screen's edge.
constexpr Vector2 kCloseButtonSize{150.0f, 150.0f};
constexpr Vector2 kCornerMargin{36.0f, 36.0f};
constexpr Vector2 kBadgeSize{100.0f, 60.0f};
constexpr Vector2 kCountdownSize{150.0f, 150.0f};
constexpr Vector2 kCallToActionSize{560.0f, 140.0f};
// The house ad is the game's own: its name, a picture of its field and a call to play.
constexpr const char* kGameName = "Greyhide";
const Sprite kHousePicture{"ads/house_ad.svg", {800.0f, 450.0f}};
const Sprite kClose{"menu/close.svg", kCloseButtonSize};
const Sprite kBadge{"privacy/ad_badge.svg", kBadgeSize};
const Sprite kRing{"start/round.svg", kCountdownSize};

// Filled by position in the brace lists below, so reordering these fields would silently change
// each layout.
struct Placement {
    Vector2 anchorMin;
    Vector2 anchorMax;
    Vector2 pivot;
    Vector2 sizeDelta;
    Vector2 position;
};

// The anchors span the parent from corner to corner, with no extra size or offset.
constexpr Placement kFullScreen{{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {}, {}};

// A band across the screen between two heights (fractions of it), `width` of its width.
constexpr Placement Band(float bottom, float top, float width = 0.8f) {
    return {{0.5f - width * 0.5f, bottom}, {0.5f + width * 0.5f, top}, {0.5f, 0.5f}, {}, {}};
}

// A fixed-size rectangle whose middle stands at a point given as fractions of the screen.
constexpr Placement At(Vector2 point, Vector2 size) {
    return {point, point, {0.5f, 0.5f}, size, {}};
}

// A fixed-size rectangle in a corner, kept off the edges.
constexpr Placement Corner(Vector2 corner, Vector2 size) {
    return {corner,
            corner,
            corner,
            size,
            {corner.x > 0.5f ? -kCornerMargin.x : kCornerMargin.x,
             corner.y > 0.5f ? -kCornerMargin.y : kCornerMargin.y}};
}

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

// A picture that takes no presses of its own, so they reach the creative under it.
Image& AddPicture(Object& parent, std::string name, const Placement& placement,
                  const Sprite& sprite) {
    Image& image = AddRect(parent, std::move(name), placement).AddComponent<Image>(sprite);
    image.SetPreserveAspect(true);
    image.SetRaycastTarget(false);
    return image;
}

// The round close control in the top right corner, a thumb wide.
Button& AddCloseButton(Object& parent, std::string name) {
    Object& object = AddRect(parent, std::move(name), Corner({1.0f, 1.0f}, kCloseButtonSize));
    object.AddComponent<Image>(kClose);
    return object.AddComponent<Button>();
}

// The mark every ad screen carries in its top left corner: the "AD" badge and the word.
void AddAdMark(Object& parent, Placement placement) {
    Object& mark = AddRect(parent, "AdMark", placement);
    AddPicture(mark, "AdBadge", {{0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f}, kBadgeSize, {}}, kBadge);
    AddLabel(mark, "AdMarkText",
             {{0.0f, 0.0f},
              {1.0f, 1.0f},
              {0.5f, 0.5f},
              {-kBadgeSize.x - 16.0f, 0.0f},
              {(kBadgeSize.x + 16.0f) * 0.5f, 0.0f}},
             "Advertisement", 34.0f, kFaintText)
        .SetAlignment(TextAnchor::MiddleLeft);
}

// The game's name, its picture and a line under them, in the middle bands of the screen.
void AddHouseCreative(Object& creative, std::string line) {
    AddLabel(creative, "AdTitle", Band(0.8f, 0.92f, 0.6f), kGameName, 92.0f, Color::White())
        .SetBold(true);
    AddPicture(creative, "AdPicture", Band(0.36f, 0.79f, 0.7f), kHousePicture);
    AddLabel(creative, "AdCaption", Band(0.26f, 0.35f), std::move(line), 46.0f, Color::White())
        .SetWrap(true);
}

}  // namespace

AdOverlay::AdOverlay(Engine& engine) : engine_(engine) {}

// Can be called while the banner is showing: the callback and size are replaced in place. The size
// overrides the one BuildBanner starts with.
void AdOverlay::ShowBanner(Vector2 size, std::function<void()> onPressed) {
    bannerPressed_ = std::move(onPressed);
    Object& canvas = Open(banner_);
    if (Object* creative = canvas.FindChild("AdBanner")) {
        RectTransform::Of(*creative).SetSizeDelta(size);
    }
}

void AdOverlay::HideBanner() {
    Close(banner_);
    // Dropping the callback also releases whatever it captured, rather than holding it until the
    // next banner.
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

// May be called from within either of the two callbacks cleared here, because Call runs a copy of
// them.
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
    videoSeconds_ = secondsLeft;
    Open(video_);
    SetCountdown(secondsLeft);
}

void AdOverlay::SetCountdown(int secondsLeft) {
    if (!Alive(video_)) {
        return;
    }
    if (Object* countdown = video_.root->FindChild("AdVideo/AdCountdownRing/AdCountdown")) {
        if (auto* label = countdown->GetComponent<Label>()) {
            label->SetText(std::to_string(secondsLeft));
        }
    }
    // The way out comes once the first seconds have run, as players know it from video ads.
    if (Object* skip = video_.root->FindChild("AdVideo/AdSkip")) {
        skip->SetActive(videoSeconds_ - secondsLeft >= kVideoSkipAfterSeconds);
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
    // The picture at the left, the words beside it, and the ad's mark in its corner.
    AddPicture(creative, "AdBannerPicture",
               {{0.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.5f}, {230.0f, -16.0f}, {8.0f, 0.0f}},
               kHousePicture);
    AddLabel(creative, "AdBannerTitle",
             {{0.0f, 0.5f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {-250.0f, 0.0f}, {120.0f, 0.0f}}, kGameName,
             56.0f, kDarkText)
        .SetBold(true);
    AddLabel(creative, "AdBannerLine",
             {{0.0f, 0.0f}, {1.0f, 0.5f}, {0.5f, 0.5f}, {-250.0f, 0.0f}, {120.0f, 0.0f}},
             "Hide in the grey. Free to play!", 36.0f, kDarkText);
    AddPicture(creative, "AdBadge",
               {{1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, kBadgeSize * 0.6f, {-8.0f, -8.0f}},
               kBadge);
}

void AdOverlay::BuildInterstitial(Object& canvas) {
    Object& creative = AddRect(canvas, "AdInterstitial", kFullScreen);
    AddImage(creative, kInterstitialBackground);
    creative.AddComponent<Button>().onClick().AddListener([this] { Call(interstitialPressed_); });
    AddHouseCreative(creative, "Every shade hides a secret.");
    // The call to action is the creative's own face: a press on it is a press on the ad.
    Object& action = AddRect(creative, "AdCallToAction", At({0.5f, 0.15f}, kCallToActionSize));
    AddImage(action, kAccent).SetRaycastTarget(false);
    AddLabel(action, "AdCallToActionText", kFullScreen, "PLAY NOW", 56.0f, Color::White())
        .SetBold(true);
    AddAdMark(creative, Corner({0.0f, 1.0f}, {420.0f, kBadgeSize.y}));
    AddCloseButton(creative, "AdClose").onClick().AddListener([this] {
        Call(interstitialClosed_);
    });
}

void AdOverlay::BuildVideo(Object& canvas) {
    Object& screen = AddRect(canvas, "AdVideo", kFullScreen);
    AddImage(screen, Color::Black());
    AddHouseCreative(screen, "Match the grey and slip past every shadow.");
    // "Reward in", then the seconds in a ring; the way out appears only once some have run.
    constexpr float kCaptionWidth = 200.0f;
    AddLabel(screen, "AdCountdownCaption",
             {{0.0f, 1.0f},
              {0.0f, 1.0f},
              {0.0f, 1.0f},
              {kCaptionWidth, kCountdownSize.y},
              {kCornerMargin.x, -kCornerMargin.y}},
             "Reward in", 40.0f, kFaintText)
        .SetAlignment(TextAnchor::MiddleLeft);
    Object& ring = AddRect(screen, "AdCountdownRing",
                           {{0.0f, 1.0f},
                            {0.0f, 1.0f},
                            {0.0f, 1.0f},
                            kCountdownSize,
                            {kCornerMargin.x + kCaptionWidth, -kCornerMargin.y}});
    ring.AddComponent<Image>(kRing).SetRaycastTarget(false);
    AddLabel(ring, "AdCountdown", kFullScreen, "", 72.0f, kDarkText).SetBold(true);
    AddAdMark(screen, Corner({0.0f, 0.0f}, {420.0f, kBadgeSize.y}));
    Button& skip = AddCloseButton(screen, "AdSkip");
    skip.onClick().AddListener([this] { Call(videoSkipped_); });
    skip.gameObject().SetActive(false);
}

void AdOverlay::Call(const std::function<void()>& handler) {
    if (handler) {
        // The callback may well hide its own layer, which sets the stored function to nullptr.
        // Running the stored one directly would destroy it, and what it captured, in the middle of
        // its call; the copy lives until it returns.
        const std::function<void()> copy = handler;
        copy();
    }
}

}  // namespace platform
