#pragma once
// Sets the label on its object to a text of the table, looked up by key once when it starts.

#include <string>
#include <string_view>

#include "platform/core/component.h"

class LocalizedText : public platform::Component {
public:
    bool ToUpper = false;
    // "" keeps the label's authored text.
    std::string key;

    // Upper case for the scripts the table is written in (Latin and Cyrillic), in UTF-8;
    // other characters pass unchanged.
    static std::string UpperCase(std::string_view text);

    const platform::HandlerTable& Handlers() const override;

protected:
    void Start() override;
};
