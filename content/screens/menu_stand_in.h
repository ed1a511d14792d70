#pragma once
// Stands in for the start screen, level map and character screen until they are built: just
// enough buttons to follow every screen change of the play screen and to start any level.

#include <string>

#include "platform/core/component.h"

class MenuStandIn : public platform::Component {
public:
    void OnClick_Play();                // start screen → level map
    void OnClick_LoadLevel(int level);  // level map → play screen
    void OnClick_Back();  // level map → start screen; character screen → its caller

    const platform::HandlerTable& Handlers() const override;

private:
    // Through the ad manager when there is one, as every button-caused screen change goes.
    void ChangeScreen(const std::string& screenName);
};

void BuildStartScreenStandIn(platform::Engine& engine);
void BuildLevelsStandIn(platform::Engine& engine);
void BuildChooseStandIn(platform::Engine& engine);
