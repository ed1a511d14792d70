#include "play/game_controller.h"

#include "platform/ui/scrollbar.h"
#include "platform/world/sprite_renderer.h"

float GameController::gradientValue = 0.5f;
GradientValueIsChanged GameController::GradientValueIsChangedDel;
bool GameController::CanSpawnBoss = false;

const platform::HandlerTable& GameController::Handlers() const {
    static const platform::HandlerTable table(
        "GameController",
        {platform::Handler("OnValueChanged_Scrollbar", &GameController::OnValueChanged_Scrollbar)});
    return table;
}

void GameController::Start() {
    GradientValueIsChangedDel.Add(*this, &GameController::ChangeBGColor);
}

void GameController::OnDestroy() {
    // A reopened play screen must not leave the old controller answering its changes.
    GradientValueIsChangedDel.Remove(*this, &GameController::ChangeBGColor);
}

// ---- Gradient control and backdrop colour -------------------------------------------------

float GameController::_GradientValue() {
    return gradientValue;
}

void GameController::_GradientValue(float value) {
    gradientValue = value;
    GradientValueIsChangedDel.Raise();
}

void GameController::OnValueChanged_Scrollbar() {
    if (GradientScrollbar != nullptr) {
        _GradientValue(GradientScrollbar->value());
    }
}

void GameController::ChangeBGColor() {
    // The backdrop keeps its authored tint; only its opacity follows the grey level.
    if (BG != nullptr) {
        BG->SetColor(BG->color().WithAlpha(gradientValue));
    }
}

// ---- Level flow ---------------------------------------------------------------------------

void GameController::AvoidEnemy(EnemyCtrl::EnemyType) {}

void GameController::AddRune() {}

void GameController::PlayerLose(bool) {}

bool GameController::levelEnded() const {
    return false;
}
