#pragma once

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

// One catalogue record. Plain constant data (no Qt members) so the table is built at compile
// time and can be read from any static initialiser.
struct CosmeticItem {
    const char* id;     // "kind:name"
    const char* rareza; // one of Cosmetics::RARITIES
    const char* origen; // "tienda", "pase", "evento:<event>", "liga:<league>", "regalo:<event>"
};

// A seasonal event: a yearly window of whole local days, both ends included.
struct CalendarEvent {
    const char* id;
    int desde_mes;
    int desde_dia;
    int hasta_mes;
    int hasta_dia;
};

// Calendar fields of a time at UTC-6. weekday: 1 Monday ... 7 Sunday.
struct LocalDate {
    int year = 0;
    int month = 0;
    int day = 0;
    int weekday = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// Item tracks of one season: level -> cosmetic id (maps are ordered by level).
struct PassTracks {
    QMap<int, QString> pagado;
    QMap<int, QString> gratis;
};

// Bit-reward tracks of one season: level -> bits.
struct CoinTracks {
    QMap<int, int> pagado;
    QMap<int, int> gratis;
};

struct ZerorodaPack {
    const char* id;
    int zerorodas;
    int centavos;
    const char* tono;
};

// The cosmetics catalogue, the event calendar, the season pass and the weekly shop.
// Constant tables and static functions shared unchanged by the server and the client, so both
// agree on every id, price, event date and weekly offer. The only mutable value is the start of
// season 1 (`set_season_one`), which the server sets from the operators' notice; everything else
// is a pure function of its arguments. Not thread-safe for `set_season_one` (the server is
// single-threaded); every other function may be called from any thread.
class Cosmetics {
public:
    // ---- Catalogue -------------------------------------------------------------------------
    static inline const QStringList TYPES = {"color",  "accesorio", "mascota", "marco",
                                             "nombre", "pose",      "fondo",   "emote"};
    static inline const QStringList SLOTS = {"mascota", "marco", "nombre", "pose", "fondo"};
    static inline const QStringList RARITIES = {"comun", "rara", "epica", "legendaria"};
    static inline const QStringList FREE_COLORS = {"verde",  "azul", "rojo", "amarillo",
                                                   "morado", "cian", "rosa", "naranja"};
    static inline const QStringList FREE_ACCESSORIES = {"audifonos", "antena", "lentes",
                                                        "bufanda",   "gorra",  "gorro"};
    static inline const QStringList FREE_EMOTES = {"gg", "corazon", "risa"};
    // Old ids of name styles -> the ids that replace them.
    static inline const QMap<QString, QString> RENAMED = {{"nombre:hielo", "nombre:matrix"},
                                                          {"nombre:fuego", "nombre:synthwave"},
                                                          {"nombre:naranja", "nombre:toxico"},
                                                          {"nombre:oro", "nombre:arcoiris"}};

    static constexpr int CATALOG_SIZE = 196;
    // In catalogue order: lists by kind and the shop's event section follow it.
    static const std::array<CosmeticItem, CATALOG_SIZE> CATALOG;

    static QString kind(const QString& id);
    static QString value(const QString& id);
    // In the catalogue, or free.
    static bool exists(const QString& id);
    // In the catalogue (free items are not).
    static bool in_catalog(const QString& id);
    static bool is_free(const QString& id);
    // "comun" for ids outside the catalogue (free items included).
    static QString rarity(const QString& id);
    // Bits; 0 for items that are not sold.
    static int price(const QString& id);
    // "" for ids outside the catalogue.
    static QString origin(const QString& id);
    static QString current_id(const QString& id);
    // Title ids of every league from the first up to `league` (all of them when `league` is
    // not in `leagues`): "nombre:liga_<l>" then "color:<l>", each only when catalogued as such.
    static QStringList league_titles(const QString& league, const QStringList& leagues);
    static QStringList of_type(const QString& kind);
    static QString name_key(const QString& id);
    // Price of a rarity for items that are sold.
    static int rarity_price(const QString& rareza);

    // ---- Calendar (UTC-6) ------------------------------------------------------------------
    static constexpr int TIMEZONE = -6 * 3600;
    static constexpr std::array<CalendarEvent, 2> EVENTS = {{
        {"navidad", 12, 15, 1, 6},
        {"halloween", 10, 15, 11, 2},
    }};

    static LocalDate local_date(double time);
    static double local_midnight(int year, int month, int day);
    // {start, end} of the event's window that holds `time`, or an empty list.
    static QList<double> event_window(const QString& event, double time);
    static QStringList active_events(double time);
    // Start of the event's next window after `time`; infinity when none (unknown event).
    static double next_event_start(const QString& event, double time);

    // ---- Season pass -----------------------------------------------------------------------
    static constexpr int SEASON_MONTHS = 3;
    static constexpr int PTS_PER_LEVEL = 40;
    static constexpr int LEVELS = 75;
    static constexpr int PASS_PRICE = 1000;
    static constexpr int FREE_EVERY = 2;

    // {year, month, day} of the first day of season 1, or an empty record while unset.
    static QJsonObject season_one();
    // Takes a record as `parse_date` gives it; anything else (an empty record included) unsets.
    static void set_season_one(const QJsonObject& date);
    // {year, month, day} from "YYYY-MM-DD" (year >= 2026, month 1-12, day 1-28), else {}.
    static QJsonObject parse_date(const QString& text);
    // Infinity while season one is unset.
    static double season_start(int season);
    // 0 before season 1 or while it is unset.
    static int season_at(double time);
    static int level(qint64 points);
    static PassTracks rewards(int season);
    static CoinTracks netcoins(int season);
    // Free track first, then (when paid) the paid track, each in level order.
    static QStringList unlocked(int season, int level_reached, bool paid);
    // "gratis:<level>" / "pagado:<level>" -> bits.
    static QMap<QString, int> netcoins_unlocked(int season, int level_reached, bool paid);
    // {pagado: {"level": id}, gratis: {...}, netcoins: {pagado: {"level": bits}, gratis: {...}}}
    static QJsonObject rewards_message(int season);

    // ---- Weekly shop -----------------------------------------------------------------------
    static constexpr int SHOP_SIZE = 12;
    static constexpr int EVENT_SLOTS = 6;
    // Items of each rarity in every 6 slots, in the order they are filled.
    static inline const QList<QPair<QString, int>> SHOP_MIX = {
        {"legendaria", 1}, {"epica", 1}, {"rara", 2}, {"comun", 2}};
    // Monday 30 November 2026, 00:00 at UTC-6.
    static constexpr qint64 SHOP_EPOCH = 1796018400;
    static constexpr qint64 WEEK = 604800;
    // Seeds the project's Rng (PCG32, core/rng.h), which fixes the rotation forever.
    static constexpr std::uint64_t SHOP_SEED = 2026;
    // Place in the rotation -> shop items that join there, in order.
    static inline const QList<QPair<int, QStringList>> SHOP_ADDED = {
        {12, {"pose:escudo", "pose:dormido", "pose:carta"}},
        {30, {"mascota:dron"}},
        {37, {"mascota:buho"}},
        {44, {"mascota:zorro"}},
        {51, {"mascota:medusa"}},
        {58, {"mascota:perrito"}},
        {65, {"mascota:dinosaurio"}}};
    static constexpr std::array<ZerorodaPack, 4> ZERORODA_PACKS = {{
        {"zerorodas_250", 250, 249, "2ac3de"},
        {"zerorodas_500", 500, 499, "a982e6"},
        {"zerorodas_1000", 1000, 999, "ffd23f"},
        {"zerorodas_2000", 2000, 1999, "e0369e"},
    }};

    // Negative before SHOP_EPOCH.
    static qint64 shop_week(double time);
    // The fixed rotation order of the shop's 88 items.
    static QStringList shop_pool();
    static QStringList shop_mix(const QStringList& items, int slot_count, qint64 week);
    // Catalogue ids of origin "evento:<event>", in catalogue order.
    static QStringList event_items(const QString& event);
    // The 12 ids on offer: the event section first, then the rotation.
    static QStringList shop(double time);
    static double shop_changes_at(double time);
};
