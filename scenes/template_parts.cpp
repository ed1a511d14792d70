/*
 * Creates objects, sizes them and adds their components in one call, returning a reference that
 * the caller can go on adjusting. Pictures and labels start centred on their parent through Place,
 * and a button is a picture with a Button added; to anchor one elsewhere, callers run Place on it
 * again. Tiled layers are the exception: they are created by the engine as world objects, with a
 * Transform position instead of a parent and a rectangle.
 */
#include "scenes/template_parts.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/world/sprite_renderer.h"
#include "platform/world/transform.h"

namespace template_parts {

// Both anchors share one point, so the size delta is the full size. Every value is overwritten, so
// a second call simply replaces the first placement.
platform::RectTransform& Place(platform::Object& object, platform::Vector2 anchor,
                               platform::Vector2 offset, platform::Vector2 size) {
    platform::RectTransform& rect = platform::RectTransform::Of(object);
    rect.SetAnchors(anchor, anchor);
    rect.SetAnchoredPosition(offset);
    rect.SetSizeDelta(size);
    return rect;
}

// Anchors on opposite corners with a zero size delta keep the rectangle equal to its parent, even
// when the parent's size changes.
platform::RectTransform& Stretch(platform::Object& object) {
    platform::RectTransform& rect = platform::RectTransform::Of(object);
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect.SetAnchoredPosition({});
    rect.SetSizeDelta({});
    return rect;
}

platform::Image& AddImage(platform::Object& parent, std::string name, std::string art,
                          platform::Color color, platform::Vector2 offset, platform::Vector2 size) {
    platform::Object& object = parent.CreateChild(std::move(name));
    Place(object, {0.5f, 0.5f}, offset, size);
    auto& image = object.AddComponent<platform::Image>(platform::Sprite{std::move(art), size});
    image.SetColor(color);
    return image;
}

platform::Label& AddLabel(platform::Object& parent, std::string name, std::string text,
                          float fontSize, platform::Color color, platform::Vector2 offset,
                          platform::Vector2 size) {
    platform::Object& object = parent.CreateChild(std::move(name));
    Place(object, {0.5f, 0.5f}, offset, size);
    auto& label = object.AddComponent<platform::Label>(std::move(text));
    label.SetFontSize(fontSize);
    label.SetColor(color);
    label.SetAlignment(platform::TextAnchor::MiddleCenter);
    // Lets presses pass through a caption to the button beneath it.
    label.SetRaycastTarget(false);
    return label;
}

platform::Button& AddButton(platform::Object& parent, std::string name, std::string art,
                            platform::Vector2 offset, platform::Vector2 size) {
    platform::Image& image =
        AddImage(parent, std::move(name), std::move(art), platform::Color::White(), offset, size);
    // Button and Image share one object, so the picture can be fetched from the button's object,
    // as the rating stars do.
    return image.gameObject().AddComponent<platform::Button>();
}

// A negative inset shrinks the area. With {-76, 0} on a 330-wide track the area is 254 wide, so a
// 76-wide handle centred on either end stops exactly at the track's edge.
platform::RectTransform& AddSlidePart(platform::Object& control, std::string areaName,
                                      std::string partName, platform::Vector2 inset) {
    platform::Object& area = control.CreateChild(std::move(areaName));
    platform::RectTransform& areaRect = platform::RectTransform::Of(area);
    areaRect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    areaRect.SetSizeDelta(inset);
    platform::RectTransform& partRect =
        platform::RectTransform::Of(area.CreateChild(std::move(partName)));
    // With no size of its own, the part covers just what its anchors span; a caller can enlarge it
    // afterwards, as the sound slider's handle does.
    partRect.SetSizeDelta({});
    return partRect;
}

platform::SpriteRenderer& AddTiledLayer(platform::Engine& engine, std::string name, std::string art,
                                        platform::Vector2 tile, float y, float width, int order,
                                        platform::Color color) {
    platform::Object& layer = engine.CreateObject(std::move(name));
    platform::Transform::Of(layer).SetLocalPosition({0.0f, y});
    auto& renderer =
        layer.AddComponent<platform::SpriteRenderer>(platform::Sprite{std::move(art), tile});
    renderer.SetDrawMode(platform::SpriteDrawMode::Tiled);
    // One tile high, so the art repeats sideways only: a tile 4 wide over a width of 20 gives five
    // copies in a single row.
    renderer.SetSize({width, tile.y});
    renderer.SetColor(color);
    renderer.SetSortingOrder(order);
    return renderer;
}

}  // namespace template_parts
