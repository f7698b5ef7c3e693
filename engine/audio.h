#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <vector>

class QAudioSink;
class QIODevice;

namespace engine {

class AudioPlayer;

// The sound mixer: every playing AudioPlayer is resampled by its pitch, scaled by its volume
// and by the gains of its bus and of the buses that bus sends to, and summed. Buses: "Master",
// and "Musica" and "Efectos" sending to it; gains in dB, each bus can be muted.
//
// With Output::Device it writes to the default audio output through a QAudioSink from a timer
// on the main thread. Without an output device (or when the device fails) it runs silently:
// players still advance with the wall clock, so they end and report finished as usual, and no
// call ever blocks or fails. With Output::Offline nothing runs by itself: render() mixes the
// next frames into a buffer (tests). Main thread only.
class Audio : public QObject {
    Q_OBJECT
public:
    enum class Output { Device, Offline };
    static constexpr const char* MASTER = "Master";
    static constexpr int DEVICE_RATE = 44100;

    explicit Audio(Output output = Output::Device, int sample_rate = DEVICE_RATE, int channels = 2,
                   QObject* parent = nullptr);
    ~Audio() override;

    // The program's mixer, made on first use on the default output device.
    static Audio* global();

    // Buses. Indices are stable; an unknown name gives -1.
    int bus_count() const { return int(_buses.size()); }
    int bus_index(const QString& name) const;
    QString bus_name(int index) const;
    int add_bus(const QString& name, const QString& send = MASTER);
    void set_bus_volume_db(int index, double db);
    double bus_volume_db(int index) const;
    void set_bus_mute(int index, bool mute);
    bool is_bus_mute(int index) const;
    // The linear gain that reaches the output from a bus (its chain of sends, mutes included).
    double bus_gain(int index) const;

    static double db_to_linear(double db);
    static double linear_to_db(double linear);

    int sample_rate() const { return _rate; }
    int channels() const { return _channels; }
    bool has_device() const { return _sink != nullptr; }
    int playing_count() const;

    // Mixes the next `frames` frames (interleaved, `channels()` a frame, in -1..1) and advances
    // every playing player by them.
    std::vector<float> render(int frames);

private:
    friend class AudioPlayer;
    struct Bus {
        QString name;
        int send = -1;
        double db = 0.0;
        bool mute = false;
    };
    void _attach(AudioPlayer* player);
    void _detach(AudioPlayer* player);
    void _mix(float* out, int frames);
    void _open_device();
    void _fall_silent(const char* why);
    void _on_pump();

    std::vector<Bus> _buses;
    QList<AudioPlayer*> _players;
    int _rate;
    int _channels;
    Output _output;
    QAudioSink* _sink = nullptr;
    QPointer<QIODevice> _io;
    bool _float_out = false;
    QTimer _pump;
    QElapsedTimer _silent_clock;
    std::vector<float> _scratch;
};

} // namespace engine
