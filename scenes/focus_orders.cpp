/*
 * Keeps the tables of focus orders and attaches them to live objects as FocusOrder components. A
 * screen's or template's name selects its table entry; each order in it then names an object by
 * path and lists the controls in walking order. Screen paths are resolved from the engine's roots,
 * template paths from the root of the copy passed in. A name without an entry is ignored, while a
 * path that finds nothing is logged and the remaining orders still apply. The strings must match
 * the object names used by the builders, so a rename has to be made in both places.
 */
#include "scenes/focus_orders.h"

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/ui/focus_order.h"

namespace {

using Layer = platform::FocusOrder::Layer;

struct AuthoredOrder {
    // A view that owns nothing; the tables fill it from string literals, which live as long as the
    // program.
    std::string_view path;  // from a root object of the screen, or below a template's root
    Layer layer;
    std::vector<std::string> names;
    // Set only for the canvas of "Game"; the other entries rely on this default.
    bool keepsLeftRight = false;
};

// Also used for window templates, where name is the template's name and the paths start below its
// root.
struct AuthoredScreen {
    std::string_view name;
    std::vector<AuthoredOrder> orders;
};

// The rune-for-ad offer window of the menus.
AuthoredOrder RuneOffer() {
    // Shared by "StartScreen" and "Choose". "Levels" spells out its own entry because its window
    // hangs under "WindowCanvas".
    return {"Canvas/ADSWindow", Layer::Window, {"YesShowADS", "NoShowADS", "CloseADSWindow"}};
}

const std::vector<AuthoredScreen>& Screens() {
    // Built once, on the first call, and never changed, so the pointers that Named returns into it
    // stay valid.
    static const std::vector<AuthoredScreen> screens = {
        {"StartScreen",
         {
             {"Canvas",
              Layer::Screen,
              {"Play", "ChooseCharacters", "Rate", "MoreGames", "SwitchSound", "SoundSlider",
               "PrivacyPolicyButton", "OpenADSWindow", "PomvexAdsIcon", "OpenLinkWindow"}},
             {"Canvas/LinkWindow", Layer::Window, {"PomvexLink", "CloseLinkWindow"}},
             RuneOffer(),
             {"PrivacyCanvas/PrivacyWindow/Window",
              Layer::Window,
              {"PolicyEnterTextButton", "PolicyToggle", "PersonolizedAdsCheck", "ApplyButton",
               "Decline", "CheckConnection"}},
             {"PrivacyCanvas/PrivacyWindow/DeclineWarning",
              Layer::Window,
              {"DeclineBack", "DeclineConfirm"}},
             {"PrivacyCanvas/PolicyLookWindow/Window",
              Layer::Window,
              {"PolicyCheckConnection", "ClosePolicy", "Withdraw"}},
             {"PrivacyCanvas/PolicyLookWindow/WithdrawWarning",
              Layer::Window,
              {"WithdrawBack", "WithdrawConfirm"}},
         }},
        {"Levels",
         {
             {"Canvas",
              Layer::Screen,
              {"LoadLevel0", "LoadLevel1", "LoadLevel2", "LoadLevel3", "LoadLevel4", "LoadLevel5",
               "LoadLevel6", "LoadLevel7", "LoadLevel8", "LoadLevel9", "LoadLevel10", "LoadLevel11",
               "InfinityLvlButton", "ChooseCharacters", "Back"}},
             // The offer's button and window stand on a canvas drawn over the map.
             {"WindowCanvas", Layer::Screen, {"OpenADSWindow"}},
             {"WindowCanvas/ADSWindow",
              Layer::Window,
              {"YesShowADS", "NoShowADS", "CloseADSWindow"}},
         }},
        {"Choose",
         {
             {"Canvas", Layer::Screen, {"Left", "Character", "Right", "OpenADSWindow", "Back"}},
             RuneOffer(),
         }},
        {"Game",
         {
             // Left and right set the field's grey while playing, whichever has the focus.
             {"Canvas", Layer::Screen, {"GradientScrollbar", "Pause"}, true},
             {"Canvas/PauseWindow", Layer::Window, {"Resume", "Restart", "ToLevels", "ToMainMenu"}},
             {"Canvas/WinWindow",
              Layer::Window,
              {"NextLevel", "DoubleRune", "Restart", "ToLevels"}},
             {"Canvas/LoseWindow", Layer::Window, {"Restart", "ToLevels", "ToMainMenu"}},
             {"Canvas/ADSWindow", Layer::Window, {"YesADS", "NoADS"}},
         }},
    };
    return screens;
}

// An empty path here means the template's root itself carries the order, as with the two Pomvex
// entries.
const std::vector<AuthoredScreen>& Templates() {
    static const std::vector<AuthoredScreen> templates = {
        {"RateWindow",
         {
             {"Windows/SmallWindow",
              Layer::Window,
              {"Star0", "Star1", "Star2", "Star3", "Star4", "No", "Destroy"}},
             {"Windows/BigWindow", Layer::Window, {"Comment", "Send", "Destroy"}},
             {"ThanksWindow", Layer::Window, {"Destroy"}},
         }},
        {"PomvexAdsCanvas", {{"", Layer::Window, {"GoBtn", "closeBtn"}}}},
        {"PomvexAdsIconIntersitial", {{"", Layer::Window, {"GoBtn", "closeBtn"}}}},
    };
    return templates;
}

// Adds a component without looking for an earlier one, so each object should be given its order
// once, right after it is built.
void Attach(platform::Object& object, const AuthoredOrder& authored) {
    auto& order = object.AddComponent<platform::FocusOrder>();
    order.SetOrder(authored.layer, authored.names);
    order.SetKeepsLeftRight(authored.keepsLeftRight);
}

// Returns a pointer into the list, so the list must outlive the result; both callers pass static
// tables. The comparison is exact, and nullptr means there is no entry.
const AuthoredScreen* Named(const std::vector<AuthoredScreen>& list, std::string_view name) {
    for (const AuthoredScreen& entry : list) {
        if (entry.name == name) {
            return &entry;
        }
    }
    return nullptr;
}

// The object at "Root/Child/..." among the engine's roots.
platform::Object* FindFromRoots(platform::Engine& engine, std::string_view path) {
    // For "Canvas/ADSWindow" this gives "Canvas", and the search below continues with "ADSWindow".
    // Without a slash, find returns npos and substr keeps the whole path.
    const std::string_view rootName = path.substr(0, path.find('/'));
    for (const auto& root : engine.roots()) {
        // Destroyed roots can still be listed. Without this test an order could land on a dying
        // object that has the same name as the new one.
        if (root->isDestroyed() || root->name() != rootName) {
            continue;
        }
        if (rootName.size() == path.size()) {
            return root.get();
        }
        // A miss does not end the search, because another root may have the same name and contain
        // the child.
        if (platform::Object* found = root->FindChild(path.substr(rootName.size() + 1))) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

// Call it once the screen's objects exist: paths are resolved immediately and not tried again
// later.
void AddScreenFocusOrders(platform::Engine& engine, std::string_view screen) {
    const AuthoredScreen* authored = Named(Screens(), screen);
    if (authored == nullptr) {
        return;
    }
    for (const AuthoredOrder& order : authored->orders) {
        if (platform::Object* object = FindFromRoots(engine, order.path)) {
            Attach(*object, order);
        } else {
            engine.log().Write("Focus order: " + std::string(screen) + " has no " +
                               std::string(order.path));
        }
    }
}

void AddTemplateFocusOrders(platform::Object& root, std::string_view templateName) {
    const AuthoredScreen* authored = Named(Templates(), templateName);
    if (authored == nullptr) {
        return;
    }
    for (const AuthoredOrder& order : authored->orders) {
        // Searches only below this copy, so other copies of the same template are not touched.
        platform::Object* object = order.path.empty() ? &root : root.FindChild(order.path);
        if (object != nullptr) {
            Attach(*object, order);
        } else {
            root.engine().log().Write("Focus order: " + std::string(templateName) + " has no " +
                                      std::string(order.path));
        }
    }
}
