/*
 * Judges a client's upgrade request from all the bytes received so far and builds the HTTP reply.
 * No state is kept between calls: each one parses from the first byte, so the caller must keep
 * appending to the same buffer while the verdict is Incomplete. The first check that fails decides
 * the refusal.
 */
#include "server/ws_handshake.h"

#include <QCryptographicHash>
#include <QList>

namespace {

// Fixed by the WebSocket protocol: the client hashes its key with the same text and rejects a 101
// whose accept value differs.
const QByteArray KEY_GUID = QByteArrayLiteral("258EAFA5-E914-47DA-95CA-C5AB0DC85B11");

// Matches whole list items, so "keep-alive, Upgrade" contains "upgrade".
bool has_token(const QByteArray& value, const QByteArray& token) {
    for (const QByteArray& part : value.split(','))
        if (part.trimmed().compare(token, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

// `extra` must bring its own line ends, as it is pasted between complete header lines.
WsHandshake::Answer WsHandshake::_refuse(const char* status, const char* extra) {
    Answer a;
    a.verdict = Verdict::Refused;
    a.reply = QByteArray("HTTP/1.1 ") + status + "\r\n" + extra +
              "Connection: close\r\nContent-Length: 0\r\n\r\n";
    return a;
}

// The prefix test runs this way round so that a short start such as "GE" still counts as a
// possible GET.
WsHandshake::Answer WsHandshake::answer(const QByteArray& received) {
    // Anything but a GET can be told apart at once (noise, TLS, a frame sent too early).
    if (!QByteArrayLiteral("GET ").startsWith(received.left(4)))
        return _refuse("400 Bad Request");
    const qsizetype end = received.indexOf("\r\n\r\n");
    if (end < 0)
        return received.size() > MAX_REQUEST ? _refuse("400 Bad Request") : Answer{};
    // One read can bring an overlong request together with its end.
    if (end > MAX_REQUEST)
        return _refuse("400 Bad Request");
    // Each line keeps its '\r' until trimmed() removes it.
    const QList<QByteArray> lines = received.left(end).split('\n');
    const QList<QByteArray> request = lines.first().trimmed().split(' ');
    if (request.size() != 3 || !request[2].startsWith("HTTP/1.") || request[2] == "HTTP/1.0")
        return _refuse("400 Bad Request");
    QByteArray host, upgrade, connection, key, version;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon <= 0)
            return _refuse("400 Bad Request");
        const QByteArray name = lines[i].left(colon).trimmed().toLower();
        const QByteArray value = lines[i].mid(colon + 1).trimmed();
        // When a header repeats, its last value wins.
        if (name == "host")
            host = value;
        else if (name == "upgrade")
            upgrade = value;
        else if (name == "connection")
            connection = value;
        else if (name == "sec-websocket-key")
            key = value;
        else if (name == "sec-websocket-version")
            version = value;
    }
    if (host.isEmpty() || !has_token(upgrade, "websocket") || !has_token(connection, "upgrade") ||
        key.isEmpty())
        return _refuse("400 Bad Request");
    if (!has_token(version, "13"))
        return _refuse("426 Upgrade Required", "Sec-WebSocket-Version: 13\r\n");
    Answer a;
    a.verdict = Verdict::Accepted;
    // The 4 covers the blank line's "\r\n\r\n": with `end` at 150, frames start at 154.
    a.consumed = end + 4;
    a.reply = "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
              "Sec-WebSocket-Accept: " +
              QCryptographicHash::hash(key + KEY_GUID, QCryptographicHash::Sha1).toBase64() +
              "\r\n\r\n";
    return a;
}
