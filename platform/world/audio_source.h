#pragma once
// A sound player on an object: one clip at a time, with volume, pitch, looping and mute.

#include <string>

#include "platform/core/component.h"

namespace platform {

class AudioSource : public Component {
public:
    // A sound name under content/audio, e.g. "click".
    const std::string& clip() const { return clip_; }
    void SetClip(std::string clip) { clip_ = std::move(clip); }
    float volume() const { return volume_; }
    void SetVolume(float volume);
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);
    bool mute() const { return mute_; }
    void SetMute(bool mute);
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    // Starts the clip whenever the source is switched on (its object activated included).
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

    // Starts the clip from the beginning, cutting what the source was playing.
    void Play();
    void Stop();
    // The backend's answer when there is one. Without one the clip's length is unknown, so a
    // started clip counts as playing until Stop (or until the source is switched off).
    bool isPlaying() const;

    void Inspect(nlohmann::json& out) const override;

protected:
    void OnEnable() override;
    void OnDisable() override { Stop(); }
    void OnDestroy() override;

private:
    void TellBackend();

    std::string clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool mute_ = false;
    bool loop_ = false;
    bool playOnAwake_ = false;
    bool playing_ = false;
};

}  // namespace platform
