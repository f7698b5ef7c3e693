/*
 * Converts between RIFF/WAVE bytes and samples in memory. load() reads a file and hands it to
 * parse(), which walks the chunks, notes the format, the data and an optional loop, and checks
 * them only after the walk, so chunk order does not matter. encode() writes the same layout back.
 * Sample bytes are little-endian in the file and in host order in memory, and the loop's end is
 * inclusive in the file and exclusive in memory.
 */
#include "engine/wav_sound.h"

#include <QFile>
#include <QLoggingCategory>
#include <QtEndian>

namespace engine {

namespace {
constexpr quint16 FORMAT_PCM = 1;
constexpr quint16 FORMAT_EXTENSIBLE = 0xFFFE;

// Reads through a byte pointer, which need not be aligned for the type.
quint32 u32(const char* p) {
    return qFromLittleEndian<quint32>(p);
}
quint16 u16(const char* p) {
    return qFromLittleEndian<quint16>(p);
}

// Lets parse() record a reason and return null in one statement; callers may pass no `error`.
std::shared_ptr<WavSound> fail(QString* error, const QString& why) {
    if (error)
        *error = why;
    return nullptr;
}
} // namespace

std::shared_ptr<WavSound> WavSound::parse(const QByteArray& bytes, QString* error) {
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return fail(error, QStringLiteral("not a RIFF/WAVE file"));
    const char* base = bytes.constData();
    const qint64 size = bytes.size();
    bool have_fmt = false;
    bool have_data = false;
    quint16 format = 0, channels = 0, bits = 0;
    quint32 rate = 0;
    qint64 data_at = 0, data_size = 0;
    bool have_loop = false;
    quint32 loop_start = 0, loop_last = 0;
    // Offsets are 64-bit, so adding a 32-bit chunk length cannot overflow. A length that runs past
    // the end of the file moves `at` beyond `size` and ends the walk. The condition guarantees
    // that the 8-byte chunk header can be read.
    for (qint64 at = 12; at + 8 <= size;) {
        const QByteArray id(base + at, 4);
        const qint64 length = u32(base + at + 4);
        const qint64 body = at + 8;
        // The length field is not proof that the bytes exist: data cut short is used as far as it
        // goes, and the size checks below test this value so that reads stay inside the buffer.
        const qint64 available = std::min(length, size - body);
        if (id == "fmt ") {
            if (available < 16)
                return fail(error, QStringLiteral("format chunk too short"));
            // The 16 bytes required above cover the last field read here, two bytes at offset 14.
            // The extensible format code at offset 24 needs 26 bytes; without them the code stays
            // FORMAT_EXTENSIBLE and is rejected after the walk.
            format = u16(base + body);
            channels = u16(base + body + 2);
            rate = u32(base + body + 4);
            bits = u16(base + body + 14);
            // The extensible header names the real format in the first bytes of its GUID.
            if (format == FORMAT_EXTENSIBLE && available >= 26)
                format = u16(base + body + 24);
            have_fmt = true;
        } else if (id == "data") {
            data_at = body;
            data_size = available;
            have_data = true;
        } else if (id == "smpl" && available >= 36 + 24 && u32(base + body + 28) > 0) {
            // The first loop record: id, type, start, end (last frame, inclusive), ...
            const char* loop = base + body + 36;
            // The 36 + 24 bytes checked above are the fixed part and one loop record, so these
            // reads stay within the chunk.
            if (u32(loop + 4) == 0) { // forward loops only
                loop_start = u32(loop + 8);
                loop_last = u32(loop + 12);
                have_loop = true;
            }
        }
        // A chunk at 12 with 5 bytes has its body at 20, and the next one starts at 26: 20 + 5 + 1
        // for padding.
        at = body + length + (length & 1); // chunks are padded to even sizes
    }
    if (!have_fmt)
        return fail(error, QStringLiteral("no format chunk"));
    if (format != FORMAT_PCM || bits != 16)
        return fail(error, QStringLiteral("only 16-bit PCM is supported (format %1, %2 bits)")
                               .arg(format)
                               .arg(bits));
    if (channels < 1 || channels > 2)
        return fail(error, QStringLiteral("%1 channels (1 or 2 supported)").arg(channels));
    // The lower bound also keeps length_seconds() from dividing by zero for a parsed sound.
    if (rate < 1000 || rate > 192000)
        return fail(error, QStringLiteral("sample rate %1 out of range").arg(rate));
    if (!have_data)
        return fail(error, QStringLiteral("no data chunk"));
    auto sound = std::make_shared<WavSound>();
    sound->sample_rate = int(rate);
    sound->channels = channels;
    const qint64 frame_bytes = 2 * channels;
    // Drops a trailing partial frame: 10 bytes of stereo, at 4 bytes a frame, become 8.
    sound->data = bytes.mid(data_at, data_size - data_size % frame_bytes);
    if constexpr (Q_BYTE_ORDER == Q_BIG_ENDIAN) {
        auto* s = reinterpret_cast<qint16*>(sound->data.data());
        for (qint64 i = 0; i < sound->data.size() / 2; ++i)
            s[i] = qFromLittleEndian(s[i]);
    }
    const qint64 frames = sound->frame_count();
    // A loop that is empty, reversed or starts past the data is ignored, and the sound still loads
    // without it.
    if (have_loop && loop_start < loop_last && loop_start < frames) {
        sound->loop_mode = LoopMode::Forward;
        sound->loop_begin = loop_start;
        // From inclusive to exclusive, capped at the data: a last frame of 99 gives 100. Widening
        // before the + 1 keeps the largest 32-bit value from wrapping to 0.
        sound->loop_end = std::min<qint64>(qint64(loop_last) + 1, frames);
    }
    return sound;
}

std::shared_ptr<WavSound> WavSound::load(const QString& path) {
    QFile file(path);
    if (!file.exists())
        return nullptr;
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("Sound %s: cannot open: %s", qPrintable(path), qPrintable(file.errorString()));
        return nullptr;
    }
    QString error;
    auto sound = parse(file.readAll(), &error);
    if (!sound)
        qWarning("Sound %s rejected: %s", qPrintable(path), qPrintable(error));
    return sound;
}

QByteArray WavSound::encode(const WavSound& sound) {
    const bool loop = sound.loop_mode == LoopMode::Forward && sound.loop_end > sound.loop_begin;
    QByteArray out;
    auto put32 = [&out](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    };
    auto put16 = [&out](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        out.append(b, 2);
    };
    const quint32 smpl_size = loop ? 36 + 24 : 0;
    out.append("RIFF");
    // Counts everything after this field: "WAVE", the format chunk, the data header, the samples
    // and any loop chunk. 100 bytes of samples give 136, or 204 with a loop.
    put32(quint32(4 + 8 + 16 + 8 + sound.data.size() + (loop ? 8 + smpl_size : 0)));
    out.append("WAVEfmt ");
    put32(16);
    put16(FORMAT_PCM);
    put16(quint16(sound.channels));
    put32(quint32(sound.sample_rate));
    // Bytes per second, then bytes per frame: 22050 Hz mono gives 44100 and 2.
    put32(quint32(sound.sample_rate * sound.channels * 2));
    put16(quint16(sound.channels * 2));
    put16(16);
    out.append("data");
    put32(quint32(sound.data.size()));
    const qint16* s = sound.samples();
    for (qint64 i = 0; i < sound.data.size() / 2; ++i)
        put16(quint16(s[i]));
    if (loop) {
        out.append("smpl");
        put32(smpl_size);
        // Seven fields take 28 bytes, which puts the loop count at the offset where parse() looks
        // for it. Field 2 is the sample period in nanoseconds, 45351 at 22050 Hz.
        for (int i = 0; i < 7; ++i) // manufacturer .. SMPTE offset
            put32(i == 2 ? quint32(1000000000.0 / sound.sample_rate) : 0);
        put32(1); // loops
        put32(0); // sampler data
        put32(0); // loop id
        put32(0); // forward
        put32(quint32(sound.loop_begin));
        // Back to the inclusive last frame, undoing the + 1 in parse().
        put32(quint32(sound.loop_end - 1));
        put32(0);
        put32(0);
    }
    return out;
}

} // namespace engine
