/*
 * Small builders for UI pieces made in code: they create a child object, position its rectangle
 * and add the image, label or button. The Add functions place the child through Place, and
 * AddButton builds on AddImage. Each returns the new component, so the caller can adjust it
 * further.
 */
#include "content/templates/template_parts.h"

#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"

namespace template_parts {

// Both anchors are the same point, so the rectangle does not stretch with its parent and `size` is
// its full size.
platform::RectTransform& Place(platform::Object& object, platform::Vector2 anchor,
                               platform::Vector2 offset, platform::Vector2 size) {
    platform::RectTransform& rect = platform::RectTransform::Of(object);
    rect.SetAnchors(anchor, anchor);
    rect.SetAnchoredPosition(offset);
    rect.SetSizeDelta(size);
    return rect;
}

// Anchors on opposite corners with zero offset and zero size delta make the rectangle match its
// parent's.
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
    // Anchored to the parent's centre, so an offset of {0, 0} centres the child.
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
    // Lets the pointer through to whatever lies under the text, such as a button.
    label.SetRaycastTarget(false);
    return label;
}

platform::Button& AddButton(platform::Object& parent, std::string name, std::string art,
                            platform::Vector2 offset, platform::Vector2 size) {
    platform::Image& image =
        AddImage(parent, std::move(name), std::move(art), platform::Color::White(), offset, size);
    // The button goes on the image's own object, so both share one rectangle.
    return image.gameObject().AddComponent<platform::Button>();
}

}  // namespace template_parts
