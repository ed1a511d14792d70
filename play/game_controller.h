#pragma once
// The play screen's controller. This half owns the grey level the player steers, its
// notification list and the backdrop's reaction to it.

#include "enemies/enemy_ctrl.h"
#include "platform/core/component.h"
#include "play/gradient_value_is_changed.h"

namespace platform {
class Scrollbar;
class SpriteRenderer;
}  // namespace platform

class GameController : public platform::Component {
public:
    // ---- Gradient control and backdrop colour ---------------------------------------------

    // Live for the whole run of the app: a new play screen starts where the last one left off.
    static float gradientValue;
    static GradientValueIsChanged GradientValueIsChangedDel;

    // Reads the grey level; writing stores it and tells every subscriber, even when the value
    // is unchanged, without clamping.
    static float _GradientValue();
    static void _GradientValue(float value);

    platform::Scrollbar* GradientScrollbar = nullptr;
    platform::SpriteRenderer* BG = nullptr;

    // The scrollbar's value-changed handler.
    void OnValueChanged_Scrollbar();

    // ---- Level flow -----------------------------------------------------------------------

    // Set when the level is one pass short of its target.
    static bool CanSpawnBoss;

    // Reports from the enemies: a pass the hero survived, a rune reached, a contact.
    void AvoidEnemy(EnemyCtrl::EnemyType Type);
    void AddRune();
    void PlayerLose(bool bossInvoke);
    // True once the win or the lose sequence has started.
    bool levelEnded() const;

    const platform::HandlerTable& Handlers() const override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    // ---- Gradient control and backdrop colour ---------------------------------------------
    void ChangeBGColor();
};
