#include "client/sound.h"

#include "client/session.h"
#include "engine/audio.h"
#include "engine/audio_player.h"
#include "engine/button.h"
#include "engine/check_box.h"
#include "engine/scene_tree.h"
#include "engine/tween.h"
#include "net/wire_keys.h"

#include <QAbstractButton>

using namespace engine;

Sound::Sound(Audio* mixer)
    : Node(QStringLiteral("Sound")), _mixer(mixer ? mixer : Audio::global()) {
    // Every player exists from the start: effects never create one while playing.
    _music = new AudioPlayer(QStringLiteral("Musica"), _mixer);
    _music->set_bus(MUSIC_BUS);
    add_child(_music);
    for (int i = 0; i < VOICES; ++i) {
        auto* voice = new AudioPlayer(QStringLiteral("Efecto%1").arg(i), _mixer);
        voice->set_bus(SFX_BUS);
        add_child(voice);
        _voices.append(voice);
    }
}

void Sound::_enter_tree() {
    // Sounds and fades go on while the game is paused.
    set_process_mode(ProcessMode::Always);
    connect(tree(), &SceneTree::node_added, this, &Sound::_watch, Qt::UniqueConnection);
    if (!_session)
        attach_session(qobject_cast<Session*>(tree()->find_node(QStringLiteral("Session"))));
}

void Sound::_watch(QGraphicsObject* node) {
    // Connected once each, however often a button leaves and comes back.
    if (auto* button = qobject_cast<Button*>(node)) {
        connect(button, &Button::pressed, this, &Sound::_on_button_pressed, Qt::UniqueConnection);
    } else if (auto* box = qobject_cast<CheckBox*>(node)) {
        if (QAbstractButton* b = box->button())
            connect(b, &QAbstractButton::clicked, this, &Sound::_on_button_pressed,
                    Qt::UniqueConnection);
    }
}

void Sound::_on_button_pressed() {
    QObject* from = sender();
    // A check box's click comes from the widget inside its host.
    for (QObject* o = from; o; o = o->parent()) {
        if (auto* item = qobject_cast<QGraphicsObject*>(o)) {
            from = item;
            break;
        }
    }
    if (auto* item = qobject_cast<QGraphicsObject*>(from)) {
        if (NodeBase* node = NodeBase::of(item); node && node->has_meta(SILENT_META))
            return;
    }
    if (from && from->property(SILENT_META).isValid())
        return;
    play(QStringLiteral("click"));
}

void Sound::play(const QString& effect, double pitch) {
    if (_voices.isEmpty())
        return;
    std::shared_ptr<const WavSound> sound = _cache.get(EFFECTS_DIR + effect + ".wav");
    if (!sound)
        return;
    int index = -1;
    for (int i = 0; i < _voices.size(); ++i) {
        if (!_voices[i]->is_playing()) {
            index = i;
            break;
        }
    }
    if (index < 0)
        index = _next_voice; // every voice busy: cut the oldest in turn
    _next_voice = (index + 1) % VOICES;
    AudioPlayer* voice = _voices[index];
    voice->set_stream(sound);
    voice->set_pitch_scale(pitch);
    voice->play();
}

void Sound::music(const QString& track) {
    if (track == _track)
        return;
    _track = track;
    if (_fade)
        _fade->kill();
    if (!_music)
        return;
    if (!tree()) {
        // No clock to fade on yet: the track simply starts.
        _switch_track(track);
        _music->set_volume_db(MUSIC_DB);
        return;
    }
    Tween* fade = create_tween();
    fade->set_process_mode(ProcessMode::Always);
    if (_music->is_playing())
        fade->tween_property(_music, "volume_db", QUIET_DB, FADE);
    fade->tween_callback([this, track] { _switch_track(track); });
    if (!track.isEmpty() && _cache.get(MUSIC_DIR + track + ".wav"))
        fade->tween_property(_music, "volume_db", MUSIC_DB, FADE);
    _fade = fade;
}

void Sound::_switch_track(const QString& track) {
    _music->stop();
    if (track.isEmpty())
        return;
    std::shared_ptr<const WavSound> sound = _cache.get(MUSIC_DIR + track + ".wav");
    if (!sound)
        return;
    // The whole file loops; the shared cached sound keeps no loop of its own.
    auto looped = std::make_shared<WavSound>(*sound);
    looped->loop_mode = WavSound::LoopMode::Forward;
    looped->loop_begin = 0;
    looped->loop_end = looped->frame_count();
    _music->set_stream(looped);
    _music->set_volume_db(QUIET_DB);
    _music->play();
}

void Sound::attach_session(Session* session) {
    if (!session || session == _session)
        return;
    if (_session)
        disconnect(_session, nullptr, this, nullptr);
    _session = session;
    connect(session, &Session::chat_received, this, &Sound::_on_chat);
    connect(session, &Session::invitation_received, this,
            [this] { play(QStringLiteral("mensaje")); });
    connect(session, &Session::friend_request_received, this,
            [this] { play(QStringLiteral("mensaje")); });
}

void Sound::_on_chat(const QJsonObject& entry) {
    if (!_session)
        return;
    // The player's own name in the room, or its account name when the room gives none.
    QString own = _session->room().info.value(wire::key::YOUR_NAME).toString();
    if (own.isEmpty())
        own = _session->settings().player_name;
    if (entry.value(wire::key::NAME).toString() != own)
        play(QStringLiteral("mensaje"));
}
