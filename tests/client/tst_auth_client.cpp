/*
 * Runs AuthClient with no network and no event loop: FakeService is its transport, a memory store
 * holds the secrets, and the clock is a variable the tests move. FakeService answers inside the
 * transport call, so run() can hand back an operation's result directly. A test queues answers,
 * runs an operation, and then checks the recorded requests, the client's fields, the store and the
 * account file. Calling make() twice with the same store and file plays a restart of the program.
 */
#include "client/auth_client.h"
#include "client/credential_store.h"
#include "support/sign_in_stand_ins.h"

#include <QFile>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

namespace {
using MemoryStore = MemoryCredentialStore;

struct Call {
    QString url;
    QByteArray body;
};

// Answers each request from a queue of {codigo, datos} and records what was sent.
struct FakeService {
    // Answers are taken from the front, one per request, so they must be queued in the order the
    // client sends its requests.
    QList<QJsonObject> answers;
    QList<Call> calls;
    // The returned function keeps a pointer to this object, so a FakeService has to outlive the
    // clients that use it. Tests declare it before the client for that reason.
    AuthClient::Transport transport() {
        return [this](const QString& url, const QByteArray& body, AuthClient::Result answer) {
            // Recorded before answering, because the client may send its next request from inside
            // the answer; calls then stays in sending order.
            calls.append({url, body});
            // With an empty queue the answer is codigo 0, which the renewal test uses as a network
            // failure, so takeFirst() is not reached on an empty list.
            answer(answers.isEmpty() ? QJsonObject{{"codigo", 0}} : answers.takeFirst());
        };
    }
};

QJsonObject ok(const QJsonObject& data) {
    return {{"codigo", 200}, {"datos", data}};
}
// The message sits two levels down, under datos and error, as in the service's own error replies.
QJsonObject error(int status, const QString& message) {
    return {{"codigo", status},
            {"datos", QJsonObject{{"error", QJsonObject{{"message", message}}}}}};
}
// These camelCase keys belong to sign-in and sign-up answers. Renewal answers use snake_case keys
// such as id_token, so the tests that need one write it out themselves.
QJsonObject tokens(const QString& uid = "u1", const QString& refresh = "r1") {
    return {{"idToken", "id-" + uid},
            {"refreshToken", refresh},
            {"localId", uid},
            {"email", uid + "@x.com"},
            {"expiresIn", "3600"}};
}

// The operation must answer before it returns, since the callback writes to locals of this
// function. Without an answer the result is an empty object, whose "ok" reads as false.
QJsonObject run(std::function<void(AuthClient::Result)> op) {
    QJsonObject result;
    bool done = false;
    op([&](const QJsonObject& r) {
        result = r;
        done = true;
    });
    if (!done)
        qWarning("operation did not answer synchronously");
    return result;
}
} // namespace

class TstAuthClient : public QObject {
    Q_OBJECT

    QTemporaryDir _dir;
    // Seconds, read through the client's clock each time it asks. A test advances it to make waits
    // and expiries pass at once.
    double _now = 1000000;

    // Path, store and clock are set before start(), because tests expect a saved account to be
    // loaded as soon as this returns. The client also refers to the service, the store and _now,
    // which must outlive it.
    std::unique_ptr<AuthClient> make(FakeService& service, MemoryStore* store) {
        auto client = std::make_unique<AuthClient>();
        client->account_path = _dir.filePath("cuenta.cfg");
        client->api_key = "key";
        client->transport = service.transport();
        client->clock = [this] { return _now; };
        client->set_credential_store(store);
        client->start();
        return client;
    }

private slots:
    // Qt Test calls this before each test and each data row. The directory is shared, so without
    // the removal a row would begin with the account saved by the previous one.
    void init() {
        QFile::remove(_dir.filePath("cuenta.cfg"));
        _now = 1000000;
    }

    void email_rules_data() {
        QTest::addColumn<QString>("mail");
        QTest::addColumn<bool>("valid");
        QTest::newRow("dots and plus") << "ana.maria+juego@mi-escuela.edu.mx" << true;
        QTest::newRow("no dot in domain") << "ana@localhost" << false;
        QTest::newRow("one-letter final label") << "ana@correo.c" << false;
        QTest::newRow("digit final label") << "ana@correo.c0m1" << false;
        QTest::newRow("no at") << "ana.correo.com" << false;
        // "@correo.com" has 11 characters, so 244 + 11 = 255 is one too many and 243 + 11 = 254 is
        // the longest address accepted.
        QTest::newRow("255 characters") << QString(244, QChar(0x61)) + "@correo.com" << false;
        QTest::newRow("254 characters") << QString(243, QChar(0x61)) + "@correo.com" << true;
    }
    void email_rules() {
        QFETCH(QString, mail);
        QFETCH(bool, valid);
        QCOMPARE(AuthClient::is_valid_email(mail), valid);
    }

    // Both limits are inclusive, 6 and 128, and each is tried with the length just outside it.
    void password_rules_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("valid");
        QTest::newRow("5") << 5 << false;
        QTest::newRow("6") << 6 << true;
        QTest::newRow("128") << 128 << true;
        QTest::newRow("129") << 129 << false;
    }
    void password_rules() {
        QFETCH(int, length);
        QFETCH(bool, valid);
        QCOMPARE(AuthClient::is_valid_password(QString(length, 'x')), valid);
    }

    void error_codes_are_first_word_of_message() {
        FakeService service;
        MemoryStore store;
        auto client = make(service, &store);
        // The code ends at the first space, so the explanation after " : " is dropped.
        service.answers = {error(400, "TOO_MANY_ATTEMPTS_TRY_LATER : Access disabled")};
        QCOMPARE(run([&](auto d) { client->sign_in("a@b.co", "secret", d); })["error"].toString(),
                 QString("TOO_MANY_ATTEMPTS_TRY_LATER"));
        // An error object without a message still gives a code of its own.
        service.answers = {{{"codigo", 400}, {"datos", QJsonObject{{"error", QJsonObject{}}}}}};
        QCOMPARE(run([&](auto d) { client->sign_in("a@b.co", "secret", d); })["error"].toString(),
                 QString("DESCONOCIDO"));
        // A 200 whose datos is no object counts as a lost connection, not as a sign-in.
        service.answers = {{{"codigo", 200}, {"datos", "not an object"}}};
        QCOMPARE(run([&](auto d) { client->sign_in("a@b.co", "secret", d); })["error"].toString(),
                 QString("SIN_CONEXION"));
        QVERIFY(client->uid.isEmpty());
    }

    void sign_up_keeps_name_when_update_fails() {
        FakeService service;
        MemoryStore store;
        auto client = make(service, &store);
        // Sign-up makes two requests: the first creates the account and the second sends the name.
        // Failure of the second leaves the account signed in and the name kept locally.
        service.answers = {ok(tokens()), error(400, "INVALID_ID_TOKEN")};
        auto r = run([&](auto d) { client->sign_up("u1@x.com", "secret", "Nube", d); });
        QVERIFY(r["ok"].toBool());
        QCOMPARE(client->display_name, QString("Nube"));
        QCOMPARE(client->uid, QString("u1"));
        QVERIFY(service.calls[1].url.contains("v1/accounts:update?key=key"));
        QVERIFY(client->has_saved_session());
    }

    void reset_cooldown_and_unknown_address() {
        FakeService service;
        MemoryStore store;
        auto client = make(service, &store);
        service.answers = {error(400, "EMAIL_NOT_FOUND")};
        // An unknown address is reported as success, so the caller can't learn from the result
        // whether an account exists.
        QVERIFY(run([&](auto d) { client->reset_password("nadie@x.com", d); })["ok"].toBool());
        _now += 10;
        auto r = run([&](auto d) { client->reset_password("nadie@x.com", d); });
        QCOMPARE(r["error"].toString(), QString("ESPERA"));
        // The wait is 60 seconds: 10 have passed, 50 remain. The refusal is local, so the service
        // still has one call; 50 seconds later reset_wait() reaches 0.
        QCOMPARE(r["segundos"].toInt(), 50);
        QCOMPARE(service.calls.size(), 1);
        _now += 50;
        QCOMPARE(client->reset_wait(), 0);
    }

    void saved_sign_in_survives_restart_only_with_remember() {
        FakeService service;
        MemoryStore store;
        {
            auto client = make(service, &store);
            service.answers = {ok(tokens())};
            run([&](auto d) { client->sign_in("u1@x.com", "secret", d); });
        }
        {
            auto client = make(service, &store);
            QVERIFY(client->has_saved_session());
            QCOMPARE(client->uid, QString("u1"));
            // Turning this off gives up the saved session but keeps uid and email, which the third
            // client still finds.
            client->set_remember(false);
        }
        auto client = make(service, &store);
        QVERIFY(!client->has_saved_session());
        QCOMPARE(client->uid, QString("u1"));
        QCOMPARE(client->email, QString("u1@x.com"));
        // The secret never lands in the account file.
        QFile file(_dir.filePath("cuenta.cfg"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains("r1"));
    }

    void no_credential_store_means_no_saved_sign_in() {
        FakeService service;
        MemoryStore store;
        // Writes are now refused and reads find nothing, so the refresh token has nowhere to be
        // kept.
        store.available = false;
        {
            auto client = make(service, &store);
            service.answers = {ok(tokens())};
            run([&](auto d) { client->sign_in("u1@x.com", "secret", d); });
        }
        auto client = make(service, &store);
        QVERIFY(!client->has_saved_session());
    }

    void renewal_failures_data() {
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<bool>("file_kept");
        // Only this answer proves the token is dead, so file and session go. The other two may be
        // passing trouble and must leave both in place for another try.
        QTest::newRow("session ended") << error(400, "INVALID_REFRESH_TOKEN") << false;
        QTest::newRow("network failure") << QJsonObject{{"codigo", 0}} << true;
        QTest::newRow("other error") << error(503, "BACKEND_ERROR") << true;
    }
    void renewal_failures() {
        QFETCH(QJsonObject, answer);
        QFETCH(bool, file_kept);
        FakeService service;
        MemoryStore store;
        auto client = make(service, &store);
        // sign_in takes the first answer and the renewal inside restore takes the second.
        service.answers = {ok(tokens()), answer};
        run([&](auto d) { client->sign_in("u1@x.com", "secret", d); });
        auto r = run([&](auto d) { client->restore(d); });
        QVERIFY(!r["ok"].toBool());
        QCOMPARE(QFile::exists(_dir.filePath("cuenta.cfg")), file_kept);
        QCOMPARE(client->has_saved_session(), file_kept);
    }

    void id_token_renews_near_expiry() {
        FakeService service;
        MemoryStore store;
        auto client = make(service, &store);
        service.answers = {ok(tokens())};
        run([&](auto d) { client->sign_in("u1@x.com", "secret", d); });
        QString got;
        // The token expires at 1003600 and the clock now reads 1003240, so 360 seconds remain and
        // the token in hand is returned without a request.
        _now += 3600 - 360; // six minutes left
        client->id_token([&](const QString& t) { got = t; });
        QCOMPARE(got, QString("id-u1"));
        QCOMPARE(service.calls.size(), 1);
        // Now 240 seconds remain and a renewal is due, so the limit lies somewhere between 240 and
        // 360 seconds.
        _now += 120; // four minutes left
        service.answers = {
            ok({{"id_token", "id-new"}, {"refresh_token", "r2"}, {"expires_in", "3600"}})};
        client->id_token([&](const QString& t) { got = t; });
        QCOMPARE(got, QString("id-new"));
        QCOMPARE(service.calls.size(), 2);
        QUrlQuery form(QString::fromUtf8(service.calls[1].body));
        QCOMPARE(form.queryItemValue("grant_type"), QString("refresh_token"));
        QCOMPARE(form.queryItemValue("refresh_token"), QString("r1"));
        QVERIFY(service.calls[1].url.contains("v1/token?key=key"));
    }

    void renewal_after_sign_out_does_not_sign_back_in() {
        MemoryStore store;
        AuthClient::Result pending;
        QString pending_url;
        FakeService service;
        auto client = make(service, &store);
        service.answers = {ok(tokens())};
        run([&](auto d) { client->sign_in("u1@x.com", "secret", d); });
        // This transport holds the answer back instead of giving it, which leaves the renewal open
        // while the test signs out.
        client->transport = [&](const QString& url, const QByteArray&, AuthClient::Result answer) {
            pending_url = url;
            pending = answer;
        };
        QJsonObject result;
        client->restore([&](const QJsonObject& r) { result = r; });
        QVERIFY(pending);
        client->sign_out();
        // The late answer is a valid renewal for the same user. It must bring back neither the
        // uid, the saved session nor the account file.
        pending(ok({{"id_token", "id-late"}, {"refresh_token", "r9"}, {"user_id", "u1"}}));
        QVERIFY(!result["ok"].toBool());
        QVERIFY(client->uid.isEmpty());
        QVERIFY(!client->has_saved_session());
        QVERIFY(!QFile::exists(_dir.filePath("cuenta.cfg")));
    }

    void legacy_refresh_token_in_file_restores() {
        QFile file(_dir.filePath("cuenta.cfg"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[cuenta]\nuid = \"u7\"\ncorreo = \"u7@x.com\"\nnombre = \"Vieja\"\n"
                   "renovacion = \"legacy-token\"\nrecordar = true\nterminos = \"\"\n");
        file.close();
        FakeService service;
        MemoryStore store;
        auto client = make(service, &store);
        QVERIFY(client->has_saved_session());
        // The answer carries no refresh_token, so the client has to go on with the one it sent,
        // and that is the one expected in the store below.
        service.answers = {ok({{"id_token", "id-u7"}, {"expires_in", "3600"}})};
        QVERIFY(run([&](auto d) { client->restore(d); })["ok"].toBool());
        QUrlQuery form(QString::fromUtf8(service.calls[0].body));
        QCOMPARE(form.queryItemValue("refresh_token"), QString("legacy-token"));
        // Moved to the protected store and out of the file.
        QCOMPARE(store.secrets.value("refresh_token"), QString("legacy-token"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains("legacy-token"));
    }
};

QTEST_MAIN(TstAuthClient)
#include "tst_auth_client.moc"
