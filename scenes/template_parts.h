#pragma once
// Small builders the packaged templates and screens share: placed rectangles, pictures, labels,
// buttons, slide-control parts and tiled world layers.

#include <string>

#include "platform/core/math.h"

namespace platform {
class Engine;
class Button;
class Image;
class Label;
class Object;
class RectTransform;
class SpriteRenderer;
}  // namespace platform

namespace template_parts {

// A rectangle centred on its anchor point, `offset` from it.
platform::RectTransform& Place(platform::Object& object, platform::Vector2 anchor,
                               platform::Vector2 offset, platform::Vector2 size);
// A rectangle covering its parent.
platform::RectTransform& Stretch(platform::Object& object);

// A child picture (a plain colour when `art` is empty).
platform::Image& AddImage(platform::Object& parent, std::string name, std::string art,
                          platform::Color color, platform::Vector2 offset, platform::Vector2 size);
// A child label, centred in its rectangle.
platform::Label& AddLabel(platform::Object& parent, std::string name, std::string text,
                          float fontSize, platform::Color color, platform::Vector2 offset,
                          platform::Vector2 size);
// A child button drawn with `art`.
platform::Button& AddButton(platform::Object& parent, std::string name, std::string art,
                            platform::Vector2 offset, platform::Vector2 size);

// A part whose anchors a slide control (slider, scrollbar) sets, in an area `inset` from the
// control's own rectangle.
platform::RectTransform& AddSlidePart(platform::Object& control, std::string areaName,
                                      std::string partName, platform::Vector2 inset);

// A world layer drawn tiled across `width` world units, `y` units above the field's middle.
platform::SpriteRenderer& AddTiledLayer(platform::Engine& engine, std::string name, std::string art,
                                        platform::Vector2 tile, float y, float width, int order,
                                        platform::Color color);

}  // namespace template_parts
