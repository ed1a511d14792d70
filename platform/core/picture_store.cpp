#include "platform/core/picture_store.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "platform/core/log.h"

namespace platform {

std::string PictureStore::KeyOf(std::uint64_t id) {
    return std::string(kKeyPrefix) + std::to_string(id);
}

std::string PictureStore::Add(std::string bytes) {
    if (bytes.empty()) {
        return {};
    }
    if (bytes.size() > limits_.bytes) {
        log_.Write("Picture of " + std::to_string(bytes.size()) + " bytes is over the " +
                   std::to_string(limits_.bytes) + "-byte picture limit");
        return {};
    }
    // Several images often show one download; they share it, and it counts as new again.
    const auto same = std::find_if(entries_.begin(), entries_.end(),
                                   [&](const Entry& entry) { return entry.bytes == bytes; });
    if (same != entries_.end()) {
        ++same->uses;
        std::rotate(same, same + 1, entries_.end());
        return KeyOf(entries_.back().id);
    }
    MakeRoom(bytes.size());
    bytes_ += bytes.size();
    entries_.push_back({nextId_++, std::move(bytes), 1});
    return KeyOf(entries_.back().id);
}

void PictureStore::MakeRoom(std::size_t incoming) {
    while (!entries_.empty() &&
           (entries_.size() >= limits_.pictures || bytes_ + incoming > limits_.bytes)) {
        const Entry& oldest = entries_.front();
        log_.Write("Picture store full: dropped " + KeyOf(oldest.id) + " (" +
                   std::to_string(oldest.bytes.size()) + " bytes)");
        bytes_ -= oldest.bytes.size();
        entries_.erase(entries_.begin());
    }
}

PictureStore::Entries::const_iterator PictureStore::FindEntry(std::string_view art) const {
    if (!IsKey(art)) {
        return entries_.end();
    }
    const std::string_view digits = art.substr(kKeyPrefix.size());
    std::uint64_t id = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    if (error != std::errc{} || end != digits.data() + digits.size()) {
        return entries_.end();
    }
    return std::find_if(entries_.begin(), entries_.end(),
                        [id](const Entry& entry) { return entry.id == id; });
}

PictureStore::Entries::iterator PictureStore::FindEntry(std::string_view art) {
    const auto found = std::as_const(*this).FindEntry(art);
    return entries_.begin() + (found - entries_.cbegin());
}

const std::string* PictureStore::Find(std::string_view art) const {
    const auto it = FindEntry(art);
    return it != entries_.end() ? &it->bytes : nullptr;
}

void PictureStore::Release(std::string_view art) {
    const auto it = FindEntry(art);
    if (it == entries_.end() || --it->uses > 0) {
        return;
    }
    bytes_ -= it->bytes.size();
    entries_.erase(it);
}

}  // namespace platform
