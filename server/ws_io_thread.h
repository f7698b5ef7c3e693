#pragma once

#include <QByteArray>
#include <QJsonValue>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

// One thread that does the socket work of its share of the connections: the handshake, reading
// and unmasking frames, parsing their JSON, answering pings, and writing what the lobby sent.
// It runs its own epoll loop; every socket is registered once (edge-triggered), so queuing
// output never touches the poller. Output is gathered per socket while a pass runs and written
// with one call per socket at its end, each message still its own frame.
//
// It holds no game state. The lobby's thread talks to it only through post() (commands, in
// order per connection) and hears from it through the sink (events, in order per connection),
// which this thread calls once per pass with everything that happened in it. Connections are
// known by a link number that is never reused.
class WsIoThread {
public:
    struct Event {
        enum class Kind : quint8 {
            Upgraded, // the handshake is done: frames follow
            Failed,   // the handshake was refused, timed out or the stream ended before it
            Message,  // a client message, already parsed (Undefined when it was not JSON)
            Faulted,  // the client broke the framing rules or sent its close; reading stopped
            Gone,     // the stream is closed and forgotten
        };
        Kind kind;
        quint64 link;
        QJsonValue value = {};
        quint16 code = 0;
        QByteArray reason = {};
    };
    struct Command {
        enum class Kind : quint8 {
            Add,   // a new stream (fd) to handshake
            Send,  // a ready frame
            Close, // a close frame (code, reason), then the stream ends
            Abort, // the stream ends at once
        };
        Kind kind;
        quint64 link;
        QByteArray bytes = {};
        int fd = -1;
        quint16 code = 0;
    };
    using Sink = std::function<void(std::vector<Event>& events)>;

    // A stream whose queued output passes `output_cap` bytes is aborted.
    WsIoThread(int index, qint64 max_message, qint64 output_cap, Sink sink);
    // Stops the thread and closes every stream it still holds.
    ~WsIoThread();
    WsIoThread(const WsIoThread&) = delete;
    WsIoThread& operator=(const WsIoThread&) = delete;

    // Any thread. Takes the commands (leaves the vector empty).
    void post(std::vector<Command>& commands);
    // Streams this thread holds now (for spreading new ones).
    int load() const { return _load.load(std::memory_order_relaxed); }
    // Write calls so far (one per stream and pass that had output), for tests and benchmarks.
    qint64 writes() const { return _writes.load(std::memory_order_relaxed); }

    // How long a closed stream waits for the client to end its side before it is cut.
    static constexpr int LINGER_MS = 2000;

private:
    struct Link;
    class Reader;

    void _run();
    void _take_commands();
    void _apply(Command& command);
    void _read(Link& link);
    // `budget`: messages the lobby may still be handed from this stream in this read.
    void _consume(Link& link, const char* data, qsizetype size, int& budget);
    void _handshake(Link& link, const char* data, qsizetype size, int& budget);
    void _frames(Link& link, const char* data, qsizetype size, int& budget);
    void _queue(Link& link, QByteArray bytes);
    void _flush(Link& link);
    void _end_after_flush(Link& link);
    void _drop(Link& link);
    void _age_lingering();
    void _emit(Event event) { _events.push_back(std::move(event)); }

    const int _index;
    const qint64 _max_message;
    const qint64 _cap;
    Sink _sink;
    int _epoll = -1;
    int _wake = -1;
    std::atomic<bool> _quit{false};
    std::atomic<int> _load{0};
    std::atomic<qint64> _writes{0};
    std::mutex _inbox_mutex;
    std::vector<Command> _inbox;
    bool _woken = false;

    // Owned by the thread from here on.
    std::unordered_map<quint64, std::unique_ptr<Link>> _links;
    std::vector<Link*> _dirty;
    std::vector<Link*> _again;
    std::vector<Link*> _lingering;
    std::vector<std::unique_ptr<Link>> _dead;
    std::vector<Event> _events;
    std::vector<Command> _commands;
    std::unique_ptr<char[]> _scratch;
    std::thread _thread;
};
