/*
 * Keeps registered screens in a list searched from the front, and queues asynchronous loads until
 * they are taken. LoadAsync shares each handle between the caller and the pending list, so
 * TakePending can mark it done where the caller sees it. Builders are stored here but not run.
 */
#include "platform/core/screens.h"

#include <algorithm>

#include "platform/core/log.h"

namespace platform {

void ScreenManager::Register(std::string name, int buildIndex, ScreenBuilder builder) {
    entries_.push_back({std::move(name), buildIndex, std::move(builder)});
}

bool ScreenManager::Has(std::string_view name) const {
    return Find(name) != nullptr;
}

const std::string* ScreenManager::NameOf(int buildIndex) const {
    const Entry* entry = Find(buildIndex);
    return entry != nullptr ? &entry->name : nullptr;
}

const ScreenManager::Entry* ScreenManager::Find(std::string_view name) const {
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [name](const Entry& e) { return e.name == name; });
    // The pointer holds only until the next Register, which may move the vector's storage. Of two
    // entries with the same name, the first registered wins.
    return it != entries_.end() ? &*it : nullptr;
}

const ScreenManager::Entry* ScreenManager::Find(int buildIndex) const {
    const auto it = std::find_if(entries_.begin(), entries_.end(), [buildIndex](const Entry& e) {
        return e.buildIndex == buildIndex;
    });
    return it != entries_.end() ? &*it : nullptr;
}

std::shared_ptr<AsyncLoad> ScreenManager::LoadAsync(std::string_view name) {
    auto load = std::make_shared<AsyncLoad>();
    load->screenName_ = std::string(name);
    if (Find(name) == nullptr) {
        // An unknown screen never finishes; say so once instead of failing silently.
        Log::Write("Screen '" + load->screenName_ + "' is not registered");
        return load;
    }
    pending_.push_back(load);
    return load;
}

std::optional<std::string> ScreenManager::TakePending() {
    if (pending_.empty()) {
        return std::nullopt;
    }
    std::optional<std::string> last = pending_.back()->screenName_;
    // Replaced loads finish too: with A queued and then B, both handles become done, though only
    // B's name is returned.
    for (const auto& load : pending_) {
        load->done_ = true;
    }
    pending_.clear();
    return last;
}

}  // namespace platform
