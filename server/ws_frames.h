#pragma once

#include <QByteArray>

// The server's side of WebSocket framing: what it writes (unmasked frames, never fragmented)
// and the close codes and reasons it uses.
class WsFrames {
public:
    static constexpr quint16 NORMAL = 1000;
    static constexpr quint16 PROTOCOL_ERROR = 1002;
    static constexpr quint16 NOT_UTF8 = 1007;
    static constexpr quint16 TOO_BIG = 1009;
    static inline const QByteArray TOO_BIG_REASON = QByteArrayLiteral("mensaje demasiado grande");
    static inline const QByteArray UNMASKED_REASON = QByteArrayLiteral("trama sin máscara");

    // One text frame holding `payload`: the same bytes for every receiver, so a broadcast is
    // framed once.
    static QByteArray text(const QByteArray& payload);
    static QByteArray pong(const QByteArray& payload);
    // A close frame; code 0 sends one without a code.
    static QByteArray close(quint16 code, const QByteArray& reason = {});

private:
    static QByteArray _frame(quint8 opcode, const QByteArray& payload);
};
