#pragma once
// The cross-promotion icon's controller: places the icon, fills it and its panel copy from
// PomvexAdIcon (the icon hidden until its picture arrives), and handles the panel's buttons.

#include <optional>

#include "platform/core/component.h"
#include "platform/core/templates.h"
#include "platform/ui/control_event.h"

namespace platform {
class Object;
}

class PomvexAdsSchedulerIcon : public platform::Component {
public:
    static constexpr const char* kIntersitialTemplatePath =
        "PomvexAdsPrefabs/PomvexAdsIconIntersitial";

    // The panel template; loaded on first use when not authored.
    std::optional<platform::Template> intersitial;
    // The panel copy made by this icon.
    platform::Object* intersitialObj = nullptr;

    void onClose();
    void onDownload();
    // Shows the panel and fills it again.
    void onCallIntersitial();

    const platform::HandlerTable& Handlers() const override;

protected:
    void Start() override;
    // Shows the icon once its picture has arrived.
    void Update() override;
    void OnDestroy() override;

private:
    // Gives the icon's image the promoted game's picture; hidden while there is none.
    void ShowPicture();
    platform::Routine sendClick();
    void FillIntersitial() const;

    platform::ListenerId goListener_ = 0;
    platform::ListenerId closeListener_ = 0;
    bool waitingForPicture_ = false;
};
