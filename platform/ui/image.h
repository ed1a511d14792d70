#pragma once
// A picture in a rectangle (a plain colour without one), drawn whole or filled from the
// left by a fraction (progress bars).

#include "platform/ui/graphic.h"
#include "platform/world/sprite.h"

namespace platform {

class Image final : public Graphic {
public:
    enum class Type { Simple, Filled };

    Image() = default;
    explicit Image(Sprite sprite) : sprite_(std::move(sprite)) {}

    const Sprite& sprite() const { return sprite_; }
    void SetSprite(const Sprite& sprite) override { sprite_ = sprite; }
    Type type() const { return type_; }
    void SetType(Type type) { type_ = type; }
    // 0 to 1, clamped; a filled image shows this fraction of itself from the left.
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    // Keeps the picture's proportions inside the rectangle, centred.
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool preserve) { preserveAspect_ = preserve; }
    // Sizes the rectangle to the picture's natural size.
    void SetNativeSize();

    // Where the picture lands in canvas units, after the aspect fit and the fill.
    Rect DrawRect() const;
    // The part of the picture shown, as fractions of it from its lower-left corner.
    Rect SourceRect() const;

    void Inspect(nlohmann::json& out) const override;

private:
    Rect FittedRect() const;
    float shownFraction() const { return type_ == Type::Filled ? fillAmount_ : 1.0f; }

    Sprite sprite_;
    Type type_ = Type::Simple;
    float fillAmount_ = 1.0f;
    bool preserveAspect_ = false;
};

}  // namespace platform
