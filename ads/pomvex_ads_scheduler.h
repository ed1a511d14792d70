#pragma once
// The full-screen cross-promotion ad's controller: fills the copy from PomvexAd, closes it,
// and on the go button reports the click and opens the promoted game.

#include "ads/pomvex_copy_controller.h"

class PomvexAdsScheduler : public PomvexCopyController {
public:
    // Bound to the copy's close and go buttons.
    void onClose();
    void onDownload();

    const platform::HandlerTable& Handlers() const override;

protected:
    void Start() override;

private:
    platform::Routine sendClick() const;
};
