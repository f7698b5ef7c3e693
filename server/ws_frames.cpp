/*
 * Builds each outgoing frame as one buffer, ready to write: the public methods choose the opcode
 * and payload, and _frame puts the header in front.
 */
#include "server/ws_frames.h"

#include <QtEndian>

QByteArray WsFrames::_frame(quint8 opcode, const QByteArray& payload) {
    const qsizetype size = payload.size();
    // Sizes up to 125 fit in the second byte; 300 is written as 126 followed by 01 2C, a frame of
    // 304 bytes in all.
    const int extended = size < 126 ? 0 : size < 65536 ? 2 : 8;
    QByteArray out(2 + extended + size, Qt::Uninitialized);
    char* at = out.data();
    at[0] = char(0x80 | opcode);
    if (extended == 0) {
        at[1] = char(size);
    } else if (extended == 2) {
        at[1] = char(126);
        qToBigEndian<quint16>(quint16(size), at + 2);
    } else {
        at[1] = char(127);
        qToBigEndian<quint64>(quint64(size), at + 2);
    }
    if (size > 0)
        memcpy(at + 2 + extended, payload.constData(), size_t(size));
    return out;
}

QByteArray WsFrames::text(const QByteArray& payload) { return _frame(0x1, payload); }

QByteArray WsFrames::pong(const QByteArray& payload) { return _frame(0xA, payload); }

QByteArray WsFrames::close(quint16 code, const QByteArray& reason) {
    // A reason can only follow a code, so without one it is dropped.
    if (code == 0)
        return _frame(0x8, {});
    QByteArray body(2, Qt::Uninitialized);
    qToBigEndian<quint16>(code, body.data());
    // A control frame carries at most 125 bytes.
    body.append(reason.left(123));
    return _frame(0x8, body);
}
