#include <QElapsedTimer>
#include <QFile>
#include <QtTest>

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "server/support/auth_emulator.h"
#include "server/support/server_process.h"
#include "server/support/ws_test_client.h"
#include "server/ws_server.h"

// The real server, with its default limits, under a flood of idle sockets: 1,000 TCP
// connections from 40 loopback addresses (25 each, under the per-address limit) that never say
// a word and are opened again as soon as the server closes them. Meanwhile 20 new players sign
// in through the Auth emulator, each within 5 s, and two players signed in before the flood
// keep playing in the plaza: their moves still reach each other.
class TestConnectionFloodLive : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void new_players_get_in_during_a_flood();
    void cleanupTestCase();

private:
    ServerProcess _server;
};

namespace {

constexpr int FLOOD = 1000;
constexpr int ADDRESSES = 40;
constexpr int NEWCOMERS = 20;
constexpr int SIGN_IN_MS = 5000;

// Idle sockets on a thread of their own, each reopened at once when the server closes it.
class Flood {
public:
    explicit Flood(int port) : _port(port) {}
    ~Flood() { stop(); }

    void start() {
        _thread = std::thread([this] { _run(); });
    }
    void stop() {
        _stop = true;
        if (_thread.joinable())
            _thread.join();
    }
    qint64 reopened() const { return _reopened; }
    int open_now() const { return _open; }

private:
    int _connect(int index) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        if (fd < 0)
            return -1;
        sockaddr_in from{};
        from.sin_family = AF_INET;
        from.sin_addr.s_addr = htonl((127u << 24) | (1u << 8) | quint32(1 + index % ADDRESSES));
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(quint16(_port));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
            (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0 &&
             errno != EINPROGRESS)) {
            ::close(fd);
            return -1;
        }
        epoll_event e{};
        e.events = EPOLLRDHUP | EPOLLHUP | EPOLLERR | EPOLLIN;
        e.data.u32 = quint32(index);
        ::epoll_ctl(_epoll, EPOLL_CTL_ADD, fd, &e);
        return fd;
    }

    void _run() {
        _epoll = ::epoll_create1(0);
        std::vector<int> fds(FLOOD, -1);
        for (int i = 0; i < FLOOD; ++i)
            fds[size_t(i)] = _connect(i);
        std::vector<epoll_event> events(256);
        while (!_stop) {
            const int n = ::epoll_wait(_epoll, events.data(), int(events.size()), 20);
            for (int k = 0; k < n; ++k) {
                const int i = int(events[size_t(k)].data.u32);
                char sink[256];
                if ((events[size_t(k)].events & EPOLLIN) &&
                    ::recv(fds[size_t(i)], sink, sizeof sink, 0) > 0)
                    continue;
                ::epoll_ctl(_epoll, EPOLL_CTL_DEL, fds[size_t(i)], nullptr);
                ::close(fds[size_t(i)]);
                fds[size_t(i)] = _connect(i);
                ++_reopened;
            }
            // Sockets that could not be made (ports busy for a moment) are tried again.
            int open = 0;
            for (int i = 0; i < FLOOD; ++i) {
                if (fds[size_t(i)] < 0)
                    fds[size_t(i)] = _connect(i);
                open += fds[size_t(i)] >= 0 ? 1 : 0;
            }
            _open = open;
        }
        for (int fd : fds)
            if (fd >= 0)
                ::close(fd);
        ::close(_epoll);
    }

    const int _port;
    int _epoll = -1;
    std::thread _thread;
    std::atomic<bool> _stop{false};
    std::atomic<qint64> _reopened{0};
    std::atomic<int> _open{0};
};

// A player's move reaches the other one.
bool move_reaches(WsTestClient& from, WsTestClient& to, int x) {
    from.send({{"t", "plaza_mover"}, {"x", x}, {"y", 400}});
    return to
        .wait_until("plaza_mover", [x](const QJsonObject& m) { return m.value("x").toInt() == x; },
                    5000)
        .has_value();
}

} // namespace

void TestConnectionFloodLive::initTestCase() {
    QVERIFY2(!auth_emulator::host().isEmpty(),
             "FIREBASE_AUTH_EMULATOR_HOST is not set: run through ./test.sh (tools/services.sh)");
    // The flood and the clients need more descriptors than the usual 1,024.
    rlimit files{};
    QCOMPARE(::getrlimit(RLIMIT_NOFILE, &files), 0);
    files.rlim_cur = std::min<rlim_t>(files.rlim_max, 8192);
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &files), 0);
    QVERIFY2(files.rlim_cur >= 2048, qPrintable(QString::number(files.rlim_cur)));
    QVERIFY2(_server.start(), qPrintable(_server.log()));
}

void TestConnectionFloodLive::new_players_get_in_during_a_flood() {
    // Two players in the plaza before the flood.
    std::vector<std::unique_ptr<WsTestClient>> players;
    for (const char* tag : {"plaza_a", "plaza_b"}) {
        const auto user = auth_emulator::sign_up(QString::fromLatin1(tag), "Plaza");
        QVERIFY(user);
        auto& p = players.emplace_back(std::make_unique<WsTestClient>());
        QVERIFY(p->connect_to_port(_server.port()));
        QVERIFY(p->hello(user->id_token));
        p->send({{"t", "plaza_entrar"}});
        QVERIFY(p->wait_for("plaza"));
    }
    QVERIFY(move_reaches(*players[0], *players[1], 300));
    std::vector<auth_emulator::User> newcomers;
    for (int i = 0; i < NEWCOMERS; ++i) {
        const auto user = auth_emulator::sign_up(QStringLiteral("inundada%1").arg(i), "Nuevo");
        QVERIFY(user);
        newcomers.push_back(*user);
    }

    Flood flood(_server.port());
    flood.start();
    // The flood holds every place it can get before the first newcomer tries.
    QTest::qWait(1500);
    QVERIFY2(flood.open_now() > FLOOD * 9 / 10, qPrintable(QString::number(flood.open_now())));
    const qint64 reopened_before = flood.reopened();
    std::vector<std::unique_ptr<WsTestClient>> signed_in;
    int slowest = 0;
    for (int i = 0; i < NEWCOMERS; ++i) {
        QElapsedTimer clock;
        clock.start();
        bool in = false;
        // A real client tries again when its connection is closed.
        while (!in && clock.elapsed() < SIGN_IN_MS) {
            auto c = std::make_unique<WsTestClient>();
            const int left = int(SIGN_IN_MS - clock.elapsed());
            const bool open = c->connect_to_port(_server.port(), qMax(100, left));
            const qint64 opened_at = clock.elapsed();
            if (open &&
                c->hello(newcomers[size_t(i)].id_token, qMax(100, int(SIGN_IN_MS - clock.elapsed()))))
                in = true;
            if (!in)
                qInfo("newcomer %d: %s at %lld ms, given up at %lld ms", i,
                      open ? "no welcome" : "not connected", opened_at, clock.elapsed());
            if (in)
                signed_in.push_back(std::move(c));
        }
        QVERIFY2(in, qPrintable(QStringLiteral("newcomer %1 not in after %2 ms")
                                    .arg(i)
                                    .arg(clock.elapsed())));
        slowest = qMax(slowest, int(clock.elapsed()));
        if (i % 5 == 4)
            QVERIFY(move_reaches(*players[1], *players[0], 310 + i));
    }
    // The flood was at work the whole time: its sockets were closed and opened again.
    QVERIFY2(flood.reopened() - reopened_before > FLOOD,
             qPrintable(QString::number(flood.reopened() - reopened_before)));
    qInfo("slowest sign-in %d ms; the flood reopened %lld sockets", slowest,
          qint64(flood.reopened()));
    // Everyone who signed in is still served.
    for (auto& c : signed_in) {
        c->send({{"t", "latido"}});
        QVERIFY(c->wait_for("latido"));
    }
    QVERIFY(move_reaches(*players[0], *players[1], 350));
    flood.stop();
}

void TestConnectionFloodLive::cleanupTestCase() {
    QCOMPARE(_server.stop(), 0);
}

QTEST_MAIN(TestConnectionFloodLive)
#include "tst_connection_flood_live.moc"
