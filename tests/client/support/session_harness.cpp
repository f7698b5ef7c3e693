/*
 * Drives a real Session without a window, against scripted sockets and a clock moved by hand. The
 * network keeps each socket it makes, so a test can queue frames on the newest one and read what
 * was sent over all of them. Messages put in with inject() wait in that socket until a step() lets
 * the client poll, whereas handle() goes straight to Session. Session is built with its options
 * complete, then enters the tree, and only after that is the account client signed in or its key
 * cleared.
 */
#include "client/support/session_harness.h"

#include "client/auth_client.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QThread>

// ---- ScriptedSocket ----

bool ScriptedSocket::open(const QUrl& address) {
    // Stored before the refusal check, so attempts() also counts an attempt that was refused.
    url = address;
    if (refuse_start)
        return false;
    _state = open_at_once ? State::Open : State::Connecting;
    return true;
}

QList<QByteArray> ScriptedSocket::take_frames() {
    // Frames queued while still connecting stay in _incoming and come out at the first poll after
    // opening. The swap empties the queue, so each frame is handed over once.
    QList<QByteArray> out;
    // A socket that is not open hands nothing over, as a real one would.
    if (_state == State::Open)
        out.swap(_incoming);
    return out;
}

// ---- ScriptedNetwork ----

NetClient::SocketFactory ScriptedNetwork::factory() {
    return [this] {
        auto socket = std::make_shared<ScriptedSocket>();
        // The flags are copied when the socket is made; changing them on the network later affects
        // just the sockets that follow. The lambda holds this, so the network must outlive the
        // factory.
        socket->refuse_start = refuse_start;
        socket->open_at_once = open_at_once;
        _sockets.append(socket);
        // NetClient owns the socket it is given; the network keeps a shared view of it so the
        // test can read what was sent after NetClient has moved on.
        struct View : NetClient::Socket {
            std::shared_ptr<ScriptedSocket> s;
            bool open(const QUrl& url) override { return s->open(url); }
            void close() override { s->close(); }
            State state() const override { return s->state(); }
            void send_text(const QByteArray& utf8) override { s->send_text(utf8); }
            QList<QByteArray> take_frames() override { return s->take_frames(); }
        };
        auto view = std::make_unique<View>();
        view->s = socket;
        return std::unique_ptr<NetClient::Socket>(std::move(view));
    };
}

int ScriptedNetwork::attempts() const {
    int n = 0;
    // A socket gets its address in open(), so one that was made but never opened has an empty url
    // and is not counted.
    for (const auto& s : _sockets)
        if (!s->url.isEmpty())
            ++n;
    return n;
}

QList<QJsonObject> ScriptedNetwork::sent() const {
    QList<QJsonObject> out;
    for (const auto& s : _sockets)
        for (const QByteArray& frame : s->sent)
            out.append(QJsonDocument::fromJson(frame).object());
    return out;
}

void ScriptedNetwork::clear_sent() {
    for (const auto& s : _sockets)
        s->sent.clear();
}

// ---- SessionHarness ----

SessionHarness::SessionHarness() {
    _build(Setup());
}

SessionHarness::SessionHarness(const Setup& setup) {
    _build(setup);
}

SessionHarness::~SessionHarness() {
    // The tree deletes its items; Session goes with them unless it never entered.
    if (session && !session->tree())
        delete session;
    session = nullptr;
}

void SessionHarness::_build(const Setup& setup) {
    for (auto it = setup.files.begin(); it != setup.files.end(); ++it) {
        QFile file(data_path(it.key()));
        if (file.open(QIODevice::WriteOnly))
            file.write(it.value().toUtf8());
    }
    SessionOptions options;
    options.data_dir = dir.path();
    options.clock = [this] { return _now; };
    // Set before Session is made, because the prepare_auth lambda reads _live when it is called.
    _live = setup.live;
    network.open_at_once = setup.open_at_once;
    // In live mode the socket factory is left at its default, and one given in the setup is
    // ignored.
    if (!setup.live)
        options.socket_factory = setup.socket_factory ? setup.socket_factory : network.factory();
    options.phone = setup.phone;
    options.ios = setup.ios;
    options.system_language = setup.system_language;
    const QString id_token = setup.id_token;
    options.prepare_auth = [this, id_token](AuthClient* auth) {
        auth->account_path = data_path(AuthClient::ACCOUNT_FILE);
        // The parent owns the store; the harness keeps a plain pointer for tests to look into.
        credentials = new MemoryCredentialStore();
        credentials->setParent(auth);
        auth->set_credential_store(credentials);
        if (_live || id_token.isEmpty())
            return;
        auth->api_key = QStringLiteral("clave-de-prueba");
        // Sign-in and refresh both answer with the test's token, valid for an hour.
        auth->transport = [id_token](const QString& url, const QByteArray&,
                                     AuthClient::Result answer) {
            QJsonObject data;
            // The two replies name their fields differently, so the address picks the shape: one
            // containing "token?" gets id_token, any other gets idToken.
            if (url.contains("token?"))
                data = {{"id_token", id_token},
                        {"refresh_token", "renovacion-prueba"},
                        {"expires_in", "3600"},
                        {"user_id", "uid-prueba"}};
            else
                data = {{"idToken", id_token},
                        {"refreshToken", "renovacion-prueba"},
                        {"expiresIn", "3600"},
                        {"localId", "uid-prueba"}};
            answer({{"codigo", 200}, {"datos", data}});
        };
    };
    // Kept because enter() may be called long after the setup is gone.
    _id_token = id_token;
    session = new Session(options, setup.services);
    if (setup.enter)
        enter();
}

void SessionHarness::enter() {
    // A second call does nothing, so Session is not added or signed in twice.
    if (session->tree())
        return;
    tree.addItem(session);
    tree.flush();
    // The packaged API key would make the account client "configured": without a test token
    // it is cleared, so hellos carry no ID token.
    if (_live)
        return;
    if (_id_token.isEmpty())
        session->auth()->api_key.clear();
    else
        session->auth()->sign_in("prueba@zentavo.test", "secreto123", [](const QJsonObject&) {});
}

void SessionHarness::step(double seconds) {
    _now += seconds;
    tree.step(seconds);
}

void SessionHarness::advance(double seconds, double frame) {
    // Whole frames, the last one shortened, so the clock lands on the asked time.
    double left = seconds;
    // With 1/60 s frames, advance(0.04) runs two full frames and one of about 0.0067 s. The small
    // tolerance keeps a rounding remainder from running as an extra frame. The frame length must
    // be above zero, or the loop never ends.
    while (left > 1e-9) {
        const double dt = std::min(frame, left);
        step(dt);
        left -= dt;
    }
}

bool SessionHarness::run_live(const std::function<bool()>& done, int timeout_ms) {
    QElapsedTimer timer;
    timer.start();
    qint64 last = 0;
    // Checked before the timeout, so a condition that already holds returns true without running a
    // frame.
    while (!done()) {
        if (timer.elapsed() > timeout_ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(5);
        const qint64 at = timer.elapsed();
        // Steps by the time measured since the previous step, so slow event handling or a long
        // sleep is carried into Session's clock instead of being lost.
        step(double(at - last) / 1000.0);
        last = at;
    }
    return true;
}

void SessionHarness::open() {
    // Before the first socket exists there is nothing to open, and the call has no effect;
    // refuse() and inject_text() behave the same way.
    if (ScriptedSocket* s = network.current())
        s->set_state(NetClient::Socket::State::Open);
}

void SessionHarness::refuse() {
    if (ScriptedSocket* s = network.current())
        s->set_state(NetClient::Socket::State::Closed);
}

void SessionHarness::inject(const QJsonObject& message) {
    inject_text(QJsonDocument(message).toJson(QJsonDocument::Compact));
}

void SessionHarness::inject_text(const QByteArray& frame) {
    if (ScriptedSocket* s = network.current())
        s->queue_frame(frame);
}

void SessionHarness::handle(const QJsonObject& message) {
    // Skips the socket and its state altogether, so it works with no connection open.
    session->handle_message(message);
    tree.flush();
}

QJsonObject SessionHarness::welcome(const QJsonObject& extra) {
    QJsonObject m{{"t", "bienvenida"},
                  {"token", "0123456789abcdef0123456789abcdef"},
                  {"protocolo", 12},
                  {"reconectado", false},
                  {"nombre", "Tester"},
                  {"id_jugador", "ZV-ABC234"},
                  {"perfil", QJsonObject{{"nombre", "Tester"}, {"bits", 0}}},
                  {"eventos", QJsonArray()}};
    // Keys are replaced whole, not merged deeper: passing "perfil" with just a "nombre" drops the
    // default "bits" too.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        m.insert(it.key(), it.value());
    return m;
}

void SessionHarness::connect_and_welcome(const QJsonObject& extra) {
    open();
    // The hello goes out in the frame that sees the socket open.
    for (int i = 0; i < 10 && sent_of("hola").isEmpty(); ++i)
        step();
    inject(welcome(extra));
    // The welcome is only queued so far; this frame makes the client poll and handle it.
    step();
}

QStringList SessionHarness::sent_types() const {
    QStringList out;
    for (const QJsonObject& m : sent())
        out.append(m.value("t").toString());
    return out;
}

QList<QJsonObject> SessionHarness::sent_of(const QString& type) const {
    QList<QJsonObject> out;
    for (const QJsonObject& m : sent())
        if (m.value("t").toString() == type)
            out.append(m);
    return out;
}

QJsonObject SessionHarness::last_sent(const QString& type) const {
    // An empty object means that no message of this type was sent.
    const QList<QJsonObject> all = sent_of(type);
    return all.isEmpty() ? QJsonObject() : all.last();
}

QString SessionHarness::read_file(const QString& name) const {
    QFile file(data_path(name));
    // A file that cannot be opened reads as an empty string, just like an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}
