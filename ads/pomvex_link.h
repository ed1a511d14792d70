#pragma once
// The more-games button: opens the maker's account page, whose address the service can
// supply; when it starts it also puts the cross-promotion icon on the screen.

#include <string>

#include "platform/core/component.h"
#include "platform/ui/control_event.h"

class PomvexLink : public platform::Component {
public:
    // Authored; replaced when LoadLink succeeds.
    std::string UrlAccount;

    // Starts _LoadAd on this component, which the answer updates.
    void LoadLink(const std::string& key, platform::Component& context);
    // Asks the service for the account page address.
    platform::Routine _LoadAd(std::string key);

    const platform::HandlerTable& Handlers() const override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void onClickMoreGames();

    platform::ListenerId clickListener_ = 0;
};
