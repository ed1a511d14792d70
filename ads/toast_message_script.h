#pragma once
// Shows the short on-screen notice of the ad manager, drawn by the runtime over the screen.

#include <string>

#include "platform/core/component.h"

class ToastMessageScript : public platform::Component {
public:
    // The text of the notice to show.
    std::string toastString;

    // Keeps `text` and shows it. The runtime draws notices itself, so there is no separate
    // user-interface thread to hand over to.
    void showToastOnUiThread(const std::string& text);

private:
    void showToast();
};
