// The player's own look string, as the server builds it, and the emote lists of the quick bar.
#include "client/session.h"

#include "core/cosmetics.h"

QString Session::my_look() const {
    QString look = my_netizen();
    if (look.isEmpty())
        look = services.color_for ? services.color_for(_state.settings.player_name)
                                  : Cosmetics::FREE_COLORS.first();
    // The pet is never part of the string.
    for (const char* slot : {"marco", "nombre", "pose", "fondo"}) {
        const QString id = my_equipped(QLatin1String(slot));
        if (!id.isEmpty())
            look += QStringLiteral("|%1=%2").arg(QLatin1String(slot), Cosmetics::value(id));
    }
    return look;
}

QStringList Session::my_emotes() const {
    QStringList out;
    for (const QString& name : Cosmetics::FREE_EMOTES)
        out.append(QStringLiteral("emote:") + name);
    for (const QString& id : Cosmetics::of_type(QStringLiteral("emote")))
        if (!out.contains(id) && owns(id))
            out.append(id);
    return out;
}

QStringList Session::emote_bar() const {
    const QStringList available = my_emotes();
    QStringList bar;
    for (const QString& id : _state.settings.favorite_emotes)
        if (available.contains(id) && !bar.contains(id))
            bar.append(id);
    if (bar.isEmpty())
        bar = available;
    return bar.mid(0, EMOTE_BAR);
}
