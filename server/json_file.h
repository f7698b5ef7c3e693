#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <thread>

// A store's JSON file: safe reading, atomic writing and coalesced saving.
//
// Writes go through QSaveFile: the bytes land in a temporary file beside the target, are flushed
// to disk and renamed over it, so a crash leaves either the old or the new document, never half
// of one. A file that exists but does not parse is copied aside under a name that no later
// incident can overwrite before anything replaces it.
//
// A store asks for a save with save_soon() on every change; the document is encoded and written
// at most once per frame (a queued call, or the lobby's per-frame flush(), whichever comes
// first). A write that fails is logged and stays pending: it goes out whole with the next save,
// and close() retries it at shutdown.
//
// A document of BACKGROUND_BYTES or more is written on a thread of its own, so that a frame of
// the server never waits for the disk (a big accounts file takes a few hundred milliseconds to
// write and sync). Changes made meanwhile go out together in one write as soon as it is done;
// close() waits for it. Everything else happens on the owner's thread.
class JsonFile {
public:
    enum class Status { Missing, Ok, Damaged };
    enum class Style { Compact, Tabs };
    static constexpr qsizetype BACKGROUND_BYTES = 4 * 1024 * 1024;

    struct Loaded {
        Status status = Status::Missing;
        QJsonDocument doc;
        QString error;
        bool ok() const { return status == Status::Ok; }
    };

    // Missing when the file does not exist, Damaged when it cannot be read or parsed, else Ok.
    static Loaded read(const QString& path);
    // As read(), but a document whose top level is not an object is Damaged too.
    static Loaded read_object(const QString& path);
    // An operators' file of documents by key: {} for an empty path or a missing file; `ok` is
    // false when the file did not parse to an object (callers must then not write it back).
    static QJsonObject read_documents(const QString& path, bool* ok = nullptr);
    static QByteArray encode(const QJsonObject& object, Style style);
    // Atomic write; false (with the reason in `error`) when nothing was replaced.
    static bool write(const QString& path, const QByteArray& bytes, QString* error = nullptr);
    // Copies a damaged file to `<path>.danado`, or `<path>.danado.N` with the first free N, so
    // every incident keeps its own copy. Answers the copy's path, "" when the copy failed.
    static QString keep_damaged(const QString& path);

    // Gives the bytes to write; a null QByteArray means the document cannot be written now
    // (the owner has logged why) and the save stays pending.
    using Encoder = std::function<QByteArray()>;
    // For big documents: called on the owner's thread, it answers a function that builds the
    // bytes from a snapshot of the data and may run on the writer's thread (or an empty function
    // when the document cannot be written now). Set, it replaces the encoder; the background is
    // chosen from the size of the last write (or of the file found at start).
    using Preparer = std::function<std::function<QByteArray()>()>;
    void set_preparer(Preparer preparer) { _preparer = std::move(preparer); }

    // `owner` names the store in log lines ("StatsStore"). A store declares its JsonFile as its
    // last member, so that the destructor's final write still finds the store's data.
    JsonFile(const QString& owner, Encoder encoder);
    ~JsonFile();
    JsonFile(const JsonFile&) = delete;
    JsonFile& operator=(const JsonFile&) = delete;

    // Reads the store's file: {} when it is missing. A file that does not parse to an object is
    // logged ("<owner>: <path> no es JSON válido; ...") and copied aside, and {} is answered;
    // when the copy fails, or the file belongs to the operators (`operators_file`), saving turns
    // read-only so the damaged file is never replaced. `damaged` tells which case happened.
    QJsonObject load(bool operators_file = false, bool* damaged = nullptr);

    // Called after each successful write.
    void set_on_written(std::function<void()> fn) { _on_written = std::move(fn); }

    // "" turns saving off (memory or database mode).
    void set_path(const QString& path);
    QString path() const { return _path; }
    // While read-only, saves are refused and logged: the file on disk is the operators' and did
    // not parse, so it must not be replaced by what the server holds.
    void set_read_only(bool on) { _read_only = on; }
    bool read_only() const { return _read_only; }

    // Marks the document changed and schedules a write at the end of the frame.
    void save_soon();
    // Writes now when a save was asked for since the last attempt. True when nothing is left
    // unsaved.
    bool flush();
    // Writes now whenever anything is unsaved, a failed write included (shutdown).
    bool close();
    // Changes not yet on disk (asked for, kept from a failed write, or in a write in flight).
    bool dirty() const { return _dirty; }
    bool writing() const { return _in_flight; }
    // Waits for a write in flight and takes its outcome (shutdown and tests).
    void wait();
    // Documents from this size on are written in the background (tests lower it).
    void set_background_bytes(qsizetype bytes) { _background_bytes = bytes; }

    int writes() const { return _writes; }
    qint64 bytes_written() const { return _bytes; }
    int failures() const { return _failures; }

private:
    bool _write_now(bool allow_background = true);
    void _start_background(std::function<QByteArray()> build);
    qsizetype _expected_size() const;
    void _finish_background();
    bool _written(qsizetype size);

    QString _owner;
    Encoder _encoder;
    Preparer _preparer;
    qsizetype _last_size = -1;
    std::function<void()> _on_written;
    QString _path;
    bool _read_only = false;
    bool _dirty = false;
    bool _asked = false;
    bool _scheduled = false;
    int _writes = 0;
    qint64 _bytes = 0;
    int _failures = 0;
    qsizetype _background_bytes = BACKGROUND_BYTES;
    // The write in flight: its thread, and its outcome once the thread is done.
    std::thread _worker;
    bool _in_flight = false;
    bool _worker_ok = false;
    QString _worker_error;
    qsizetype _worker_size = 0;
    quint64 _generation = 0;
    // Context of the queued end-of-frame call; destroyed with the file so a late call is dropped.
    std::unique_ptr<QObject> _context;
};
