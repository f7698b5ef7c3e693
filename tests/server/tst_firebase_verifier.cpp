/*
 * Checks the token lookup against a small local HTTP server in place of the real service. Table
 * rows pair one HTTP answer with the result expected from it; a test points the verifier at the
 * fake, calls verify and runs the event loop until the callback has fired. Other cases cover the
 * request as sent, a closed port, a URL that cannot be requested, and tokens turned away for their
 * audience before any request. Fake and verifier share the test's thread, so the fake cannot
 * answer until the test waits.
 */
#include <QJsonDocument>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include "server/firebase_verifier.h"

namespace {

// A one-route HTTP server that answers every request with a fixed status and body, and keeps
// the last request it saw.
class FakeLookup : public QObject {
public:
    // A request may arrive in several pieces, so bytes are collected until the head and the
    // announced body are complete, and only then is the answer written. Tests make a new fake for
    // each lookup, so `_request` starts out empty.
    FakeLookup(int status, QByteArray body) : _status(status), _body(std::move(body)) {
        _server.listen(QHostAddress::LocalHost, 0);
        connect(&_server, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* s = _server.nextPendingConnection();
            connect(s, &QTcpSocket::readyRead, s, [this, s] {
                _request += s->readAll();
                const qsizetype end = _request.indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                // Header names are case-insensitive; lowering the head lets one search find any
                // spelling.
                const QByteArray head = _request.left(end).toLower();
                const qsizetype at = head.indexOf("content-length:");
                // "content-length:" is 15 characters long, and the number runs from there to the
                // end of the line. For "content-length: 20" followed by a line break, mid() yields
                // " 20", which is trimmed to 20. Without the header the body counts as empty.
                const int length = at < 0 ? 0 : head.mid(at + 15, head.indexOf('\r', at) - at - 15).trimmed().toInt();
                // The 4 is the blank line that ends the head. Answering before the body is in
                // would leave request() incomplete for the tests that inspect it.
                if (_request.size() < end + 4 + length)
                    return;
                s->write("HTTP/1.1 " + QByteArray::number(_status) + " X\r\nContent-Type: application/json\r\n" +
                         "Content-Length: " + QByteArray::number(_body.size()) + "\r\nConnection: close\r\n\r\n" + _body);
                // Closes only after the pending bytes are written, so the answer is not cut off.
                s->disconnectFromHost();
            });
        });
    }
    // The closing slash matters: the verifier's path is added after it.
    QUrl base() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(_server.serverPort())); }
    QByteArray request() const { return _request; }

private:
    QTcpServer _server;
    int _status;
    QByteArray _body;
    QByteArray _request;
};

} // namespace

class TestFirebaseVerifier : public QObject {
    Q_OBJECT

private slots:
    void replies_data();
    void replies();
    void request_shape();
    void unreachable_service_fails();
    void request_that_cannot_start_answers_at_once();
    void base_url_follows_the_emulator_setting();
    void project_data();
    void project();
};

// Whenever `ok` is false, uid and name are expected to be empty as well. `real` is true once
// google.com or apple.com is among the providers, and false for a password alone or no provider at
// all.
void TestFirebaseVerifier::replies_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("uid");
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<bool>("real");
    const QByteArray email = R"({"users":[{"localId":"u1","displayName":"Ana","providerUserInfo":[{"providerId":"password"}]}]})";
    QTest::newRow("e-mail account") << 200 << email << true << "u1" << "Ana" << false;
    // One outside provider is enough, even when it is listed after "password".
    QTest::newRow("google linked") << 200
        << QByteArray(R"({"users":[{"localId":"u1","displayName":"Ana Sol","providerUserInfo":[{"providerId":"password"},{"providerId":"google.com"}]}]})")
        << true << "u1" << "Ana Sol" << true;
    QTest::newRow("apple") << 200 << QByteArray(R"({"users":[{"localId":"u2","providerUserInfo":[{"providerId":"apple.com"}]}]})")
                           << true << "u2" << "" << true;
    QTest::newRow("no display name") << 200 << QByteArray(R"({"users":[{"localId":"u3"}]})") << true << "u3" << "" << false;
    QTest::newRow("no users") << 200 << QByteArray(R"({"users":[]})") << false << "" << "" << false;
    QTest::newRow("users missing") << 200 << QByteArray(R"({"kind":"x"})") << false << "" << "" << false;
    // The localId is valid here, so the refusal comes from the disabled flag alone.
    QTest::newRow("disabled") << 200 << QByteArray(R"({"users":[{"localId":"u1","disabled":true}]})") << false << "" << "" << false;
    QTest::newRow("no localId") << 200 << QByteArray(R"({"users":[{"displayName":"Ana"}]})") << false << "" << "" << false;
    QTest::newRow("empty localId") << 200 << QByteArray(R"({"users":[{"localId":""}]})") << false << "" << "" << false;
    QTest::newRow("not an object") << 200 << QByteArray("[1]") << false << "" << "" << false;
    QTest::newRow("not json") << 200 << QByteArray("<html>") << false << "" << "" << false;
    QTest::newRow("status 400") << 400 << QByteArray(R"({"error":{"code":400,"message":"INVALID_ID_TOKEN"}})") << false << "" << "" << false;
    // Same body as the first row; only the status differs, so a well-formed user must not count
    // when the request failed.
    QTest::newRow("status 500 with users") << 500 << email << false << "" << "" << false;
}

void TestFirebaseVerifier::replies() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, ok);
    QFETCH(QString, uid);
    QFETCH(QString, nombre);
    QFETCH(bool, real);
    FakeLookup fake(status, body);
    FirebaseVerifier verifier("clave");
    verifier.set_base_url(fake.base());
    int calls = 0;
    FirebaseVerifier::VerifyResult got;
    verifier.verify("tok", [&](const FirebaseVerifier::VerifyResult& r) {
        ++calls;
        got = r;
    });
    QCOMPARE(calls, 0); // answers later, never inside verify
    // Runs the event loop, in which the fake takes the connection and the reply comes back.
    QTRY_COMPARE(calls, 1);
    QCOMPARE(got.ok, ok);
    QCOMPARE(got.uid, uid);
    QCOMPARE(got.nombre, nombre);
    QCOMPARE(got.nombre_real, real);
    QCOMPARE(verifier.in_flight(), 0);
    // Leaves time for a second callback, so the last check proves that one lookup answers exactly
    // once.
    QTest::qWait(20);
    QCOMPARE(calls, 1);
}

// Reads back the raw bytes the fake received, so it checks what went over the wire. The key holds
// '&' and '=' on purpose: unescaped, it would split into key=cl and ve=1.
void TestFirebaseVerifier::request_shape() {
    FakeLookup fake(200, R"({"users":[{"localId":"u1"}]})");
    FirebaseVerifier verifier("cl&ve=1");
    verifier.set_base_url(fake.base());
    bool done = false;
    verifier.verify("el-token", [&](const FirebaseVerifier::VerifyResult&) { done = true; });
    QTRY_VERIFY(done);
    const QByteArray request = fake.request();
    // The key cannot add query parameters of its own.
    QVERIFY2(request.startsWith("POST /v1/accounts:lookup?key=cl%26ve%3D1 HTTP/1.1"), request.constData());
    QVERIFY(request.toLower().contains("content-type: application/json"));
    const QByteArray body = request.mid(request.indexOf("\r\n\r\n") + 4);
    // Comparing parsed objects ignores spacing yet still fails on any extra field. The outer
    // parentheses stop the macro from splitting its arguments at the comma inside the braces.
    QCOMPARE(QJsonDocument::fromJson(body).object(), (QJsonObject{{"idToken", "el-token"}}));
}

void TestFirebaseVerifier::unreachable_service_fails() {
    // Listening and closing again gives a port number that nothing listens on, so the connection
    // is refused quickly instead of running into a timeout.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    const quint16 port = closed.serverPort();
    closed.close();
    FirebaseVerifier verifier("clave");
    verifier.set_base_url(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port)));
    int calls = 0;
    // Starts as true so that the final check passes only if the callback has set it to false.
    bool ok = true;
    verifier.verify("tok", [&](const FirebaseVerifier::VerifyResult& r) {
        ++calls;
        ok = r.ok;
    });
    QTRY_COMPARE(calls, 1);
    QVERIFY(!ok);
}

// "nada" has neither scheme nor host, so there is nothing to send. Here the callback runs inside
// verify, unlike for a request that gets under way, so callers have to be ready for both.
void TestFirebaseVerifier::request_that_cannot_start_answers_at_once() {
    FirebaseVerifier verifier("clave");
    verifier.set_base_url(QUrl("nada"));
    int calls = 0;
    verifier.verify("tok", [&](const FirebaseVerifier::VerifyResult& r) {
        ++calls;
        // On failure this returns from the lambda only, but the test is still marked as failed.
        QVERIFY(!r.ok);
    });
    QCOMPARE(calls, 1);
}

// The address is worked out anew on each call, as the two results show. With the emulator set, the
// real host name becomes the first part of the path. The variable belongs to the whole process, so
// its earlier value is put back at the end.
void TestFirebaseVerifier::base_url_follows_the_emulator_setting() {
    const QByteArray saved = qgetenv("FIREBASE_AUTH_EMULATOR_HOST");
    qputenv("FIREBASE_AUTH_EMULATOR_HOST", "127.0.0.1:9099");
    QCOMPARE(FirebaseVerifier::default_base_url(),
             QUrl("http://127.0.0.1:9099/identitytoolkit.googleapis.com/"));
    qunsetenv("FIREBASE_AUTH_EMULATOR_HOST");
    QCOMPARE(FirebaseVerifier::default_base_url(), QUrl("https://identitytoolkit.googleapis.com/"));
    if (!saved.isEmpty())
        qputenv("FIREBASE_AUTH_EMULATOR_HOST", saved);
}

namespace {
// Joins header and payload in unpadded base64url and ends with a dot and an empty signature, the
// form of an unsigned token.
QString jwt(const QByteArray& payload) {
    const auto enc = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;
    return QString::fromLatin1(QByteArray(R"({"alg":"none"})").toBase64(enc) + "." +
                               payload.toBase64(enc) + ".");
}
} // namespace

// An empty project switches the audience check off, so the first row passes with a foreign
// audience. Once a project is set, the audience must be that exact text: a list holding the right
// name is refused, and so is "tok", which has no payload to read.
void TestFirebaseVerifier::project_data() {
    QTest::addColumn<QString>("project");
    QTest::addColumn<QString>("token");
    QTest::addColumn<bool>("asked"); // whether the service was asked at all
    QTest::newRow("no project set") << "" << jwt(R"({"aud":"otro"})") << true;
    QTest::newRow("same project") << "zentavo" << jwt(R"({"aud":"zentavo"})") << true;
    QTest::newRow("other project") << "zentavo" << jwt(R"({"aud":"otro"})") << false;
    QTest::newRow("no audience") << "zentavo" << jwt(R"({"sub":"u1"})") << false;
    QTest::newRow("not a token") << "zentavo" << "tok" << false;
    QTest::newRow("audience not text") << "zentavo" << jwt(R"({"aud":["zentavo"]})") << false;
}

void TestFirebaseVerifier::project() {
    QFETCH(QString, project);
    QFETCH(QString, token);
    QFETCH(bool, asked);
    FakeLookup fake(200, R"({"users":[{"localId":"u1"}]})");
    FirebaseVerifier verifier("clave");
    verifier.set_base_url(fake.base());
    verifier.set_project(project);
    int calls = 0;
    bool ok = false;
    verifier.verify(token, [&](const FirebaseVerifier::VerifyResult& r) {
        ++calls;
        ok = r.ok;
    });
    // Works for both paths: a refused token has already been answered when verify returns, an
    // accepted one is answered once the fake replies.
    QTRY_COMPARE(calls, 1);
    // The fake returns a valid user for each request, so success and having been asked must go
    // together. An empty request() then proves that a refused token never left the process.
    QCOMPARE(ok, asked);
    QCOMPARE(!fake.request().isEmpty(), asked);
}

QTEST_GUILESS_MAIN(TestFirebaseVerifier)
#include "tst_firebase_verifier.moc"
