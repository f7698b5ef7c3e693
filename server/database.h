#pragma once

#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// Base of the server's storage back ends and the write-behind engine every store shares in
// database mode. Storage is a set of named tables, each a map from a text key to one JSON
// document. Stores keep their data in memory and only mark changed keys; the base collects the
// current documents of all marked keys at the end of the frame (a queued call) and hands them to
// the back end as one batch. At most one batch is in flight at a time; a failed batch stays
// marked and is retried after RETRY_DELAY seconds, re-read from the sources. While that retry is
// awaited, new changes only accumulate in the marks (so a failing back end gets one request per
// RETRY_DELAY, not one per changed frame); flush_now still writes at once.
//
// The base back end keeps its tables in memory and answers every operation at once. A back end
// subclass overrides setup(), load_table() and _write(); each may answer later through its
// callback (on the same thread), and must call it exactly once.
//
// Single-threaded: every call and callback happens on the thread that owns the object.
class Database : public QObject {
    Q_OBJECT

public:
    // A key's document, or nothing: the key does not exist (in a batch: delete it).
    using Doc = std::optional<QJsonValue>;
    // A whole table as loaded: key -> document.
    using Table = QHash<QString, QJsonValue>;
    // The changes of one table in a batch: key -> document, or nothing to delete the key.
    using TableBatch = QMap<QString, Doc>;
    // table name -> its changes.
    using Batch = QMap<QString, TableBatch>;
    // Gives the current document of a key of one table, or nothing when the key is gone.
    using Source = std::function<Doc(const QString& key)>;
    using BoolCallback = std::function<void(bool ok)>;
    using TableCallback = std::function<void(std::optional<Table> table)>;
    // Runs `fn` once after `seconds`; replaceable so tests can drive the retry delay by hand.
    using Timer = std::function<void(double seconds, std::function<void()> fn)>;

    // The only tables that exist, in this order.
    static const QStringList TABLES;
    static constexpr double RETRY_DELAY = 3.0;

    explicit Database(QObject* parent = nullptr);
    ~Database() override;

    // --- back-end operations (overridden by a back end) ---

    // Prepares the back end; answers true when usable. Base: true.
    virtual void setup(BoolCallback done);
    // The whole table, or nothing on failure. Base: a deep copy of its in-memory table (empty for
    // a table never written).
    virtual void load_table(const QString& table, TableCallback done);
    // Keys of a table whose stored document could not be read at its last load: stores must not
    // treat such a key as absent. Base: none.
    virtual QSet<QString> unreadable_keys(const QString& table) const {
        Q_UNUSED(table);
        return {};
    }

    // --- write-behind (not overridden) ---

    // Registers the source of a table, replacing an earlier one.
    void connect_table(const QString& table, Source source);
    // Marks a key of a table as changed since the last batch.
    void changed(const QString& table, const QString& key);
    // Schedules one flush at the end of the current frame, unless one is scheduled already, no
    // key is marked or a retry after a failed batch is awaited.
    void flush_soon();
    // True while a batch is in flight, a flush is scheduled or any key is marked.
    bool pending() const;
    // Waits while a batch is in flight, then writes every marked key at once and answers true
    // when no key is left marked afterwards.
    void flush_now(BoolCallback done);
    // Passes a batch straight to the back end, bypassing (and leaving untouched) the marks.
    void write_now(const Batch& batch, BoolCallback done);

    // Batches written successfully since start.
    int writes() const { return _writes; }
    bool busy() const { return _busy; }
    // True from a failed batch until its retry timer fires (or a later batch succeeds).
    bool waiting_retry() const { return _waiting_retry; }
    // The marked keys of a table (for tests and diagnostics).
    QSet<QString> marked(const QString& table) const { return _marks.value(table); }

    // Replaces the timer used for the retry delay (default: a QTimer single shot bound to this
    // object).
    void set_timer(Timer timer);

signals:
    // A back end emits this for every failed request.
    void write_failed(const QString& error);

protected:
    // Applies a batch and answers whether it succeeded. Base: a missing document deletes the
    // key, any other document replaces it; always true.
    virtual void _write(const Batch& batch, BoolCallback done);

private:
    void _flush(std::function<void()> after = {});
    void _on_written(const Batch& batch, bool ok);
    void _run_waiters();

    QHash<QString, Source> _sources;
    QHash<QString, QSet<QString>> _marks;
    bool _busy = false;
    bool _scheduled = false;
    bool _waiting_retry = false;
    // A retry timer is running; never more than one.
    bool _retry_armed = false;
    int _writes = 0;
    QHash<QString, Table> _tables;
    // Continuations of the flush in flight and of flush_now calls waiting for it to end.
    std::function<void()> _flight_after;
    QList<std::function<void()>> _waiters;
    Timer _timer;
    // Set on destruction so late back-end answers are ignored.
    std::shared_ptr<bool> _alive;
};
