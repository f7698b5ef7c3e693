#pragma once

// A plaza hub wired to recording callbacks, shared by the plaza hub tests.

#include "server/plaza_hub.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

struct SentMessage {
    int to = 0;
    QJsonObject message;
    // Delivered as pre-serialised bytes (broadcast path).
    bool bytes = false;
    QByteArray frame;
};

struct RewardCall {
    int connection = 0;
    QString identity;
    int points = 0;
    // Position in `sent` when the reward was credited, to check it follows the "fin" message.
    qsizetype after = 0;
};

class HubFixture {
public:
    explicit HubFixture(std::int64_t seed = 7, bool bytes = false)
        : hub(
              [this](int c, const QJsonObject& m) {
                  sent.append({c, m, false, {}});
              },
              seed) {
        if (bytes)
            hub.set_broadcast([this](const QList<int>& connections, const QByteArray& frame) {
                ++broadcasts;
                for (int c : connections)
                    sent.append({c, QJsonDocument::fromJson(frame).object(), true, frame});
            });
        hub.set_ignores([this](int c, const QString& identity) {
            return blocks.contains({c, identity});
        });
        hub.set_reward([this](int c, const QString& identity, int points) {
            rewards.append({c, identity, points, sent.size()});
        });
    }

    static QString identity_of(const QString& name) { return QStringLiteral("id-") + name; }

    QString enter(int connection, const QString& name, int wanted = 0,
                  const QList<int>& friends = {}, double now = 0.0, bool account = true) {
        QJsonObject info{{"identidad", identity_of(name)},
                         {"nombre", name},
                         {"look", QStringLiteral("look-") + name},
                         {"mascota", ""},
                         {"cuenta", account}};
        return hub.enter(connection, info, wanted, friends, now);
    }

    // Messages received by `connection`, optionally only of one type.
    QList<QJsonObject> to(int connection, const QString& type = {}) const {
        QList<QJsonObject> out;
        for (const SentMessage& s : sent)
            if (s.to == connection && (type.isEmpty() || s.message.value("t").toString() == type))
                out.append(s.message);
        return out;
    }

    // The connections that received messages of one type, in delivery order.
    QList<int> receivers(const QString& type) const {
        QList<int> out;
        for (const SentMessage& s : sent)
            if (s.message.value("t").toString() == type)
                out.append(s.to);
        return out;
    }

    QStringList types() const {
        QStringList out;
        for (const SentMessage& s : sent)
            out.append(s.message.value("t").toString());
        return out;
    }

    // The receiver's view of the plaza: asking for the plaza one is in re-sends the snapshot.
    QJsonObject snapshot(int connection, double now = 0.0) {
        sent.clear();
        hub.enter(connection, {}, hub.plaza_of(connection), {}, now);
        QList<QJsonObject> got = to(connection, "plaza");
        sent.clear();
        return got.isEmpty() ? QJsonObject() : got.last();
    }

    QJsonObject person(int connection, double now = 0.0) {
        QString name = hub.name_of(connection);
        for (const auto& v : snapshot(connection, now).value("jugadores").toArray())
            if (v.toObject().value("nombre").toString() == name)
                return v.toObject();
        return {};
    }

    void block(int receiver, const QString& blocked_name) {
        blocks.insert({receiver, identity_of(blocked_name)});
    }

    QList<SentMessage> sent;
    int broadcasts = 0;
    QList<RewardCall> rewards;
    QSet<QPair<int, QString>> blocks;
    PlazaHub hub;
};
