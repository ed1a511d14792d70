#include "platform/core/audio.h"

#include <algorithm>
#include <utility>

namespace platform {

void Audio::SetMasterVolume(float volume) {
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (backend_ != nullptr) {
        backend_->SetMasterVolume(masterVolume_);
    }
}

void Audio::RecordPlay(Played played) {
    if (played_.size() == kRecordedPlays) {
        played_.erase(played_.begin());
    }
    played_.push_back(std::move(played));
}

void Audio::SetBackend(AudioBackend* backend) {
    backend_ = backend;
    if (backend_ != nullptr) {
        backend_->SetMasterVolume(masterVolume_);
        for (AudioSource* source : std::exchange(unheard_, {})) {
            backend_->Play(*source);
        }
    }
}

void Audio::StartedUnheard(AudioSource& source) {
    if (std::find(unheard_.begin(), unheard_.end(), &source) == unheard_.end()) {
        unheard_.push_back(&source);
    }
}

void Audio::Forget(const AudioSource& source) {
    unheard_.erase(std::remove(unheard_.begin(), unheard_.end(), &source), unheard_.end());
}

}  // namespace platform
