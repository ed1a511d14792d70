#pragma once
// Fills the label on its object with a privacy text, looked up by key when the object is created.

#include <string>
#include <string_view>

#include "platform/core/component.h"

class PrivacyLocalizedText : public platform::Component {
public:
    // "" keeps the label's authored text.
    std::string key;
    bool Upper = false;

    // Shows the text of `key` as stored, whatever `Upper` says; the field keeps its key.
    void setKey(const std::string& key);

    // Upper case in the Latin, Greek and Cyrillic alphabets of the table, in UTF-8, with the
    // dotted capital İ for the dotted i of Turkish and Azerbaijani; markup tags and every
    // other character pass unchanged.
    static std::string UpperCase(std::string_view text, bool dottedI);

    const platform::HandlerTable& Handlers() const override;

protected:
    void Awake() override;
};
