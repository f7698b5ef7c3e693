/*
 * Wraps another socket and forwards every call to it, parsing each outgoing text into a list the
 * test supplies.
 */
#pragma once

#include "client/net_client.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QList>

#include <memory>

// A socket that also keeps what the client said, sent through the socket it wraps.
class RecordingSocket : public NetClient::Socket {
public:
    RecordingSocket(std::unique_ptr<NetClient::Socket> inner, QList<QJsonObject>* said)
        : _inner(std::move(inner)), _said(said) {}
    bool open(const QUrl& url) override { return _inner->open(url); }
    void close() override { _inner->close(); }
    State state() const override { return _inner->state(); }
    void send_text(const QByteArray& utf8) override {
        // Recorded before forwarding; text that is not a JSON object is kept as an empty object.
        _said->append(QJsonDocument::fromJson(utf8).object());
        _inner->send_text(utf8);
    }
    QList<QByteArray> take_frames() override { return _inner->take_frames(); }

private:
    std::unique_ptr<NetClient::Socket> _inner;
    // Not owned: the list must outlive this socket.
    QList<QJsonObject>* _said;
};
