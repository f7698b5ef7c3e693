/*
 * Applies what one person does in their plaza and tells the members. Each operation finds the
 * member and plaza from the connection number, runs its checks, changes the Member record and then
 * sends the news. The checks come before any change, so a refused request leaves no trace in the
 * state. Times come from the caller's `now`, which must stay on one clock because cooldowns
 * compare it with stored stamps.
 */
#include "net/wire.h"
#include "server/plaza_hub.h"

#include <cmath>

void PlazaHub::move(int connection, QPointF point) {
    Member* m = _member(connection);
    Plaza* plaza = _plaza_of(connection);
    if (!m || !plaza)
        return;
    if (!std::isfinite(point.x()) || !std::isfinite(point.y())) {
        // The lobby refuses such moves; never let one poison a position.
        Q_ASSERT_X(false, "PlazaHub::move", "non-finite point");
        // Q_ASSERT_X does nothing in a release build, so there this warning and the return are
        // what keep the old position.
        qWarning("PlazaHub::move: non-finite point from connection %d ignored", connection);
        return;
    }
    m->pos = PlazaGeometry::walk_to(point);
    // Tested against the new position, so it must follow the assignment above. A seat lost this
    // way sends no "levantarse"; the others get just the move.
    if (m->seat >= 0 && !PlazaGeometry::keeps_seat(m->pos, m->seat))
        m->seat = -1;
    _to_all(*plaza,
            QJsonObject{{wire::TYPE, wire::type::PLAZA_MOVE},
                        {wire::key::NAME, m->name},
                        {wire::key::X, m->pos.x()},
                        {wire::key::Y, m->pos.y()}},
            connection);
}

QString PlazaHub::sit(int connection, int seat) {
    Member* m = _member(connection);
    Plaza* plaza = _plaza_of(connection);
    if (!m || !plaza)
        return QStringLiteral("sin_plaza");
    if (!PlazaGeometry::valid_seat(seat))
        return QStringLiteral("mensaje_invalido");
    // A plaza keeps no seat table: a seat is taken when another member's `seat` holds its number.
    // Skipping the asker lets them sit again where they are, and moving to another seat frees the
    // old one by overwriting it.
    for (int id : std::as_const(plaza->members)) {
        const Member* other = _member(id);
        if (id != connection && other && other->seat == seat)
            return QStringLiteral("asiento_ocupado");
    }
    m->seat = seat;
    m->pos = PlazaGeometry::seat_point(seat);
    QJsonObject message = _action(*m, QStringLiteral("sentarse"));
    message.insert(wire::key::SEAT, seat);
    _to_all(*plaza, message);
    return {};
}

void PlazaHub::stand(int connection) {
    Member* m = _member(connection);
    Plaza* plaza = _plaza_of(connection);
    if (!m || !plaza || m->seat < 0)
        return;
    m->seat = -1;
    _to_all(*plaza, _action(*m, QStringLiteral("levantarse")));
}

QString PlazaHub::snack(int connection, const QString& snack_id, double now) {
    Member* m = _member(connection);
    Plaza* plaza = _plaza_of(connection);
    if (!m || !plaza)
        return QStringLiteral("sin_plaza");
    if (!PlazaRules::is_snack(snack_id))
        return QStringLiteral("mensaje_invalido");
    m->snack = snack_id;
    // A new snack replaces the current one and restarts its time. The message carries a duration
    // instead of this deadline, so receivers need not share the server's clock.
    m->snack_until = now + SNACK_SECONDS;
    QJsonObject message = _action(*m, QStringLiteral("snack"));
    message.insert(wire::key::SNACK, snack_id);
    message.insert(wire::key::SECONDS, SNACK_SECONDS);
    _to_all(*plaza, message);
    return {};
}

QString PlazaHub::coin(int connection, double now) {
    Member* m = _member(connection);
    Plaza* plaza = _plaza_of(connection);
    if (!m || !plaza)
        return QStringLiteral("sin_plaza");
    if (!_elapsed(now, m->last_coin, COIN_COOLDOWN))
        return QStringLiteral("moneda_muy_rapida");
    // Stamped on success alone: after a throw at 10.0, a refusal at 12.0 leaves the wait counting
    // from 10.0.
    m->last_coin = now;
    _to_all(*plaza, _action(*m, QStringLiteral("moneda")));
    return {};
}

QString PlazaHub::chat(int connection, const QString& text, int phrase, double now) {
    Member* m = _member(connection);
    Plaza* plaza = _plaza_of(connection);
    if (!m || !plaza)
        return QStringLiteral("sin_plaza");
    if (phrase < 0 || phrase > QUICK_PHRASES || (phrase == 0 && text.isEmpty()))
        return QStringLiteral("mensaje_invalido");
    if (!_elapsed(now, m->last_chat, CHAT_COOLDOWN))
        return QStringLiteral("chat_muy_rapido");
    m->last_chat = now;
    QJsonObject message{{wire::TYPE, wire::type::CHAT},
                        {wire::key::NAME, m->name},
                        {wire::key::PLAZA, plaza->number}};
    if (phrase > 0) {
        message.insert(wire::key::PHRASE, phrase);
    } else {
        // Just typed text is logged, under the identity and not the shown name. The 41st line
        // pushes out the oldest.
        plaza->chat_log.append({m->identity, text});
        while (plaza->chat_log.size() > CHAT_KEPT)
            plaza->chat_log.removeFirst();
        message.insert(wire::key::TEXT, text);
    }
    _to_all_but_blockers(*plaza, message, m->identity);
    return {};
}

void PlazaHub::restyle(int connection, const QString& look, const QString& pet) {
    Member* m = _member(connection);
    Plaza* plaza = _plaza_of(connection);
    if (!m || !plaza)
        return;
    m->look = look;
    m->pet = pet;
    QJsonObject message = _action(*m, QStringLiteral("estilo"));
    message.insert(wire::key::COLOR, look);
    message.insert(wire::key::PET, pet);
    _to_all(*plaza, message);
}
