#include "server/ws_io_thread.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QList>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <pthread.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include "server/ws_frame_reader.h"
#include "server/ws_frames.h"
#include "server/ws_handshake.h"

namespace {

constexpr qsizetype SCRATCH = 64 * 1024;
// Reads per stream and pass: one fast sender cannot hold the others up.
constexpr int READS_PER_PASS = 4;
// Messages one stream hands the lobby per read: a flood waits in the kernel (and `held`) instead
// of piling up in the lobby's queue before the lobby's rate limit can close it.
constexpr int MESSAGES_PER_READ = 32;
// Small frames queued behind each other share one buffer up to this size.
constexpr qsizetype JOIN_LIMIT = 16 * 1024;
constexpr int IOV_BATCH = 64;

using Clock = std::chrono::steady_clock;

} // namespace

struct WsIoThread::Link {
    Link(quint64 id_, int fd_, qint64 max_message) : id(id_), fd(fd_), reader(max_message) {}

    quint64 id;
    int fd;
    bool upgraded = false;
    // Failed was sent already (a refused handshake).
    bool told = false;
    // A close frame or refusal is queued: nothing more is sent, the stream ends once it is out.
    bool ending = false;
    bool shut = false;
    bool dead = false;
    bool dirty = false;
    bool again = false;
    qint64 queued = 0;
    // Bytes of out.first() already written.
    qsizetype offset = 0;
    QList<QByteArray> out;
    // The handshake request so far (emptied once it is answered).
    QByteArray request;
    // Frames read past the message budget, taken before anything more is read.
    QByteArray held;
    WsFrameReader reader;
    Clock::time_point linger_until;
};

class WsIoThread::Reader : public WsFrameReader::Sink {
public:
    Reader(WsIoThread& thread, Link& link) : _thread(thread), _link(link) {}

    void message(QByteArray payload, bool binary) override {
        ++messages;
        QJsonParseError error;
        // Binary frames are read as text: what is not UTF-8 becomes replacement characters.
        const QJsonDocument doc =
            QJsonDocument::fromJson(binary ? QString::fromUtf8(payload).toUtf8() : payload, &error);
        QJsonValue value(QJsonValue::Undefined);
        if (error.error == QJsonParseError::NoError)
            value = doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
        _thread._emit({Event::Kind::Message, _link.id, std::move(value)});
    }
    void ping(const QByteArray& payload) override { _thread._queue(_link, WsFrames::pong(payload)); }
    void stop(quint16 code, const QByteArray& reason) override {
        _thread._emit({Event::Kind::Faulted, _link.id, {}, code, reason});
    }

    int messages = 0;

private:
    WsIoThread& _thread;
    Link& _link;
};

WsIoThread::WsIoThread(int index, qint64 max_message, qint64 output_cap, Sink sink)
    : _index(index), _max_message(max_message), _cap(output_cap), _sink(std::move(sink)),
      _scratch(new char[SCRATCH]) {
    _epoll = epoll_create1(EPOLL_CLOEXEC);
    _wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    epoll_event wake{};
    wake.events = EPOLLIN;
    wake.data.ptr = nullptr;
    epoll_ctl(_epoll, EPOLL_CTL_ADD, _wake, &wake);
    _thread = std::thread([this] { _run(); });
}

WsIoThread::~WsIoThread() {
    _quit.store(true);
    const quint64 one = 1;
    [[maybe_unused]] const ssize_t n = ::write(_wake, &one, sizeof one);
    _thread.join();
    for (auto& [id, link] : _links)
        ::close(link->fd);
    std::lock_guard lock(_inbox_mutex);
    for (const Command& c : _inbox)
        if (c.kind == Command::Kind::Add)
            ::close(c.fd);
    ::close(_wake);
    ::close(_epoll);
}

void WsIoThread::post(std::vector<Command>& commands) {
    bool wake = false;
    {
        std::lock_guard lock(_inbox_mutex);
        if (_inbox.empty())
            _inbox.swap(commands);
        else
            std::move(commands.begin(), commands.end(), std::back_inserter(_inbox));
        wake = !_woken;
        _woken = true;
    }
    commands.clear();
    if (wake) {
        const quint64 one = 1;
        [[maybe_unused]] const ssize_t n = ::write(_wake, &one, sizeof one);
    }
}

void WsIoThread::_run() {
    const QByteArray name = "zv-io-" + QByteArray::number(_index);
    pthread_setname_np(pthread_self(), name.constData());
    epoll_event ready[256];
    while (!_quit.load()) {
        const int timeout = !_again.empty() ? 0 : !_lingering.empty() ? 100 : -1;
        const int n = epoll_wait(_epoll, ready, 256, timeout);
        // 1. What the sockets and the lobby have for us.
        for (int i = 0; i < n; ++i) {
            if (ready[i].data.ptr == nullptr) {
                _take_commands();
                continue;
            }
            Link& link = *static_cast<Link*>(ready[i].data.ptr);
            if (link.dead)
                continue;
            if ((ready[i].events & (EPOLLIN | EPOLLRDHUP | EPOLLHUP | EPOLLERR)) != 0)
                _read(link);
            if (!link.dead && (ready[i].events & EPOLLOUT) != 0 && !link.out.isEmpty() &&
                !link.dirty) {
                link.dirty = true;
                _dirty.push_back(&link);
            }
        }
        // 2. Streams that had more to read than one pass takes.
        std::vector<Link*> again;
        again.swap(_again);
        for (Link* link : again) {
            link->again = false;
            if (!link->dead)
                _read(*link);
        }
        // 3. One write per stream for everything queued in this pass.
        std::vector<Link*> dirty;
        dirty.swap(_dirty);
        for (Link* link : dirty) {
            link->dirty = false;
            if (!link->dead)
                _flush(*link);
        }
        // 4. Closed streams whose client never ended its side.
        _age_lingering();
        // 5. The lobby hears of the whole pass at once.
        if (!_events.empty()) {
            _sink(_events);
            _events.clear();
        }
        // 6. Forget the streams dropped in this pass.
        if (!_dead.empty()) {
            std::erase_if(_again, [](Link* l) { return l->dead; });
            std::erase_if(_dirty, [](Link* l) { return l->dead; });
            _dead.clear();
        }
    }
}

void WsIoThread::_take_commands() {
    quint64 count = 0;
    [[maybe_unused]] const ssize_t n = ::read(_wake, &count, sizeof count);
    {
        std::lock_guard lock(_inbox_mutex);
        _commands.swap(_inbox);
        _woken = false;
    }
    for (Command& command : _commands)
        _apply(command);
    _commands.clear();
}

void WsIoThread::_apply(Command& command) {
    if (command.kind == Command::Kind::Add) {
        auto link = std::make_unique<Link>(command.link, command.fd, _max_message);
        epoll_event interest{};
        interest.events = EPOLLIN | EPOLLOUT | EPOLLRDHUP | EPOLLET;
        interest.data.ptr = link.get();
        if (epoll_ctl(_epoll, EPOLL_CTL_ADD, command.fd, &interest) != 0) {
            ::close(command.fd);
            _emit({Event::Kind::Failed, command.link});
            return;
        }
        _load.fetch_add(1, std::memory_order_relaxed);
        _links.emplace(command.link, std::move(link));
        return;
    }
    const auto it = _links.find(command.link);
    if (it == _links.end())
        return;
    Link& link = *it->second;
    switch (command.kind) {
    case Command::Kind::Send:
        if (!link.ending)
            _queue(link, std::move(command.bytes));
        break;
    case Command::Kind::Close:
        if (!link.ending) {
            _queue(link, WsFrames::close(command.code, command.bytes));
            _end_after_flush(link);
        }
        break;
    case Command::Kind::Abort:
        _drop(link);
        break;
    case Command::Kind::Add:
        break;
    }
}

void WsIoThread::_read(Link& link) {
    int budget = MESSAGES_PER_READ;
    if (!link.held.isEmpty()) {
        QByteArray held;
        held.swap(link.held);
        _consume(link, held.constData(), held.size(), budget);
        if (link.dead)
            return;
    }
    for (int round = 0; round < READS_PER_PASS && link.held.isEmpty(); ++round) {
        const ssize_t n = ::recv(link.fd, _scratch.get(), SCRATCH, 0);
        if (n > 0) {
            _consume(link, _scratch.get(), qsizetype(n), budget);
            if (link.dead || (n < SCRATCH && link.held.isEmpty()))
                return;
            continue;
        }
        if (n < 0 && errno == EINTR) {
            --round;
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        _drop(link);
        return;
    }
    if (!link.again) {
        link.again = true;
        _again.push_back(&link);
    }
}

void WsIoThread::_consume(Link& link, const char* data, qsizetype size, int& budget) {
    if (!link.upgraded && !link.ending) {
        _handshake(link, data, size, budget);
        return;
    }
    // After a fault or our close the client's bytes are read only to notice its end.
    if (link.ending || link.reader.stopped())
        return;
    _frames(link, data, size, budget);
}

void WsIoThread::_frames(Link& link, const char* data, qsizetype size, int& budget) {
    Reader sink(*this, link);
    const qsizetype used = link.reader.feed(data, size, sink, budget);
    budget -= sink.messages;
    if (used < size)
        link.held.append(data + used, size - used);
}

void WsIoThread::_handshake(Link& link, const char* data, qsizetype size, int& budget) {
    link.request.append(data, size);
    const WsHandshake::Answer answer = WsHandshake::answer(link.request);
    if (answer.verdict == WsHandshake::Verdict::Incomplete)
        return;
    const QByteArray rest = link.request.mid(answer.consumed);
    link.request = QByteArray();
    _queue(link, answer.reply);
    if (link.dead)
        return;
    if (answer.verdict == WsHandshake::Verdict::Refused) {
        link.told = true;
        _emit({Event::Kind::Failed, link.id});
        _end_after_flush(link);
        return;
    }
    link.upgraded = true;
    _emit({Event::Kind::Upgraded, link.id});
    if (!rest.isEmpty())
        _frames(link, rest.constData(), rest.size(), budget);
}

void WsIoThread::_queue(Link& link, QByteArray bytes) {
    if (link.dead || bytes.isEmpty())
        return;
    // A client that does not read (or makes us answer a flood of pings) costs at most the cap:
    // what it has not read is thrown away with the connection.
    if (link.queued + bytes.size() > _cap) {
        _drop(link);
        return;
    }
    link.queued += bytes.size();
    QByteArray* last = link.out.isEmpty() ? nullptr : &link.out.last();
    if (last != nullptr && last->isDetached() && bytes.size() < 1024 &&
        last->size() + bytes.size() <= JOIN_LIMIT)
        last->append(bytes);
    else
        link.out.append(std::move(bytes));
    if (!link.dirty) {
        link.dirty = true;
        _dirty.push_back(&link);
    }
}

void WsIoThread::_flush(Link& link) {
    while (!link.out.isEmpty()) {
        iovec parts[IOV_BATCH];
        int count = 0;
        for (qsizetype i = 0; i < link.out.size() && count < IOV_BATCH; ++i, ++count) {
            const qsizetype skip = i == 0 ? link.offset : 0;
            parts[count].iov_base = const_cast<char*>(link.out[i].constData() + skip);
            parts[count].iov_len = size_t(link.out[i].size() - skip);
        }
        msghdr message{};
        message.msg_iov = parts;
        message.msg_iovlen = size_t(count);
        const ssize_t written = ::sendmsg(link.fd, &message, MSG_NOSIGNAL);
        _writes.fetch_add(1, std::memory_order_relaxed);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                return; // the socket's next EPOLLOUT brings us back
            _drop(link);
            return;
        }
        link.queued -= written;
        qsizetype left = qsizetype(written);
        while (left > 0) {
            const qsizetype rest = link.out.first().size() - link.offset;
            if (left < rest) {
                link.offset += left;
                break;
            }
            left -= rest;
            link.offset = 0;
            link.out.removeFirst();
        }
    }
    // Emptied, the queue lets its memory go: idle players hold no output buffers.
    link.out = QList<QByteArray>();
    link.offset = 0;
    if (link.ending && !link.shut) {
        link.shut = true;
        ::shutdown(link.fd, SHUT_WR);
        link.linger_until = Clock::now() + std::chrono::milliseconds(LINGER_MS);
        _lingering.push_back(&link);
    }
}

void WsIoThread::_end_after_flush(Link& link) {
    link.ending = true;
    if (!link.dirty && !link.dead) {
        link.dirty = true;
        _dirty.push_back(&link);
    }
}

void WsIoThread::_drop(Link& link) {
    if (link.dead)
        return;
    link.dead = true;
    ::close(link.fd);
    if (link.upgraded)
        _emit({Event::Kind::Gone, link.id});
    else if (!link.told)
        _emit({Event::Kind::Failed, link.id});
    _load.fetch_sub(1, std::memory_order_relaxed);
    const auto it = _links.find(link.id);
    _dead.push_back(std::move(it->second));
    _links.erase(it);
}

void WsIoThread::_age_lingering() {
    if (_lingering.empty())
        return;
    const Clock::time_point now = Clock::now();
    for (Link* link : _lingering)
        if (!link->dead && now >= link->linger_until)
            _drop(*link);
    std::erase_if(_lingering, [](Link* l) { return l->dead; });
}
