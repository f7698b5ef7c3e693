// Netizen looks: the colour part's validation, the base colour, the style suffix of an account,
// the pet beside the look, and the free colour that keeps one room's members apart.
#include "server/lobby_server.h"

#include "core/cosmetics.h"
#include "net/wire.h"
#include "server/stats_store.h"

namespace {
// Style slots in the order they appear in a look.
const QStringList STYLE_SLOTS = {QStringLiteral("marco"), QStringLiteral("nombre"),
                                 QStringLiteral("pose"), QStringLiteral("fondo")};
} // namespace

// Accepts a colour, optionally followed by one accessory, as in "c:a", where "color:c" and
// "accesorio:a" must both exist as cosmetics. A '|' is refused because it separates the style
// parts that _style_suffix adds.
bool LobbyServer::valid_netizen(const QString& text) {
    if (text.contains(QLatin1Char('|')))
        return false;
    const QStringList pieces = text.split(QLatin1Char(':'));
    if (pieces.size() > 2 || pieces.first().isEmpty())
        return false;
    if (!Cosmetics::exists(QStringLiteral("color:") + pieces.first()))
        return false;
    return pieces.size() == 1 || Cosmetics::exists(QStringLiteral("accesorio:") + pieces.at(1));
}

// Cuts at the first '|' and then at the first ':', so "c:a|marco=m" gives "c".
QString LobbyServer::base_color(const QString& look) {
    return look.section(QLatin1Char('|'), 0, 0).section(QLatin1Char(':'), 0, 0);
}

// Slots that are empty or hold an item the identity does not own are skipped. With only marco and
// pose worn, the result has the form "|marco=m|pose=p", ready to be put after the colour part.
QString LobbyServer::_style_suffix(const QString& identity) const {
    const QJsonObject equipped = stats->equipped(identity);
    QString suffix;
    for (const QString& slot : STYLE_SLOTS) {
        const QString id = equipped.value(slot).toString();
        if (id.isEmpty() || !stats->owns(identity, id))
            continue;
        suffix += QLatin1Char('|') + slot + QLatin1Char('=') + Cosmetics::value(id);
    }
    return suffix;
}

QString LobbyServer::_pet_of(const QString& identity) const {
    const QString id = stats->equipped(identity).value(QStringLiteral("mascota")).toString();
    if (id.isEmpty() || !stats->owns(identity, id))
        return {};
    return Cosmetics::value(id);
}

// Looks clash by base colour alone, so the same colour with another accessory still counts as
// taken. A valid preference is returned whole if its colour is free; otherwise its accessory moves
// to a free colour drawn at random: "c:a" with c taken may become "d:a".
QString LobbyServer::_free_color(const QStringList& taken, const QString& preferred) {
    QSet<QString> used;
    for (const QString& look : taken)
        used.insert(base_color(look));
    const QString wanted = preferred.section(QLatin1Char('|'), 0, 0);
    const bool valid = valid_netizen(wanted);
    if (valid && !used.contains(base_color(wanted)))
        return wanted;
    const QString accessory = valid ? wanted.section(QLatin1Char(':'), 1, 1) : QString();
    QStringList free;
    for (const QString& colour : Cosmetics::FREE_COLORS)
        if (!used.contains(colour))
            free.append(colour);
    // Once every free colour is worn, the first is handed out again, so colours can repeat in a
    // room with more members than colours.
    const QString colour = free.isEmpty() ? Cosmetics::FREE_COLORS.first()
                                          : free.at(int(color_rng.randi_range(0, free.size() - 1)));
    return accessory.isEmpty() ? colour : colour + QLatin1Char(':') + accessory;
}

void LobbyServer::wear_own_look(int connection, const QJsonObject& look) {
    const Peer* p = peer(connection);
    if (p == nullptr || !stats)
        return;
    const QString identity = p->identity();
    const QString netizen = look.value(wire::key::NETIZEN).toString();
    if (!netizen.isEmpty())
        stats->set_netizen(identity, netizen);
    const QJsonObject equipped = look.value(QStringLiteral("equipado")).toObject();
    // Items are given before they are equipped, since _style_suffix and _pet_of leave out what the
    // identity does not own.
    for (auto it = equipped.begin(); it != equipped.end(); ++it)
        if (!it.value().toString().isEmpty())
            stats->give(identity, it.value().toString());
    stats->set_equipped(identity, equipped);
}
