#include "server/maintenance.h"

#include "server/json_file.h"

#include <QFileInfo>
#include <QPointer>
#include <QtDebug>

void Maintenance::read_document(Database* database, const QString& path, DocumentCallback done) {
    if (database) {
        database->load_table(TABLE, [done](std::optional<Database::Table> table) {
            if (!table) {
                done(std::nullopt);
                return;
            }
            QJsonObject doc;
            for (auto it = table->cbegin(); it != table->cend(); ++it)
                doc.insert(it.key(), it.value());
            done(doc);
        });
        return;
    }
    const JsonFile::Loaded loaded = JsonFile::read_object(path);
    if (loaded.status == JsonFile::Status::Damaged) {
        done(std::nullopt);
        return;
    }
    done(loaded.doc.object());
}

bool Maintenance::write_key(const QString& path, const QString& key,
                            const std::optional<QJsonObject>& notice) {
    const QString target = QFileInfo(path).absoluteFilePath();
    const JsonFile::Loaded loaded = JsonFile::read_object(target);
    if (loaded.status == JsonFile::Status::Damaged) {
        qWarning().noquote()
            << QStringLiteral("Maintenance: %1 no es JSON válido; no se reemplaza").arg(target);
        return false;
    }
    QJsonObject doc = loaded.doc.object();
    if (notice)
        doc.insert(key, *notice);
    else
        doc.remove(key);
    QString error;
    if (!JsonFile::write(target, JsonFile::encode(doc, JsonFile::Style::Compact), &error)) {
        qCritical().noquote()
            << QStringLiteral("Maintenance: no se pudo escribir %1 (%2)").arg(target, error);
        return false;
    }
    return true;
}

void Maintenance::write_notice(Database* database, const QString& path, const QString& key,
                               std::optional<QJsonObject> notice, BoolCallback done) {
    if (database) {
        Database::Batch batch;
        batch[TABLE].insert(key, notice ? Database::Doc(QJsonValue(*notice)) : Database::Doc{});
        database->write_now(batch, std::move(done));
        return;
    }
    done(write_key(path, key, notice));
}

void Maintenance::read(Database* database, const QString& path,
                       std::function<void(std::optional<double>)> done) {
    read_document(database, path, [done](std::optional<QJsonObject> doc) {
        if (!doc) {
            done(std::nullopt);
            return;
        }
        const QJsonValue notice = doc->value(KEY);
        done(notice.isObject() ? notice.toObject().value(QStringLiteral("hora")).toDouble(0.0)
                               : 0.0);
    });
}

void Maintenance::write(Database* database, const QString& path, double time, BoolCallback done) {
    std::optional<QJsonObject> notice;
    if (time > 0)
        notice = QJsonObject{{QStringLiteral("hora"), time}};
    write_notice(database, path, KEY, notice, std::move(done));
}
