#pragma once

#include <QByteArray>

// The HTTP upgrade that opens a client's WebSocket, answered from the bytes received so far.
// Plain logic: the I/O thread feeds it what it read until it gives a verdict.
class WsHandshake {
public:
    // A request longer than this is refused before it ends.
    static constexpr qsizetype MAX_REQUEST = 8192;

    enum class Verdict { Incomplete, Accepted, Refused };
    struct Answer {
        Verdict verdict = Verdict::Incomplete;
        // The HTTP reply (101, or an error status before the stream is closed).
        QByteArray reply;
        // Bytes of the request itself; what follows is already frames.
        qsizetype consumed = 0;
    };

    static Answer answer(const QByteArray& received);

private:
    static Answer _refuse(const char* status, const char* extra = "");
};
