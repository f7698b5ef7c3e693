/*
 * Drives the sound node by hand, with no audio device needed. Two clocks matter: run() steps the
 * tree's clock, which moves the music fades, while render() on the offline mixer consumes samples,
 * which moves playback positions and lets effects end. Tests read the results from the node's
 * voices, its music player and its cache's read count. A test that needs silence must render past
 * the end of earlier effects before it counts voices again.
 */
#include "client/session.h"
#include "client/sound.h"
#include "engine/audio.h"
#include "engine/audio_player.h"
#include "engine/button.h"
#include "engine/scene_tree.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace engine;

// The sound node on an offline mixer, its packaged sounds, clicks and music fades.
class TstSound : public QObject {
    Q_OBJECT
    static constexpr double FRAME = 1.0 / 60.0;

    // Built once and shared by the tests that go through the effects. The packaging test and the
    // playing tests read this list, so a new effect added here is covered by all of them.
    static const QStringList& effects() {
        static const QStringList names{
            "click",   "error",  "victoria",       "golpe",         "carta",   "acierto",
            "turno",   "trampa", "moneda",         "encontrada",    "tic",     "legendaria",
            "critico", "escudo", "monedas_premio", "monedas_gasto", "mensaje", "fin"};
        return names;
    }
    // Rounds to whole frames, so 0.3 gives 18 steps, 0.7 gives 42 and FRAME itself gives 1. No
    // audio is rendered here, so effects on the offline mixer do not advance.
    static void run(SceneTree& tree, double seconds) {
        const int frames = int(std::round(seconds / FRAME));
        for (int i = 0; i < frames; ++i)
            tree.clock()->step(FRAME);
    }

    // The mixer is declared before the tree, so it is built first and destroyed last, and outlives
    // the node that holds a pointer to it. The fixture keeps only a plain pointer to the node once
    // it is in the tree.
    struct Fixture {
        Audio mixer{Audio::Output::Offline, 22050, 1};
        SceneTree tree;
        Sound* sound = nullptr;
        Fixture() {
            sound = new Sound(&mixer);
            tree.add_child(sound);
        }
        // Adds up booleans over the effect voices; the music player is not counted.
        int playing() const {
            int n = 0;
            for (int i = 0; i < Sound::VOICES; ++i)
                n += sound->voice(i)->is_playing();
            return n;
        }
    };

private slots:
    void packaged_sounds_are_16_bit_mono() {
        QStringList files;
        for (const QString& e : effects())
            files << Sound::EFFECTS_DIR + e + ".wav";
        files << Sound::MUSIC_DIR + "menu.wav" << Sound::MUSIC_DIR + "partida.wav";
        for (const QString& path : files) {
            auto s = WavSound::load(path);
            QVERIFY2(s, qPrintable(path));
            QCOMPARE(s->channels, 1);
            QVERIFY(s->frame_count() > 0);
            // The limit comes from the path: 20 seconds when it contains "musica", 2 seconds
            // otherwise. The tests that render 22050 * 2 frames rely on the shorter limit to reach
            // silence.
            QVERIFY2(s->length_seconds() < (path.contains("musica") ? 20.0 : 2.0),
                     qPrintable(path));
        }
    }

    void every_effect_plays_on_a_voice() {
        Fixture f;
        QCOMPARE(f.sound->find_node("Efecto7"), f.sound->voice(7));
        QCOMPARE(f.sound->voice(0)->bus(), QString("Efectos"));
        QCOMPARE(f.sound->music_player()->bus(), QString("Musica"));
        QVERIFY(f.sound->process_mode() == ProcessMode::Always);
        for (const QString& e : effects()) {
            f.sound->play(e, 1.2);
            // The previous effect has ended by now, so exactly one voice plays, and it is voice 0
            // again.
            QVERIFY2(f.playing() == 1, qPrintable(e));
            QCOMPARE(f.sound->voice(0)->pitch_scale(), 1.2);
            // The effect is heard: its samples reach the mixer's output.
            const std::vector<float> out = f.mixer.render(200);
            QVERIFY2(std::any_of(out.begin(), out.end(), [](float v) { return v != 0.0f; }),
                     qPrintable(e));
            f.mixer.render(22050 * 2); // let it end
            QCOMPARE(f.playing(), 0);
        }
    }

    void nine_effects_in_one_frame_reuse_voice_zero() {
        Fixture f;
        for (int i = 0; i < 8; ++i)
            f.sound->play("legendaria", 1.0 + i * 0.1);
        QCOMPARE(f.playing(), 8);
        for (int i = 0; i < 8; ++i)
            QCOMPARE(f.sound->voice(i)->pitch_scale(), 1.0 + i * 0.1);
        // Moves voice 0 off its start, so that the position of 0.0 read below proves a restart and
        // not just an untouched voice.
        f.mixer.render(100);
        f.sound->play("tic", 0.8);
        QCOMPARE(f.sound->voice(0)->pitch_scale(), 0.8);
        QCOMPARE(f.sound->voice(0)->playback_position(), 0.0); // started again
        QVERIFY(f.sound->voice(0)->stream() != f.sound->voice(1)->stream());
        // The next call moves on to voice 1, though it too was still busy. Equal streams show that
        // both voices share one loaded sound.
        f.sound->play("tic");
        QCOMPARE(f.sound->voice(1)->stream(), f.sound->voice(0)->stream());
    }

    void missing_effect_is_silent_and_looked_up_once() {
        Fixture f;
        f.sound->play("no_existe");
        f.sound->play("no_existe");
        QCOMPARE(f.playing(), 0);
        // The failed lookup counts as one read and is remembered; "click" then adds one more for
        // its two plays.
        QCOMPARE(f.sound->cache().reads(), 1);
        f.sound->play("click");
        f.sound->play("click");
        QCOMPARE(f.sound->cache().reads(), 2);
    }

    void buttons_click_unless_marked() {
        Fixture f;
        auto* holder = new Node("Pantalla1");
        f.tree.add_child(holder);
        auto* loud = new Button("a", "Ruidoso");
        auto* quiet = new Button("b", "Callado");
        quiet->set_meta(Sound::SILENT_META, true);
        holder->add_child(loud);
        holder->add_child(quiet);
        emit quiet->pressed();
        QCOMPARE(f.playing(), 0);
        emit loud->pressed();
        QCOMPARE(f.playing(), 1);
        // Leaving and entering again does not make it click twice.
        f.mixer.render(22050);
        // The holder keeps its buttons while it is out of the tree. If entering again connected
        // the button a second time, one press would start two voices and playing() would return 2.
        f.tree.removeItem(holder);
        f.tree.add_child(holder);
        emit loud->pressed();
        QCOMPARE(f.playing(), 1);
    }

    void music_fades_between_tracks() {
        Fixture f;
        AudioPlayer* m = f.sound->music_player();
        f.sound->music("menu");
        QCOMPARE(f.sound->current_music(), QString("menu"));
        // One step is enough to get the first track playing, as there is nothing to fade out.
        run(f.tree, FRAME);
        QVERIFY(m->is_playing());
        QVERIFY(m->stream()->loop_mode == WavSound::LoopMode::Forward);
        // The loop ends at the last frame, so the whole file repeats.
        QCOMPARE(m->stream()->loop_end, m->stream()->frame_count());
        run(f.tree, 0.6);
        QCOMPARE(m->volume_db(), Sound::MUSIC_DB);
        auto menu = m->stream();
        f.sound->music("menu"); // the same track: nothing changes
        run(f.tree, 0.3);
        QCOMPARE(m->stream(), menu);
        QCOMPARE(m->volume_db(), Sound::MUSIC_DB);

        f.sound->music("partida");
        run(f.tree, 0.3);
        // After 18 steps the old track is still loaded and only its volume has moved.
        QVERIFY(m->volume_db() < -28 && m->volume_db() > -34); // half way down
        QCOMPARE(m->stream(), menu);
        // 19 more steps make 37 in all, just past the fade out: the stream has been swapped and
        // the new track is still near the bottom of its rise.
        run(f.tree, 0.3 + FRAME);
        QVERIFY(m->stream() != menu);
        QVERIFY(m->volume_db() < -38);
        run(f.tree, 0.6);
        QCOMPARE(m->volume_db(), Sound::MUSIC_DB);
        QVERIFY(m->is_playing());
        // The loop plays on past the end of the file.
        f.mixer.render(int(m->stream()->frame_count()) + 1000);
        QVERIFY(m->is_playing());

        // An empty name fades the current track out and then stops the player.
        f.sound->music("");
        run(f.tree, 0.7);
        QVERIFY(!m->is_playing());
        f.sound->music("no_existe");
        run(f.tree, 0.7);
        QVERIFY(!m->is_playing());
        // The requested name is kept even when no track could be played for it.
        QCOMPARE(f.sound->current_music(), QString("no_existe"));
    }

    void music_asked_before_the_tree_starts_at_once() {
        Audio mixer(Audio::Output::Offline, 22050, 1);
        Sound sound(&mixer);
        // Outside a tree no clock steps a fade, so the track must start at full music volume
        // within this call.
        sound.music("menu");
        QVERIFY(sound.music_player()->is_playing());
        QCOMPARE(sound.music_player()->volume_db(), Sound::MUSIC_DB);
    }

    void a_fade_runs_while_the_tree_is_paused() {
        Fixture f;
        f.tree.set_paused(true);
        f.sound->music("menu");
        // The clock is still stepped during the pause; the fade has to advance with it and finish
        // within 42 steps.
        run(f.tree, 0.7);
        QCOMPARE(f.sound->music_player()->volume_db(), Sound::MUSIC_DB);
    }

    void chat_lines_of_others_invitations_and_requests_sound() {
        QTemporaryDir dir;
        Session::Options options;
        options.data_dir = dir.path();
        Session session(options);
        session.edit().settings.player_name = "Ana";
        Fixture f;
        f.sound->attach_session(&session);
        // Counts first, then renders two seconds so the voices fall silent and the next count
        // starts from zero.
        auto heard = [&f] {
            const int n = f.playing();
            f.mixer.render(22050 * 2);
            return n;
        };
        emit session.chat_received(QJsonObject{{"nombre", "Ana"}, {"texto", "hola"}});
        QCOMPARE(heard(), 0);
        emit session.chat_received(QJsonObject{{"nombre", "Beto"}, {"texto", "hola"}});
        // Checked before heard() renders the sound away. Samples are compared, not pointers, so
        // the check holds even if load() returns a separate object.
        QCOMPARE(f.sound->voice(0)->stream()->data,
                 WavSound::load(Sound::EFFECTS_DIR + "mensaje.wav")->data);
        QCOMPARE(heard(), 1);
        // In a room the player's name there counts, not the account's.
        session.edit().room.info = QJsonObject{{"tu_nombre", "Ana 2"}};
        emit session.chat_received(QJsonObject{{"nombre", "Ana 2"}});
        QCOMPARE(heard(), 0);
        // The account's name now belongs to someone else in the room, so this line sounds.
        emit session.chat_received(QJsonObject{{"nombre", "Ana"}});
        QCOMPARE(heard(), 1);
        // Plaza chat stays silent even when another player writes.
        emit session.plaza_chat_received(QJsonObject{{"nombre", "Beto"}});
        QCOMPARE(heard(), 0);
        emit session.invitation_received(QJsonObject{{"codigo", "ABCDE"}});
        QCOMPARE(heard(), 1);
        emit session.friend_request_received(QJsonObject{{"nombre", "Beto"}});
        QCOMPARE(heard(), 1);
    }

    // The program's own mixer, on this machine without an audio device.
    void plays_on_the_program_mixer_without_a_device() {
        SceneTree tree;
        auto* sound = new Sound();
        tree.add_child(sound);
        for (const QString& e : effects())
            sound->play(e);
        sound->music("menu");
        run(tree, 1.5);
        QCoreApplication::processEvents();
        QVERIFY(sound->music_player()->is_playing());
        // One read for each effect plus one for the music track: 18 + 1 = 19. There are more
        // effects than voices, so voices are reused along the way without further reads.
        QCOMPARE(sound->cache().reads(), effects().size() + 1);
    }
};

QTEST_MAIN(TstSound)
#include "tst_sound.moc"
