#pragma once
// A button showing the game the start-screen answer promotes (caption and picture); it opens a
// window whose link sends the player to that game.

#include <optional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/component_ref.h"
#include "platform/core/object_ref.h"
#include "platform/core/reference_check.h"
#include "platform/services/json_reader.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"

class SoundManager;

namespace platform {
class Image;
class Label;
class Object;
}  // namespace platform

// What the screen wires.
struct PomvexLinkButtonRefs {
    platform::ObjectRef LinkWindow;
    platform::ComponentRef<platform::Label> Name;
    // Shown once the promotion has been loaded.
    platform::ObjectRef AD;
    platform::ComponentRef<platform::Image> LinkWindowImage;

    void Check(platform::ReferenceCheck& check) const {
        check.In("PomvexLinkButton")
            .Require("LinkWindow", LinkWindow)
            .Require("Name", Name)
            .Require("AD", AD)
            .Require("LinkWindowImage", LinkWindowImage);
    }
};

class PomvexLinkButton : public platform::Component, public PomvexLinkButtonRefs {
public:
    // Found at start: the screen's sound manager and the button's own picture.
    platform::ComponentRef<SoundManager> _SoundManager;
    platform::ComponentRef<platform::Image> Image;
    std::string URL;

    // Fills the button from the stored start-screen answer.
    void SetData();

    void OnClick_OpenLinkWindow();
    void OnClick_CloseLinkWindow();
    void OnClick_PomvexLink();

    const platform::HandlerTable& Handlers() const override;
    void CheckReferences(platform::ReferenceCheck& check) const override { Check(check); }

protected:
    void Start() override;

private:
    platform::Routine GetData();
    platform::Routine LoadImage(std::optional<std::string> imageURL);
    // Sets the caption, address and picture from the answer; none leaves them empty.
    void Fill(const std::optional<platform::JsonReader>& answer);

    void PlayClick() const;
};
