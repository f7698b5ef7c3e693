#pragma once

#include "engine/node.h"
#include "engine/wav_cache.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>

class Session;

namespace engine {
class Audio;
class AudioPlayer;
class Tween;
} // namespace engine

// The client's global sound node "Sound": short effects on a pool of eight voices, one looping
// music track at a time with a fade between tracks, a click for every button that enters the
// tree, and a message sound for chat lines, invitations and friend requests. Levels and muting
// belong to the buses "Efectos" and "Musica", which Session sets. Main thread only.
class Sound : public engine::Node {
    Q_OBJECT
public:
    static constexpr int VOICES = 8;
    static constexpr double FADE = 0.6;       // each half of a music change
    static constexpr double MUSIC_DB = -22.0; // playing level of music
    static constexpr double QUIET_DB = -40.0; // level at the ends of a fade
    static inline const QString EFFECTS_DIR = QStringLiteral(":/assets/audio/efectos/");
    static inline const QString MUSIC_DIR = QStringLiteral(":/assets/audio/musica/");
    static inline const QString SFX_BUS = QStringLiteral("Efectos");
    static inline const QString MUSIC_BUS = QStringLiteral("Musica");
    // Buttons carrying this meta make no click.
    static constexpr const char* SILENT_META = "sin_sonido";

    // `mixer` nullptr plays on the program's mixer.
    explicit Sound(engine::Audio* mixer = nullptr);

    // Plays an effect by name at a pitch scale; a missing file plays nothing.
    void play(const QString& effect, double pitch = 1.0);
    // Switches the music to a track, or to silence for "". The current track is left alone.
    void music(const QString& track);
    QString current_music() const { return _track; }

    // Plays "mensaje" for the session's room chat lines written by others, invitations and
    // friend requests. Done on entering the tree with the node "Session" found there; call it
    // when the session comes later.
    void attach_session(Session* session);

    engine::AudioPlayer* voice(int index) const { return _voices.value(index); }
    engine::AudioPlayer* music_player() const { return _music; }
    const engine::WavCache& cache() const { return _cache; }

protected:
    void _enter_tree() override;

private:
    void _on_button_pressed();
    void _on_chat(const QJsonObject& entry);
    void _watch(QGraphicsObject* node);
    void _switch_track(const QString& track);
    QString _own_room_name() const;

    engine::Audio* _mixer;
    engine::WavCache _cache;
    QList<engine::AudioPlayer*> _voices;
    engine::AudioPlayer* _music = nullptr;
    QString _track;
    int _next_voice = 0;
    QPointer<engine::Tween> _fade;
    QPointer<Session> _session;
};
