// NeonDatabase: writing a batch, and finding the documents of a rejected batch.
#include "server/neon_database.h"

#include <QJsonDocument>

namespace {

QString json_text(const QJsonObject& object) {
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QString json_text(const QJsonArray& array) {
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

} // namespace

// Sorts the batch into one Group per table. A key has one entry in its table's map, so it ends up
// either among the upserts or among the deletes, never in both. Tables left with nothing to do are
// omitted, so a returned group has at least one entry.
QList<NeonDatabase::Group> NeonDatabase::_groups_of(const Batch& batch) {
    QList<Group> groups;
    for (auto t = batch.cbegin(); t != batch.cend(); ++t) {
        if (_table_name(t.key()).isEmpty())
            continue; // already reported as a programming error
        Group group;
        group.table = t.key();
        const QSet<QString> unreadable = _unreadable.value(t.key());
        for (auto k = t.value().cbegin(); k != t.value().cend(); ++k) {
            if (unreadable.contains(k.key())) {
                // Its stored document could not be read at load: whatever the store holds now
                // is not that record, so the row stays as it is.
                qCritical("NeonDatabase: no se escribe \"%s\" en %s: su fila guardada no se lee",
                          qUtf8Printable(k.key()), qUtf8Printable(t.key()));
                continue;
            }
            // An empty optional marks a deleted document. A JSON null is a value, so it is
            // upserted like any other document.
            if (!k.value().has_value()) {
                group.deletes.append(k.key());
            } else if (k.value()->isUndefined()) {
                Q_ASSERT_X(false, "NeonDatabase", "a source gave an undefined document");
                qWarning("NeonDatabase: documento indefinido para \"%s\" en %s; no se escribe",
                         qUtf8Printable(k.key()), qUtf8Printable(t.key()));
            } else {
                group.upserts.insert(k.key(), *k.value());
            }
        }
        if (group.size() > 0)
            groups.append(group);
    }
    return groups;
}

void NeonDatabase::_append_statements(const Group& group, QJsonArray& statements) const {
    const QString name = _table_name(group.table);
    if (!group.upserts.isEmpty()) {
        // All documents travel as one JSON object in a single parameter, which jsonb_each turns
        // back into rows: {"a":{..},"b":{..}} becomes two rows. The keys of the map are unique,
        // which matters because Postgres refuses an ON CONFLICT DO UPDATE that would touch the
        // same row twice.
        QJsonObject documents;
        for (auto d = group.upserts.cbegin(); d != group.upserts.cend(); ++d)
            documents.insert(d.key(), d.value());
        statements.append(
            _statement(QStringLiteral("INSERT INTO %1 (clave, datos) "
                                      "SELECT key, value FROM jsonb_each($1::jsonb) "
                                      "ON CONFLICT (clave) DO UPDATE "
                                      "SET datos = EXCLUDED.datos, actualizado = now()")
                           .arg(name),
                       QJsonArray{json_text(documents)}));
    }
    // Deleting a key that has no row is no error, so sending the same batch again does no harm
    // here.
    if (!group.deletes.isEmpty())
        statements.append(
            _statement(QStringLiteral("DELETE FROM %1 WHERE clave IN "
                                      "(SELECT jsonb_array_elements_text($1::jsonb))")
                           .arg(name),
                       QJsonArray{json_text(QJsonArray::fromStringList(group.deletes))}));
}

// The statements of all given groups share one transaction: they are applied together or not at
// all. That is why one bad document fails the whole batch and the callers then send smaller
// pieces.
void NeonDatabase::_send_groups(const QList<Group>& groups, std::function<void(Outcome)> done) {
    QJsonArray statements;
    for (const Group& group : groups)
        _append_statements(group, statements);
    _request(_transaction(statements),
             [done = std::move(done)](const Answer& answer) { done(answer.outcome); });
}

void NeonDatabase::_write(const Batch& batch, BoolCallback done) {
    const QList<Group> groups = _groups_of(batch);
    // Nothing is left to write, for instance when every key was skipped as unreadable. Answering
    // true without a request keeps the batch from being retried for ever.
    if (groups.isEmpty()) {
        done(true);
        return;
    }
    _send_groups(groups, [this, groups, done](Outcome outcome) {
        switch (outcome) {
        case Outcome::Ok:
            done(true);
            return;
        case Outcome::Transient:
            done(false);
            return;
        case Outcome::Refused:
        case Outcome::Rejected:
            break;
        }
        // With a single table, sending it on its own would only repeat the request that has just
        // failed, so its outcome is acted on directly.
        if (groups.size() == 1) {
            if (outcome == Outcome::Refused)
                done(false);
            else
                _isolate(groups.first(), [done](Outcome result) { done(result == Outcome::Ok); });
            return;
        }
        // One table's trouble must not hold back the others: send each table on its own.
        _send_each(groups, false, done);
    });
}

// Sends the groups one after another; each step starts from the answer to the previous one, and
// `refused` remembers whether any table so far was refused. For tables A refused, B written and C
// rejected for one document, C is isolated, B and the rest of C stay written, and the answer is
// false because of A.
void NeonDatabase::_send_each(QList<Group> groups, bool refused, BoolCallback done) {
    if (groups.isEmpty()) {
        // A refused table keeps its keys marked: the base sends the whole batch again later,
        // and the tables already written are written again unchanged.
        done(!refused);
        return;
    }
    const Group group = groups.takeFirst();
    _send_groups({group}, [this, group, groups, refused, done](Outcome outcome) {
        auto go_on = [this, groups, refused, done](Outcome result) {
            // A transient failure ends the chain at once: the remaining tables are not tried, and
            // false makes the base send the batch again.
            if (result == Outcome::Transient)
                done(false);
            else
                _send_each(groups, refused || result == Outcome::Refused, done);
        };
        if (outcome == Outcome::Rejected)
            _isolate(group, go_on);
        else
            go_on(outcome);
    });
}

// `group` was rejected for its data: halve it until the rejected documents stand alone, write
// every half that the database takes, and drop the rest.
void NeonDatabase::_isolate(const Group& group, std::function<void(Outcome)> done) {
    // The end of the halving: a lone entry that was rejected is the culprit. Ok here means
    // settled, not written, so the caller can go on.
    if (group.size() == 1) {
        _drop_rejected(group);
        done(Outcome::Ok);
        return;
    }
    Group first{group.table, {}, {}};
    Group second{group.table, {}, {}};
    // A group of two or more gives two non-empty halves, both smaller than the whole, so the
    // recursion ends. The index i runs on from the upserts into the deletes: with 3 upserts and 2
    // deletes, half is 2, the first part gets 2 upserts and the second gets 1 upsert and 2
    // deletes.
    const int half = group.size() / 2;
    int i = 0;
    for (auto d = group.upserts.cbegin(); d != group.upserts.cend(); ++d, ++i)
        (i < half ? first : second).upserts.insert(d.key(), d.value());
    for (const QString& key : group.deletes)
        (i++ < half ? first : second).deletes.append(key);

    // Sends one half and, if it is rejected as well, splits it further. With one bad document
    // among 8, the halves of 4, 2 and 1 cost six requests in all, and seven documents are written.
    auto settle = [this](const Group& part, std::function<void(Outcome)> then) {
        _send_groups({part}, [this, part, then](Outcome outcome) {
            if (outcome == Outcome::Rejected)
                _isolate(part, then);
            else
                then(outcome);
        });
    };
    // The second half waits for the first to be settled completely. A refused first half does not
    // stop it, but a transient failure does, since the whole batch will come again anyway.
    settle(first, [settle, second, done](Outcome a) {
        if (a == Outcome::Transient) {
            done(a);
            return;
        }
        settle(second, [a, done](Outcome b) {
            if (b == Outcome::Transient)
                done(b);
            else
                done(a == Outcome::Refused || b == Outcome::Refused ? Outcome::Refused
                                                                    : Outcome::Ok);
        });
    });
}

void NeonDatabase::_drop_rejected(const Group& group) {
    // The group holds exactly one entry, so an empty upserts map means that the entry is a delete.
    const QString key = group.upserts.isEmpty() ? group.deletes.value(0) : group.upserts.firstKey();
    const char* what = group.upserts.isEmpty() ? "el borrado" : "el documento";
    ++_rejected;
    qCritical("NeonDatabase: PERDIDO: la base de datos rechaza %s de \"%s\" en %s (%s); "
              "se descarta para que las demás escrituras sigan",
              what, qUtf8Printable(key), qUtf8Printable(group.table), qUtf8Printable(_last_error));
}
