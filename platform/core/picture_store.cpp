/*
 * Keeps pictures, as bytes and pixels, under generated keys and within limits on their number and
 * total size. Add shares one entry among equal bytes; otherwise it drops entries from the front
 * until the new one fits, so the order of entries_ is their age. Decoding, at once or on a worker
 * thread, passes Check first. The worker threads use the decoder, so they are joined before it is
 * replaced or the store goes away.
 */
#include "platform/core/picture_store.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/core/app_settings.h"
#include "platform/core/log.h"
#include "platform/core/picture_decoder.h"
#include "platform/core/picture_header.h"
#include "platform/core/svg_budget.h"

namespace platform {

std::string PictureStore::KeyOf(std::uint64_t id) {
    return std::string(kKeyPrefix) + std::to_string(id);
}

void PictureStore::SetDecoder(const PictureDecoder* decoder) {
    // The running decodes use the decoder being replaced.
    JoinWorkers(true);
    decoder_ = decoder;
    if (decoder_ == nullptr) {
        return;
    }
    for (Entry& entry : entries_) {
        // Empty pixels mark a picture that was added while there was no decoder, with its size
        // alone. Entries whose decode failed hold no picture and are not tried again.
        if (entry.decoded != nullptr && entry.decoded->rgba.empty()) {
            DecodeEntry(entry);
        }
    }
}

int PictureStore::maxSide() const {
    if (settings_ == nullptr) {
        return limits_.side;
    }
    const double side = settings_->GetNumber(kMaxSideSetting, limits_.side);
    // Converting a double that int cannot hold is undefined, so the range is checked first. A
    // setting of 0 or NaN falls back to the built-in limit.
    return side >= 1.0 && side <= std::numeric_limits<int>::max() ? static_cast<int>(side)
                                                                  : limits_.side;
}

std::optional<PictureHeader> PictureStore::Check(std::string_view bytes, std::string& error) const {
    std::optional<PictureHeader> header = PictureHeader::Read(bytes, error);
    if (!header) {
        return std::nullopt;
    }
    const int side = maxSide();
    // A side equal to the limit passes: at a limit of 4096, 4096x4096 is accepted and 4097x10
    // refused.
    if (header->width > side || header->height > side) {
        error = "the picture is " + std::to_string(header->width) + "x" +
                std::to_string(header->height) + " pixels, over the limit of " +
                std::to_string(side) + " a side";
        return std::nullopt;
    }
    if (header->format == PictureHeader::Format::Svg) {
        if (std::optional<std::string> over = SvgBudget::Check(bytes, *header)) {
            error = std::move(*over);
            return std::nullopt;
        }
    }
    return header;
}

std::shared_ptr<const DecodedPicture> PictureStore::Decode(std::string_view bytes,
                                                           std::string& error) const {
    const std::optional<PictureHeader> header = Check(bytes, error);
    if (!header) {
        return nullptr;
    }
    if (decoder_ == nullptr) {
        return std::make_shared<const DecodedPicture>(
            DecodedPicture{header->width, header->height, {}});
    }
    return decoder_->Decode(bytes, *header, error);
}

std::shared_ptr<PictureJob> PictureStore::DecodeInBackground(std::string bytes) {
    // Clears away threads whose decode has ended; the running ones are left alone.
    JoinWorkers(false);
    std::string error;
    const std::optional<PictureHeader> header = Check(bytes, error);
    if (!header || decoder_ == nullptr) {
        // Either Check refused the picture and the job carries the reason, or there is no decoder
        // and the job carries the size alone.
        return PictureJob::Ended(header ? Decode(bytes, error) : nullptr, error);
    }
    auto job = std::make_shared<PictureJob>(PictureJob::Clock::now() + limits_.decodeTime);
    // The decoder is stateless and outlives the thread: the store joins it before letting go.
    const auto work = [decoder = decoder_, job, header = *header,
                       body = std::make_shared<const std::string>(std::move(bytes))] {
        std::string failure;
        std::shared_ptr<const DecodedPicture> decoded = decoder->Decode(*body, header, failure);
        job->Finish(std::move(decoded), std::move(failure));
    };
    // The thread gets a copy of the work, so the original is still there to run in the catch. The
    // copies share the picture's bytes through a pointer.
    try {
        workers_.push_back({std::thread(work), job});
    } catch (const std::system_error&) {
        // A build without threads (the browser's): decoded here.
        work();
    }
    return job;
}

PictureStore::~PictureStore() {
    // Destroying a std::thread that has not been joined ends the program.
    JoinWorkers(true);
}

// With `all`, waits for every decode to end, even one past its deadline. Without it, asks
// finished() and not done(): a job that timed out may still be running, and joining it would stall
// the caller.
void PictureStore::JoinWorkers(bool all) {
    for (auto it = workers_.begin(); it != workers_.end();) {
        if (all || it->job->finished()) {
            it->thread.join();
            it = workers_.erase(it);
        } else {
            ++it;
        }
    }
}

void PictureStore::DecodeEntry(Entry& entry) const {
    // A reason left from an earlier attempt must not outlive a decode that succeeds.
    entry.problem.clear();
    entry.decoded = Decode(entry.bytes, entry.problem);
}

std::string PictureStore::Add(std::string bytes) {
    return Add(std::move(bytes), nullptr);
}

// Every call that returns a key counts as one use, to be paired with one Release. An empty key
// means the bytes were empty or alone over the limit. A null `decoded` has a new picture decoded
// here.
std::string PictureStore::Add(std::string bytes, std::shared_ptr<const DecodedPicture> decoded) {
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
        // Moves the entry to the newest place: A B C with A added again becomes B C A. After this
        // `same` points at another entry, hence back() below.
        std::rotate(same, same + 1, entries_.end());
        return KeyOf(entries_.back().id);
    }
    MakeRoom(bytes.size());
    bytes_ += bytes.size();
    entries_.push_back({nextId_++, std::move(bytes), 1, std::move(decoded), {}});
    // A picture that fails to decode keeps its entry, so Problem can give the reason.
    if (entries_.back().decoded == nullptr) {
        DecodeEntry(entries_.back());
    }
    return KeyOf(entries_.back().id);
}

void PictureStore::MakeRoom(std::size_t incoming) {
    // With a limit of 100 bytes, entries of 40 and 50 and 30 incoming, dropping the 40 leaves 80
    // and the loop ends. Uses are not looked at, so a key still held can stop resolving.
    while (!entries_.empty() &&
           (entries_.size() >= limits_.pictures || bytes_ + incoming > limits_.bytes)) {
        const Entry& oldest = entries_.front();
        log_.Write("Picture store full: dropped " + KeyOf(oldest.id) + " (" +
                   std::to_string(oldest.bytes.size()) + " bytes)");
        // Must come before the erase, which ends the `oldest` reference.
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
    // The whole rest of the key must be a number: "12x", no digits at all or a value too large for
    // 64 bits finds nothing.
    if (error != std::errc{} || end != digits.data() + digits.size()) {
        return entries_.end();
    }
    return std::find_if(entries_.begin(), entries_.end(),
                        [id](const Entry& entry) { return entry.id == id; });
}

PictureStore::Entries::iterator PictureStore::FindEntry(std::string_view art) {
    const auto found = std::as_const(*this).FindEntry(art);
    // Turns the const iterator into a mutable one by its distance from the start; the end stays
    // the end.
    return entries_.begin() + (found - entries_.cbegin());
}

// The pointer leads into the entry itself, so it must not be kept across Add or Release, which can
// move or erase entries.
const std::string* PictureStore::Find(std::string_view art) const {
    const auto it = FindEntry(art);
    return it != entries_.end() ? &it->bytes : nullptr;
}

// Gives nullptr both for an unknown key and for a picture that did not decode; Problem has the
// reason for the second.
const DecodedPicture* PictureStore::Decoded(std::string_view art) const {
    const auto it = FindEntry(art);
    return it != entries_.end() ? it->decoded.get() : nullptr;
}

std::string_view PictureStore::Problem(std::string_view art) const {
    const auto it = FindEntry(art);
    return it != entries_.end() ? std::string_view(it->problem) : std::string_view();
}

void PictureStore::Release(std::string_view art) {
    const auto it = FindEntry(art);
    // A key whose picture was already dropped is ignored. Bytes added twice need two releases
    // before the entry goes.
    if (it == entries_.end() || --it->uses > 0) {
        return;
    }
    bytes_ -= it->bytes.size();
    entries_.erase(it);
}

}  // namespace platform
