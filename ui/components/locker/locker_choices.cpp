/*
 * Works out what a locker tab lists, which entry is chosen and how it is named and coloured, from
 * the cosmetics catalogue, the session's inventory and the worn slots. Ids tie the methods
 * together: a kind prefix plus a value for free colours and accessories, the catalogue's id for
 * other items, and an empty id for nothing worn. choices and chosen must build ids the same way,
 * or the chosen entry would match no listed one.
 */
#include "ui/components/locker/locker_choices.h"

#include "client/session.h"
#include "core/cosmetics.h"
#include "engine/tr.h"
#include "ui/arte/cosmetic_art.h"
#include "ui/arte/netizen_art.h"
#include "ui/palette.h"

namespace {
const QString LEAGUE_PREFIX = QStringLiteral("liga:");
}

// Without a session nothing counts as owned: the emote tab is empty and the others keep only their
// free entries.
QStringList LockerChoices::choices(const QString& tab, const Session* session) {
    if (tab == QLatin1String("emote"))
        return session ? session->my_emotes() : QStringList();
    QStringList out;
    if (tab == QLatin1String("color")) {
        for (const QString& c : Cosmetics::FREE_COLORS)
            out << QStringLiteral("color:") + c;
    } else {
        // The tabs that get this empty entry must be the ones has_none accepts; emotes have
        // already returned above.
        out << QString();
        if (tab == QLatin1String("accesorio"))
            for (const QString& a : Cosmetics::FREE_ACCESSORIES)
                out << QStringLiteral("accesorio:") + a;
    }
    // Two lists put league rewards first in one pass, while each group keeps the catalogue's
    // order.
    QStringList leagues, others;
    for (const QString& id : Cosmetics::of_type(tab)) {
        if (!session || !session->owns(id))
            continue;
        (Cosmetics::origin(id).startsWith(LEAGUE_PREFIX) ? leagues : others) << id;
    }
    return out + leagues + others;
}

// Counts the whole catalogue of the kind, owned or not, and leaves out the none tile. With 3 free
// and 10 catalogue items the total is 13, however few of them choices lists.
int LockerChoices::total(const QString& tab) {
    int free = 0;
    if (tab == QLatin1String("color"))
        free = int(Cosmetics::FREE_COLORS.size());
    else if (tab == QLatin1String("accesorio"))
        free = int(Cosmetics::FREE_ACCESSORIES.size());
    else if (tab == QLatin1String("emote"))
        free = int(Cosmetics::FREE_EMOTES.size());
    return free + int(Cosmetics::of_type(tab).size());
}

bool LockerChoices::has_none(const QString& tab) {
    return tab != QLatin1String("color") && tab != QLatin1String("emote");
}

QString LockerChoices::league_of(const QString& id) {
    const QString origin = Cosmetics::origin(id);
    // An origin of "liga:x" gives "x".
    return origin.startsWith(LEAGUE_PREFIX) ? origin.mid(LEAGUE_PREFIX.size()) : QString();
}

QString LockerChoices::chosen(const QString& tab, const QString& color, const QString& accessory,
                              const QJsonObject& worn) {
    if (tab == QLatin1String("color"))
        return QStringLiteral("color:") + color;
    if (tab == QLatin1String("accesorio"))
        return accessory.isEmpty() ? QString() : QStringLiteral("accesorio:") + accessory;
    // A slot missing from the worn set gives an empty string, which is the id of the none tile.
    return worn.value(tab).toString();
}

QString LockerChoices::worn_name(const QString& tab, const QString& id) {
    if (id.isEmpty())
        return engine::Tr::t(tab == QLatin1String("pose") ? QStringLiteral("LOCKER_POSE_NONE")
                                                          : QStringLiteral("NETIZEN_NONE"));
    return CosmeticArt::display_name(id);
}

QColor LockerChoices::accent(const QString& tab, const QString& id) {
    // Has to come before the next test, which also matches free ids and would turn each free
    // colour into faint cyan.
    if (tab == QLatin1String("color") && Cosmetics::is_free(id))
        return Palette::netizen_color(Cosmetics::value(id));
    if (id.isEmpty() || Cosmetics::is_free(id)) {
        QColor faint = Palette::NEON_CYAN;
        faint.setAlphaF(0.6f);
        return faint;
    }
    return CosmeticArt::rarity_color(id);
}

// Pieces are appended in the order given, and empty slots add nothing. A worn frame with the value
// "x" adds "|marco=x".
QString LockerChoices::look(const QString& color, const QString& accessory, const QJsonObject& worn,
                            const QStringList& pieces) {
    QString out = NetizenArt::netizen(color, accessory);
    for (const QString& slot : pieces) {
        const QString id = worn.value(slot).toString();
        if (!id.isEmpty())
            out += QStringLiteral("|%1=%2").arg(slot, Cosmetics::value(id));
    }
    return out;
}
