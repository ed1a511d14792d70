#pragma once
// What the controllers of the full-screen ad and the icon's panel share: filling a copy with
// the promoted game's picture and name, and the go button's click report and opened address.

#include <string>
#include <string_view>

#include "ads/pomvex_picture.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

class PomvexCopyController : public platform::Component {
protected:
    template <class T>
    static T* Find(const platform::Object& root, std::string_view path) {
        const platform::Object* child = root.FindChild(path);
        return child != nullptr ? child->GetComponent<T>() : nullptr;
    }

    // A copy without one of the parts stops filling there.
    void Fill(const platform::Object& copy, const PomvexPicture& picture,
              const std::string& name) const;
    // The click report to `url`; the web client finishes it even after the copy is gone.
    static platform::Routine ReportClick(std::string url);
    // Opens the promoted game in the system browser, when it has an address.
    void OpenGame(const std::string& url) const;
};
