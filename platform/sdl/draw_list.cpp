#include "platform/sdl/draw_list.h"

#include "platform/sdl/paint_target.h"

namespace platform {

namespace {

bool SamePicture(const Picture& a, const Picture& b) {
    return a.texture == b.texture && a.pixels == b.pixels && a.width == b.width &&
           a.height == b.height && a.uniform == b.uniform && a.colour.r == b.colour.r &&
           a.colour.g == b.colour.g && a.colour.b == b.colour.b && a.colour.a == b.colour.a;
}

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

bool SameRect(const SDL_FRect& a, const SDL_FRect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

bool SameColour(const Color& a, const Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

}  // namespace

bool DrawList::Command::operator==(const Command& other) const {
    if (kind != other.kind) {
        return false;
    }
    switch (kind) {
        case Kind::kFill:
            return SameRect(to, other.to) && SameColour(colour, other.colour);
        case Kind::kDraw:
            return flipX == other.flipX && SamePicture(picture, other.picture) &&
                   SameColour(colour, other.colour) && SameRect(from, other.from) &&
                   SameRect(to, other.to);
        case Kind::kDrawRotated:
            return flip == other.flip && SamePicture(picture, other.picture) &&
                   SameColour(colour, other.colour) && SameRect(from, other.from) &&
                   SameRect(turned, other.turned) && degrees == other.degrees &&
                   pivot.x == other.pivot.x && pivot.y == other.pivot.y;
        case Kind::kClip:
            return SameRect(to, other.to);
        case Kind::kNoClip:
            return true;
    }
    return false;
}

void DrawList::Begin(int width, int height) {
    width_ = width;
    height_ = height;
    pictureBuilds_ = 0;
    clipped_ = false;
    commands_.clear();
}

void DrawList::Fill(const SDL_Rect& rect, Color colour) {
    Command& command = commands_.emplace_back();
    command.kind = Kind::kFill;
    command.to = rect;
    command.colour = colour;
}

void DrawList::Draw(const Picture& picture, Color tint, const SDL_Rect& from, const SDL_Rect& to,
                    bool flipX) {
    Command& command = commands_.emplace_back();
    command.kind = Kind::kDraw;
    command.picture = picture;
    command.colour = tint;
    command.from = from;
    command.to = to;
    command.flipX = flipX;
}

void DrawList::DrawRotated(const Picture& picture, Color tint, const SDL_Rect& from,
                           const SDL_FRect& to, double degrees, SDL_FPoint pivot,
                           SDL_RendererFlip flip) {
    Command& command = commands_.emplace_back();
    command.kind = Kind::kDrawRotated;
    command.picture = picture;
    command.colour = tint;
    command.from = from;
    command.turned = to;
    command.degrees = degrees;
    command.pivot = pivot;
    command.flip = flip;
}

void DrawList::SetClip(const SDL_Rect* clip) {
    // A clip that no drawing follows changes nothing; painters set and reset it often.
    if (!commands_.empty() &&
        (commands_.back().kind == Kind::kClip || commands_.back().kind == Kind::kNoClip)) {
        commands_.pop_back();
        clipped_ = clippedBeforeLast_;
    }
    if (clip == nullptr && !clipped_) {
        return;
    }
    clippedBeforeLast_ = clipped_;
    clipped_ = clip != nullptr;
    Command& command = commands_.emplace_back();
    command.kind = clip != nullptr ? Kind::kClip : Kind::kNoClip;
    if (clip != nullptr) {
        command.to = *clip;
    }
}

void DrawList::Replay(PaintTarget& paint, Color clear) const {
    paint.BeginFrame(width_, height_, clear);
    for (const Command& command : commands_) {
        switch (command.kind) {
            case Kind::kFill:
                paint.Fill(command.to, command.colour);
                break;
            case Kind::kDraw:
                paint.Draw(command.picture, command.colour, command.from, command.to,
                           command.flipX);
                break;
            case Kind::kDrawRotated:
                paint.DrawRotated(command.picture, command.colour, command.from, command.turned,
                                  command.degrees, command.pivot, command.flip);
                break;
            case Kind::kClip:
                paint.SetClip(&command.to);
                break;
            case Kind::kNoClip:
                paint.SetClip(nullptr);
                break;
        }
    }
    paint.SetClip(nullptr);
    paint.EndFrame();
}

bool DrawList::SameAs(const DrawList& other) const {
    return width_ == other.width_ && height_ == other.height_ &&
           pictureBuilds_ == other.pictureBuilds_ && commands_ == other.commands_;
}

}  // namespace platform
