#pragma once
// Screens registered by name and build number, loaded directly or asynchronously.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/signal.h"

namespace platform {

class Engine;

// Builds a screen's objects; they become live together once the builder returns.
using ScreenBuilder = std::function<void(Engine&)>;

// The handle of an asynchronous load; done once the new screen is active, or once a later load
// has taken its place (its screen is then never built).
class AsyncLoad {
public:
    bool isDone() const { return done_; }
    const std::string& screenName() const { return screenName_; }

private:
    friend class Engine;
    friend class ScreenManager;
    std::string screenName_;
    bool done_ = false;
};

class ScreenManager {
public:
    using LoadedListener = std::function<void(const std::string& screenName)>;

    void Register(std::string name, int buildIndex, ScreenBuilder builder);
    bool Has(std::string_view name) const;
    const std::string* NameOf(int buildIndex) const;

    const std::string& currentName() const { return currentName_; }
    int currentIndex() const { return currentIndex_; }

    // Asynchronous load: the new screen replaces the current one at the end of this frame. A
    // later load, of either kind, replaces one still pending: only the last screen is built.
    std::shared_ptr<AsyncLoad> LoadAsync(std::string_view name);

    // Called with the screen's name each time a screen has been built and made live.
    ConnectionId AddLoadedListener(LoadedListener listener) {
        return loaded_.Connect(std::move(listener));
    }
    // The same, dropped when `owner` is destroyed.
    ConnectionId AddLoadedListener(const Component& owner, LoadedListener listener) {
        return loaded_.Connect(owner, std::move(listener));
    }
    void RemoveLoadedListener(ConnectionId id) { loaded_.Disconnect(id); }

private:
    friend class Engine;
    struct Entry {
        std::string name;
        int buildIndex;
        ScreenBuilder builder;
    };
    const Entry* Find(std::string_view name) const;
    const Entry* Find(int buildIndex) const;
    // Every pending load ends as done; the last one's name, or nothing when none was pending.
    std::optional<std::string> TakePending();

    std::vector<Entry> entries_;
    std::vector<std::shared_ptr<AsyncLoad>> pending_;
    Signal<const std::string&> loaded_;
    std::string currentName_;
    int currentIndex_ = -1;
};

}  // namespace platform
