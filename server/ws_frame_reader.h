#pragma once

#include <QByteArray>

#include <limits>

// Reads a client's frames from the bytes after its handshake, in whatever pieces they arrive:
// unmasks them, joins fragments, answers nothing itself and keeps at most one message's worth
// (`max_message` bytes) plus one frame header. Plain logic, one instance per connection.
//
// The first fault stops it for good: nothing from the faulty frame on reaches the sink. Faults
// are a frame without the mask clients must set (1002 "trama sin máscara"), a frame or a message
// over the limit (1009 "mensaje demasiado grande"), text that is not UTF-8 (1007) and any other
// breach of the framing rules (1002). A close frame from the client stops it too.
class WsFrameReader {
public:
    class Sink {
    public:
        virtual ~Sink() = default;
        virtual void message(QByteArray payload, bool binary) = 0;
        virtual void ping(const QByteArray& payload) = 0;
        // A fault, or the client's close (its code, 0 when it gave none).
        virtual void stop(quint16 code, const QByteArray& reason) = 0;
    };

    explicit WsFrameReader(qsizetype max_message) : _max(max_message) {}

    // Reads `data` up to the end or up to `max_messages` messages, whichever comes first, and
    // answers how many bytes it took; the caller feeds the rest later.
    qsizetype feed(const char* data, qsizetype size, Sink& sink,
                   int max_messages = std::numeric_limits<int>::max());
    bool stopped() const { return _stopped; }

private:
    // False when the header just completed breaks a rule (the sink has heard why).
    bool _check_header(Sink& sink);
    // True when the frame completed a message.
    bool _frame_done(Sink& sink);
    void _stop(Sink& sink, quint16 code, const QByteArray& reason = {});

    qsizetype _max;
    bool _stopped = false;
    unsigned char _header[14] = {};
    int _header_have = 0;
    int _header_need = 2;
    quint8 _opcode = 0;
    bool _fin = false;
    quint64 _left = 0;
    quint64 _length = 0;
    // The frame being read: a control frame's payload, or the message's fragments so far.
    QByteArray _control;
    QByteArray _message;
    bool _in_message = false;
    bool _binary = false;
};
