/*
 * Holds one voice's settings and position; the mixer it attaches to reads them and moves the
 * position.
 */
#include "engine/audio_player.h"

#include "engine/audio.h"

#include <algorithm>

namespace engine {

AudioPlayer::AudioPlayer(const QString& name, Audio* mixer)
    : Node(name), _mixer(mixer ? mixer : Audio::global()) {
    _mixer->_attach(this);
}

AudioPlayer::~AudioPlayer() {
    // The mixer keeps a raw pointer, so it must drop it here unless it is already gone.
    if (_mixer)
        _mixer->_detach(this);
}

void AudioPlayer::set_stream(std::shared_ptr<const WavSound> sound) {
    // The position counts frames of the old sound, so it is reset before the swap.
    stop();
    _sound = std::move(sound);
}

void AudioPlayer::set_pitch_scale(double pitch) {
    _pitch = std::isfinite(pitch) ? std::clamp(pitch, 0.01, 16.0) : 1.0;
}

void AudioPlayer::play(double from_seconds) {
    if (!_sound || !_mixer || _sound->frame_count() == 0)
        return;
    _position = std::clamp(from_seconds * _sound->sample_rate, 0.0,
                           double(std::max<qint64>(0, _sound->frame_count() - 1)));
    // A negative gain makes the next mix start at full volume without a ramp.
    _last_gain = -1.0;
    _playing = true;
}

void AudioPlayer::stop() {
    _playing = false;
    _position = 0.0;
}

double AudioPlayer::playback_position() const {
    return _sound ? _position / _sound->sample_rate : 0.0;
}

} // namespace engine
