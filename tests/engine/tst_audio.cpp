/*
 * Builds short sounds in memory and checks the exact samples that come back from encoding, caching
 * and mixing. The helpers produce mono 16-bit buffers whose value at a given frame is known, so
 * the expected output can be worked out by hand. The playing tests create an offline mixer, attach
 * players to it by pointer, call play and then pull a chosen number of frames with render.
 * Playback is judged by those frame counts and not by elapsed time, so no test has to wait. Each
 * test builds its own mixer, players or cache, and no state passes from one to the next.
 */
#include "engine/audio.h"
#include "engine/audio_player.h"
#include "engine/wav_cache.h"
#include "engine/wav_sound.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

using namespace engine;

// The WAV loader, its cache and the mixer rendered offline.
class TstAudio : public QObject {
    Q_OBJECT

    static std::shared_ptr<WavSound> make(int frames, std::function<qint16(int)> value,
                                          int rate = 22050) {
        auto s = std::make_shared<WavSound>();
        s->sample_rate = rate;
        // The size is in bytes, two per mono frame, so 300 frames need 600. The channel count
        // keeps its default, which the round trip expects to read back as 1.
        s->data.resize(frames * 2);
        auto* d = reinterpret_cast<qint16*>(s->data.data());
        for (int i = 0; i < frames; ++i)
            d[i] = value(i);
        return s;
    }
    static std::shared_ptr<WavSound> dc(int frames) {
        return make(frames, [](int) { return qint16(16384); }); // 0.5
    }
    // A minimal header with the given format fields and 4 bytes of data.
    static QByteArray header(quint16 format, quint16 channels, quint16 bits) {
        // The explicit length keeps the embedded zero bytes; without it the array would end right
        // after RIFF. The RIFF size stays 0, so the accepted rows also require a loader that
        // tolerates that.
        QByteArray b("RIFF\0\0\0\0WAVEfmt \x10\0\0\0", 20);
        auto put = [&b](quint32 v, int n) {
            char tmp[4];
            // All four bytes are written low byte first, and append then keeps the first n. A
            // 2-byte field therefore holds the low half of the value: put(1, 2) appends 01 00.
            qToLittleEndian(v, tmp);
            b.append(tmp, n);
        };
        put(format, 2);
        put(channels, 2);
        put(22050, 4);
        // Bytes per second, then bytes per frame in the next field: 44100 and 2 for mono 16-bit.
        // With 4 bits the frame size rounds down to 0.
        put(22050 * channels * bits / 8, 4);
        put(channels * bits / 8, 2);
        put(bits, 2);
        // Four data bytes make two mono 16-bit frames or one stereo frame.
        b.append("data\x04\0\0\0\x01\0\x02\0", 12);
        return b;
    }

private slots:
    void wav_round_trip_keeps_samples_and_loop() {
        // The samples run from -15000 to 14900, so both signs are covered, and the rate differs
        // from the helper's default so that a fixed rate would show.
        auto s = make(
            300, [](int i) { return qint16(i * 100 - 15000); }, 11025);
        s->loop_mode = WavSound::LoopMode::Forward;
        // Neither bound sits at an end of the 300 frames, so a loop that fell back to the whole
        // sound would fail the comparison.
        s->loop_begin = 20;
        s->loop_end = 250;
        const QByteArray bytes = WavSound::encode(*s);
        QString error;
        auto back = WavSound::parse(bytes, &error);
        QVERIFY2(back, qPrintable(error));
        QCOMPARE(back->sample_rate, 11025);
        QCOMPARE(back->channels, 1);
        QCOMPARE(back->frame_count(), 300);
        QCOMPARE(back->data, s->data);
        QCOMPARE(back->loop_mode, WavSound::LoopMode::Forward);
        QCOMPARE(back->loop_begin, 20);
        QCOMPARE(back->loop_end, 250);
        // Without a loop chunk there is no loop.
        s->loop_mode = WavSound::LoopMode::None;
        // The bounds are still 20 and 250 here, so the mode alone has to decide that no loop comes
        // back.
        QCOMPARE(WavSound::parse(WavSound::encode(*s))->loop_mode, WavSound::LoopMode::None);
    }

    void wav_formats_data() {
        // Qt Test pairs this slot with wav_formats through the _data suffix and runs that test
        // once per row. The column names and types must match its QFETCH lines.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("pcm16 mono") << header(1, 1, 16) << true;
        QTest::newRow("pcm16 stereo") << header(1, 2, 16) << true;
        QTest::newRow("pcm8") << header(1, 1, 8) << false;
        QTest::newRow("pcm24") << header(1, 1, 24) << false;
        QTest::newRow("float") << header(3, 1, 32) << false;
        QTest::newRow("adpcm") << header(2, 1, 4) << false;
        QTest::newRow("six channels") << header(1, 6, 16) << false;
        QTest::newRow("not riff") << QByteArray("hello world, not a sound") << false;
        // 24 bytes end inside the format chunk, after the format and channel fields, with 12 of
        // its 16 bytes gone.
        QTest::newRow("cut header") << header(1, 1, 16).left(24) << false;
        QTest::newRow("empty") << QByteArray() << false;
    }
    void wav_formats() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, accepted);
        QString error;
        auto s = WavSound::parse(bytes, &error);
        QCOMPARE(bool(s), accepted);
        // The message must be empty exactly when a sound is returned, so a silent rejection fails
        // as much as a message on success.
        QCOMPARE(error.isEmpty(), accepted);
    }

    void cache_reads_each_file_once_and_remembers_misses() {
        QTemporaryDir dir;
        const QString good = dir.filePath("a.wav"), bad = dir.filePath("b.wav");
        QFile f(good);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(WavSound::encode(*dc(10)));
        // Closing flushes the buffered bytes to disk before the cache opens the file.
        f.close();
        QFile g(bad);
        QVERIFY(g.open(QIODevice::WriteOnly));
        g.write(header(1, 1, 8));
        g.close();
        WavCache cache;
        auto a1 = cache.get(good);
        QVERIFY(a1);
        // This compares shared pointers, so the second call must hand out the same object and not
        // an equal copy.
        QCOMPARE(cache.get(good), a1);
        // Has to be set before the call that warns. It swallows one matching message, and the test
        // fails if that message never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("b\\.wav rejected"));
        QVERIFY(!cache.get(bad));
        QVERIFY(!cache.get(bad));
        QVERIFY(!cache.get(dir.filePath("missing.wav")));
        QVERIFY(!cache.get(dir.filePath("missing.wav")));
        // Six calls, but one read per path. The rejected file and the missing one count too, which
        // shows that their failures were remembered.
        QCOMPARE(cache.reads(), 3);
    }

    // One voice on the effects bus, one at double pitch on the music bus.
    void two_voices_on_two_buses() {
        // Declared before the players, which hold its address, so that it is destroyed after them.
        // With one channel, out[i] is simply frame i.
        Audio mixer(Audio::Output::Offline, 22050, 1);
        mixer.set_bus_volume_db(mixer.bus_index("Efectos"), Audio::linear_to_db(0.5));
        mixer.set_bus_volume_db(mixer.bus_index("Musica"), 0.0);
        AudioPlayer fx("fx", &mixer), music("music", &mixer);
        fx.set_stream(dc(1000));
        fx.set_bus("Efectos");
        music.set_stream(dc(1000));
        music.set_bus("Musica");
        // -20 dB is a factor of 10^(-20/20) = 0.1, and double pitch uses up the 1000 frames in
        // 500.
        music.set_volume_db(-20.0);
        music.set_pitch_scale(2.0);
        QSignalSpy music_done(&music, &AudioPlayer::finished);
        fx.play();
        music.play();
        QCOMPARE(mixer.playing_count(), 2);
        // Rendering 200 frames past the longer sound shows the silence after both voices have
        // ended.
        const std::vector<float> out = mixer.render(1200);
        // 0.5 x 0.5 from the effect, plus 0.5 x 0.1 from the music for its 500 frames.
        for (int i : {0, 250, 499})
            QVERIFY2(std::abs(out[i] - 0.30f) < 1e-4, qPrintable(QString::number(out[i])));
        for (int i : {500, 750, 999})
            QVERIFY(std::abs(out[i] - 0.25f) < 1e-4);
        for (int i : {1000, 1199})
            QCOMPARE(out[i], 0.0f);
        QCOMPARE(music_done.count(), 1);
        QVERIFY(!fx.is_playing() && !music.is_playing());

        // The master scales both, a mute silences a bus.
        fx.play();
        music.play();
        mixer.set_bus_volume_db(0, Audio::linear_to_db(0.5));
        mixer.set_bus_mute(mixer.bus_index("Musica"), true);
        const std::vector<float> again = mixer.render(10);
        // 0.5 x 0.5 x 0.5 = 0.125 from the effect; unmuted music would add 0.025. Frame 5 already
        // has the new master gain, so a voice started afresh must not fade in from the old one.
        QVERIFY(std::abs(again[5] - 0.125f) < 1e-4);
    }

    void pitch_resamples_between_samples() {
        Audio mixer(Audio::Output::Offline, 22050, 1);
        AudioPlayer p("p", &mixer);
        p.set_stream(make(100, [](int i) { return qint16(i * 256); }));
        p.set_pitch_scale(0.5);
        p.play();
        const std::vector<float> out = mixer.render(8);
        // Half pitch moves half a sample per frame. Frame 1 falls between samples 0 and 256 and
        // must give 128, which a nearest-sample lookup would miss.
        for (int f = 0; f < 8; ++f)
            QVERIFY(std::abs(out[f] - float(f * 128) / 32768.0f) < 1e-5);
        // A source at half the output rate plays at its own speed.
        Audio fast(Audio::Output::Offline, 44100, 2);
        AudioPlayer q("q", &fast);
        q.set_stream(make(
            100, [](int i) { return qint16(i * 256); }, 22050));
        q.play();
        const std::vector<float> st = fast.render(4);
        // At 44100 Hz each source frame lasts two output frames, so output frame 2 is source frame
        // 1, with value 256. The channels are interleaved, which puts its left side at index 4.
        QVERIFY(std::abs(st[2 * 2] - 256 / 32768.0f) < 1e-5); // frame 2, left
        QCOMPARE(st[2 * 2 + 1], st[2 * 2]);                   // mono on both sides
    }

    void looping_sound_plays_on_and_wraps_to_its_loop() {
        Audio mixer(Audio::Output::Offline, 22050, 1);
        AudioPlayer p("p", &mixer);
        auto s = make(100, [](int i) { return qint16(i * 100); });
        s->loop_mode = WavSound::LoopMode::Forward;
        s->loop_begin = 50;
        s->loop_end = 100;
        p.set_stream(s);
        QSignalSpy done(&p, &AudioPlayer::finished);
        p.play();
        // 100 frames up to the loop end and then 18 rounds of 50. The end is exclusive: output 99
        // is sample 99 and output 100 is sample 50.
        const std::vector<float> out = mixer.render(1000);
        QVERIFY(p.is_playing());
        QCOMPARE(done.count(), 0);
        QVERIFY(std::abs(out[100] - 50 * 100 / 32768.0f) < 1e-5); // back at the loop start
        QVERIFY(std::abs(out[149] - 99 * 100 / 32768.0f) < 1e-5);
        p.stop();
        QCOMPARE(mixer.playing_count(), 0);
    }

    void gain_change_is_spread_over_a_block() {
        Audio mixer(Audio::Output::Offline, 22050, 1);
        AudioPlayer p("p", &mixer);
        p.set_stream(dc(10000));
        p.play();
        // Lets the voice reach its full gain first, so that the next block has something to fade
        // from.
        mixer.render(10);
        p.set_volume_db(Audio::linear_to_db(0.0));
        const std::vector<float> out = mixer.render(100);
        QVERIFY(out[0] > 0.49f);
        // A straight fade from 0.5 to 0 over 100 frames drops 0.005 a frame, which leaves about
        // 0.25 halfway and nothing at the last frame.
        QVERIFY(out[50] > 0.2f && out[50] < 0.3f);
        QVERIFY(out[99] < 1e-6f);
    }

    void nothing_to_play_is_not_playing() {
        Audio mixer(Audio::Output::Offline);
        AudioPlayer p("p", &mixer);
        p.play(); // no stream
        QVERIFY(!p.is_playing());
        p.set_stream(std::make_shared<WavSound>()); // no frames
        p.play();
        QVERIFY(!p.is_playing());
    }

    void buses_by_name() {
        Audio mixer(Audio::Output::Offline);
        QCOMPARE(mixer.bus_index("Master"), 0);
        QVERIFY(mixer.bus_index("Musica") > 0);
        QVERIFY(mixer.bus_index("Efectos") > 0);
        // An unknown name gives -1, and the setter must accept that value without touching a real
        // bus.
        QCOMPARE(mixer.bus_index("Voces"), -1);
        mixer.set_bus_volume_db(-1, 3.0); // ignored
        QCOMPARE(mixer.bus_gain(mixer.bus_index("Efectos")), 1.0);
        mixer.set_bus_mute(0, true);
        // The gain of a bus includes the master's, so muting bus 0 brings this one to zero
        // although it is not muted itself.
        QCOMPARE(mixer.bus_gain(mixer.bus_index("Efectos")), 0.0);
    }
};

// The Q_OBJECT class is defined in a .cpp, so its moc output must be included here, after the
// class.
QTEST_MAIN(TstAudio)
#include "tst_audio.moc"
