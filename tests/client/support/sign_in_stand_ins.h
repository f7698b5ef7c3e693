#pragma once

// Stand-ins for what the sign-in code talks to: the system credential store and Google's
// token endpoint.

#include "client/credential_store.h"

#include <QHash>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

// Keeps secrets in memory, the way a system store would across restarts within one test.
class MemoryCredentialStore : public CredentialStore {
public:
    QHash<QString, QString> secrets;
    bool available = true;
    void read(const QString& key, ReadDone done) override {
        done(available && secrets.contains(key), secrets.value(key));
    }
    void write(const QString& key, const QString& secret, WriteDone done) override {
        if (available)
            secrets[key] = secret;
        if (done)
            done(available);
    }
    void remove(const QString& key, WriteDone done) override {
        secrets.remove(key);
        if (done)
            done(true);
    }
};

// Google's token endpoint on the loopback address: answers every code exchange with
// `reply_body` and keeps the last form it received.
class TokenStandIn : public QObject {
public:
    QTcpServer server;
    QByteArray last_body;
    QByteArray reply_body = R"({"id_token":"google-id-token","access_token":"x"})";
    int status = 200;

    TokenStandIn() {
        server.listen(QHostAddress::LocalHost, 0);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* s = server.nextPendingConnection();
            connect(s, &QTcpSocket::readyRead, this, [this, s] { on_data(s); });
        });
    }
    QString url() const { return QString("http://127.0.0.1:%1/token").arg(server.serverPort()); }

private:
    void on_data(QTcpSocket* s) {
        QByteArray all = s->property("buf").toByteArray() + s->readAll();
        s->setProperty("buf", all);
        int end = all.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        int length = 0;
        for (const QByteArray& line : all.left(end).split('\n'))
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toInt();
        if (all.size() < end + 4 + length)
            return;
        last_body = all.mid(end + 4, length);
        s->write(QString("HTTP/1.1 %1 X\r\nContent-Type: application/json\r\nContent-Length: "
                         "%2\r\nConnection: close\r\n\r\n")
                     .arg(status)
                     .arg(reply_body.size())
                     .toUtf8() +
                 reply_body);
        s->disconnectFromHost();
    }
};

// A browser: sends one request line to the loopback listener and collects the answer.
inline QByteArray browser_get(quint16 port, const QString& target) {
    QTcpSocket socket;
    QByteArray answer;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::ConnectedState; }, 3000))
        return {};
    socket.write(QString("GET %1 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n").arg(target).toUtf8());
    (void)QTest::qWaitFor(
        [&] {
            answer += socket.readAll();
            return socket.state() == QAbstractSocket::UnconnectedState;
        },
        5000);
    return answer + socket.readAll();
}
