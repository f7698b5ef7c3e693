/*
 * Plays the other side of the Google and Apple sign-ins. On the desktop path the test takes the
 * address meant for the browser, reads state from it, calls the loopback listener as a browser
 * would, and lets TokenStandIn answer the code exchange. On the phone path FakePlugin records the
 * call and the test emits the plugin's signals by hand. The rest checks helpers that need no flow,
 * such as query parsing, random texts and the result page.
 */
#include "client/apple_sign_in.h"
#include "client/google_sign_in.h"
#include "client/native_plugins.h"
#include "client/photo_saver.h"
#include "support/sign_in_stand_ins.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>

namespace {
// Stands in for the phone plugins.
class FakePlugin : public QObject {
    Q_OBJECT
public:
    QStringList calls;
    QString last_argument;
    // Client code can't know this class and holds only a QObject, so it reaches the method by name
    // through the meta-object. A changed name or signature would still compile and fail at run
    // time.
    Q_INVOKABLE void signIn(const QString& client) {
        calls << "signIn";
        last_argument = client;
    }
    Q_INVOKABLE void signInWithApple(const QString& hashed) {
        calls << "signInWithApple";
        last_argument = hashed;
    }
signals:
    // Signal names and parameters are matched the same way, so they must stay as the client
    // expects them.
    void sign_in_succeeded(const QString& token);
    void sign_in_failed(const QString& code, const QString& detail);
    void apple_sign_in_succeeded(const QString& token);
    void apple_sign_in_failed(const QString& code, const QString& detail);
};
} // namespace

class TstGoogleSignIn : public QObject {
    Q_OBJECT

    std::unique_ptr<GoogleSignIn> desktop(TokenStandIn& endpoint, QString* opened) {
        // The missing config file keeps settings on the machine out of the test. The ids and hooks
        // are set after start(), so nothing loaded there can replace them.
        auto g = std::make_unique<GoogleSignIn>();
        g->config_path = "/nonexistent";
        g->start();
        g->client_id = "desk.apps.googleusercontent.com";
        g->client_secret = "s";
        g->token_endpoint = endpoint.url();
        g->open_url = [opened](const QString& url) { *opened = url; };
        g->bring_to_front = [] {};
        return g;
    }

    // Gives an empty string when the address has no state.
    static QString state_of(const QString& url) {
        return QUrlQuery(QUrl(url).query()).queryItemValue("state");
    }

private slots:
    // Override and registrations belong to the whole process. Left in place, they would make later
    // tests run as Android and point at a plugin that no longer exists.
    void cleanup() {
        NativePlugins::set_platform_override({});
        NativePlugins::unregister_plugin(GoogleSignIn::ANDROID_PLUGIN);
        NativePlugins::unregister_plugin(GoogleSignIn::IOS_PLUGIN);
    }

    void desktop_flow_end_to_end() {
        TokenStandIn endpoint;
        QString opened;
        auto g = desktop(endpoint, &opened);
        QVERIFY(g->is_available());
        QJsonObject result;
        g->request_id_token([&](const QJsonObject& r) { result = r; });
        // The listener is already open when the request returns, because the address given to the
        // browser has to name its port.
        QVERIFY(g->listening_port() > 0);
        QUrlQuery query(QUrl(opened).query());
        QCOMPARE(query.queryItemValue("redirect_uri", QUrl::FullyDecoded),
                 QString("http://127.0.0.1:%1").arg(g->listening_port()));
        QCOMPARE(query.queryItemValue("code_challenge_method"), QString("S256"));
        QCOMPARE(query.queryItemValue("state").size(), GoogleSignIn::STATE_LENGTH);
        // The browser asks for its icon first: 404, and the wait goes on.
        QVERIFY(
            browser_get(g->listening_port(), "/favicon.ico").startsWith("HTTP/1.1 404 Not Found"));
        QVERIFY(result.isEmpty());
        // The code is sent percent-encoded: 4%2Fabc%3D%3D stands for 4/abc==. The check on the
        // form below shows that it is decoded once here and encoded again for the endpoint.
        QByteArray page =
            browser_get(g->listening_port(), "/?code=4%2Fabc%3D%3D&state=" + state_of(opened));
        QVERIFY2(page.startsWith("HTTP/1.1 200 OK"), page.left(200).constData());
        QVERIFY(page.contains("AUTH_GOOGLE_PAGE_TITLE"));
        // The browser can have its page before the exchange ends, so the result needs a wait of
        // its own.
        QVERIFY(QTest::qWaitFor([&] { return !result.isEmpty(); }, 5000));
        QCOMPARE(result["id_token"].toString(), QString("google-id-token"));
        QUrlQuery sent(QString::fromUtf8(endpoint.last_body));
        QCOMPARE(sent.queryItemValue("code", QUrl::FullyDecoded), QString("4/abc=="));
        QString verifier = sent.queryItemValue("code_verifier", QUrl::FullyDecoded);
        QCOMPARE(verifier.size(), GoogleSignIn::VERIFIER_LENGTH);
        // Ties the two halves of PKCE together: the challenge in the browser's address must come
        // from the verifier sent with the code, or a real endpoint would refuse the exchange.
        QCOMPARE(GoogleSignIn::challenge_of(verifier), query.queryItemValue("code_challenge"));
        QCOMPARE(sent.queryItemValue("grant_type"), QString("authorization_code"));
        // Port 0 means the listener was closed once the flow ended.
        QCOMPARE(g->listening_port(), quint16(0));
    }

    void desktop_redirect_outcomes_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("page_title");
        QTest::addColumn<QString>("error");
        // The %1 is filled with the real state, so this refusal is taken as the user's own and
        // ends as a cancellation.
        QTest::newRow("refused") << "error=access_denied&state=%1"
                                 << "AUTH_GOOGLE_PAGE_CANCEL"
                                 << "CANCELADO";
        // A wrong state ends the attempt even though a code is present. The page is the same as
        // for a refusal; only the error tells them apart.
        QTest::newRow("forged state") << "code=abc&state=forged"
                                      << "AUTH_GOOGLE_PAGE_CANCEL"
                                      << "RESPUESTA_INVALIDA";
    }
    void desktop_redirect_outcomes() {
        QFETCH(QString, query);
        QFETCH(QString, page_title);
        QFETCH(QString, error);
        TokenStandIn endpoint;
        QString opened;
        auto g = desktop(endpoint, &opened);
        QJsonObject result;
        g->request_id_token([&](const QJsonObject& r) { result = r; });
        // The state is new in each attempt, so it can be filled in only now. arg() is skipped for
        // rows without %1, where it would print a warning.
        QString q = query.contains("%1") ? query.arg(state_of(opened)) : query;
        QByteArray page = browser_get(g->listening_port(), "/?" + q);
        QVERIFY(page.contains(page_title.toUtf8()));
        QVERIFY(QTest::qWaitFor([&] { return !result.isEmpty(); }, 3000));
        QCOMPARE(result["error"].toString(), error);
        // Neither outcome may reach the token endpoint.
        QVERIFY(endpoint.last_body.isEmpty());
    }

    void cancel_during_exchange() {
        TokenStandIn endpoint;
        QString opened;
        auto g = desktop(endpoint, &opened);
        bool answered = false;
        // Cancels from inside the exchange and then delivers a good token. The cancellation came
        // first, so it must be the result.
        g->exchange = [&](const QByteArray&, GoogleSignIn::Result answer) {
            g->cancel();
            answered = true;
            answer({{"codigo", 200}, {"datos", QJsonObject{{"id_token", "t"}}}});
        };
        QJsonObject result;
        g->request_id_token([&](const QJsonObject& r) { result = r; });
        browser_get(g->listening_port(), "/?code=abc&state=" + state_of(opened));
        QVERIFY(QTest::qWaitFor([&] { return !result.isEmpty(); }, 3000));
        QVERIFY(answered);
        QCOMPARE(result["error"].toString(), QString("CANCELADO"));
        QVERIFY(g->was_cancelled());
    }

    void desktop_timeout_and_unconfigured() {
        TokenStandIn endpoint;
        QString opened;
        auto g = desktop(endpoint, &opened);
        // With no seconds to wait, the attempt times out as soon as the event loop runs, and no
        // browser ever calls.
        g->wait_seconds = 0;
        QJsonObject result;
        g->request_id_token([&](const QJsonObject& r) { result = r; });
        QVERIFY(QTest::qWaitFor([&] { return !result.isEmpty(); }, 3000));
        QCOMPARE(result["error"].toString(), QString("TIEMPO_AGOTADO"));
        g->client_id.clear();
        QVERIFY(!g->is_available());
        // Answered before the call returns, so no wait is needed here.
        g->request_id_token([&](const QJsonObject& r) { result = r; });
        QCOMPARE(result["error"].toString(), QString("GOOGLE_NO_CONFIGURADO"));
    }

    void android_plugin_flow() {
        NativePlugins::set_platform_override("android");
        FakePlugin plugin;
        NativePlugins::register_plugin(GoogleSignIn::ANDROID_PLUGIN, &plugin);
        GoogleSignIn g;
        g.config_path = "/nonexistent";
        g.start();
        // A registered plugin is not enough on Android: without a web client id the request is
        // refused before the plugin is called.
        QVERIFY(!g.is_available());
        QJsonObject result;
        g.request_id_token([&](const QJsonObject& r) { result = r; });
        QCOMPARE(result["error"].toString(), QString("GOOGLE_NO_CONFIGURADO"));
        QVERIFY(plugin.calls.isEmpty());

        g.web_client_id = "web-id";
        QVERIFY(g.is_available());
        result = {};
        g.request_id_token([&](const QJsonObject& r) { result = r; });
        QCOMPARE(plugin.last_argument, QString("web-id"));
        // The emit runs the connected code directly, so the result can be checked on the next
        // line.
        emit plugin.sign_in_succeeded("tok");
        QCOMPARE(result["id_token"].toString(), QString("tok"));

        // A success after the attempt timed out changes nothing.
        g.android_wait_seconds = 0;
        result = {};
        // The count shows a second callback even if it left the result unchanged.
        int answers = 0;
        g.request_id_token([&](const QJsonObject& r) {
            result = r;
            ++answers;
        });
        QVERIFY(QTest::qWaitFor([&] { return !result.isEmpty(); }, 3000));
        QCOMPARE(result["error"].toString(), QString("TIEMPO_AGOTADO"));
        emit plugin.sign_in_succeeded("late");
        QCOMPARE(answers, 1);
        QCOMPARE(result["error"].toString(), QString("TIEMPO_AGOTADO"));
    }

    void ios_scheme() {
        // The parts between dots are reversed: 123-abc, apps, googleusercontent, com becomes
        // com.googleusercontent.apps.123-abc.
        QCOMPARE(GoogleSignIn::ios_redirect_scheme("123-abc.apps.googleusercontent.com"),
                 QString("com.googleusercontent.apps.123-abc"));
    }

    void query_parsing_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << "a=1&b=2"
                               << "b"
                               << "2";
        // Only the first = separates key from value, so the second one stays in "ab=cd".
        QTest::newRow("value with =") << "code=ab=cd&x=1"
                                      << "code"
                                      << "ab=cd";
        // A key without = is kept with an empty value, and the empty piece between the two & must
        // not disturb it.
        QTest::newRow("no value") << "flag&&x=1"
                                  << "flag"
                                  << "";
        QTest::newRow("encoded") << "code=4%2F0A%20b"
                                 << "code"
                                 << "4/0A b";
    }
    void query_parsing() {
        QFETCH(QString, query);
        QFETCH(QString, key);
        QFETCH(QString, value);
        auto params = GoogleSignIn::parse_query(query);
        // Checked apart from the value, because value() also returns an empty string for a missing
        // key and the "no value" row would pass either way.
        QVERIFY(params.contains(key));
        QCOMPARE(params.value(key), value);
    }

    void random_texts_use_their_alphabets() {
        // The texts are random, so one round could miss a character outside the alphabet. Fifty
        // rounds of 64 give 3200 characters of the first kind.
        for (int i = 0; i < 50; ++i) {
            QString v = GoogleSignIn::random_text(64);
            QCOMPARE(v.size(), 64);
            for (QChar c : v)
                QVERIFY(c.isLetterOrNumber() || QString("-._~").contains(c));
            QString n = AppleSignIn::random_nonce();
            QCOMPARE(n.size(), AppleSignIn::NONCE_LENGTH);
            for (QChar c : n)
                QVERIFY(c.isLetterOrNumber() || c == '-' || c == '_');
        }
    }

    void result_page_escapes_texts() {
        // The texts go into HTML, so <, > and & must come out as entities. The first argument
        // picks the colour: #f04050 for false, #caa857 for true.
        QString page = GoogleSignIn::result_page(false, "<b>x</b>", "a & b");
        QVERIFY(page.contains("&lt;b&gt;x&lt;/b&gt;"));
        QVERIFY(page.contains("a &amp; b"));
        QVERIFY(page.contains("#f04050"));
        QVERIFY(GoogleSignIn::result_page(true, "t", "x").contains("#caa857"));
    }

    void apple_without_plugin() {
        AppleSignIn apple;
        apple.start();
        QVERIFY(!apple.is_available());
        QJsonObject result;
        apple.request_id_token([&](const QJsonObject& r) { result = r; });
        QCOMPARE(result["error"].toString(), QString("APPLE_NO_DISPONIBLE"));
        QVERIFY(!PhotoSaver::can_save());
        // Starts as true, so the false checked below can come only from the callback, which has to
        // run before save() returns.
        bool saved = true;
        PhotoSaver::save(QImage(4, 4, QImage::Format_RGBA8888), "foto.png",
                         [&](bool ok) { saved = ok; });
        QVERIFY(!saved);
    }

    void apple_with_plugin_hashes_nonce_and_cancels() {
        FakePlugin plugin;
        AppleSignIn apple;
        apple.use_plugin(&plugin);
        QVERIFY(apple.is_available());
        QJsonObject result;
        apple.request_id_token([&](const QJsonObject& r) { result = r; });
        // 64 characters is a 32-byte digest written in hex, so the plugin was given the hash and
        // not the nonce.
        QCOMPARE(plugin.last_argument.size(), 64);
        emit plugin.apple_sign_in_succeeded("apple-token");
        QCOMPARE(result["id_token"].toString(), QString("apple-token"));
        // The plain nonce comes back with the token. Hashing it must give what the plugin
        // received, so that whoever checks the token can match the two.
        QCOMPARE(AppleSignIn::hashed(result["nonce"].toString()), plugin.last_argument);

        result = {};
        int answers = 0;
        apple.request_id_token([&](const QJsonObject& r) {
            result = r;
            ++answers;
        });
        // Cancelling answers at once, without the plugin. The success emitted afterwards belongs
        // to a closed attempt and must not call back again.
        apple.cancel();
        QCOMPARE(result["error"].toString(), QString("CANCELADO"));
        emit plugin.apple_sign_in_succeeded("late");
        QCOMPARE(answers, 1);
    }
};

QTEST_MAIN(TstGoogleSignIn)
#include "tst_google_sign_in.moc"
