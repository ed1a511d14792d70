#pragma once
// Keeps a button's caption inside its box, clear of the button's highlight band: a caption
// that needs more room than the box gives, in two lines, is drawn smaller until it fits.

#include <string>

#include "platform/core/component.h"

class CaptionFit : public platform::Component {
public:
    // The smallest share of the authored font size a caption may shrink to.
    float minimumShare = 0.6f;

protected:
    void LateUpdate() override;

private:
    float authoredSize_ = 0.0f;
    std::string fittedText_;
    bool fitted_ = false;
};
