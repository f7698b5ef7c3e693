// Against the real Firebase Authentication emulator (FIREBASE_AUTH_EMULATOR_HOST), and the
// server's own verifier checking the tokens the client obtains.
#include "client/auth_client.h"
#include "client/credential_store.h"
#include "client/google_sign_in.h"
#include "server/firebase_verifier.h"
#include "support/sign_in_stand_ins.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

namespace {
using MemoryStore = MemoryCredentialStore;

// Empty when the variable is not set, which initTestCase turns into a failure before any test
// runs.
QString emulator() {
    return qEnvironmentVariable("FIREBASE_AUTH_EMULATOR_HOST");
}

// The random part is drawn once per process. Repeating a name within a run gives the same address,
// which the Google test relies on, while another run gets different ones.
QString fresh_mail(const QString& who) {
    static const QString run = QString::number(QRandomGenerator::global()->generate(), 36);
    return who + "." + run + "@escuela.mx";
}

// The reply arrives through the event loop, so this waits with qWaitFor, up to 10 seconds, and
// returns whatever body has come by then. The reply is deleted while its manager still exists.
QByteArray emulator_call(const QByteArray& verb, const QString& path) {
    QNetworkAccessManager net;
    QNetworkRequest request(QUrl("http://" + emulator() + path));
    QNetworkReply* reply = net.sendCustomRequest(request, verb);
    QByteArray body;
    (void)QTest::qWaitFor([&] { return reply->isFinished(); }, 10000);
    body = reply->readAll();
    delete reply;
    return body;
}

// Lets the event loop run until the operation answers, since these requests cross a real
// connection. After 20 seconds it returns an error of its own, so a failed check prints
// TEST_TIMEOUT instead of an empty text.
QJsonObject wait_for(std::function<void(AuthClient::Result)> op) {
    QJsonObject result;
    bool done = false;
    op([&](const QJsonObject& r) {
        result = r;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 20000))
        return {{"ok", false}, {"error", "TEST_TIMEOUT"}};
    return result;
}

// The verifier is a local, so it has to stay alive until its callback has run, and the wait sees
// to that. If no answer comes in 10 seconds the result keeps its default values.
FirebaseVerifier::VerifyResult verify(const QString& token) {
    FirebaseVerifier verifier("zentavo-emulator-placeholder");
    FirebaseVerifier::VerifyResult result;
    bool done = false;
    verifier.verify(token, [&](const FirebaseVerifier::VerifyResult& r) {
        result = r;
        done = true;
    });
    (void)QTest::qWaitFor([&] { return done; }, 10000);
    return result;
}

} // namespace

// Clients made within one test share the account file and the store, so each new one acts as a
// restart on the same machine. The checks go through the server's verifier, which shows that the
// tokens are accepted and not merely present.
class TstAuthClientLive : public QObject {
    Q_OBJECT

    QTemporaryDir _dir;
    MemoryStore _store;

    // Transport, key and clock are left as the client sets them up itself, so requests really go
    // out.
    std::unique_ptr<AuthClient> make() {
        auto client = std::make_unique<AuthClient>();
        client->account_path = _dir.filePath("cuenta.cfg");
        client->set_credential_store(&_store);
        client->start();
        return client;
    }

private slots:
    // When this fails, Qt Test runs none of the tests, which gives one clear message instead of a
    // timeout for each request.
    void initTestCase() {
        QVERIFY2(!emulator().isEmpty(), "FIREBASE_AUTH_EMULATOR_HOST is not set: run ./test.sh");
    }
    // Other tests share the emulator at the same time: never empty it, use fresh addresses.
    void init() { _store.secrets.clear(); }

    void password_account_from_sign_up_to_refresh() {
        const QString ana = fresh_mail("ana");
        auto client = make();
        QVERIFY(client->is_configured());
        auto r = wait_for([&](auto d) { client->sign_up(ana, "secreto1", "Ana", d); });
        QVERIFY2(r["ok"].toBool(), qPrintable(r["error"].toString()));
        QString uid = client->uid;
        QVERIFY(!uid.isEmpty());
        auto checked = verify(client->current_id_token());
        QVERIFY(checked.ok);
        QCOMPARE(checked.uid, uid);

        // A second client on the same files tries the address again with another password. The
        // account must stay as it was, which the later sign-in with the first password confirms.
        auto again = make();
        r = wait_for([&](auto d) { again->sign_up(ana, "otro123", "Ana", d); });
        QCOMPARE(r["error"].toString(), QString("EMAIL_EXISTS"));

        r = wait_for([&](auto d) { again->sign_in(ana, "malmal1", d); });
        QVERIFY(!r["ok"].toBool());
        // Both codes are right: the service gives the general one when it is set to hide whether
        // an address is registered.
        QVERIFY2(QStringList({"INVALID_PASSWORD", "INVALID_LOGIN_CREDENTIALS"})
                     .contains(r["error"].toString()),
                 qPrintable(r["error"].toString()));

        r = wait_for([&](auto d) { again->sign_in(ana, "secreto1", d); });
        QVERIFY(r["ok"].toBool());
        QCOMPARE(again->uid, uid);
        // The name given at sign-up reached the account (the emulator leaves it out of the
        // sign-in answer, so ask the service).
        QCOMPARE(verify(again->current_id_token()).nombre, QString("Ana"));

        // A restart restores the sign-in through the refresh token.
        auto restarted = make();
        QVERIFY(restarted->has_saved_session());
        r = wait_for([&](auto d) { restarted->restore(d); });
        QVERIFY2(r["ok"].toBool(), qPrintable(r["error"].toString()));
        QCOMPARE(verify(restarted->current_id_token()).uid, uid);
    }

    void password_reset() {
        const QString beto = fresh_mail("beto");
        auto client = make();
        wait_for([&](auto d) { client->sign_up(beto, "secreto1", "Beto", d); });
        auto r = wait_for([&](auto d) { client->reset_password(beto, d); });
        QVERIFY2(r["ok"].toBool(), qPrintable(r["error"].toString()));
        // The emulator lists the codes it would have mailed. The list may hold codes from other
        // tests, so the search is for this run's own address.
        QByteArray codes = emulator_call("GET", "/emulator/v1/projects/demo-zentavo/oobCodes");
        QVERIFY(codes.contains(beto.toUtf8()));
        QVERIFY(codes.contains("PASSWORD_RESET"));
        // The first client has just begun its wait between reset requests, so the unknown address
        // goes through a new one.
        auto other = make();
        r = wait_for([&](auto d) { other->reset_password(fresh_mail("nadie"), d); });
        QVERIFY(r["ok"].toBool());
    }

    void google_desktop_flow_to_verified_account() {
        TokenStandIn endpoint;
        QJsonObject claims{{"sub", "google-" + fresh_mail("caro")},
                           {"email", fresh_mail("caro")},
                           {"email_verified", true},
                           {"name", "Carolina Real"}};
        // The claims themselves serve as the token, with no signature. Percent-encoding turns
        // characters such as { and @ into %7B and %40, so the JSON holds no bare & or = that could
        // split a form field.
        QByteArray id_token =
            QUrl::toPercentEncoding(QJsonDocument(claims).toJson(QJsonDocument::Compact));
        endpoint.reply_body = QJsonDocument(QJsonObject{{"id_token", QString(id_token)}})
                                  .toJson(QJsonDocument::Compact);
        auto client = make();
        GoogleSignIn* google = client->google();
        google->client_id = "desk.apps.googleusercontent.com";
        google->token_endpoint = endpoint.url();
        google->bring_to_front = [] {};
        QString opened;
        // Keeps the address instead of opening a browser. It is checked right after the call, so
        // the client must open it before sign_in_with_google returns.
        google->open_url = [&](const QString& url) { opened = url; };
        QJsonObject result;
        bool done = false;
        client->sign_in_with_google([&](const QJsonObject& r) {
            result = r;
            done = true;
        });
        QVERIFY(!opened.isEmpty());
        QString state = QUrlQuery(QUrl(opened).query()).queryItemValue("state");
        // The browser follows Google's redirect back to the game's listener.
        QTcpSocket browser;
        browser.connectToHost(QHostAddress::LocalHost, google->listening_port());
        // No event loop runs during this wait. The system completes the connection for a listening
        // socket, and the listener picks it up in the longer wait below.
        QVERIFY(browser.waitForConnected(3000));
        browser.write(("GET /?code=abc&state=" + state + " HTTP/1.1\r\n\r\n").toUtf8());
        // Two exchanges happen in this wait: the code for a Google token at the local endpoint,
        // then that token for an account at the emulator.
        QVERIFY(QTest::qWaitFor([&] { return done; }, 20000));
        QVERIFY2(result["ok"].toBool(), qPrintable(result["error"].toString()));
        // True because sub and email are new in each run, so the emulator has not seen this
        // account.
        QCOMPARE(result["nueva"].toBool(), true);
        QCOMPARE(client->email, fresh_mail("caro"));
        auto checked = verify(client->current_id_token());
        QVERIFY(checked.ok);
        QCOMPARE(checked.uid, client->uid);
    }
};

QTEST_MAIN(TstAuthClientLive)
#include "tst_auth_client_live.moc"
