/*
 * Picks one of three routes to a Google ID token. The Android plugin returns the token itself,
 * while iOS and desktop bring back a redirect whose query goes to redeem, which checks it and
 * trades the code for a token. The native routes share wait_native and finish_native; the desktop
 * one keeps a listener, a timer and a callback that end_desktop_wait takes down together. The
 * counter _attempt ties timers and token replies to their request, so that late ones are ignored
 * or reported as cancelled. start must run before a request, as it loads the client ids and finds
 * the plugins.
 */
#include "client/google_sign_in.h"

#include "client/native_plugins.h"
#include "core/text_util.h"
#include "engine/platform_services.h"

#include <QCryptographicHash>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <QWindow>

namespace {
QJsonObject failure(const QString& code) {
    return {{"ok", false}, {"error", code}};
}

// These 66 characters are the ones PKCE allows in a verifier. Percent-encoding leaves them
// unchanged, so the text that is hashed is also the text that is sent.
const QString PKCE_CHARS =
    QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~");
const QString GOOGLE_CLIENT_DOMAIN = QStringLiteral(".apps.googleusercontent.com");
} // namespace

GoogleSignIn::GoogleSignIn(QObject* parent) : QObject(parent) {
    setObjectName("Google");
    open_url = [](const QString& url) {
        engine::PlatformServices::instance()->open_url(QUrl(url));
    };
    bring_to_front = &GoogleSignIn::raise_game_window;
}

GoogleSignIn::~GoogleSignIn() = default;

void GoogleSignIn::start() {
    QFile file(config_path);
    QJsonObject config;
    // A missing or malformed file leaves config empty, so every id is empty and is_available
    // answers false.
    if (file.open(QIODevice::ReadOnly))
        config = QJsonDocument::fromJson(file.readAll()).object();
    auto key = [&config](const char* name) { return config.value(name).toString().trimmed(); };
    client_id = key("client_id");
    client_secret = key("client_secret");
    web_client_id = key("web_client_id");
    ios_client_id = key("ios_client_id");

    QString system = NativePlugins::platform();
    QObject* android = system == "android" ? NativePlugins::get(ANDROID_PLUGIN) : nullptr;
    if (android) {
        _android = android;
        // The plugin is known only as a QObject, so signals are connected by signature text.
        // Renaming a slot or changing its arguments would fail at run time, not when compiling.
        connect(android, SIGNAL(sign_in_succeeded(QString)), this,
                SLOT(_on_android_succeeded(QString)));
        connect(android, SIGNAL(sign_in_failed(QString, QString)), this,
                SLOT(_on_android_failed(QString, QString)));
    }
    QObject* ios = system == "ios" ? NativePlugins::get(IOS_PLUGIN) : nullptr;
    if (ios && NativePlugins::has_method(ios, "openAuthSession")) {
        _ios = ios;
        connect(ios, SIGNAL(auth_session_finished(QString)), this, SLOT(_on_ios_finished(QString)));
        connect(ios, SIGNAL(auth_session_failed(QString, QString)), this,
                SLOT(_on_ios_failed(QString, QString)));
    }
}

// Tests the routes in the order request_id_token picks them, each against its own client id. The
// plugins are held in QPointers, so a destroyed one reads as absent.
bool GoogleSignIn::is_available() const {
    if (_ios)
        return !ios_client_id.isEmpty();
    if (_android)
        return !web_client_id.isEmpty();
    return !client_id.isEmpty() && !NativePlugins::is_phone();
}

void GoogleSignIn::request_id_token(Result done) {
    // Raising the counter first makes the previous request stale: a token reply still under way
    // for it will end as CANCELADO.
    ++_attempt;
    _cancelled = false;
    // A newer attempt replaces a desktop wait still running.
    if (_desktop_done)
        end_desktop_wait(failure("CANCELADO"));
    if (_ios)
        ios_flow(std::move(done));
    else if (_android)
        android_flow(std::move(done));
    else
        desktop_flow(std::move(done));
}

// A pending wait is answered at once. A token exchange already posted runs on and reports
// CANCELADO when its reply arrives.
void GoogleSignIn::cancel() {
    _cancelled = true;
    ++_attempt;
    if (_native_done) {
        // The member is cleared before the call because the callback may start a new request,
        // which stores its own callback there.
        Result done = std::move(_native_done);
        _native_done = nullptr;
        done(failure("CANCELADO"));
    }
    if (_desktop_done)
        end_desktop_wait(failure("CANCELADO"));
}

// ---- native waits ----

void GoogleSignIn::wait_native(int seconds, Result done) {
    // The timer isn't stopped when an answer comes first; it compares numbers instead. If attempt
    // 1 is answered, finish_native raises _attempt to 2, and the timer holding 1 then does
    // nothing.
    int attempt = _attempt;
    _native_attempt = attempt;
    _native_done = std::move(done);
    QTimer::singleShot(seconds * 1000, this, [this, attempt] {
        if (attempt == _attempt && _native_attempt == attempt)
            finish_native(failure("TIEMPO_AGOTADO"));
    });
}

void GoogleSignIn::finish_native(const QJsonObject& result) {
    // Only the first answer to the current attempt passes; a second signal finds no callback.
    if (!_native_done || _native_attempt != _attempt)
        return;
    Result done = std::move(_native_done);
    _native_done = nullptr;
    // This has to precede done: on iOS done leads into redeem, which records the new number for
    // its own staleness check.
    ++_attempt;
    done(result);
}

void GoogleSignIn::_on_android_succeeded(const QString& token) {
    finish_native({{"ok", true}, {"id_token", token}});
}

void GoogleSignIn::_on_android_failed(const QString& code, const QString& detail) {
    qWarning("Google en Android: %s %s", qPrintable(code), qPrintable(detail));
    finish_native(failure(code));
}

void GoogleSignIn::_on_ios_finished(const QString& url) {
    // Unlike on Android, this is a redirect address and not yet a token; the callback set in
    // ios_flow redeems it.
    finish_native({{"ok", true}, {"url", url}});
}

void GoogleSignIn::_on_ios_failed(const QString& code, const QString& detail) {
    qWarning("Google en iOS: %s %s", qPrintable(code), qPrintable(detail));
    finish_native(failure(code));
}

void GoogleSignIn::android_flow(Result done) {
    if (web_client_id.isEmpty())
        return done(failure("GOOGLE_NO_CONFIGURADO"));
    // The wait is set up before the plugin is called, since a signal emitted during the call would
    // otherwise find no callback and be dropped.
    wait_native(android_wait_seconds, std::move(done));
    QMetaObject::invokeMethod(_android, "signIn", Q_ARG(QString, web_client_id));
}

void GoogleSignIn::ios_flow(Result done) {
    if (ios_client_id.isEmpty())
        return done(failure("GOOGLE_NO_CONFIGURADO"));
    QString scheme = ios_redirect_scheme(ios_client_id);
    QString redirect = scheme + ":/oauthredirect";
    // Both values must exist before query_of, which puts the verifier's hash and the state into
    // the address.
    _verifier = random_text(VERIFIER_LENGTH);
    _state = random_text(STATE_LENGTH);
    QString url = authorization_endpoint + "?" + query_of(ios_client_id, redirect);
    QJsonObject body{{"client_id", ios_client_id},
                     {"redirect_uri", redirect},
                     {"grant_type", "authorization_code"},
                     {"code_verifier", _verifier}};
    wait_native(wait_seconds, [this, body, done](const QJsonObject& r) {
        if (!r["ok"].toBool())
            return done(r);
        QString returned = r["url"].toString();
        // Keeps what lies between the first ? and the fragment: x:/oauthredirect?code=a&state=b#c
        // gives code=a&state=b.
        QString query = returned.section('?', 1).section('#', 0, 0);
        redeem(parse_query(query), body, done);
    });
    QMetaObject::invokeMethod(_ios, "openAuthSession", Q_ARG(QString, url), Q_ARG(QString, scheme));
}

// ---- desktop flow ----

quint16 GoogleSignIn::listening_port() const {
    return _listener && _listener->isListening() ? _listener->serverPort() : 0;
}

void GoogleSignIn::desktop_flow(Result done) {
    if (client_id.isEmpty())
        return done(failure("GOOGLE_NO_CONFIGURADO"));
    _listener = new QTcpServer(this);
    // Port 0 lets the system choose a free port, and LocalHost limits the listener to connections
    // from this machine.
    if (!_listener->listen(QHostAddress::LocalHost, 0)) {
        delete _listener;
        _listener = nullptr;
        return done(failure("SIN_CONEXION"));
    }
    // The port is known only once the listener is up. The same redirect is repeated in the token
    // request, because the server compares it with the one in the authorization address.
    QString redirect = QString("http://127.0.0.1:%1").arg(_listener->serverPort());
    _verifier = random_text(VERIFIER_LENGTH);
    _state = random_text(STATE_LENGTH);
    QString url = authorization_endpoint + "?" + query_of(client_id, redirect);
    QJsonObject body{{"client_id", client_id},
                     {"client_secret", client_secret},
                     {"redirect_uri", redirect},
                     {"grant_type", "authorization_code"},
                     {"code_verifier", _verifier}};
    // A Result carries only JSON, so answer_browser packs the query into an object and it is
    // turned back into Params here.
    _desktop_done = [this, body, done](const QJsonObject& r) {
        if (!r["ok"].toBool())
            return done(r);
        Params params;
        const QJsonObject p = r["params"].toObject();
        for (auto it = p.begin(); it != p.end(); ++it)
            params.insert(it.key(), it.value().toString());
        redeem(params, body, done);
    };
    connect(_listener, &QTcpServer::newConnection, this, &GoogleSignIn::accept_browser);
    _desktop_timer = new QTimer(this);
    _desktop_timer->setSingleShot(true);
    connect(_desktop_timer, &QTimer::timeout, this,
            [this] { end_desktop_wait(failure("TIEMPO_AGOTADO")); });
    _desktop_timer->start(wait_seconds * 1000);
    // Listener, callback and timer are ready by now, so even an immediate redirect is received.
    if (open_url)
        open_url(url);
    emit browser_opened(url);
}

// Redirect, timeout, cancel and replacement all end the desktop wait here. Everything is cleared
// before done runs, so the callback may start a new attempt. deleteLater is needed because the
// call can come from the timer's own timeout signal.
void GoogleSignIn::end_desktop_wait(const QJsonObject& result) {
    if (_listener) {
        _listener->close();
        _listener->deleteLater();
        _listener = nullptr;
    }
    if (_desktop_timer) {
        _desktop_timer->stop();
        _desktop_timer->deleteLater();
        _desktop_timer = nullptr;
    }
    Result done = std::move(_desktop_done);
    _desktop_done = nullptr;
    if (done)
        done(result);
}

void GoogleSignIn::accept_browser() {
    while (_listener && _listener->hasPendingConnections()) {
        QTcpSocket* socket = _listener->nextPendingConnection();
        // The listener goes as soon as the redirect is in; the answer must outlive it.
        socket->setParent(this);
        // A head can arrive in several pieces, so it gathers in a buffer the lambdas share. finish
        // frees it, and the answered property keeps later data or a late timeout from touching it
        // again.
        auto* head = new QByteArray;
        auto* limit = new QTimer(socket);
        limit->setSingleShot(true);
        auto finish = [this, socket, head, limit] {
            if (socket->property("answered").toBool())
                return;
            socket->setProperty("answered", true);
            limit->stop();
            QString text = QString::fromUtf8(*head);
            delete head;
            answer_browser(socket, text.section(QRegularExpression("\r?\n"), 0, 0));
        };
        connect(socket, &QTcpSocket::readyRead, this, [socket, head, finish] {
            if (socket->property("answered").toBool())
                return;
            head->append(socket->readAll());
            // A blank line ends an HTTP head. Past the size limit, or when the timer runs out, the
            // first line received so far is used; an empty one gets a 404.
            if (head->contains("\r\n\r\n") || head->contains("\n\n") ||
                head->size() > MAX_HEAD_BYTES)
                finish();
        });
        connect(limit, &QTimer::timeout, this, finish);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        limit->start(HEAD_WAIT_MS);
    }
}

void GoogleSignIn::answer_browser(QTcpSocket* socket, const QString& request_line) {
    auto reply = [socket](int status, const QByteArray& body) {
        QByteArray head = QString("HTTP/1.1 %1 %2\r\nContent-Type: text/html; charset=utf-8\r\n"
                                  "Content-Length: %3\r\nConnection: close\r\n\r\n")
                              .arg(status)
                              .arg(status == 200 ? "OK" : "Not Found")
                              .arg(body.size())
                              .toUtf8();
        socket->write(head + body);
        socket->disconnectFromHost();
    };
    // GET /?code=a&state=b HTTP/1.1 gives the target /?code=a&state=b, and the query starts after
    // its first two characters. A browser's request for /favicon.ico gets a 404 and leaves the
    // wait running.
    QString target = request_line.section(' ', 1, 1);
    if (!_desktop_done || !target.startsWith("/?")) {
        reply(404, {});
        return;
    }
    Params params = parse_query(target.mid(2));
    // The page only claims success for a redirect that belongs to this attempt.
    bool success = params.contains("code") && params.value("state") == _state;
    QString title = text_of(success ? "AUTH_GOOGLE_PAGE_TITLE" : "AUTH_GOOGLE_PAGE_CANCEL");
    reply(200, result_page(success, title, text_of("AUTH_GOOGLE_PAGE_TEXT")).toUtf8());
    if (bring_to_front)
        bring_to_front();
    QJsonObject p;
    for (auto it = params.begin(); it != params.end(); ++it)
        p.insert(it.key(), it.value());
    // Here ok means only that a redirect came in, even one carrying an error; redeem judges its
    // state and code.
    end_desktop_wait({{"ok", true}, {"params", p}});
}

// ---- code exchange ----

void GoogleSignIn::redeem(const Params& params, QJsonObject body, Result done) {
    // A missing state reads as empty text, which would equal an empty _state, hence the second
    // test.
    if (params.value("state") != _state || _state.isEmpty())
        return done(failure("RESPUESTA_INVALIDA"));
    // With a matching state, error=access_denied or a redirect without a code counts as the player
    // backing out.
    if (params.contains("error") || !params.contains("code"))
        return done(failure("CANCELADO"));
    body.insert("code", params.value("code"));
    QUrlQuery form;
    // Values are encoded before QUrlQuery gets them, because it leaves + as it is and form
    // decoding reads + as a space: a+b goes out as a%2Bb.
    for (auto it = body.begin(); it != body.end(); ++it)
        form.addQueryItem(it.key(),
                          QString::fromLatin1(QUrl::toPercentEncoding(it.value().toString())));
    QByteArray encoded = form.toString(QUrl::FullyEncoded).toUtf8();
    int attempt = _attempt;
    auto answered = [this, attempt, done](const QJsonObject& answer) {
        if (_cancelled || attempt != _attempt)
            return done(failure("CANCELADO"));
        if (!answer["ok"].toBool())
            return done(answer);
        QString token = answer["datos"].toObject().value("id_token").toVariant().toString();
        if (token.isEmpty())
            return done(failure("RESPUESTA_INVALIDA"));
        done({{"ok", true}, {"id_token", token}});
    };
    // The replacement's {codigo, datos} is converted to the {ok, datos} shape that http_exchange
    // gives, so answered handles both alike.
    if (exchange) {
        exchange(encoded, [answered](const QJsonObject& a) {
            bool ok = int(a["codigo"].toDouble()) == 200 && a["datos"].isObject();
            answered(ok ? QJsonObject{{"ok", true}, {"datos", a["datos"]}}
                        : failure("RESPUESTA_INVALIDA"));
        });
        return;
    }
    http_exchange(encoded, answered);
}

void GoogleSignIn::http_exchange(const QByteArray& form, Result answer) {
    if (!_http)
        _http = new QNetworkAccessManager(this);
    QNetworkRequest request{QUrl(token_endpoint)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    request.setTransferTimeout(EXCHANGE_TIMEOUT_MS);
    QNetworkReply* reply = _http->post(request, form);
    connect(reply, &QNetworkReply::finished, this, [reply, answer] {
        // Deletion waits for the event loop, so the reply can still be read below and the early
        // returns need no cleanup.
        reply->deleteLater();
        int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Status 0 means no HTTP response came, as when the server can't be reached; a 400 goes on
        // to RESPUESTA_INVALIDA.
        if (status == 0)
            return answer(failure("SIN_CONEXION"));
        QJsonDocument doc = QJsonDocument::fromJson(reply->readAll());
        if (status != 200 || !doc.isObject())
            return answer(failure("RESPUESTA_INVALIDA"));
        answer({{"ok", true}, {"datos", doc.object()}});
    });
}

// ---- helpers ----

QString GoogleSignIn::query_of(const QString& id, const QString& redirect) const {
    QUrlQuery q;
    auto add = [&q](const char* key, const QString& value) {
        q.addQueryItem(key, QString::fromLatin1(QUrl::toPercentEncoding(value)));
    };
    add("client_id", id);
    add("redirect_uri", redirect);
    add("response_type", "code");
    add("scope", "openid email profile");
    // Only the hash goes out here. The verifier itself follows with the code in the token request,
    // which proves that both come from the same client.
    add("code_challenge", challenge_of(_verifier));
    add("code_challenge_method", "S256");
    add("state", _state);
    add("prompt", "select_account");
    return q.toString(QUrl::FullyEncoded);
}

QString GoogleSignIn::text_of(const QString& key) const {
    return translate ? translate(key) : key;
}

QString GoogleSignIn::ios_redirect_scheme(const QString& client_id) {
    // 123-abc.apps.googleusercontent.com becomes com.googleusercontent.apps.123-abc. An id without
    // that ending is appended whole.
    QString id = client_id;
    if (id.endsWith(GOOGLE_CLIENT_DOMAIN))
        id.chop(GOOGLE_CLIENT_DOMAIN.size());
    QStringList labels = GOOGLE_CLIENT_DOMAIN.mid(1).split('.');
    std::reverse(labels.begin(), labels.end());
    return labels.join('.') + "." + id;
}

QString GoogleSignIn::random_text(int length) {
    return text::random_from(PKCE_CHARS, length);
}

QString GoogleSignIn::challenge_of(const QString& verifier) {
    // SHA-256 gives 32 bytes, or 44 base64 characters ending in one =. Dropping it leaves 43 in
    // the URL alphabet, the form S256 requires.
    QByteArray digest = QCryptographicHash::hash(verifier.toUtf8(), QCryptographicHash::Sha256);
    return QString::fromLatin1(
        digest.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

GoogleSignIn::Params GoogleSignIn::parse_query(const QString& query) {
    Params params;
    // Splitting comes before decoding, so an encoded & (%26) stays inside its value. Empty pieces
    // are skipped, and for a repeated key the last value wins.
    for (const QString& piece : query.split('&', Qt::SkipEmptyParts)) {
        int eq = piece.indexOf('=');
        auto decode = [](const QString& s) {
            QString plus = s;
            // Plus signs become spaces before percent-decoding, so an encoded plus survives:
            // a+b%2Bc gives "a b+c".
            plus.replace('+', ' ');
            return QUrl::fromPercentEncoding(plus.toUtf8());
        };
        // Everything after the first "=" is the value: codes may carry "=" themselves.
        params.insert(decode(eq < 0 ? piece : piece.left(eq)),
                      eq < 0 ? "" : decode(piece.mid(eq + 1)));
    }
    return params;
}

void GoogleSignIn::raise_game_window() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    QString qpa = QGuiApplication::platformName();
    if (qpa == "offscreen" || qpa == "minimal")
        return;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (!window->isVisible())
            continue;
        if (window->windowState() & Qt::WindowMinimized)
            window->showNormal();
        window->raise();
        window->requestActivate();
        // The system may refuse to activate a window from the background, so the alert marks it as
        // well; 0 keeps the mark until the window becomes active.
        window->alert(0);
    }
}
