#pragma once
// One enemy of the play field: its greys and hiding window, its stages or boss forms, its run
// from the right marker to the left one, its contact with the hero and the rune it carries.

#include <vector>

#include "common/enemy_type.h"
#include "platform/core/component.h"
#include "platform/core/component_ref.h"
#include "platform/core/math.h"
#include "platform/core/object_ref.h"
#include "platform/world/sprite.h"

namespace platform {
class Animator;
class ContactArea2D;
class ReferenceCheck;
class SpriteRenderer;
}  // namespace platform

class EnemyCtrl;
class GameController;

// What the enemy builder wires. Each kind needs only its own parts: every kind its body and
// rune, type3 its stage pictures, boss1 and boss3 the picture their forms go to, boss2 its
// minion and the point it sends it from.
struct EnemyCtrlRefs {
    platform::ComponentRef<platform::SpriteRenderer> EnemyRenderer;
    platform::ComponentRef<platform::SpriteRenderer> RuneSprt;
    std::vector<platform::ComponentRef<platform::SpriteRenderer>> EnemyStagesRenders;
    platform::ComponentRef<platform::SpriteRenderer> BossSprite;
    platform::ComponentRef<EnemyCtrl> Minion;
    platform::ObjectRef minionStartPoint;

    void Check(platform::ReferenceCheck& check, EnemyType type) const;
};

class EnemyCtrl : public platform::Component, public EnemyCtrlRefs {
public:
    using EnemyType = ::EnemyType;

    // True for boss1, boss2 and boss3; a minion is not a boss.
    static bool IsBoss(EnemyType type);

    EnemyType Type = EnemyType::type1;
    // Looked up when the enemy wakes: the controller by type, the markers by tag.
    platform::ComponentRef<GameController> _GameController;
    platform::ComponentRef<platform::ContactArea2D> _Collider;
    bool EnemyIsMove = false;
    platform::ObjectRef RightPoint;
    platform::ObjectRef LeftPoint;
    float moveSpeed = 2.0f;
    float baseMoveSpeed = 2.0f;
    float closeDistance = 0.1f;
    float SpeedCoefficient = 0.7f;
    float targetHideGradientValue = 0.0f;
    float targetHideGradientValue_second = 0.0f;
    float targetHideGradientValue_third = 0.0f;
    float hideGradientValueMin = 0.0f;
    float hideGradientValueMax = 0.0f;
    float offsetGradientValue = 0.0f;
    bool isHideByGradient = false;
    int enemyStage = 0;
    std::vector<platform::Sprite> BossForms;
    std::vector<float> gradientValues_Bosses;
    int bossStage = 0;
    float bossMoveSpeed = 0.3f;
    platform::Color boss2StartColor;
    int minionCount = 10;
    // boss2's own, found in its children when it wakes.
    platform::ComponentRef<platform::Animator> Boss2Animator;

    // The rune's opacity the fade moves toward: 1 while hidden, 0 while seen.
    float alphaTarget() const { return alphaTarget_; }
    void SetAlphaTarget(float target);

    bool isHideByGradient_() const { return isHideByGradient; }
    bool _EnemyIsMove() const { return EnemyIsMove; }
    // Also switches the contact area to the same state.
    void _EnemyIsMove(bool value);

    // Sets the hiding window around `targetValue` and paints the enemy; the next hide test
    // uses the new window.
    void SetColor(float targetValue);
    // Hidden while the grey level lies inside the window (and every stage or form is matched).
    void IsHideByGradient_Cheker();
    // Starts a run unless one is going on.
    void EnemyMove();

    void OnTriggerEnter2D(platform::Object& other) override;
    void CheckReferences(platform::ReferenceCheck& check) const override { Check(check, Type); }
    const platform::HandlerTable& Handlers() const override;

protected:
    void Awake() override;

private:
    void GenerateColor();
    void SetSecondColor();
    void SetThirdColor();
    void GenerateAnsSetColor();
    void ChangeEnemyStage();
    void _ColliderSwitcher(bool on);
    // The hide test's inside check; a grey level that is not a number is never inside.
    bool IsInsideWindow() const;
    // A match moves a boss to its next form or a staged enemy to its next stage; true when it
    // did, which ends that hide test.
    bool TryAdvanceBossForm(bool inside);
    bool TryAdvanceStage(bool inside);

    platform::Routine Move();
    platform::Routine MovePause();
    platform::Routine Boss2Attack();
    platform::Routine ShowHideRune();
    platform::Routine DynamicChangeTargetGradientValue();

    // Where the rune's fade last left its opacity, so that a settled fade can stop stepping.
    float runeAlpha_ = 0.0f;
    float alphaTarget_ = 0.0f;
    platform::RoutineId runeFade_;

    // False once the win or lose sequence has started: later passes and contacts are ignored,
    // so a level is never won twice nor both won and lost.
    bool LevelIsRunning() const;
    // One step of a run toward the left marker; true on arrival.
    bool StepTowardLeftPoint();
};
