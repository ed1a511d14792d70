#pragma once
// The cross-promotion icon's controller: places the icon, fills it and its panel copy from
// PomvexAdIcon (the icon hidden until its picture arrives), and handles the panel's buttons.

#include <optional>

#include "ads/pomvex_copy_controller.h"
#include "platform/core/object_ref.h"
#include "platform/core/templates.h"

class PomvexAdsSchedulerIcon : public PomvexCopyController {
public:
    static constexpr const char* kIntersitialTemplatePath =
        "PomvexAdsPrefabs/PomvexAdsIconIntersitial";

    // The panel template; loaded on first use when not authored.
    std::optional<platform::Template> intersitial;
    // The panel copy made by this icon; it may go with its screen before the icon does.
    platform::ObjectRef intersitialObj;

    void onClose();
    void onDownload();
    // Shows the panel and fills it again.
    void onCallIntersitial();

    const platform::HandlerTable& Handlers() const override;

protected:
    void Start() override;
    // Shows the icon once its picture has arrived.
    void Update() override;

private:
    // Gives the icon's image the promoted game's picture; hidden while there is none.
    void ShowPicture();
    platform::Routine sendClick() const;
    void FillIntersitial() const;
    void HideIntersitial() const;

    bool waitingForPicture_ = false;
};
