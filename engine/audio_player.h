#pragma once

#include "engine/node.h"
#include "engine/wav_sound.h"

#include <QPointer>
#include <memory>

namespace engine {

class Audio;

// One voice of the mixer: plays a sound on a bus at a volume (dB) and a pitch scale (which
// changes speed and pitch together). A sound with a forward loop repeats until stopped; any
// other ends, and the player then emits `finished`. A node so that it can be named and found in
// the tree; playback does not follow the tree's pause. volume_db is a property, for fades.
class AudioPlayer : public Node {
    Q_OBJECT
    Q_PROPERTY(double volume_db READ volume_db WRITE set_volume_db)
public:
    // `mixer` nullptr means the program's mixer (Audio::global()).
    explicit AudioPlayer(const QString& name = {}, Audio* mixer = nullptr);
    ~AudioPlayer() override;

    void set_stream(std::shared_ptr<const WavSound> sound); // stops what plays
    std::shared_ptr<const WavSound> stream() const { return _sound; }
    void set_bus(const QString& bus) { _bus = bus; } // an unknown bus plays on the master
    QString bus() const { return _bus; }
    void set_volume_db(double db) { _volume_db = db; }
    double volume_db() const { return _volume_db; }
    void set_pitch_scale(double pitch); // kept within 0.01..16
    double pitch_scale() const { return _pitch; }

    void play(double from_seconds = 0.0); // from the start (or a point) of the stream
    void stop();
    bool is_playing() const { return _playing; }
    double playback_position() const; // seconds into the stream

    Audio* mixer() const { return _mixer; }

signals:
    void finished();

private:
    friend class Audio;
    QPointer<Audio> _mixer;
    std::shared_ptr<const WavSound> _sound;
    QString _bus = QStringLiteral("Master");
    double _volume_db = 0.0;
    double _pitch = 1.0;
    bool _playing = false;
    double _position = 0.0;   // in frames of the stream
    double _last_gain = -1.0; // gain at the end of the last mix, for a smooth change
};

} // namespace engine
