#pragma once
// Stands in for the level map and the character screen until they are built: just enough
// buttons to start any level and to go back.

#include <string>

#include "platform/core/component.h"

class MenuStandIn : public platform::Component {
public:
    void OnClick_LoadLevel(int level);  // level map → play screen
    void OnClick_Back();  // level map → start screen; character screen → its caller

    const platform::HandlerTable& Handlers() const override;

private:
    // Through the ad manager when there is one, as every button-caused screen change goes.
    void ChangeScreen(const std::string& screenName);
};

void BuildLevelsStandIn(platform::Engine& engine);
void BuildChooseStandIn(platform::Engine& engine);
