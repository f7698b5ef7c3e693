/*
 * Keeps tables in memory and sends changes out in batches: changed() marks keys, flush_soon() or
 * flush_now() leads to _flush(), which reads the marked documents from the connected sources and
 * passes them to _write(). One flushed batch is in flight at a time. _on_written() then goes on
 * with newer marks, or marks the failed keys again and waits for the retry timer.
 */
#include "server/database.h"

#include <QMetaObject>
#include <QTimer>

const QStringList Database::TABLES = {"cuentas",  "partidas",  "amigos",   "instituciones",
                                      "salas",    "avisos",    "reportes", "sanciones",
                                      "entregas", "minijuegos"};

Database::Database(QObject* parent) : QObject(parent), _alive(std::make_shared<bool>(true)) {
    _timer = [this](double seconds, std::function<void()> fn) {
        QTimer::singleShot(int(seconds * 1000.0), this, std::move(fn));
    };
}

// Write and retry callbacks that outlive the object see this flag and return before touching it.
Database::~Database() { *_alive = false; }

void Database::setup(BoolCallback done) { done(true); }

void Database::load_table(const QString& table, TableCallback done) {
    // QHash copies share until written, so the caller's changes never reach the stored table.
    done(_tables.value(table));
}

// An entry without a value deletes its key. done runs before this returns, so _on_written() can
// run inside _flush().
void Database::_write(const Batch& batch, BoolCallback done) {
    for (auto t = batch.cbegin(); t != batch.cend(); ++t) {
        Table& stored = _tables[t.key()];
        for (auto k = t.value().cbegin(); k != t.value().cend(); ++k) {
            if (k.value().has_value())
                stored.insert(k.key(), *k.value());
            else
                stored.remove(k.key());
        }
    }
    done(true);
}

void Database::connect_table(const QString& table, Source source) {
    _sources.insert(table, std::move(source));
}

void Database::changed(const QString& table, const QString& key) { _marks[table].insert(key); }

static bool any_marked(const QHash<QString, QSet<QString>>& marks) {
    for (const auto& keys : marks)
        if (!keys.isEmpty())
            return true;
    return false;
}

// Calls made before the queued one runs share it, so a burst of changes becomes one batch.
void Database::flush_soon() {
    if (_scheduled || _waiting_retry || !any_marked(_marks))
        return;
    _scheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // flush_now may have taken over in the meantime, or the batch in flight failed and
            // the retry timer now decides when the next one goes out.
            if (!_scheduled)
                return;
            if (_waiting_retry)
                _scheduled = false;
            else
                _flush();
        },
        Qt::QueuedConnection);
}

// Keys in flight are no longer marked, hence _busy; keys waiting for a retry are marked again.
bool Database::pending() const { return _busy || _scheduled || any_marked(_marks); }

// During a write the call queues and starts over afterwards, to cover keys marked since. It does
// not wait for the retry timer.
void Database::flush_now(BoolCallback done) {
    if (_busy) {
        _waiters.append([this, done = std::move(done)]() mutable { flush_now(std::move(done)); });
        return;
    }
    _scheduled = false;
    // A failed write has its keys marked again by now, so done gets false.
    _flush([this, done = std::move(done)] { done(!any_marked(_marks)); });
}

// Bypasses marks and _busy: a failure is reported to done but not retried here.
void Database::write_now(const Batch& batch, BoolCallback done) { _write(batch, std::move(done)); }

void Database::set_timer(Timer timer) { _timer = std::move(timer); }

void Database::_flush(std::function<void()> after) {
    _scheduled = false;
    if (_busy || !any_marked(_marks)) {
        if (after)
            after();
        return;
    }
    // Documents are read now, so a key changed several times goes out once, in its last state;
    // QJsonValue copies detach on write, so later changes in a store never reach this batch.
    Batch batch;
    for (auto t = _marks.cbegin(); t != _marks.cend(); ++t) {
        if (t.value().isEmpty())
            continue;
        const auto source = _sources.constFind(t.key());
        TableBatch& out = batch[t.key()];
        for (const QString& key : t.value())
            out.insert(key, source != _sources.cend() && *source ? (*source)(key) : Doc{});
    }
    // Marks, _busy and _flight_after are settled before _write(), which may finish at once;
    // clearing later would lose the keys a failure puts back.
    _marks.clear();
    _busy = true;
    _flight_after = std::move(after);
    std::weak_ptr<bool> alive = _alive;
    _write(batch, [this, alive, batch](bool ok) {
        if (alive.expired() || !*alive.lock())
            return;
        _on_written(batch, ok);
    });
}

void Database::_on_written(const Batch& batch, bool ok) {
    _busy = false;
    if (ok) {
        ++_writes;
        _waiting_retry = false;
        flush_soon();
    } else {
        for (auto t = batch.cbegin(); t != batch.cend(); ++t)
            for (auto k = t.value().cbegin(); k != t.value().cend(); ++k)
                _marks[t.key()].insert(k.key());
        _waiting_retry = true;
        // flush_now() can fail again while the timer runs; one timer is enough.
        if (!_retry_armed) {
            _retry_armed = true;
            std::weak_ptr<bool> alive = _alive;
            _timer(RETRY_DELAY, [this, alive] {
                if (alive.expired() || !*alive.lock())
                    return;
                _retry_armed = false;
                _waiting_retry = false;
                flush_soon();
            });
        }
    }
    // Moved out first, because after() may start a flush that sets _flight_after anew.
    auto after = std::move(_flight_after);
    _flight_after = nullptr;
    if (after)
        after();
    _run_waiters();
}

void Database::_run_waiters() {
    // A waiter may start a new batch; the rest keep waiting for that one.
    while (!_waiters.isEmpty() && !_busy) {
        auto next = _waiters.takeFirst();
        next();
    }
}
