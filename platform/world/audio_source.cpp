/*
 * Holds a sound source's settings and its playing flag, and drives the engine's audio backend when
 * there is one. Play sets the flag and Stop clears it, which the setters consult before passing a
 * change on. Switching the component on may start the clip, and destroying it releases the
 * backend's hold.
 */
#include "platform/world/audio_source.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"

namespace platform {

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    TellBackend();
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = pitch;
    TellBackend();
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    TellBackend();
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        engine().log().Write("An audio source that is switched off cannot play: " +
                             gameObject().name());
        return;
    }
    if (clip_.empty()) {
        return;
    }
    Audio& audio = engine().audio();
    // Recorded before the backend is looked up, so a request is noted with its frame even when
    // nothing can sound it.
    audio.RecordPlay({clip_, volume_, pitch_, engine().clock().frameCount()});
    playing_ = true;
    if (AudioBackend* backend = audio.backend()) {
        backend->Play(*this);
    } else {
        audio.StartedUnheard(*this);
    }
}

void AudioSource::Stop() {
    // A clip that ends by itself leaves the flag set, so a later Stop still reaches the backend.
    if (!playing_) {
        return;
    }
    playing_ = false;
    engine().audio().Forget(*this);
    if (AudioBackend* backend = engine().audio().backend()) {
        backend->Stop(*this);
    }
}

bool AudioSource::isPlaying() const {
    if (const AudioBackend* backend = engine().audio().backend()) {
        return backend->IsPlaying(*this);
    }
    return playing_;
}

void AudioSource::Inspect(nlohmann::json& out) const {
    out["clip"] = clip_;
    out["volume"] = volume_;
    out["playing"] = isPlaying();
}

void AudioSource::OnEnable() {
    if (playOnAwake_) {
        Play();
    }
}

void AudioSource::OnDestroy() {
    engine().audio().Forget(*this);
    if (AudioBackend* backend = engine().audio().backend()) {
        backend->Release(*this);
    }
}

void AudioSource::TellBackend() {
    // Changes made while stopped need no call: the next Play hands over the whole source.
    if (!playing_) {
        return;
    }
    if (AudioBackend* backend = engine().audio().backend()) {
        backend->Update(*this);
    }
}

}  // namespace platform
