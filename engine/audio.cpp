/*
 * Mixes the attached players into one block of float samples and sends it to the sound device, or
 * discards it when there is none. A timer drives _on_pump(), which works out how many frames are
 * due and calls render(); in offline mode the caller does that instead. _mix() reads and advances
 * the position, gain and playing flag kept inside each player, so players hold the playback state
 * and the mixer holds the buses. Any device failure leads to _fall_silent(), after which the same
 * path runs on a wall clock.
 */
#include "engine/audio.h"

#include "engine/audio_player.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>
#include <cmath>

namespace engine {

namespace {
constexpr int PUMP_MS = 10;
// What the device buffers ahead: long enough for a slow frame, short enough for a click.
constexpr int DEVICE_BUFFER_MS = 60;
// A finite floor in place of minus infinity; as a linear gain it is 1e-10.
constexpr double SILENT_DB = -200.0;
} // namespace

Audio::Audio(Output output, int sample_rate, int channels, QObject* parent)
    : QObject(parent), _rate(std::clamp(sample_rate, 8000, 192000)),
      _channels(std::clamp(channels, 1, 2)), _output(output) {
    // The master must come first: index 0 is the fallback for unknown buses, and its send of -1
    // ends the walk in bus_gain().
    _buses.push_back({MASTER, -1});
    add_bus(QStringLiteral("Musica"));
    add_bus(QStringLiteral("Efectos"));
    _pump.setTimerType(Qt::PreciseTimer);
    connect(&_pump, &QTimer::timeout, this, &Audio::_on_pump);
    if (_output == Output::Device)
        _open_device();
}

Audio::~Audio() {
    // Players outlive a mixer only at shutdown; they see it gone through their QPointer.
    for (AudioPlayer* p : _players)
        p->_playing = false;
    if (_sink) {
        _sink->stop();
        delete _sink;
    }
}

Audio* Audio::global() {
    // The QPointer becomes null if the mixer is deleted, and the next call then makes a new one.
    static QPointer<Audio> audio;
    if (!audio)
        audio = new Audio(Output::Device);
    return audio;
}

void Audio::_open_device() {
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        _fall_silent("no audio output device");
        return;
    }
    QAudioFormat format;
    format.setSampleRate(DEVICE_RATE);
    format.setChannelCount(2);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format))
        format = device.preferredFormat();
    if (format.sampleFormat() != QAudioFormat::Int16 &&
        format.sampleFormat() != QAudioFormat::Float) {
        _fall_silent("the output device offers no 16-bit or float format");
        return;
    }
    // The device's format replaces the rate and channel count given to the constructor, because
    // _mix() resamples to _rate and interleaves by _channels.
    _rate = format.sampleRate();
    _channels = std::clamp(format.channelCount(), 1, 2);
    format.setChannelCount(_channels);
    _float_out = format.sampleFormat() == QAudioFormat::Float;
    _sink = new QAudioSink(device, format);
    // The size is set before start(), since Qt does not apply later changes. bytesForDuration()
    // takes microseconds; 60 ms of 16-bit stereo at 44100 Hz is 2646 frames, or 10584 bytes.
    _sink->setBufferSize(format.bytesForDuration(DEVICE_BUFFER_MS * 1000));
    _io = _sink->start();
    if (!_io || _sink->error() != QAudio::NoError) {
        delete _sink;
        _sink = nullptr;
        _fall_silent("the output device did not start");
        return;
    }
    connect(_sink, &QAudioSink::stateChanged, this, [this](QAudio::State state) {
        if (state == QAudio::StoppedState && _sink && _sink->error() != QAudio::NoError) {
            // This runs inside a signal of the sink, so deletion waits for the event loop.
            // Clearing _sink first makes has_device() false and sends the next pump to the silent
            // branch.
            _sink->deleteLater();
            _sink = nullptr;
            _fall_silent("the output device stopped");
        }
    });
    _pump.start(PUMP_MS);
}

void Audio::_fall_silent(const char* why) {
    qInfo("Audio: %s; playing silently", why);
    _io = nullptr;
    _silent_clock.start();
    _pump.start(PUMP_MS * 5);
}

void Audio::_on_pump() {
    if (_sink && _io) {
        const int frame_bytes = _channels * (_float_out ? 4 : 2);
        // Only what fits now is mixed, because players advance by every frame rendered. With 4
        // bytes a frame, 4000 free bytes ask for 1000 frames.
        const int frames = int(_sink->bytesFree() / frame_bytes);
        if (frames <= 0)
            return;
        const std::vector<float> mixed = render(frames);
        QByteArray bytes;
        if (_float_out) {
            bytes = QByteArray(reinterpret_cast<const char*>(mixed.data()),
                               qsizetype(mixed.size() * sizeof(float)));
        } else {
            bytes.resize(qsizetype(mixed.size() * 2));
            auto* out = reinterpret_cast<qint16*>(bytes.data());
            for (size_t i = 0; i < mixed.size(); ++i)
                out[i] = qint16(std::lround(mixed[i] * 32767.0f));
        }
        _io->write(bytes);
        return;
    }
    // No device: keep time so that sounds end when they would have.
    const qint64 ns = _silent_clock.nsecsElapsed();
    // The clock restarts even when nothing plays; otherwise idle time would be charged to the next
    // sound that starts.
    _silent_clock.restart();
    if (playing_count() == 0)
        return;
    // 50 ms at 44100 Hz gives 2205 frames. After a long stall the players advance by one second at
    // most.
    const int frames = int(std::min<qint64>(ns * _rate / 1000000000LL, _rate));
    if (frames > 0)
        render(frames);
}

int Audio::bus_index(const QString& name) const {
    for (size_t i = 0; i < _buses.size(); ++i)
        if (_buses[i].name == name)
            return int(i);
    return -1;
}

QString Audio::bus_name(int index) const {
    return index >= 0 && index < bus_count() ? _buses[index].name : QString();
}

int Audio::add_bus(const QString& name, const QString& send) {
    const int existing = bus_index(name);
    if (existing >= 0)
        return existing;
    // The send is looked up before the new bus is added, so it can only name an earlier one. That
    // rules out cycles; an unknown name goes to the master.
    const int to = bus_index(send);
    _buses.push_back({name, to < 0 ? 0 : to});
    return bus_count() - 1;
}

void Audio::set_bus_volume_db(int index, double db) {
    if (index >= 0 && index < bus_count())
        _buses[index].db = std::isfinite(db) ? db : SILENT_DB;
}

double Audio::bus_volume_db(int index) const {
    return index >= 0 && index < bus_count() ? _buses[index].db : 0.0;
}

void Audio::set_bus_mute(int index, bool mute) {
    if (index >= 0 && index < bus_count())
        _buses[index].mute = mute;
}

bool Audio::is_bus_mute(int index) const {
    return index >= 0 && index < bus_count() && _buses[index].mute;
}

// Gains multiply along the chain: a bus at -20 dB sending to a master at -20 dB gives 0.1 x 0.1 =
// 0.01. One mute anywhere makes the result 0, and an index outside the list gives 1.
double Audio::bus_gain(int index) const {
    double gain = 1.0;
    // Sends always point to an earlier bus, so the chain ends at the master.
    for (int i = index; i >= 0 && i < bus_count(); i = _buses[i].send) {
        if (_buses[i].mute)
            return 0.0;
        gain *= db_to_linear(_buses[i].db);
    }
    return gain;
}

double Audio::db_to_linear(double db) {
    return std::pow(10.0, db / 20.0);
}

double Audio::linear_to_db(double linear) {
    return linear > 0.0 ? 20.0 * std::log10(linear) : SILENT_DB;
}

int Audio::playing_count() const {
    return int(std::count_if(_players.begin(), _players.end(),
                             [](const AudioPlayer* p) { return p->_playing; }));
}

void Audio::_attach(AudioPlayer* player) {
    _players.append(player);
}

void Audio::_detach(AudioPlayer* player) {
    _players.removeAll(player);
}

std::vector<float> Audio::render(int frames) {
    std::vector<float> out(size_t(std::max(0, frames)) * _channels, 0.0f);
    if (frames > 0)
        _mix(out.data(), frames);
    return out;
}

void Audio::_mix(float* out, int frames) {
    // QPointers, because a handler for one player may delete another that is still waiting in this
    // list.
    QList<QPointer<AudioPlayer>> ended;
    for (AudioPlayer* p : _players) {
        if (!p->_playing || !p->_sound || p->_sound->frame_count() == 0)
            continue;
        const WavSound& s = *p->_sound;
        const qint16* data = s.samples();
        const qint64 count = s.frame_count();
        // A loop with an empty or reversed range, or one that begins past the data, is played as a
        // plain sound.
        const bool loop = s.loop_mode == WavSound::LoopMode::Forward && s.loop_end > s.loop_begin &&
                          s.loop_begin < count;
        const qint64 loop_end = loop ? std::min(s.loop_end, count) : count;
        const double loop_len = double(loop_end - s.loop_begin);
        int bus = bus_index(p->_bus);
        if (bus < 0)
            bus = 0;
        const double target = db_to_linear(p->_volume_db) * bus_gain(bus);
        // A change of gain is spread over this block, so fades and mutes do not click.
        const double from = p->_last_gain < 0.0 ? target : p->_last_gain;
        // Source frames per output frame: a 22050 Hz sound at pitch 2 on a 44100 Hz output
        // advances by exactly 1.
        const double step = p->_pitch * s.sample_rate / _rate;
        double pos = p->_position;
        bool done = false;
        // Interpolation also reads the frame after the current one. At the end that neighbour is
        // the loop's first frame, or silence when there is no loop, so no read goes past the data.
        // The channel limit makes a mono sound feed both outputs.
        auto sample = [&](qint64 frame, int ch) -> float {
            if (frame >= loop_end) {
                if (!loop)
                    return 0.0f;
                frame = s.loop_begin + (frame - loop_end);
            }
            return data[frame * s.channels + std::min(ch, s.channels - 1)] / 32768.0f;
        };
        int f = 0;
        for (; f < frames; ++f) {
            // Using f + 1 makes the last frame reach the target exactly: from 1 to 0 over 4 frames
            // gives 0.75, 0.5, 0.25, 0. The next block starts from there.
            const double gain = from + (target - from) * (double(f + 1) / frames);
            const qint64 i = qint64(pos);
            const float frac = float(pos - double(i));
            // Stereo into a mono output averages both channels, so it gets no louder than its
            // louder side.
            if (_channels == 1 && s.channels == 2) {
                float v = 0.0f;
                for (int ch = 0; ch < 2; ++ch) {
                    const float a = sample(i, ch), b = sample(i + 1, ch);
                    v += 0.5f * (a + (b - a) * frac);
                }
                out[f] += float(gain) * v;
            } else {
                for (int ch = 0; ch < _channels; ++ch) {
                    const float a = sample(i, ch), b = sample(i + 1, ch);
                    out[f * _channels + ch] += float(gain) * (a + (b - a) * frac);
                }
            }
            pos += step;
            if (pos >= double(loop_end)) {
                if (loop) {
                    // The overshoot is kept so the loop stays in time. For a loop from 100 to 200,
                    // position 205.5 becomes 105.5; fmod also covers a step longer than the loop,
                    // taking 350 to 150.
                    pos = s.loop_begin + std::fmod(pos - double(loop_end), loop_len);
                } else {
                    done = true;
                    break;
                }
            }
        }
        p->_position = pos;
        p->_last_gain = target;
        if (done) {
            // State is reset before finished is emitted, so a handler that calls play() again
            // keeps its new position.
            p->_playing = false;
            p->_position = 0.0;
            ended.append(p);
        }
    }
    // Several voices can add up past full scale; the 16-bit conversion in _on_pump() relies on
    // this range.
    for (float* o = out; o < out + size_t(frames) * _channels; ++o)
        *o = std::clamp(*o, -1.0f, 1.0f);
    // Told after the mix, so a handler may start, stop or delete players freely.
    for (const QPointer<AudioPlayer>& p : ended)
        if (p)
            emit p->finished();
}

} // namespace engine
