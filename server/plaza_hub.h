#pragma once

#include "core/rng.h"
#include "net/plaza_geometry.h"
#include "net/plaza_rules.h"
#include "server/deadline_queue.h"

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QLatin1StringView>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <utility>
#include <vector>

// The plazas: numbered squares of up to 16 people who walk, sit, hold snacks, throw coins,
// chat, pair up and fight timed virus raids. A plain object owned by the lobby, which forwards
// the plaza messages, passes its clock into every timed call and calls `tick` every frame; the
// hub knows connections only by number and talks to them through callbacks. All of it runs on
// the lobby's thread. Operations return "" on success or the error code for the asker.
class PlazaHub {
public:
    // Delivers one message to one connection.
    using SendFn = std::function<void(int connection, const QJsonObject& message)>;
    // Delivers one message, serialised once as compact UTF-8 JSON (one text frame), to every
    // connection listed, in that order. When set, every message for the members of a plaza
    // (moves, actions, chat, raid news) goes through it; messages meant for one person still go
    // through SendFn. The transport can then turn the frame into its wire form once and write
    // the same bytes to each socket.
    using BroadcastFn = std::function<void(const QList<int>& connections, const QByteArray& frame)>;
    // Whether the receiver behind `connection` has blocked `identity`.
    using IgnoresFn = std::function<bool(int connection, const QString& identity)>;
    // Credits raid points to an account; called after the person's "fin" message.
    using RewardFn = std::function<void(int connection, const QString& identity, int points)>;

    static constexpr int SIZE = PlazaRules::SIZE;
    static constexpr QRectF WALK = PlazaGeometry::WALK;
    static constexpr QPointF SPAWN = PlazaGeometry::SPAWN;
    static constexpr QPointF SPAWN_SPREAD = PlazaGeometry::SPAWN_SPREAD;
    static constexpr QPointF FOUNTAIN = PlazaGeometry::FOUNTAIN;
    static constexpr QPointF FOUNTAIN_RADII = PlazaGeometry::FOUNTAIN_RADII;
    static constexpr std::array<QPointF, 4> SEATS = PlazaGeometry::SEATS;
    static constexpr std::array<QLatin1StringView, 3> SNACKS = PlazaRules::SNACKS;
    static constexpr double SNACK_SECONDS = PlazaRules::SNACK_SECONDS;
    static constexpr double COIN_COOLDOWN = 3.0;
    static constexpr double CHAT_COOLDOWN = 2.0;
    static constexpr int CHAT_KEPT = 40;
    static constexpr int QUICK_PHRASES = 8;

    static constexpr double ATTACK_FIRST_MIN = 90.0;
    static constexpr double ATTACK_FIRST_MAX = 150.0;
    static constexpr double ATTACK_EVERY_MIN = 300.0;
    static constexpr double ATTACK_EVERY_MAX = 480.0;
    static constexpr double ATTACK_WARNING = 5.0;
    static constexpr double ATTACK_SECONDS = 40.0;
    static constexpr double ATTACK_END_SECONDS = PlazaRules::ATTACK_END_SECONDS;
    static constexpr int VIRUS_BASE = 8;
    static constexpr int VIRUS_PER_PERSON = 4;
    static constexpr int VIRUS_MAX = PlazaRules::VIRUS_MAX;
    static constexpr double VIRUS_SPAWN_PART = 0.55;
    static constexpr int MALWARE_EVERY = 5;
    static constexpr int MALWARE_LIFE = 3;
    static constexpr double VIRUS_REACH = PlazaRules::VIRUS_REACH;
    static constexpr double TAP_COOLDOWN = PlazaRules::TAP_COOLDOWN;
    static constexpr int ATTACK_PTS = 10;
    static constexpr int ATTACK_REWARDS_PER_DAY = 3;
    // The reward day runs on UTC-6.
    static constexpr std::int64_t REWARD_DAY_OFFSET = 6 * 3600;

    static constexpr std::array<QLatin1StringView, 3> PAIRS = PlazaRules::PAIRS;
    static constexpr double PAIR_REACH = PlazaRules::PAIR_REACH;
    static constexpr double PAIR_ACCEPT_FACTOR = 1.5;
    static constexpr double PAIR_INVITE_SECONDS = PlazaRules::PAIR_INVITE_SECONDS;
    static constexpr double PAIR_COOLDOWN = 3.0;

    // A seed of 0 or more makes spawn places and raid timing repeatable.
    explicit PlazaHub(SendFn send, std::int64_t random_seed = -1);

    void set_broadcast(BroadcastFn fn) { _broadcast = std::move(fn); }
    void set_ignores(IgnoresFn fn) { _ignores = std::move(fn); }
    void set_reward(RewardFn fn) { _reward = std::move(fn); }

    static QPointF out_of_fountain(QPointF p) { return PlazaGeometry::out_of_fountain(p); }
    // The UTC-6 day number of a Unix time.
    static std::int64_t reward_day(double unix_time);

    // `info` holds "identidad", "nombre", "look", "mascota" and "cuenta"; `wanted` 0 lets the
    // hub choose. Returns "", "plaza_no_existe" or "plaza_llena".
    QString enter(int connection, const QJsonObject& info, int wanted, const QList<int>& friend_ids,
                  double now);
    // A non-empty reason is told to the leaver with "plaza_fuera".
    void leave(int connection, const QString& reason = QStringLiteral("saliste"));
    void move(int connection, QPointF point);
    QString sit(int connection, int seat);
    void stand(int connection);
    QString snack(int connection, const QString& snack_id, double now);
    QString coin(int connection, double now);
    // `phrase` 1..QUICK_PHRASES sends a quick phrase; 0 sends `text`, already cleaned and
    // filtered by the caller.
    QString chat(int connection, const QString& text, int phrase, double now);
    void restyle(int connection, const QString& look, const QString& pet);
    // One entry per open plaza by increasing number.
    QJsonArray list(int connection, const QList<int>& friend_ids) const;

    // Advances every plaza's raid; `unix_time` decides the reward day.
    void tick(double now, double unix_time);
    void start_attack(int number, double now);
    QString tap_virus(int connection, int virus_id, double now, double unix_time);
    QString attack_of(int connection) const;
    QJsonArray viruses_of(int connection) const;

    QString invite(int connection, const QString& name, const QString& kind, double now);
    QString answer(int connection, const QString& name, bool accepted, double now);

    bool has(int connection) const { return _where.contains(connection); }
    int plaza_of(int connection) const { return _where.value(connection, 0); }
    int plaza_count() const { return int(_plazas.size()); }
    int people() const { return int(_members.size()); }
    QList<int> members_with(int connection) const;
    QString name_of(int connection) const;
    // Another person of the connection's plaza with that name, -1 when none.
    int find(int connection, const QString& name) const;
    QStringList said_by(int connection, const QString& identity) const;

private:
    struct Member {
        int id = 0;
        QString identity;
        QString name;
        QString base_name;
        QString look;
        QString pet;
        QPointF pos = PlazaGeometry::SPAWN;
        int seat = -1;
        QString snack;
        double snack_until = 0.0;
        double last_coin = -1000.0;
        double last_chat = -1000.0;
        bool account = false;
        double last_tap = -1000.0;
        double last_invite = -1000.0;
        int cleaned = 0;
        int invited_by = -1;
        QString invite;
        double invite_until = 0.0;
    };

    struct ChatLine {
        QString identity;
        QString text;
    };

    struct Virus {
        int id = 0;
        bool malware = false;
        QPointF pos;
        int life = 1;
    };

    struct Plaza {
        int number = 0;
        QList<int> members;
        QList<ChatLine> chat_log;
        QString attack;
        double phase_until = 0.0;
        double next_attack = 0.0;
        std::map<int, Virus> viruses;
        int virus_total = 0;
        int virus_out = 0;
        int virus_cleaned = 0;
        int virus_next_id = 1;
        // Order of opening among every plaza the hub ever opened: raids advance in this order.
        std::uint64_t serial = 0;
        // When the raid next has something to do (see _schedule); infinity while not queued.
        double wake = std::numeric_limits<double>::infinity();
    };

    struct RewardCount {
        std::int64_t day = 0;
        int times = 0;
    };

    // plaza_hub.cpp: membership, records and delivery.
    int _choose(int connection, const QList<int>& friend_ids) const;
    Plaza& _open(int number, double now);
    QString _unique_name(const Plaza& plaza, const QString& base) const;
    Member* _member(int connection);
    const Member* _member(int connection) const;
    Plaza* _plaza_of(int connection);
    const Plaza* _plaza_of(int connection) const;
    void _drop_plaza(int number);

    QJsonObject _person(const Member& m, double now) const;
    QJsonObject _snapshot(int connection, double now) const;
    QJsonObject _action(const Member& m, const QString& kind) const;

    void _send_to(int connection, const QJsonObject& message) const;
    // To every member in order of entering, skipping `except`.
    void _to_all(const Plaza& plaza, const QJsonObject& message, int except = -1) const;
    // To every member who has not blocked `identity`.
    void _to_all_but_blockers(const Plaza& plaza, const QJsonObject& message,
                              const QString& identity) const;
    void _deliver(const QList<int>& receivers, const QJsonObject& message) const;
    static bool _elapsed(double now, double since, double span);

    // plaza_hub_raids.cpp
    void _tick_plaza(Plaza& plaza, double now, double unix_time);
    void _begin_attack(Plaza& plaza, double now);
    void _spawn_due(Plaza& plaza, double now);
    void _end_raid(Plaza& plaza, double now, double unix_time);
    QJsonObject _raid_state(const Plaza& plaza, double now) const;
    // Queues the plaza for the tick at which its raid phase has something to do: the next
    // attack while calm, the phase's end while warned or closing, every tick while attacked.
    void _schedule(Plaza& plaza);
    static QJsonObject _virus_record(const Virus& v);

    SendFn _send;
    BroadcastFn _broadcast;
    IgnoresFn _ignores;
    RewardFn _reward;
    Rng _rng;
    QHash<QString, RewardCount> _rewards;
    // The day all of `_rewards` belongs to.
    std::int64_t _rewards_day = 0;
    std::map<int, Plaza> _plazas;
    std::uint64_t _opened = 0;
    // (plaza number, serial) by wake time, so a tick looks only at the plazas with work due.
    DeadlineQueue<std::pair<int, std::uint64_t>> _wake;
    QHash<int, Member> _members;
    QHash<int, int> _where;
};
