#pragma once

#include <QColor>
#include <QJsonObject>
#include <QString>
#include <QStringList>

class Session;

// What the locker lists and how it names and colours it: the ids of each tab in the order
// shown, the item counts, the item worn on a tab and its tile accent. Static and pure, apart
// from reading the session's inventory.
class LockerChoices {
public:
    LockerChoices() = delete;

    // The tabs in display order: the seven kinds a netizen wears, then the emote bar.
    static inline const QStringList TABS = {"color",  "accesorio", "mascota", "marco",
                                            "nombre", "pose",      "fondo",   "emote"};
    // The equipment slots among them.
    static inline const QStringList SLOTS = {"mascota", "marco", "nombre", "pose", "fondo"};

    // The ids a tab lists, in order; "" is the none tile. Free items first (in their fixed
    // order), then owned league rewards, then the other owned catalogue items.
    static QStringList choices(const QString& tab, const Session* session);
    // Free items of the kind plus its catalogue items.
    static int total(const QString& tab);
    // Whether the tab shows a none tile.
    static bool has_none(const QString& tab);
    // The league whose reward the item is, "" for any other item.
    static QString league_of(const QString& id);
    // The id a tab has chosen for a colour, an accessory ("" for none) and the worn slots.
    static QString chosen(const QString& tab, const QString& color, const QString& accessory,
                          const QJsonObject& worn);
    // The translated name an id is worn under; the none tile's name on an empty id.
    static QString worn_name(const QString& tab, const QString& id);
    // A tile's accent: a free colour's own netizen colour, faint neon cyan for the none tile
    // and other free items, else the item's rarity colour.
    static QColor accent(const QString& tab, const QString& id);
    // The look "colour[:accessory]" followed by the given style pieces ("|slot=value").
    static QString look(const QString& color, const QString& accessory, const QJsonObject& worn,
                        const QStringList& pieces);
};
