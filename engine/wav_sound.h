#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

namespace engine {

// A sound held in memory as signed 16-bit samples in host byte order, one or two channels
// interleaved, with an optional forward loop between two frames. Read from RIFF/WAVE files with
// 16-bit PCM data only; the loop comes from the file's "smpl" chunk when it has one.
struct WavSound {
    enum class LoopMode { None, Forward };

    int sample_rate = 22050;
    int channels = 1;
    QByteArray data;
    LoopMode loop_mode = LoopMode::None;
    qint64 loop_begin = 0; // first frame of the loop
    qint64 loop_end = 0;   // one past its last frame

    qint64 frame_count() const { return data.size() / (2 * channels); }
    double length_seconds() const { return double(frame_count()) / sample_rate; }
    const qint16* samples() const { return reinterpret_cast<const qint16*>(data.constData()); }

    // nullptr with the reason in `error` for anything but a well-formed 16-bit PCM file.
    static std::shared_ptr<WavSound> parse(const QByteArray& bytes, QString* error = nullptr);
    // Reads a file (or a ":/" resource); a missing file gives nullptr quietly, one that cannot
    // be used gives nullptr with a warning naming the file and the reason.
    static std::shared_ptr<WavSound> load(const QString& path);
    // The bytes of a 16-bit PCM file of these samples (tools and tests).
    static QByteArray encode(const WavSound& sound);
};

} // namespace engine
