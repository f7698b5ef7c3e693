#include "server/ws_server.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QTcpServer>

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "core/question_bank.h"

class WsServer::Listener : public QTcpServer {
public:
    explicit Listener(WsServer* owner) : QTcpServer(owner), _owner(owner) {}

protected:
    void incomingConnection(qintptr descriptor) override { _owner->_incoming(descriptor); }

private:
    WsServer* _owner;
};

int WsServer::default_io_threads() {
    return qBound(1, int(std::thread::hardware_concurrency()) / 4, 4);
}

WsServer::WsServer(QObject* parent) : QObject(parent) {
    _listener = new Listener(this);
    // Room in the kernel's queue for a burst of connects (a whole class joining at once).
    _listener->setListenBacklogSize(MAX_CONNECTIONS);
    _frame_timer.setInterval(FRAME_MS);
    _frame_timer.setTimerType(Qt::PreciseTimer);
    connect(&_frame_timer, &QTimer::timeout, this, &WsServer::_on_frame_timer);
}

WsServer::~WsServer() {
    stop();
    // The threads go first: none may call back into a half-destroyed listener.
    _io.clear();
}

int WsServer::start(const QuestionBank& bank, int port, const QString& address, qint64 random_seed,
                    LobbyServer::Verifier verifier, bool run_frames) {
    _lobby = std::make_unique<LobbyServer>(
        bank, [this](int number, const QJsonObject& message) { _send(number, message); },
        random_seed, std::move(verifier));
    _lobby->close = [this](int number) { _close(number); };
    _lobby->silence_limit = LobbyServer::SILENCE_TIMEOUT;
    // A message for many (the plaza's broadcasts) is framed once; every receiver's queue holds
    // the same bytes.
    _lobby->send_frame = [this](const QList<int>& numbers, const QByteArray& frame) {
        const QByteArray framed = WsFrames::text(frame);
        for (int number : numbers)
            _send_frame(number, framed);
    };
    if (_io.empty()) {
        _outgoing.resize(size_t(_io_count));
        for (int i = 0; i < _io_count; ++i)
            _io.push_back(std::make_unique<WsIoThread>(
                i, MAX_MESSAGE, MAX_OUTBOUND, [this](std::vector<Event>& events) {
                    std::lock_guard lock(_events_mutex);
                    std::move(events.begin(), events.end(), std::back_inserter(_events));
                    if (!_events_posted) {
                        _events_posted = true;
                        QMetaObject::invokeMethod(this, &WsServer::_on_events, Qt::QueuedConnection);
                    }
                }));
    }
    const QHostAddress host = (address == QStringLiteral("*") || address.isEmpty())
                                  ? QHostAddress(QHostAddress::Any)
                                  : QHostAddress(address);
    if (host.isNull())
        return int(QAbstractSocket::HostNotFoundError);
    if (!_listener->listen(host, quint16(qBound(0, port, 65535))))
        return int(_listener->serverError());
    _port = _listener->serverPort();
    _frame_clock.start();
    if (run_frames)
        _frame_timer.start();
    return 0;
}

void WsServer::stop() {
    _frame_timer.stop();
    for (const Open& open : std::as_const(_open))
        _command(open.thread, {Command::Kind::Close, open.link, {}, -1, WsFrames::NORMAL});
    for (auto it = _pending.cbegin(); it != _pending.cend(); ++it)
        _command(it.value().thread, {Command::Kind::Abort, it.key()});
    _flush_commands();
    _open.clear();
    _number_of.clear();
    _ungreeted_by_address.clear();
    _ungreeted.clear();
    _pending.clear();
    _pending_by_address.clear();
    for (qintptr fd : std::as_const(_deferred))
        ::close(int(fd));
    _deferred.clear();
    if (_listener->isListening())
        _listener->close();
}

void WsServer::_incoming(qintptr descriptor) {
    if (!_deferred.isEmpty() || _accepted_in_frame >= ACCEPT_BATCH) {
        // The kernel keeps the rest until the next frame; what Qt already took waits here.
        if (_deferred.size() >= _max_connections)
            ::close(int(descriptor));
        else
            _deferred.append(descriptor);
        _listener->pauseAccepting();
        return;
    }
    if (_accepted_in_frame++ == 0)
        QTimer::singleShot(FRAME_MS, this, &WsServer::_take_deferred);
    _accept(descriptor);
}

void WsServer::_take_deferred() {
    _accepted_in_frame = 0;
    while (!_deferred.isEmpty() && _accepted_in_frame < ACCEPT_BATCH) {
        ++_accepted_in_frame;
        _accept(_deferred.takeFirst());
    }
    if (_deferred.isEmpty() && _listener->isListening())
        _listener->resumeAccepting();
    if (_accepted_in_frame > 0)
        QTimer::singleShot(FRAME_MS, this, &WsServer::_take_deferred);
    _flush_commands();
}

void WsServer::_accept(qintptr descriptor) {
    const int fd = int(descriptor);
    sockaddr_storage peer{};
    socklen_t peer_size = sizeof peer;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peer_size) != 0 || _io.empty()) {
        ::close(fd);
        return;
    }
    // Handshakes in progress count against the limit too, so a flood of half-open
    // connections cannot crowd out the players; and one address may only hold a few of the
    // connections that are not players yet, so a flood from one place leaves room for others.
    const QString address = source_of(QHostAddress(reinterpret_cast<const sockaddr*>(&peer)));
    if (_not_signed_in_from(address) >= _max_per_address) {
        ::close(fd);
        return;
    }
    // Slots past the share of those not signed in stay for players; within it, the oldest
    // gives way.
    if ((connection_count() + pending_count() >= _max_connections ||
         _not_signed_in() >= max_not_signed_in()) &&
        !_make_room()) {
        ::close(fd);
        return;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    // Small frames go out at once: with Nagle's algorithm a relayed move could wait for the
    // client's delayed acknowledgement (about 40 ms).
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    int thread = 0;
    for (int i = 1; i < int(_io.size()); ++i)
        if (_io[size_t(i)]->load() < _io[size_t(thread)]->load())
            thread = i;
    const quint64 link = _next_link++;
    _pending.insert(link, {thread, 0.0, address, fd});
    _pending_by_address[address] += 1;
    _command(thread, {Command::Kind::Add, link, {}, fd});
    _flush_commands();
}

QString WsServer::source_of(const QHostAddress& address) {
    bool is_v4 = false;
    const quint32 v4 = address.toIPv4Address(&is_v4);
    if (is_v4)
        return QHostAddress(v4).toString();
    Q_IPV6ADDR bytes = address.toIPv6Address();
    for (int i = 8; i < 16; ++i)
        bytes[i] = 0;
    return QHostAddress(bytes).toString() + QStringLiteral("/64");
}

qint64 WsServer::socket_writes() const {
    qint64 total = 0;
    for (const auto& thread : _io)
        total += thread->writes();
    return total;
}

int WsServer::_not_signed_in_from(const QString& address) {
    int count = _pending_by_address.value(address);
    const auto it = _ungreeted_by_address.find(address);
    if (it == _ungreeted_by_address.end())
        return count;
    // A greeting is never taken back, so a greeted connection leaves the set for good: a burst
    // of accepts from one address walks each player once, not once per accept.
    for (auto number = it.value().begin(); number != it.value().end();) {
        const LobbyServer::Peer* peer = _lobby->peer(*number);
        if (peer != nullptr && peer->greeted()) {
            number = it.value().erase(number);
        } else {
            ++count;
            ++number;
        }
    }
    if (it.value().isEmpty())
        _ungreeted_by_address.erase(it);
    return count;
}

int WsServer::max_not_signed_in() const {
    const int share = _max_not_signed_in > 0 ? _max_not_signed_in
                                             : qMax(1, _max_connections / NOT_SIGNED_IN_SHARE);
    return qMin(share, _max_connections);
}

int WsServer::_not_signed_in() {
    // Greeted connections leave the list for good, so each is walked past once; only counted
    // when the cheap upper bound reaches the share.
    if (pending_count() + int(_ungreeted.size()) < max_not_signed_in())
        return pending_count() + int(_ungreeted.size());
    for (auto it = _ungreeted.begin(); it != _ungreeted.end();) {
        const LobbyServer::Peer* peer = _lobby->peer(*it);
        if (peer != nullptr && peer->greeted())
            it = _ungreeted.erase(it);
        else
            ++it;
    }
    return pending_count() + int(_ungreeted.size());
}

bool WsServer::_make_room() {
    // Handshakes that finished meanwhile are players-to-be now, no longer handshakes.
    _on_events();
    if (!_pending.isEmpty()) {
        // The oldest handshake whose client has not spoken: a real client sends its request
        // at once, an idle socket never. A few are looked at; then simply the oldest.
        auto victim = _pending.begin();
        int looked = 0;
        for (auto it = _pending.begin(); it != _pending.end() && looked < 64; ++it, ++looked) {
            int waiting = 0;
            if (::ioctl(it->fd, FIONREAD, &waiting) != 0 || waiting == 0) {
                victim = it;
                break;
            }
        }
        const quint64 link = victim.key();
        _command(victim->thread, {Command::Kind::Abort, link});
        _forget_pending(link);
        ++_evicted;
        return true;
    }
    // Among open ones, a client waiting for its sign-in check goes last.
    int victim = 0;
    for (int pass = 0; pass < 2 && victim == 0; ++pass) {
        for (int number : _ungreeted) {
            const LobbyServer::Peer* peer = _lobby->peer(number);
            if (peer != nullptr && !peer->greeted() && (pass == 1 || !peer->verifying)) {
                victim = number;
                break;
            }
        }
    }
    if (victim == 0)
        return false;
    _close(victim);
    _lobby->on_disconnect(victim);
    ++_evicted;
    return true;
}

void WsServer::_forget_pending(quint64 link) {
    const auto it = _pending.find(link);
    if (it == _pending.end())
        return;
    if (--_pending_by_address[it->address] <= 0)
        _pending_by_address.remove(it->address);
    _pending.erase(it);
}

void WsServer::_forget_open(int number) {
    const auto it = _open.find(number);
    if (it == _open.end())
        return;
    _number_of.remove(it->link);
    const auto by_address = _ungreeted_by_address.find(it->address);
    if (by_address != _ungreeted_by_address.end()) {
        by_address.value().remove(number);
        if (by_address.value().isEmpty())
            _ungreeted_by_address.erase(by_address);
    }
    _ungreeted.erase(number);
    _open.erase(it);
}

void WsServer::_on_events() {
    std::vector<Event> events;
    {
        std::lock_guard lock(_events_mutex);
        events.swap(_events);
        _events_posted = false;
    }
    for (Event& event : events)
        _on_event(event);
    _flush_commands();
}

void WsServer::_on_event(Event& event) {
    switch (event.kind) {
    case Event::Kind::Upgraded:
        _on_upgraded(event.link);
        return;
    case Event::Kind::Failed:
        _forget_pending(event.link);
        return;
    default:
        break;
    }
    const int number = _number_of.value(event.link);
    const auto it = _open.find(number);
    if (number == 0 || it == _open.end())
        return;
    if (event.kind == Event::Kind::Message) {
        // Frames queued behind a close (ours or the size rule) are never delivered.
        if (!it->closing)
            _lobby->on_message(number, event.value);
    } else if (event.kind == Event::Kind::Faulted) {
        // Answered with the same code once the lobby's answers to earlier frames are queued;
        // the lobby hears of it when the stream ends.
        if (!it->closing) {
            it->closing = true;
            _command(it->thread,
                     {Command::Kind::Close, it->link, event.reason, -1,
                      event.code == 0 ? WsFrames::NORMAL : event.code});
        }
    } else if (event.kind == Event::Kind::Gone) {
        _forget_open(number);
        _lobby->on_disconnect(number);
    }
}

void WsServer::_on_upgraded(quint64 link) {
    const auto it = _pending.constFind(link);
    // Past its time already: the abort is on its way.
    if (it == _pending.constEnd() || !_listener->isListening())
        return;
    const Pending pending = it.value();
    _forget_pending(link);
    const int number = _next_number++;
    _open.insert(number, {link, pending.thread, pending.address, false});
    _number_of.insert(link, number);
    _ungreeted_by_address[pending.address].insert(number);
    _ungreeted.insert(number);
    _lobby->on_connect(number, pending.address);
}

void WsServer::_send(int number, const QJsonObject& message) {
    if (_open.contains(number))
        _send_frame(number, WsFrames::text(QJsonDocument(message).toJson(QJsonDocument::Compact)));
}

void WsServer::_send_frame(int number, const QByteArray& frame) {
    const auto it = _open.constFind(number);
    if (it == _open.constEnd() || it->closing)
        return;
    _command(it->thread, {Command::Kind::Send, it->link, frame});
}

void WsServer::_close(int number) {
    const auto it = _open.constFind(number);
    if (it == _open.constEnd())
        return;
    if (!it->closing)
        _command(it->thread, {Command::Kind::Close, it->link, {}, -1, WsFrames::NORMAL});
    _forget_open(number);
}

void WsServer::_command(int thread, Command command) {
    _outgoing[size_t(thread)].push_back(std::move(command));
    // Whatever the lobby sends in this pass leaves together at its end.
    if (!_flush_posted) {
        _flush_posted = true;
        QMetaObject::invokeMethod(this, &WsServer::_flush_commands, Qt::QueuedConnection);
    }
}

void WsServer::_flush_commands() {
    _flush_posted = false;
    for (size_t i = 0; i < _outgoing.size(); ++i)
        if (!_outgoing[i].empty())
            _io[i]->post(_outgoing[i]);
}

void WsServer::frame(double delta) {
    if (!_listener->isListening())
        return;
    QList<quint64> expired;
    for (auto it = _pending.begin(); it != _pending.end(); ++it) {
        it->age += delta;
        if (it->age > HANDSHAKE_TIMEOUT)
            expired.append(it.key());
    }
    for (quint64 link : expired) {
        _command(_pending.value(link).thread, {Command::Kind::Abort, link});
        _forget_pending(link);
    }
    _lobby->tick(delta);
    _flush_commands();
}

void WsServer::_on_frame_timer() {
    const double delta = double(_frame_clock.restart()) / 1000.0;
    frame(delta);
}
