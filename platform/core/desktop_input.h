#pragma once
// Desktop controls beside touch and mouse, as the host reports them: a few keys, the mouse
// wheel and a gamepad. The runtime only delivers them; the game decides what they mean.

#include "platform/core/engine.h"
#include "platform/core/signal.h"

namespace platform {

enum class InputKey { Left, Right, A, D, P, PadStart };

class DesktopInput final : public EngineModule {
public:
    explicit DesktopInput(Engine&) {}

    // A key press; held keys repeat as the system's key repeat does. The game's own keys only:
    // the back key goes through the device.
    Signal<InputKey>& onKeyDown() { return keyDown_; }
    // Wheel notches, positive away from the player (up), fractions from precise wheels.
    Signal<float>& onWheel() { return wheel_; }
    // A gamepad's trigger or left stick at a position from 0 to 1.
    Signal<float>& onPadAxis() { return padAxis_; }

    void PressKey(InputKey key) { keyDown_.Raise(key); }
    void TurnWheel(float notches) { wheel_.Raise(notches); }
    void MovePadAxis(float position) { padAxis_.Raise(position); }

private:
    Signal<InputKey> keyDown_;
    Signal<float> wheel_;
    Signal<float> padAxis_;
};

}  // namespace platform
