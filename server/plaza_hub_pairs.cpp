/*
 * Pairs up two people of one plaza in two steps, an invitation and its answer. The pending
 * invitation lives in the invited person's Member record, which has room for one, so a newer
 * invitation replaces the older. An accepted pair is announced to the whole plaza and not stored.
 */
#include "net/wire.h"
#include "server/plaza_hub.h"

#include <algorithm>

QString PlazaHub::invite(int connection, const QString& name, const QString& kind, double now) {
    Member* m = _member(connection);
    if (!m || !has(connection))
        return QStringLiteral("sin_plaza");
    if (std::find(PAIRS.begin(), PAIRS.end(), kind) == PAIRS.end())
        return QStringLiteral("mensaje_invalido");
    int other_id = find(connection, name);
    Member* other = _member(other_id);
    if (!other)
        return QStringLiteral("pareja_no_esta");
    if (!PlazaGeometry::within(m->pos, other->pos, PAIR_REACH))
        return QStringLiteral("pareja_lejos");
    if (!_elapsed(now, m->last_invite, PAIR_COOLDOWN))
        return QStringLiteral("pareja_muy_rapido");
    // Set after the checks, so an invitation refused for distance or a wrong name does not start
    // the cooldown.
    m->last_invite = now;
    other->invited_by = connection;
    other->invite = kind;
    other->invite_until = now + PAIR_INVITE_SECONDS;
    // The inviter is not told about a block.
    if (!_ignores || !_ignores(other_id, m->identity))
        _send_to(other_id, QJsonObject{{wire::TYPE, wire::type::PLAZA_INVITATION},
                                       {wire::key::NAME, m->name},
                                       {wire::key::KIND, kind},
                                       {wire::key::SECONDS, PAIR_INVITE_SECONDS}});
    return {};
}

QString PlazaHub::answer(int connection, const QString& name, bool accepted, double now) {
    Member* m = _member(connection);
    Plaza* plaza = _plaza_of(connection);
    if (!m || !plaza)
        return QStringLiteral("sin_plaza");
    int inviter_id = find(connection, name);
    Member* inviter = _member(inviter_id);
    // The inviter must still be found under that name in this plaza and be the connection that
    // wrote the slot; the last instant of the time limit still counts.
    bool pending = inviter && m->invited_by == inviter_id && now <= m->invite_until;
    // Copied before the slot is cleared. Clearing comes ahead of the checks below, so an answer
    // uses up the invitation even when it is late, declined or too far away.
    QString kind = m->invite;
    m->invited_by = -1;
    m->invite.clear();
    if (!pending)
        return QStringLiteral("pareja_vencida");
    if (!accepted) {
        _send_to(inviter_id, QJsonObject{{wire::TYPE, wire::type::PLAZA_PAIR_DECLINED},
                                         {wire::key::NAME, m->name}});
        return {};
    }
    // Accepting allows 1.5 times the inviting distance, which leaves room for steps taken in
    // between. `inviter` cannot be null here, since `pending` requires it.
    if (!PlazaGeometry::within(m->pos, inviter->pos, PAIR_REACH * PAIR_ACCEPT_FACTOR))
        return QStringLiteral("pareja_lejos");
    m->seat = -1;
    inviter->seat = -1;
    _to_all(*plaza, QJsonObject{{wire::TYPE, wire::type::PLAZA_ACTION},
                                {wire::key::KIND, "pareja"},
                                {wire::key::PAIR, kind},
                                {wire::key::NAME, inviter->name},
                                {wire::key::WITH, m->name}});
    return {};
}
