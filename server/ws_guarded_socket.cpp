#include "server/ws_guarded_socket.h"

#include <QPointer>
#include <QtEndian>

#include <cstring>

#include "server/ws_server.h"

namespace {

// A whole unmasked close frame whose code is 1009.
bool is_too_big_close(const char* data, qint64 size) {
    if (size < 4 || quint8(data[0]) != 0x88)
        return false;
    const quint8 length = quint8(data[1]);
    if ((length & 0x80) != 0 || length > 125 || size != 2 + qint64(length))
        return false;
    return qFromBigEndian<quint16>(data + 2) == 1009;
}

// Qt closes an oversized frame or message itself (code 1009) with its own English reason. The
// players' clients expect ours.
QByteArray too_big_close() {
    const QByteArray reason = WsServer::TOO_BIG_REASON.toUtf8();
    QByteArray frame;
    frame.append(char(0x88));
    frame.append(char(2 + reason.size()));
    frame.append(char(0x03));
    frame.append(char(0xF1));
    frame.append(reason);
    return frame;
}

// Bytes of a frame header once its first two bytes are known: 2, the extended length, the mask.
int header_size(const unsigned char* header) {
    const int code = header[1] & 0x7F;
    const int extended = code == 126 ? 2 : code == 127 ? 8 : 0;
    return 2 + extended + ((header[1] & 0x80) != 0 ? 4 : 0);
}

quint64 payload_size(const unsigned char* header) {
    const int code = header[1] & 0x7F;
    if (code == 126)
        return qFromBigEndian<quint16>(header + 2);
    if (code == 127)
        return qFromBigEndian<quint64>(header + 2);
    return quint64(code);
}

} // namespace

WsGuardedSocket::WsGuardedSocket(qint64 output_cap, QObject* parent)
    : QTcpSocket(parent), _cap(output_cap) {
    // Connected before the WebSocket's own reader, so each batch is checked before it is read.
    connect(this, &QIODevice::readyRead, this, [this]() {
        if (_framing)
            _take_batch();
    });
}

void WsGuardedSocket::_report(std::function<void()>& callback) {
    QPointer<WsGuardedSocket> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, &callback]() {
            if (self && callback)
                callback();
        },
        Qt::QueuedConnection);
}

void WsGuardedSocket::begin_frames() {
    _framing = true;
    // Frames sent along with the handshake are already waiting; the WebSocket hears of them
    // as of any later batch.
    if (QTcpSocket::bytesAvailable() > 0) {
        _take_batch();
        QMetaObject::invokeMethod(this, &QIODevice::readyRead, Qt::QueuedConnection);
    }
}

void WsGuardedSocket::_take_batch() {
    // Exactly what arrived: a reading buffer sized by chunks would stay with every player.
    _taking = true;
    QByteArray batch(QTcpSocket::bytesAvailable(), Qt::Uninitialized);
    const qint64 got = read(batch.data(), batch.size());
    _taking = false;
    batch.truncate(qMax<qint64>(0, got));
    if (_unmasked || batch.isEmpty())
        return;
    const qint64 clean = _scan(batch.constData(), batch.size());
    if (_checked.isEmpty() && clean == batch.size())
        _checked = batch;
    else
        _checked.append(batch.constData(), clean);
    // The WebSocket reads everything it is handed at once; a pile-up means it has stopped.
    if (_checked.size() > MAX_UNREAD && !_overflowed) {
        _overflowed = true;
        _report(on_overflow);
    }
    if (clean < batch.size()) {
        _unmasked = true;
        _report(on_unmasked);
    }
}

qint64 WsGuardedSocket::bytesAvailable() const {
    // Once closed nothing more can be read, whatever is left.
    if (_taking || !isReadable())
        return QTcpSocket::bytesAvailable();
    return QTcpSocket::bytesAvailable() + _checked.size();
}

void WsGuardedSocket::close() {
    _checked.clear();
    QTcpSocket::close();
}

qint64 WsGuardedSocket::writeData(const char* data, qint64 size) {
    if (_overflowed)
        return size;
    if (bytesToWrite() + size > _cap) {
        // A client that does not read its output (or makes Qt answer a flood of pings) costs at
        // most the cap: what it has not read is thrown away with the connection.
        _overflowed = true;
        _report(on_overflow);
        return size;
    }
    if (is_too_big_close(data, size)) {
        const QByteArray frame = too_big_close();
        const qint64 written = QTcpSocket::writeData(frame.constData(), frame.size());
        return written < 0 ? written : size;
    }
    return QTcpSocket::writeData(data, size);
}

qint64 WsGuardedSocket::readData(char* data, qint64 max_size) {
    if (_taking || _checked.isEmpty())
        return QTcpSocket::readData(data, max_size);
    const qint64 n = qMin<qint64>(max_size, _checked.size());
    memcpy(data, _checked.constData(), size_t(n));
    // Emptied, it lets its memory go: a thousand idle players hold no read buffers.
    if (n == _checked.size())
        _checked.clear();
    else
        _checked.remove(0, n);
    return n;
}

qint64 WsGuardedSocket::_scan(const char* data, qint64 size) {
    qint64 at = 0;
    while (at < size) {
        if (_payload_left > 0) {
            const quint64 skip = qMin(_payload_left, quint64(size - at));
            _payload_left -= skip;
            at += qint64(skip);
            continue;
        }
        const qint64 frame_start = at - _header_have;
        _header[_header_have++] = quint8(data[at++]);
        if (_header_have == 2 && (_header[1] & 0x80) == 0)
            return qMax<qint64>(0, frame_start);
        if (_header_have >= 2 && _header_have == header_size(_header)) {
            _payload_left = payload_size(_header);
            _header_have = 0;
        }
    }
    return size;
}
