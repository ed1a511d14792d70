#pragma once
// Feeds a level with enemies: picks the next one from the level's packs (or its boss), starts
// the runs one at a time with short pauses, teaches level 0 once and raises the speed factor.

#include <vector>

#include "enemies/enemies_pack.h"
#include "enemies/levels_enemies_i.h"
#include "platform/core/component.h"

namespace platform {
class Label;
class Object;
class Scrollbar;
}  // namespace platform

class EnemyCtrl;
class SoundManager;

class LevelContentManager : public platform::Component {
public:
    float SpeedCoefficient = 1.0f;
    float SpeedCoefficient_Min = 2.0f;
    float SpeedCoefficient_Max = 5.5f;
    float increaseSpeed = 0.2f;
    std::vector<LevelsEnemiesI> _LevelsEnemiesI;
    std::vector<EnemiesPack> _EnemiesPack;
    EnemyCtrl* Enemy = nullptr;
    int enemyPack_I = 0;
    int enemyConcrete_I = 0;
    platform::Scrollbar* GradientScrollbar = nullptr;
    float targetColorValueTutor = 0.0f;
    platform::Object* TextLine = nullptr;
    platform::Object* TutorArrow = nullptr;
    platform::Label* TextInfo = nullptr;
    // Entry 0 for level 3, entry 1 for level 7, entry 2 for level 11.
    std::vector<EnemyCtrl*> Boss;

    // Puts the speed factor back to its minimum; growth goes on from there.
    void ADSHandlerFinished();

    const platform::HandlerTable& Handlers() const override;

protected:
    void Awake() override;
    void Start() override;

private:
    void SetNewEnemy();
    // The boss of a boss level, or nullptr on the others.
    EnemyCtrl* BossOfLevel(int level) const;
    bool TutorialIsDue() const;
    void FinishTutorial() const;
    void SetTutorHintsShown(bool shown) const;
    void SetScrollbarInteractable(bool interactable) const;

    // The schedule, after the tutorial when level 0 has not been taught yet.
    platform::Routine EnemySpawning();
    platform::Routine IncreaseSpeed();

    SoundManager* soundManager_ = nullptr;
};
