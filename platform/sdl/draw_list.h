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
    DrawList();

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

    // Paints the frame onto `paint`, cleared to `clear` first, leaving out what cannot show:
    // draws fully transparent, outside the output or clip, or covered by a later opaque fill.
    void Replay(PaintTarget& paint, Color clear) const;
    // Every command onto `target`, in order and none left out: anything with PaintTarget's
    // drawing calls (the benchmarks' plain SDL replay).
    template <typename Target>
    void ReplayAll(Target& target, Color clear) const {
        target.BeginFrame(width_, height_, clear);
        for (const Command& command : commands_) {
            Send(command, target);
        }
        target.SetClip(nullptr);
        target.EndFrame();
    }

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

    template <typename Target>
    static void Send(const Command& command, Target& target) {
        switch (command.kind) {
            case Kind::kFill:
                target.Fill(command.to, command.colour);
                break;
            case Kind::kDraw:
                target.Draw(command.picture, command.colour, command.from, command.to,
                            command.flipX);
                break;
            case Kind::kDrawRotated:
                target.DrawRotated(command.picture, command.colour, command.from, command.turned,
                                   command.degrees, command.pivot, command.flip);
                break;
            case Kind::kClip:
                target.SetClip(&command.to);
                break;
            case Kind::kNoClip:
                target.SetClip(nullptr);
                break;
        }
    }
    // Marks in shows_ the commands that can show; drawing commands only, clips always.
    void Cull() const;
    // The output pixels a drawing command may touch, cut to the output and `clip` (null for
    // none); empty when none.
    SDL_Rect Reach(const Command& command, const SDL_Rect* clip) const;
    // A drawing command that hides all it reaches.
    static bool Opaque(const Command& command);

    int width_ = 0;
    int height_ = 0;
    std::uint64_t pictureBuilds_ = 0;
    std::vector<Command> commands_;
    // Whether drawing is clipped after the last command, and was before it (a frame starts
    // unclipped), so that a clip undone before any drawing leaves no trace.
    bool clipped_ = false;
    bool clippedBeforeLast_ = false;
    // Culling's scratch, kept so that steady frames do not allocate.
    mutable std::vector<std::uint8_t> shows_;
    mutable std::vector<SDL_Rect> reach_;
    mutable std::vector<SDL_Rect> covers_;
};

}  // namespace platform
