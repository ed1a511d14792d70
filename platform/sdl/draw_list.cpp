/*
 * Holds a frame's drawing as a list of commands, and on replay sends a paint target the ones that
 * can still show. Begin empties the list, the drawing calls and SetClip append to it in paint
 * order, and Replay culls before it sends anything. Culling keeps its results in arrays that run
 * parallel to the commands by index and are rebuilt on each replay, so the recorded commands stay
 * as they were. Two recorded lists can also be compared, to tell whether they describe the same
 * frame.
 */
#include "platform/sdl/draw_list.h"

#include "platform/sdl/paint_target.h"

#include <algorithm>

#include "platform/sdl/paint.h"

namespace platform {

namespace {

// How many opaque areas culling looks up: the big ones come first in a frame's last layers.
constexpr std::size_t kMaxCovers = 16;

bool SamePicture(const Picture& a, const Picture& b) {
    return a.texture == b.texture && a.pixels == b.pixels && a.compact == b.compact &&
           a.width == b.width && a.height == b.height && a.uniform == b.uniform &&
           a.colour.r == b.colour.r && a.colour.g == b.colour.g && a.colour.b == b.colour.b &&
           a.colour.a == b.colour.a;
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

// Compares just the fields that the recording call for this kind fills in. A field newly used by a
// kind has to be added to its case, or SameAs will take differing frames for equal.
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

DrawList::DrawList() {
    // Room for a busy frame's commands from the start, so that a frame with more than any
    // before it does not allocate.
    constexpr std::size_t kCommands = 1024;
    commands_.reserve(kCommands);
    shows_.reserve(kCommands);
    reach_.reserve(kCommands);
    // Cull stops adding at kMaxCovers, so this vector never has to grow.
    covers_.reserve(kMaxCovers);
}

void DrawList::Begin(int width, int height) {
    width_ = width;
    height_ = height;
    pictureBuilds_ = 0;
    // clippedBeforeLast_ needs no reset: SetClip reads it only when the last command is a clip,
    // and recording that clip has set it.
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
        // Two clip commands never stand side by side, since each call drops a trailing one first,
        // so remembering one earlier state is enough. With no clip in force, setting one and then
        // resetting it pops the first, puts clipped_ back to false and returns below with nothing
        // recorded.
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
    Cull();
    paint.BeginFrame(width_, height_, clear);
    for (std::size_t i = 0; i < commands_.size(); ++i) {
        if (shows_[i] != 0) {
            Send(commands_[i], paint);
        }
    }
    // The list may end with a clip still in force; it is lifted before the frame ends.
    paint.SetClip(nullptr);
    paint.EndFrame();
}

// The output pixels a command may touch: its bounds cut to the canvas and then to the clip. On a
// canvas 100 wide, a fill at x -10 of width 30 reaches from 0 with width 20. An empty result makes
// Cull drop the command.
SDL_Rect DrawList::Reach(const Command& command, const SDL_Rect* clip) const {
    if (Quantised(command.colour).a == 0) {
        return {};
    }
    SDL_Rect bounds = command.to;
    if (command.kind == Kind::kDrawRotated) {
        bounds = TurnedBounds(command.turned, command.degrees, command.pivot);
    }
    const SDL_Rect output{0, 0, width_, height_};
    SDL_Rect reach{};
    if (SDL_IntersectRect(&bounds, &output, &reach) == SDL_FALSE ||
        (clip != nullptr && SDL_IntersectRect(&reach, clip, &reach) == SDL_FALSE)) {
        return {};
    }
    return reach;
}

// A command may hide others only if it fills its whole reach. Turned pictures are left out, as
// their bounds can take in corners they do not paint.
bool DrawList::Opaque(const Command& command) {
    const bool solid =
        command.kind == Kind::kFill || (command.kind == Kind::kDraw && command.picture.uniform);
    return solid && Quantised(command.colour).a == 255;
}

void DrawList::Cull() const {
    shows_.assign(commands_.size(), 1);
    reach_.assign(commands_.size(), SDL_Rect{});
    // Runs forward, because the clip on a command is the last one set before it. The pointer
    // refers into commands_, which must not change during the pass.
    const SDL_Rect* clip = nullptr;
    for (std::size_t i = 0; i < commands_.size(); ++i) {
        const Command& command = commands_[i];
        if (command.kind == Kind::kClip || command.kind == Kind::kNoClip) {
            clip = command.kind == Kind::kClip ? &command.to : nullptr;
            continue;
        }
        reach_[i] = Reach(command, clip);
        shows_[i] = SDL_RectEmpty(&reach_[i]) ? 0 : 1;
    }
    covers_.clear();
    // Runs backward, so covers_ holds only areas painted later than the command being tested.
    for (std::size_t i = commands_.size(); i-- > 0;) {
        const Command& command = commands_[i];
        if (shows_[i] == 0 || command.kind == Kind::kClip || command.kind == Kind::kNoClip) {
            continue;
        }
        const SDL_Rect& reach = reach_[i];
        // One cover must contain the whole reach; two that hide it only together do not count.
        // Under a cover at 0,0 of 40 by 40, a reach at 10,10 of 20 by 20 ends at 30 and is hidden,
        // while one starting at x 30 ends at 50 and stays.
        const bool hidden =
            std::any_of(covers_.begin(), covers_.end(), [&reach](const SDL_Rect& c) {
                return reach.x >= c.x && reach.y >= c.y && reach.x + reach.w <= c.x + c.w &&
                       reach.y + reach.h <= c.y + c.h;
            });
        if (hidden) {
            // A hidden opaque command is not added, since the cover over it already hides all that
            // it would. Once the list is full, further opaque areas are passed over, which costs
            // extra drawing but leaves the picture the same.
            shows_[i] = 0;
        } else if (Opaque(command) && covers_.size() < kMaxCovers) {
            covers_.push_back(reach);
        }
    }
}

// Order counts, as commands are compared one by one. The clear colour is given to Replay and not
// kept here, so a caller has to compare it separately.
bool DrawList::SameAs(const DrawList& other) const {
    return width_ == other.width_ && height_ == other.height_ &&
           pictureBuilds_ == other.pictureBuilds_ && commands_ == other.commands_;
}

}  // namespace platform
