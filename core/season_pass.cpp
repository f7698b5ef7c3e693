/*
 * Holds the rewards of the season pass as fixed tables, one paid and one free track for items and
 * likewise for coins, and answers questions about them by season and level. The two lookups
 * rewards and netcoins are the single gate on the season number, and the functions after them
 * build on these. A season without rewards therefore flows through as empty maps instead of an
 * error. There is no mutable state: the tables are function-local statics, built on first use and
 * then only read, so calls can come in any order.
 */
#include "core/cosmetics.h"

#include <QJsonObject>
#include <limits>

namespace {

// Season 1 is the only season with rewards.
// clang-format off
const QMap<int, QString>& season_one_paid() {
    // Levels missing here are exactly those in season_one_paid_coins, so each paid level from 1 to
    // 75 gives either one item or coins. Keep the two tables in step: moving an item to another
    // level leaves a gap or a double reward.
    static const QMap<int, QString> track = {
    {2, "emote:wifi"},
    {4, "color:cebra"},
    {6, "nombre:escarcha"},
    {8, "fondo:ciudad"},
    {9, "color:cian_brillante"},
    {10, "pose:pizza"},
    {11, "marco:hielo"},
    {12, "color:dalmata"},
    {14, "fondo:codigo"},
    {16, "emote:fuego"},
    {18, "pose:hacker"},
    {19, "color:sandia"},
    {20, "accesorio:lentes_3d"},
    {21, "nombre:oleaje"},
    {22, "fondo:circuito"},
    {24, "marco:circuito"},
    {25, "mascota:ratoncito"},
    {26, "pose:gamer"},
    {28, "color:radiactivo"},
    {29, "accesorio:gorrito_helice"},
    {30, "emote:bug"},
    {31, "marco:estrellas"},
    {32, "fondo:servidores"},
    {34, "nombre:glitch"},
    {35, "accesorio:lentes_troll"},
    {36, "color:binario"},
    {38, "accesorio:sombrero_copa"},
    {39, "pose:fiesta"},
    {40, "nombre:llamarada"},
    {41, "fondo:synthwave"},
    {42, "pose:detective"},
    {44, "color:vaporwave"},
    {45, "fondo:oceano"},
    {46, "color:glitch"},
    {47, "accesorio:orejas_gato"},
    {48, "marco:rayos"},
    {49, "nombre:arcade"},
    {50, "mascota:mono_carablanca"},
    {51, "fondo:firewall"},
    {52, "emote:trofeo"},
    {54, "pose:selfie"},
    {55, "accesorio:monoculo"},
    {56, "color:electrico"},
    {57, "marco:selva"},
    {58, "fondo:galaxia"},
    {59, "mascota:pizote"},
    {60, "nombre:volcan"},
    {61, "accesorio:gorro_vikingo"},
    {62, "marco:pura_vida"},
    {64, "pose:cazabugs"},
    {65, "emote:diamante"},
    {66, "marco:neon"},
    {67, "mascota:quetzal"},
    {68, "nombre:holografico"},
    {69, "marco:arcade"},
    {70, "mascota:sprout"},
    {71, "fondo:rayos"},
    {72, "color:arcoiris"},
    {74, "accesorio:corona"},
    {75, "color:holografico"},
    };
    return track;
}

const QMap<int, QString>& season_one_free() {
    // Together with season_one_free_coins this covers every even level from 2 to 74 plus level 75,
    // with no level in both tables.
    static const QMap<int, QString> track = {
    {10, "color:lunares"},
    {12, "pose:enamorado"},
    {14, "emote:pulgar"},
    {16, "mascota:bichito"},
    {18, "accesorio:bandana"},
    {22, "nombre:atardecer"},
    {26, "accesorio:diadema_flores"},
    {28, "marco:corazones"},
    {30, "nombre:matrix"},
    {32, "accesorio:lentes_nerd"},
    {34, "pose:cafe"},
    {36, "color:nube"},
    {38, "accesorio:barba_chivo"},
    {44, "color:bicolor"},
    {46, "accesorio:panuelo_bandido"},
    {48, "nombre:chicle"},
    {52, "mascota:netizen_bebe"},
    {54, "emote:hola"},
    {58, "fondo:nieve"},
    {60, "pose:musica"},
    {62, "marco:glitch"},
    {64, "mascota:tortuga_lora"},
    {68, "fondo:luna"},
    {70, "nombre:tico"},
    {75, "color:galaxia"},
    };
    return track;
}

const QMap<int, int>& season_one_paid_coins() {
    static const QMap<int, int> track = {
    {1, 20},
    {3, 10},
    {5, 20},
    {7, 10},
    {13, 30},
    {15, 40},
    {17, 30},
    {23, 40},
    {27, 40},
    {33, 40},
    {37, 50},
    {43, 50},
    {53, 50},
    {63, 60},
    {73, 60},
    };
    return track;
}

const QMap<int, int>& season_one_free_coins() {
    static const QMap<int, int> track = {
    {2, 10},
    {4, 10},
    {6, 20},
    {8, 10},
    {20, 20},
    {24, 20},
    {40, 20},
    {42, 20},
    {50, 30},
    {56, 20},
    {66, 30},
    {72, 20},
    {74, 20},
    };
    return track;
}
// clang-format on

QJsonObject level_map(const QMap<int, QString>& track) {
    // JSON object keys must be strings, so level 10 becomes "10". As text "10" sorts before "2",
    // so a reader has to parse the keys to get the level order back.
    QJsonObject out;
    for (auto it = track.cbegin(); it != track.cend(); ++it)
        out.insert(QString::number(it.key()), it.value());
    return out;
}

QJsonObject level_map(const QMap<int, int>& track) {
    QJsonObject out;
    for (auto it = track.cbegin(); it != track.cend(); ++it)
        out.insert(QString::number(it.key()), it.value());
    return out;
}

} // namespace

int Cosmetics::level(qint64 points) {
    if (points <= 0)
        return 0;
    // The division drops the remainder, so one point short of a level still counts as the level
    // below. The cap is applied in 64 bits, before the cast, because a huge quotient would not fit
    // an int. The result is not limited to 75, the last level with a reward.
    return static_cast<int>(
        std::min<qint64>(points / PTS_PER_LEVEL, std::numeric_limits<int>::max()));
}

PassTracks Cosmetics::rewards(int season) {
    if (season != 1)
        return {};
    // Paid goes first, by position. Both maps have the same type, so swapping them would still
    // compile and would hand the paid items to everyone.
    return {season_one_paid(), season_one_free()};
}

CoinTracks Cosmetics::netcoins(int season) {
    if (season != 1)
        return {};
    return {season_one_paid_coins(), season_one_free_coins()};
}

QStringList Cosmetics::unlocked(int season, int level_reached, bool paid) {
    const PassTracks tracks = rewards(season);
    QStringList ids;
    auto walk = [&](const QMap<int, QString>& track) {
        // QMap iterates in ascending key order, so the walk can stop at the first level above the
        // one reached. At level 12 the free track gives 2 ids and the paid track 8 more.
        for (auto it = track.cbegin(); it != track.cend() && it.key() <= level_reached; ++it)
            ids.append(it.value());
    };
    walk(tracks.gratis);
    if (paid)
        walk(tracks.pagado);
    return ids;
}

QMap<QString, int> Cosmetics::netcoins_unlocked(int season, int level_reached, bool paid) {
    const CoinTracks tracks = netcoins(season);
    QMap<QString, int> out;
    auto walk = [&](const QMap<int, int>& track, const QString& name) {
        // The key joins track and level, as in "gratis:2" with value 10, so the two tracks stay
        // apart even if both paid coins at one level. At level 5 a free player has gratis:2 and
        // gratis:4; paying adds pagado:1, pagado:3 and pagado:5.
        for (auto it = track.cbegin(); it != track.cend() && it.key() <= level_reached; ++it)
            out.insert(QStringLiteral("%1:%2").arg(name).arg(it.key()), it.value());
    };
    walk(tracks.gratis, QStringLiteral("gratis"));
    if (paid)
        walk(tracks.pagado, QStringLiteral("pagado"));
    return out;
}

QJsonObject Cosmetics::rewards_message(int season) {
    const PassTracks items = rewards(season);
    const CoinTracks coins = netcoins(season);
    // The shape is the same for every season: without rewards the keys are still there and hold
    // empty objects.
    return QJsonObject{
        {"pagado", level_map(items.pagado)},
        {"gratis", level_map(items.gratis)},
        {"netcoins",
         QJsonObject{{"pagado", level_map(coins.pagado)}, {"gratis", level_map(coins.gratis)}}},
    };
}
