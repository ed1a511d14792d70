#include "play/gradient_value_is_changed.h"

#include <algorithm>

void GradientValueIsChanged::Raise() {
    // Indexing, not iterators: a callback may add entries and so move the storage.
    const std::size_t count = entries_.size();
    ++raising_;
    for (std::size_t i = 0; i < count; ++i) {
        const Entry entry = entries_[i];
        if (entry.target != nullptr) {
            entry.call(entry.target, entry.method);
        }
    }
    --raising_;
    if (raising_ == 0 && hasRemoved_) {
        Compact();
    }
}

std::size_t GradientValueIsChanged::size() const {
    return static_cast<std::size_t>(std::count_if(
        entries_.begin(), entries_.end(), [](const Entry& e) { return e.target != nullptr; }));
}

void GradientValueIsChanged::RemoveEntry(const Entry& entry) {
    const auto found = std::find_if(entries_.rbegin(), entries_.rend(),
                                    [&entry](const Entry& e) { return e.SameAs(entry); });
    if (found == entries_.rend()) {
        return;
    }
    if (raising_ > 0) {
        // The raise in progress still walks the list by index: keep the slot, skip it.
        found->target = nullptr;
        hasRemoved_ = true;
    } else {
        entries_.erase(std::next(found).base());
    }
}

void GradientValueIsChanged::Compact() {
    std::erase_if(entries_, [](const Entry& e) { return e.target == nullptr; });
    hasRemoved_ = false;
}
