#include "server/minigame_records.h"

#include "core/cosmetics.h"
#include "core/json_util.h"

#include <cmath>

MinigameRecords::MinigameRecords(const QString& path)
    : _file(QStringLiteral("MinigameRecords"), [this] {
          QJsonObject all;
          for (auto it = _tables.cbegin(); it != _tables.cend(); ++it)
              all.insert(it.key(), it.value());
          return JsonFile::encode(all, JsonFile::Style::Compact);
      }) {
    _file.set_path(path);
    const QJsonObject all = _file.load();
    for (auto it = all.begin(); it != all.end(); ++it)
        _tables.insert(it.key(), it.value().toObject());
}

void MinigameRecords::use_database(Database* database, const Database::Table& table) {
    _file.set_path(QString());
    _db = database;
    _tables.clear();
    for (auto it = table.begin(); it != table.end(); ++it)
        _tables.insert(it.key(), it.value().toObject());
    if (_db)
        _db->connect_table(TABLE, [this](const QString& key) { return document(key); });
}

Database::Doc MinigameRecords::document(const QString& key) const {
    const auto it = _tables.constFind(key);
    if (it == _tables.cend())
        return std::nullopt;
    return QJsonValue(*it);
}

qint64 MinigameRecords::week_of(double time) {
    return qint64(std::floor((time - double(Cosmetics::SHOP_EPOCH)) / double(Cosmetics::WEEK)));
}

QString MinigameRecords::key_of(qint64 week, const QString& game) {
    return QStringLiteral("%1:%2").arg(week).arg(game);
}

int MinigameRecords::submit(const QString& identity, const QString& name, const QString& game,
                            qint64 points, double time) {
    if (identity.isEmpty() || !reachable(game, points))
        return -1;
    const auto last = _last_submit.constFind(identity);
    if (last != _last_submit.cend() && time - *last < SUBMIT_COOLDOWN)
        return -1;
    _last_submit.insert(identity, time);

    const qint64 week = week_of(time);
    const QString key = key_of(week, game);
    QJsonObject table = _tables.value(key);
    QJsonArray top = table.value(QStringLiteral("top")).toArray();
    for (qsizetype i = 0; i < top.size(); ++i) {
        const QJsonObject e = top.at(i).toObject();
        if (e.value(QStringLiteral("cuenta")).toString() != identity)
            continue;
        if (json::int_of(e, QStringLiteral("puntos")) >= points)
            return int(i) + 1;
        top.removeAt(i);
        break;
    }
    qsizetype place = top.size();
    for (qsizetype i = 0; i < top.size(); ++i)
        if (json::int_of(top.at(i).toObject(), QStringLiteral("puntos")) < points) {
            place = i;
            break;
        }
    if (place >= TOP)
        return 0;
    top.insert(place, QJsonObject{{QStringLiteral("cuenta"), identity},
                                  {QStringLiteral("nombre"), name},
                                  {QStringLiteral("puntos"), points}});
    while (top.size() > TOP)
        top.removeLast();
    table.insert(QStringLiteral("semana"), week);
    table.insert(QStringLiteral("juego"), game);
    table.insert(QStringLiteral("top"), top);
    _tables.insert(key, table);
    _store(key);
    return int(place) + 1;
}

void MinigameRecords::_store(const QString& key) {
    if (_db) {
        _db->changed(TABLE, key);
        _db->flush_soon();
    } else {
        _file.save_soon();
    }
}

bool MinigameRecords::reachable(const QString& game, qint64 points) {
    for (const auto& m : MAX)
        if (m.first == game)
            return points > 0 && points <= m.second;
    return false;
}

QJsonObject MinigameRecords::tables(double time) const {
    const qint64 week = week_of(time);
    QJsonObject out;
    for (const auto& m : MAX) {
        QJsonArray rows;
        const QJsonArray top =
            _tables.value(key_of(week, m.first)).value(QStringLiteral("top")).toArray();
        for (const QJsonValue& v : top) {
            const QJsonObject e = v.toObject();
            // A stored score no play can reach (a hand-edited or older file) is never shown.
            const QJsonValue points = e.value(QStringLiteral("puntos"));
            if (!points.isDouble() || points.toDouble() != std::floor(points.toDouble()) ||
                !reachable(m.first, qint64(points.toDouble())))
                continue;
            rows.append(QJsonObject{{QStringLiteral("nombre"), e.value(QStringLiteral("nombre"))},
                                    {QStringLiteral("puntos"), e.value(QStringLiteral("puntos"))}});
        }
        out.insert(m.first, rows);
    }
    return out;
}

void MinigameRecords::rename(const QString& identity, const QString& name, double time) {
    const qint64 week = week_of(time);
    for (const auto& m : MAX) {
        const QString key = key_of(week, m.first);
        auto it = _tables.find(key);
        if (it == _tables.end())
            continue;
        QJsonArray top = it->value(QStringLiteral("top")).toArray();
        bool changed = false;
        for (qsizetype i = 0; i < top.size(); ++i) {
            QJsonObject e = top.at(i).toObject();
            if (e.value(QStringLiteral("cuenta")).toString() != identity ||
                e.value(QStringLiteral("nombre")).toString() == name)
                continue;
            e.insert(QStringLiteral("nombre"), name);
            top.replace(i, e);
            changed = true;
        }
        if (!changed)
            continue;
        it->insert(QStringLiteral("top"), top);
        _store(key);
    }
}
