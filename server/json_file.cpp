/*
 * Reads, encodes and atomically replaces a JSON document, and folds a store's many save requests
 * into few writes. save_soon() raises the dirty and asked flags and queues one flush(); flush()
 * and close() both lead to _write_now(), which writes on the spot or starts a worker thread. The
 * worker fills in only the _worker_ outcome fields, and they are read after the join, so no lock
 * is needed. A queued call or wait() brings the outcome back to _finish_background(), which
 * settles flags and counters.
 */
#include "server/json_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonParseError>
#include <QMetaObject>
#include <QSaveFile>
#include <QtDebug>

JsonFile::Loaded JsonFile::read(const QString& path) {
    Loaded out;
    QFile file(path);
    if (!file.exists())
        return out;
    if (!file.open(QIODevice::ReadOnly)) {
        out.status = Status::Damaged;
        out.error = file.errorString();
        return out;
    }
    QJsonParseError err;
    out.doc = QJsonDocument::fromJson(file.readAll(), &err);
    if (err.error != QJsonParseError::NoError) {
        out.status = Status::Damaged;
        out.error = err.errorString();
        out.doc = {};
        return out;
    }
    out.status = Status::Ok;
    return out;
}

JsonFile::Loaded JsonFile::read_object(const QString& path) {
    Loaded out = read(path);
    if (out.ok() && !out.doc.isObject()) {
        out.status = Status::Damaged;
        out.error = QStringLiteral("not an object");
        out.doc = {};
    }
    return out;
}

QJsonObject JsonFile::read_documents(const QString& path, bool* ok) {
    if (ok)
        *ok = true;
    if (path.isEmpty())
        return {};
    const Loaded loaded = read_object(path);
    // Only Damaged clears `ok`; a missing file counts as having no documents yet. In both cases
    // the document is null and object() gives {}.
    if (loaded.status == Status::Damaged && ok)
        *ok = false;
    return loaded.doc.object();
}

QByteArray JsonFile::encode(const QJsonObject& object, Style style) {
    if (style == Style::Compact)
        return QJsonDocument(object).toJson(QJsonDocument::Compact);
    // Qt indents with four spaces; strings never hold a raw line break, so every run of spaces
    // at the start of a line is indentation.
    const QByteArray spaced = QJsonDocument(object).toJson(QJsonDocument::Indented);
    QByteArray out;
    out.reserve(spaced.size());
    qsizetype i = 0;
    while (i < spaced.size()) {
        qsizetype spaces = 0;
        while (i + spaces < spaced.size() && spaced[i + spaces] == ' ')
            ++spaces;
        // Eight leading spaces become two tabs; a remainder is kept, so six would give one tab and
        // two spaces.
        out.append(QByteArray(spaces / 4, '\t'));
        out.append(QByteArray(spaces % 4, ' '));
        i += spaces;
        const qsizetype end = spaced.indexOf('\n', i);
        // The line break is copied with its line, so `i` lands on the next indentation. Without
        // one, the rest of the text is taken and the loop ends.
        const qsizetype stop = end < 0 ? spaced.size() : end + 1;
        out.append(spaced.constData() + i, stop - i);
        i = stop;
    }
    return out;
}

bool JsonFile::write(const QString& path, const QByteArray& bytes, QString* error) {
    const QString target = QFileInfo(path).absoluteFilePath();
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    // commit() flushes the temporary file to disk before renaming it over the target.
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

QString JsonFile::keep_damaged(const QString& path) {
    QString copy = path + QStringLiteral(".danado");
    for (int n = 2; QFileInfo::exists(copy); ++n)
        copy = path + QStringLiteral(".danado.%1").arg(n);
    return QFile::copy(path, copy) ? copy : QString();
}

JsonFile::JsonFile(const QString& owner, Encoder encoder)
    : _owner(owner), _encoder(std::move(encoder)), _context(std::make_unique<QObject>()) {}

JsonFile::~JsonFile() {
    // Last chance for changes not yet written (the owner normally calls close() at shutdown).
    wait();
    // Tested after wait(), which may have found a failed write or newer changes. In read-only mode
    // close() could only log a refusal and count a failure.
    if (_dirty && !_read_only)
        close();
}

QJsonObject JsonFile::load(bool operators_file, bool* damaged) {
    if (damaged)
        *damaged = false;
    if (_path.isEmpty())
        return {};
    const Loaded loaded = read_object(_path);
    if (loaded.ok())
        return loaded.doc.object();
    if (loaded.status == Status::Missing)
        return {};
    if (damaged)
        *damaged = true;
    const QString copy = keep_damaged(_path);
    qCritical().noquote()
        << QStringLiteral("%1: %2 no es JSON válido; se empieza en blanco y se guarda una copia.")
               .arg(_owner, _path);
    // With a copy made and a file that is not the operators', saving stays on and the next write
    // replaces the damaged document.
    if (copy.isEmpty()) {
        qCritical().noquote()
            << QStringLiteral("%1: no se pudo copiar %2; no se reemplazará").arg(_owner, _path);
        _read_only = true;
    } else if (operators_file) {
        _read_only = true;
    }
    return {};
}

void JsonFile::set_path(const QString& path) {
    // The write in flight has its own copy of the old path; settling it first keeps its outcome
    // and log line with that path.
    wait();
    _path = path;
    if (path.isEmpty()) {
        _dirty = false;
        _asked = false;
    }
}

void JsonFile::save_soon() {
    if (_path.isEmpty())
        return;
    // Dirty means the disk is behind; asked means an attempt is due. A failed write leaves dirty
    // up but asked down, so flush() does not retry it every frame.
    _dirty = true;
    _asked = true;
    if (_scheduled)
        return;
    _scheduled = true;
    QMetaObject::invokeMethod(
        _context.get(),
        [this] {
            // Lowered before the flush, so that a save_soon() made from the _on_written callback
            // can queue another call.
            _scheduled = false;
            flush();
        },
        Qt::QueuedConnection);
}

bool JsonFile::flush() {
    if (!_asked || _in_flight)
        return !_dirty;
    return _write_now();
}

bool JsonFile::close() {
    wait();
    if (!_dirty)
        return true;
    // Stays on this thread, so the answer is final on return. It looks at dirty rather than asked,
    // which is how a failed write gets its retry.
    return _write_now(false);
}

void JsonFile::wait() {
    if (!_in_flight)
        return;
    _worker.join();
    _finish_background();
}

bool JsonFile::_write_now(bool allow_background) {
    if (_path.isEmpty()) {
        _asked = false;
        return true;
    }
    if (_in_flight)
        return false; // stays asked: written when the write in flight is done
    // Lowered before the data is read: a request that arrives later raises it again, and
    // _written() then keeps the document dirty.
    _asked = false;
    if (_read_only) {
        qWarning().noquote() << QStringLiteral("%1: %2 no se pudo leer; no se reemplaza")
                                    .arg(_owner, _path);
        ++_failures;
        return false;
    }
    QByteArray bytes;
    if (_preparer) {
        std::function<QByteArray()> build = _preparer();
        if (!build) {
            ++_failures;
            return false;
        }
        // The size is unknown until `build` runs, so it is estimated. With the default limit of
        // 4194304 bytes, a last write of 5000000 moves both building and writing to the thread.
        if (allow_background && _expected_size() >= _background_bytes) {
            _start_background(std::move(build));
            return false;
        }
        bytes = build();
    } else {
        bytes = _encoder();
        // The encoder has already run here, so only the disk work can move to the thread. The
        // false returned then means "not saved yet" and counts no failure.
        if (!bytes.isNull() && allow_background && bytes.size() >= _background_bytes) {
            _start_background([bytes] { return bytes; });
            return false;
        }
    }
    if (bytes.isNull()) {
        ++_failures;
        return false;
    }
    QString error;
    if (!write(_path, bytes, &error)) {
        // Kept dirty: the whole document goes out with the next save.
        qCritical().noquote() << QStringLiteral("%1: no se pudo escribir %2 (%3)")
                                     .arg(_owner, _path, error);
        ++_failures;
        return false;
    }
    return _written(bytes.size());
}

qsizetype JsonFile::_expected_size() const {
    // -1 means nothing has been written by this object yet; a file that does not exist has size 0.
    return _last_size >= 0 ? _last_size : QFileInfo(_path).size();
}

// Also answers false after a good write, when another save was asked for in the meantime.
bool JsonFile::_written(qsizetype size) {
    _last_size = size;
    ++_writes;
    _bytes += size;
    if (_on_written)
        _on_written();
    // Changes asked for while the bytes were on their way are still to be written.
    _dirty = _asked;
    return !_dirty;
}

void JsonFile::_start_background(std::function<QByteArray()> build) {
    _in_flight = true;
    // If wait() settles write 7 and write 8 starts before 7's queued call runs, that call sees 7
    // against 8 and does nothing. Otherwise it would block the owner's thread joining write 8.
    const quint64 generation = ++_generation;
    // The thread works on its own copies; the owner goes on changing its data meanwhile.
    _worker = std::thread([this, build = std::move(build), path = _path, generation] {
        const QByteArray bytes = build();
        // Stays as the logged reason when `build` gives null bytes, because write() is then not
        // called.
        QString error = QStringLiteral("no se pudo preparar el documento");
        const bool ok = !bytes.isNull() && write(path, bytes, &error);
        _worker_size = bytes.size();
        _worker_ok = ok;
        _worker_error = error;
        QMetaObject::invokeMethod(
            _context.get(),
            [this, generation] {
                // wait() may have taken this outcome already, and even started another write.
                if (_in_flight && generation == _generation) {
                    _worker.join();
                    _finish_background();
                }
            },
            Qt::QueuedConnection);
    });
}

void JsonFile::_finish_background() {
    // The thread must be joined before this runs. Lowering the flag also lets _write_now() accept
    // the next write.
    _in_flight = false;
    if (!_worker_ok) {
        qCritical().noquote() << QStringLiteral("%1: no se pudo escribir %2 (%3)")
                                     .arg(_owner, _path, _worker_error);
        ++_failures;
        return; // still dirty: the whole document goes out with the next save
    }
    _written(_worker_size);
    // The flush queued for those changes may already have run and turned back because of the write
    // in flight, so a new one is scheduled.
    if (_dirty)
        save_soon();
}
