#pragma once
// One frame's drawing as a list of fills, picture draws and clips: the painters record into it,
// the host compares it with the frame on screen and paints it only when the two differ, so an
// unchanging screen costs no pixels.

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/sdl/picture.h"

namespace platform {

class PaintTarget;

class DrawList {
public:
    // Starts a new frame of the given output size.
    void Begin(int width, int height);
    // The count of pictures built so far, once the frame is recorded: a texture rebuilt at the
    // address of the one it replaced still makes the frames differ.
    void SetBuilds(std::uint64_t pictureBuilds) { pictureBuilds_ = pictureBuilds; }

    void Fill(const SDL_Rect& rect, Color colour);
    void Draw(const Picture& picture, Color tint, const SDL_Rect& from, const SDL_Rect& to,
              bool flipX = false);
    void DrawRotated(const Picture& picture, Color tint, const SDL_Rect& from, const SDL_FRect& to,
                     double degrees, SDL_FPoint pivot, SDL_RendererFlip flip);
    // nullptr for none.
    void SetClip(const SDL_Rect* clip);

    // Paints the frame onto `paint`, cleared to `clear` first.
    void Replay(PaintTarget& paint, Color clear) const;

    // Whether painting either would give the same picture.
    bool SameAs(const DrawList& other) const;
    std::size_t size() const { return commands_.size(); }

private:
    enum class Kind : std::uint8_t { kFill, kDraw, kDrawRotated, kClip, kNoClip };
    struct Command {
        Kind kind = Kind::kFill;
        bool flipX = false;
        SDL_RendererFlip flip = SDL_FLIP_NONE;
        Picture picture;
        Color colour;
        SDL_Rect from{};
        SDL_Rect to{};
        SDL_FRect turned{};
        double degrees = 0.0;
        SDL_FPoint pivot{};
        bool operator==(const Command& other) const;
    };

    int width_ = 0;
    int height_ = 0;
    std::uint64_t pictureBuilds_ = 0;
    std::vector<Command> commands_;
    // Whether drawing is clipped after the last command, and was before it (a frame starts
    // unclipped), so that a clip undone before any drawing leaves no trace.
    bool clipped_ = false;
    bool clippedBeforeLast_ = false;
};

}  // namespace platform
