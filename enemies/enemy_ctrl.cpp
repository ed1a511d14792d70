/*
 * Runs one enemy's walk across the field and decides whether the hero meets it hidden or in view.
 * EnemyMove starts the Move routine, which picks a colour, then on each frame compares the field's
 * grey level with the enemy's hide window and steps towards the left marker. SetColor sets that
 * window along with the body's colour. The comparison yields isHideByGradient, which the contact
 * handler reads, and an alpha target, which a separate routine fades the rune towards. Awake has
 * to come first: it finds the markers, controller and collider and starts the long-running
 * routines.
 */
#include "enemies/enemy_ctrl.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/reference_check.h"
#include "platform/core/time.h"
#include "platform/world/animator.h"
#include "platform/world/contact_area_2d.h"
#include "platform/world/sprite_renderer.h"
#include "platform/world/transform.h"
#include "play/character_ctrl.h"
#include "play/game_controller.h"
#include "play/sprite_tiling_helper.h"
#include "state/variables.h"

namespace {

using platform::Color;
using platform::Transform;
using platform::Vector2;

constexpr std::string_view kCharacterTag = "Character";
constexpr std::string_view kAttackTrigger = "Attack";
// The slower kinds walk at this share of the normal speed.
constexpr float kSlowKindFactor = 0.8f;
constexpr float kSecondColorDelay = 1.0f;
constexpr float kBoss2HaltDelay = 4.5f;
constexpr float kMinionReleaseDelay = 0.3f;
constexpr float kRuneFadeSpeed = 20.0f;
// The sweep rises from 0 to 1 in 10 s of game time and falls back in 10 s.
constexpr double kSweepRate = 0.1;

// Folds a growing x into a 0 to 1 to 0 wave: 0.5 gives 0.5, 1 gives 1, 1.5 gives 0.5 and 2 gives 0
// again.
float PingPong(double x) {
    return static_cast<float>(1.0 - std::abs(std::fmod(x, 2.0) - 1.0));
}

// Lands exactly on `to` when it is within reach, so a long frame cannot overshoot. From (0, 0) to
// (3, 4) with a step of 1 the distance is 5, giving (0.6, 0.8).
Vector2 MoveTowards(Vector2 from, Vector2 to, float maxStep) {
    const Vector2 delta = to - from;
    const float distance = delta.Length();
    if (distance <= maxStep || distance == 0.0f) {
        return to;
    }
    return from + delta * (maxStep / distance);
}

void ShowRenderer(const platform::ComponentRef<platform::SpriteRenderer>& renderer, bool shown) {
    if (platform::SpriteRenderer* target = renderer.Get()) {
        target->SetEnabled(shown);
    }
}

}  // namespace

// Extra references are demanded only of the kinds whose code uses them, so a type4 without a
// Minion is not reported.
void EnemyCtrlRefs::Check(platform::ReferenceCheck& check, EnemyType type) const {
    check.In("EnemyCtrl").Require("EnemyRenderer", EnemyRenderer).Require("RuneSprt", RuneSprt);
    switch (type) {
        case EnemyType::type3:
            check.Require("EnemyStagesRenders", EnemyStagesRenders);
            break;
        case EnemyType::boss1:
        case EnemyType::boss3:
            check.Require("BossSprite", BossSprite);
            break;
        case EnemyType::boss2:
            check.Require("Minion", Minion).Require("minionStartPoint", minionStartPoint);
            break;
        default:
            break;
    }
}

// boss2mini is not counted, so touching a minion in view is reported to the controller as an
// ordinary loss.
bool EnemyCtrl::IsBoss(EnemyType type) {
    return type == EnemyType::boss1 || type == EnemyType::boss2 || type == EnemyType::boss3;
}

const platform::HandlerTable& EnemyCtrl::Handlers() const {
    // Move passes "SetSecondColor" to Invoke as text, so the name here and the one there must stay
    // the same.
    static const platform::HandlerTable table(
        "EnemyCtrl",
        {platform::Handler("SetSecondColor", &EnemyCtrl::SetSecondColor),
         platform::Handler("SetThirdColor", &EnemyCtrl::SetThirdColor),
         platform::Handler("EnemyMove", &EnemyCtrl::EnemyMove),
         platform::Handler("IsHideByGradient_Cheker", &EnemyCtrl::IsHideByGradient_Cheker)});
    return table;
}

// Type, the boss lists and the speeds are read here, so they must be filled in before this runs.
void EnemyCtrl::Awake() {
    platform::Engine& engine = gameObject().engine();
    RightPoint = engine.FindWithTag(Variables::RightPoint_Tag);
    LeftPoint = engine.FindWithTag(Variables::LeftPoint_Tag);
    _Collider = gameObject().GetComponent<platform::ContactArea2D>();
    // An idle enemy must not touch the hero; the contact area comes on when Move starts.
    _ColliderSwitcher(false);
    EnemyIsMove = false;
    _GameController = engine.FindObjectOfType<GameController>();

    // Re-checks hiding as soon as the grey level changes, besides the check Move makes on each
    // frame.
    GameController::GradientValueIsChangedDel.Connect(*this, &EnemyCtrl::IsHideByGradient_Cheker);

    if (Type == EnemyType::boss1 || Type == EnemyType::boss3) {
        if (platform::SpriteRenderer* sprite = BossSprite.Get(); sprite && !BossForms.empty()) {
            sprite->SetSprite(BossForms.front());
        }
        if (!gradientValues_Bosses.empty()) {
            SetColor(gradientValues_Bosses.front());
        }
        moveSpeed = bossMoveSpeed;
    } else if (Type == EnemyType::type4) {
        StartCoroutine(DynamicChangeTargetGradientValue());
    }
    if (Type == EnemyType::boss2) {
        moveSpeed = bossMoveSpeed;
        // These two routines work as a pair through moveSpeed: the first sets it to zero, and the
        // second waits for that before it attacks.
        StartCoroutine(MovePause());
        StartCoroutine(Boss2Attack());
        Boss2Animator = gameObject().GetComponentInChildren<platform::Animator>();
    }
    if (Type == EnemyType::type2 || Type == EnemyType::type3) {
        moveSpeed *= kSlowKindFactor;
    }
    // The handle is kept so that SetAlphaTarget can wake the fade when it sleeps.
    runeFade_ = StartCoroutine(ShowHideRune());
}

// ---- Colour and hiding --------------------------------------------------------------------

void EnemyCtrl::GenerateColor() {
    // The first target may fall anywhere from 0.01 to 0.99. The second stays in the light half,
    // 0.51 to 0.99, and the third in the dark half, 0.01 to 0.49, so those two always differ by at
    // least about 0.02.
    targetHideGradientValue = platform::Random::Range(0.01f, 0.99f);
    targetHideGradientValue_second =
        std::clamp(0.5f + platform::Random::Range(0.01f, 0.49f), 0.01f, 0.99f);
    targetHideGradientValue_third =
        std::clamp(0.5f - platform::Random::Range(0.01f, 0.49f), 0.01f, 0.99f);
}

void EnemyCtrl::SetColor(float targetValue) {
    // With a target of 0.4 and an offset of 0.05, the enemy hides at grey levels from 0.35 to
    // 0.45, both ends included.
    hideGradientValueMin = targetValue - offsetGradientValue;
    hideGradientValueMax = offsetGradientValue + targetValue;
    if (platform::SpriteRenderer* body = EnemyRenderer.Get()) {
        // Boss2 keeps its warning colour while it still has minions; its window is set anyway.
        const bool startColor = Type == EnemyType::boss2 && minionCount >= 1;
        body->SetColor(startColor ? boss2StartColor : Color::Grey(targetValue));
    }
    if (Type == EnemyType::type3 && !EnemyStagesRenders.empty()) {
        const int last = static_cast<int>(EnemyStagesRenders.size()) - 1;
        // enemyStage can equal the number of renderers once every stage is passed; the clamp then
        // keeps painting the last one.
        platform::SpriteRenderer* stage = EnemyStagesRenders[std::clamp(enemyStage, 0, last)].Get();
        if (stage != nullptr) {
            stage->SetColor(Color::Grey(targetValue));
        }
    }
}

void EnemyCtrl::SetSecondColor() {
    SetColor(targetHideGradientValue_second);
}

void EnemyCtrl::SetThirdColor() {
    SetColor(targetHideGradientValue_third);
}

void EnemyCtrl::GenerateAnsSetColor() {
    GenerateColor();
    SetColor(targetHideGradientValue);
}

bool EnemyCtrl::IsInsideWindow() const {
    const float g = GameController::gradientValue;
    // Comparisons with NaN are false, so a grey level that is not a number is never inside.
    return hideGradientValueMin <= g && g <= hideGradientValueMax;
}

// Matching the grey moves a boss to its next form instead of hiding it, until the last form is
// reached. With three forms, two matches change the form and the third hides the boss.
bool EnemyCtrl::TryAdvanceBossForm(bool inside) {
    const int next = bossStage + 1;
    if (!inside || next >= static_cast<int>(BossForms.size())) {
        return false;
    }
    bossStage = next;
    if (platform::SpriteRenderer* sprite = BossSprite.Get()) {
        sprite->SetSprite(BossForms[bossStage]);
    }
    // If the value list is shorter than the form list, the extra forms keep the previous window.
    if (bossStage < static_cast<int>(gradientValues_Bosses.size())) {
        SetColor(gradientValues_Bosses[bossStage]);
    }
    SetAlphaTarget(0.0f);
    return true;
}

// Works like the boss forms but allows one more step, as the count may reach the list's size. With
// two renderers, the first match shows the second picture in the second colour, the next keeps
// that picture in the third colour, and one more hides the enemy.
bool EnemyCtrl::TryAdvanceStage(bool inside) {
    if (!inside || enemyStage >= static_cast<int>(EnemyStagesRenders.size())) {
        return false;
    }
    enemyStage += 1;
    ChangeEnemyStage();
    SetColor(enemyStage == 1 ? targetHideGradientValue_second : targetHideGradientValue_third);
    SetAlphaTarget(0.0f);
    return true;
}

void EnemyCtrl::IsHideByGradient_Cheker() {
    const bool inside = IsInsideWindow();
    bool hidden = inside;
    if (Type == EnemyType::boss1 || Type == EnemyType::boss3) {
        if (TryAdvanceBossForm(inside)) {
            // The window has just moved, so this result is out of date; the next call judges the
            // new one.
            return;
        }
        // The cast to int comes before the subtraction, so an empty list gives -1 and the boss
        // hides on a plain match, where an unsigned size would wrap.
        hidden = inside && bossStage >= static_cast<int>(BossForms.size()) - 1;
    } else if (Type == EnemyType::type3) {
        if (TryAdvanceStage(inside)) {
            return;
        }
        hidden = inside && enemyStage >= static_cast<int>(EnemyStagesRenders.size());
    }
    isHideByGradient = hidden;
    SetAlphaTarget(hidden ? 1.0f : 0.0f);
}

void EnemyCtrl::ChangeEnemyStage() {
    const int count = static_cast<int>(EnemyStagesRenders.size());
    // Past the last stage nothing is switched, so the last picture stays visible.
    if (Type != EnemyType::type3 || enemyStage >= count) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        ShowRenderer(EnemyStagesRenders[i], i == enemyStage);
    }
}

platform::Routine EnemyCtrl::DynamicChangeTargetGradientValue() {
    while (true) {
        // The sweep depends on game time alone, so all type4 enemies show the same grey at the
        // same moment.
        const float t = PingPong(kSweepRate * platform::Time::time());
        targetHideGradientValue = t;
        SetColor(t);
        co_await platform::WaitForFrame();
    }
}

// ---- Motion and contact -------------------------------------------------------------------

void EnemyCtrl::_EnemyIsMove(bool value) {
    EnemyIsMove = value;
    _ColliderSwitcher(value);
}

void EnemyCtrl::_ColliderSwitcher(bool on) {
    if (platform::ContactArea2D* collider = _Collider.Get()) {
        collider->SetEnabled(on);
    }
}

// A missing controller counts as not running, so callers may use _GameController after a true
// result.
bool EnemyCtrl::LevelIsRunning() const {
    const GameController* controller = _GameController.Get();
    return controller != nullptr && !controller->levelEnded();
}

void EnemyCtrl::EnemyMove() {
    if (!EnemyIsMove) {
        StartCoroutine(Move());
    }
}

bool EnemyCtrl::StepTowardLeftPoint() {
    Transform& transform = Transform::Of(gameObject());
    const Vector2 target = Transform::Of(*LeftPoint).position();
    // A speed of 2 over a 0.02 s frame, with both coefficients at 1, moves 0.04 units. A zero in
    // any factor holds the enemy still while its Move routine keeps running.
    const float step = moveSpeed * platform::Time::deltaTime() *
                       SpriteTilingHelper::TilingSpeedCoefficient * SpeedCoefficient;
    const Vector2 position = MoveTowards(transform.position(), target, step);
    transform.SetPosition(position);
    return (target - position).Length() <= closeDistance;
}

platform::Routine EnemyCtrl::Move() {
    _EnemyIsMove(true);
    ShowRenderer(RuneSprt, true);
    // A type4 is left out because its sweep routine keeps repainting it and would replace a random
    // colour.
    if (Type != EnemyType::type4) {
        GenerateAnsSetColor();
        if (Type == EnemyType::type2) {
            // Starts in the dark colour and jumps to the light one after the delay, so the player
            // has to adjust twice.
            SetThirdColor();
            Invoke("SetSecondColor", kSecondColorDelay);
        }
    }
    enemyStage = 0;
    ChangeEnemyStage();
    // A minion starts where its boss put it.
    if (platform::Object* start = RightPoint.Get(); start && Type != EnemyType::boss2mini) {
        Transform::Of(gameObject()).SetPosition(Transform::Of(*start).position());
    }
    while (true) {
        IsHideByGradient_Cheker();
        if (StepTowardLeftPoint()) {
            // Cleared before the controller is told, so an EnemyMove call made from AvoidEnemy
            // would not be refused.
            _EnemyIsMove(false);
            if (LevelIsRunning()) {
                _GameController->AvoidEnemy(Type);
            }
            co_return;
        }
        co_await platform::WaitForFrame();
    }
}

// The delay counts from Awake, not from the start of the walk.
platform::Routine EnemyCtrl::MovePause() {
    co_await platform::WaitForSeconds(kBoss2HaltDelay);
    moveSpeed = 0.0f;
}

// Releases the one minion object again and again, minionCount times, while the boss stands still.
// With a count of 2 it sends the minion, waits for its walk to end, sends it once more and then
// walks on itself without waiting for that second walk.
platform::Routine EnemyCtrl::Boss2Attack() {
    while (moveSpeed != 0.0f) {
        co_await platform::WaitForFrame();
    }
    while (true) {
        EnemyCtrl* minion = Minion.Get();
        if (minionCount <= 0 || minion == nullptr) {
            moveSpeed = bossMoveSpeed;
            // No minion is left, so this paints the boss in its new grey.
            GenerateAnsSetColor();
            co_return;
        }
        if (minion->EnemyIsMove) {
            co_await platform::WaitForFrame();
            continue;
        }
        if (platform::Animator* animator = Boss2Animator.Get()) {
            animator->SetTrigger(kAttackTrigger);
        }
        co_await platform::WaitForSeconds(kMinionReleaseDelay);
        // The wait may have outlived the minion.
        minion = Minion.Get();
        if (minion == nullptr) {
            continue;
        }
        // The position must be set before EnemyMove, because Move leaves a boss2mini where it
        // stands.
        if (platform::Object* start = minionStartPoint.Get()) {
            Transform::Of(minion->gameObject()).SetPosition(Transform::Of(*start).position());
        }
        minion->EnemyMove();
        minionCount -= 1;
        co_await platform::WaitForFrame();
    }
}

void EnemyCtrl::SetAlphaTarget(float target) {
    // The hiding check calls this on every frame of a walk, so an unchanged target returns early
    // and lets the fade sleep.
    if (target == alphaTarget_) {
        return;
    }
    alphaTarget_ = target;
    WakeCoroutine(runeFade_);
}

platform::Routine EnemyCtrl::ShowHideRune() {
    while (true) {
        const float deltaTime = platform::Time::deltaTime();
        // Covers a share of the remaining distance: a 0.01 s frame takes a fifth, so from 0
        // towards 1 the alpha goes 0.2, 0.36, 0.488. The cap at 1 stops frames longer than 0.05 s
        // from overshooting.
        const float alpha =
            runeAlpha_ + (alphaTarget_ - runeAlpha_) * std::min(1.0f, kRuneFadeSpeed * deltaTime);
        platform::SpriteRenderer* rune = RuneSprt.Get();
        // The easing never lands on its target: it stops a few steps short, where a step rounds
        // to nothing. There it stays, the same each frame, for this step and any shorter one,
        // until the target changes (which wakes it) or a frame's step grows.
        if (alpha == runeAlpha_ && (rune == nullptr || rune->color().a == alpha)) {
            co_await platform::WaitForWake(deltaTime);
            continue;
        }
        runeAlpha_ = alpha;
        if (rune != nullptr) {
            rune->SetColor(rune->color().WithAlpha(alpha));
        }
        co_await platform::WaitForFrame();
    }
}

// Settles a meeting with the hero by the latest hiding result: in view the player loses, hidden
// the player gains a rune. Other objects, and contacts after the level has ended, change nothing.
void EnemyCtrl::OnTriggerEnter2D(platform::Object& other) {
    CharacterCtrl* character = other.GetComponent<CharacterCtrl>();
    if (!other.CompareTag(kCharacterTag) || !LevelIsRunning()) {
        return;
    }
    const bool hidden = isHideByGradient;
    // A run touches the hero at most once.
    _ColliderSwitcher(false);
    GameController& controller = *_GameController;
    if (!hidden) {
        controller.PlayerLose(IsBoss(Type));
        if (character != nullptr) {
            character->GetDamage();
        }
        return;
    }
    // The renderer stays off, whatever the fade does, until the next Move switches it on.
    ShowRenderer(RuneSprt, false);
    controller.AddRune();
    if (character != nullptr) {
        character->Smile();
    }
    if (IsBoss(Type)) {
        moveSpeed = baseMoveSpeed;
    }
}
