#pragma once

#include <QByteArray>
#include <QTcpSocket>

#include <functional>

// The TCP stream under one client's WebSocket, watched at the byte level, where Qt's own
// WebSocket code cannot be: every byte queued for the client (our messages, and the pongs and
// close frames Qt writes by itself) counts against one output cap, and every client frame header
// is checked for the mask the protocol requires of clients.
//
// Reading: once the handshake is done (begin_frames), each batch the socket reads from the
// network is taken out of Qt's buffer before anyone else sees it (this object's own readyRead
// slot is the first connected), checked, and handed to the WebSocket through readData and
// bytesAvailable. Nothing from the first unmasked frame on is handed over.
//
// Both faults are reported once, from the event loop (never inside Qt's own read or write call):
// `on_overflow` after the cap was passed (further output is thrown away), `on_unmasked` when a
// client frame came without a mask.
class WsGuardedSocket : public QTcpSocket {
public:
    static constexpr qint64 MAX_UNREAD = 256 * 1024;

    WsGuardedSocket(qint64 output_cap, QObject* parent);

    std::function<void()> on_overflow;
    std::function<void()> on_unmasked;

    // The handshake is over: from here every byte is read as frames.
    void begin_frames();
    qint64 bytesAvailable() const override;
    void close() override;

    bool overflowed() const { return _overflowed; }

protected:
    qint64 writeData(const char* data, qint64 size) override;
    qint64 readData(char* data, qint64 max_size) override;

private:
    void _take_batch();
    // Bytes of `data` that come before the first unmasked frame (all of them when none).
    qint64 _scan(const char* data, qint64 size);
    void _report(std::function<void()>& callback);

    qint64 _cap;
    bool _overflowed = false;
    bool _unmasked = false;
    bool _framing = false;
    bool _taking = false;
    // Checked bytes the WebSocket has not read yet.
    QByteArray _checked;

    // Position in the frames: a header being gathered, or payload bytes still to pass.
    unsigned char _header[14] = {};
    int _header_have = 0;
    quint64 _payload_left = 0;
};
