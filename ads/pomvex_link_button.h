#pragma once
// A button showing the game the start-screen answer promotes (caption and picture); it opens a
// window whose link sends the player to that game.

#include <optional>
#include <string>

#include "platform/core/component.h"

class SoundManager;

namespace platform {
class Image;
class Label;
class Object;
}  // namespace platform

class PomvexLinkButton : public platform::Component {
public:
    // Authored references, set with the screen.
    SoundManager* _SoundManager = nullptr;
    platform::Object* LinkWindow = nullptr;
    platform::Label* Name = nullptr;
    // Shown once the promotion has been loaded.
    platform::Object* AD = nullptr;
    platform::Image* LinkWindowImage = nullptr;
    platform::Image* Image = nullptr;
    std::string URL;

    // Fills the button from the stored start-screen answer.
    void SetData();

    void OnClick_OpenLinkWindow();
    void OnClick_CloseLinkWindow();
    void OnClick_PomvexLink();

    const platform::HandlerTable& Handlers() const override;

protected:
    void Start() override;

private:
    platform::Routine GetData();
    platform::Routine LoadImage(std::optional<std::string> imageURL);

    void PlayClick() const;
};
