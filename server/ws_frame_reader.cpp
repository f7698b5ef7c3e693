/*
 * Turns a byte stream into messages, pings and one final stop for the sink. Each pass of feed
 * either adds one byte to the header or unmasks a run of payload, and all progress is kept in
 * members, so input may be cut anywhere. A complete header goes through _check_header before any
 * payload is stored, and _frame_done then closes the frame and readies the next one.
 */
#include "server/ws_frame_reader.h"

#include <QtEndian>

#include "server/ws_frames.h"

namespace {

constexpr quint8 CONTINUATION = 0x0, TEXT = 0x1, BINARY = 0x2, CLOSE = 0x8, PING = 0x9, PONG = 0xA;

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool is_utf8(const QByteArray& text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.constData());
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int more = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            // The first continuation byte has a narrower range after some leads: E0 80 would be
            // overlong, ED A0 would start a surrogate, and F4 90 would pass U+10FFFF.
            more = 2;
            low = c == 0xE0 ? 0xA0 : 0x80;
            high = c == 0xED ? 0x9F : 0xBF;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            low = c == 0xF0 ? 0x90 : 0x80;
            high = c == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is invalid; this also keeps the reads below in
        // bounds.
        if (i + more >= n)
            return false;
        if (s[i + 1] < low || s[i + 1] > high)
            return false;
        for (int k = 2; k <= more; ++k)
            if (s[i + k] < 0x80 || s[i + k] > 0xBF)
                return false;
        i += more + 1;
    }
    return true;
}

} // namespace

void WsFrameReader::_stop(Sink& sink, quint16 code, const QByteArray& reason) {
    // Set before the sink is called, so that feed and _frame_done do nothing more with this
    // connection.
    _stopped = true;
    _control.clear();
    _message.clear();
    sink.stop(code, reason);
}

qsizetype WsFrameReader::feed(const char* data, qsizetype size, Sink& sink, int max_messages) {
    qsizetype at = 0;
    int delivered = 0;
    while (at < size && !_stopped) {
        // Only whole messages count towards the limit, not pings or fragments. It is checked
        // between steps, so the returned position follows a complete frame.
        if (delivered >= max_messages)
            return at;
        if (_header_have < _header_need) {
            _header[_header_have++] = quint8(data[at++]);
            if (_header_have == 2) {
                // The mask is told by the second byte, before any length or payload.
                if ((_header[1] & 0x80) == 0) {
                    _stop(sink, WsFrames::PROTOCOL_ERROR, WsFrames::UNMASKED_REASON);
                    return size;
                }
                const int code = _header[1] & 0x7F;
                // The mask's 4 bytes come last: code 5 needs 6 bytes, code 126 needs 8 and code
                // 127 needs 14, which fills _header exactly.
                _header_need = 2 + (code == 126 ? 2 : code == 127 ? 8 : 0) + 4;
            }
            // A frame without payload ends with its header; otherwise it would wait for bytes that
            // may not come. After a failed check _frame_done just returns false.
            if (_header_have == _header_need && (!_check_header(sink) || _left == 0))
                delivered += _frame_done(sink) ? 1 : 0;
            continue;
        }
        const qsizetype take = qsizetype(qMin<quint64>(_left, quint64(size - at)));
        QByteArray& target = _opcode >= CLOSE ? _control : _message;
        const qsizetype base = target.size();
        target.resize(base + take);
        char* out = target.data() + base;
        const unsigned char* mask = _header + _header_need - 4;
        // The mask repeats every 4 bytes from the start of the payload, not of this piece: if 6
        // bytes were read before, the next one uses mask[2].
        const quint64 offset = _length - _left;
        for (qsizetype i = 0; i < take; ++i)
            out[i] = char(quint8(data[at + i]) ^ mask[(offset + quint64(i)) & 3]);
        at += take;
        _left -= quint64(take);
        if (_left == 0)
            delivered += _frame_done(sink) ? 1 : 0;
    }
    return size;
}

bool WsFrameReader::_check_header(Sink& sink) {
    _fin = (_header[0] & 0x80) != 0;
    _opcode = _header[0] & 0x0F;
    const int code = _header[1] & 0x7F;
    _length = code == 126   ? qFromBigEndian<quint16>(_header + 2)
              : code == 127 ? qFromBigEndian<quint64>(_header + 2)
                            : quint64(code);
    _left = _length;
    const bool control = _opcode >= CLOSE;
    if ((_header[0] & 0x70) != 0 || (_opcode > BINARY && _opcode < CLOSE) || _opcode > PONG ||
        (control && (!_fin || _length > 125)) || (_opcode == CONTINUATION && !_in_message) ||
        ((_opcode == TEXT || _opcode == BINARY) && _in_message)) {
        _stop(sink, WsFrames::PROTOCOL_ERROR);
        return false;
    }
    // The limit covers the fragments together: with a limit of 100 and 80 bytes held, a fragment
    // of 21 is refused on its header alone. What is held never exceeds the limit, so the
    // subtraction cannot go negative.
    if (!control && _length > quint64(_max - _message.size())) {
        _stop(sink, WsFrames::TOO_BIG, WsFrames::TOO_BIG_REASON);
        return false;
    }
    if (_opcode == TEXT || _opcode == BINARY) {
        _in_message = true;
        _binary = _opcode == BINARY;
    }
    return true;
}

bool WsFrameReader::_frame_done(Sink& sink) {
    if (_stopped)
        return false;
    _header_have = 0;
    _header_need = 2;
    if (_opcode == PING) {
        sink.ping(_control);
    } else if (_opcode == CLOSE) {
        // A close payload is empty or starts with a two-byte code, so a single byte is a fault.
        if (_control.size() == 1) {
            _stop(sink, WsFrames::PROTOCOL_ERROR);
            return false;
        }
        const quint16 code = _control.size() >= 2 ? qFromBigEndian<quint16>(_control.constData()) : 0;
        _stop(sink, code, _control.mid(2));
        return false;
    }
    // Control frames may come between the fragments of a message, so _message and _in_message stay
    // as they are.
    if (_opcode >= CLOSE) {
        _control.clear();
        return false;
    }
    if (!_fin)
        return false;
    _in_message = false;
    // Checked on the joined message, because a fragment may end in the middle of a character.
    if (!_binary && !is_utf8(_message)) {
        _stop(sink, WsFrames::NOT_UTF8);
        return false;
    }
    QByteArray message;
    // The swap hands the bytes over without a copy and leaves _message empty for the next message.
    message.swap(_message);
    sink.message(std::move(message), _binary);
    return true;
}
