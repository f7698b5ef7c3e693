/*
 * Holds the table of cosmetics and answers questions about an item from its id, written as
 * "kind:value". Lookups by id go through a hash from id to table index, while of_type and
 * event_items walk the table and return ids in its order. An item's origin text decides whether it
 * has a price, and its rarity decides how much. The free items are named in separate lists, so
 * exists checks both sources, while rarity, price and origin know only the table.
 */
#include "core/cosmetics.h"

#include <QHash>

// clang-format off
const std::array<CosmeticItem, Cosmetics::CATALOG_SIZE> Cosmetics::CATALOG = {{
    {"color:cian_brillante", "rara", "pase"},
    {"color:glitch", "epica", "pase"},
    {"color:holografico", "legendaria", "pase"},
    {"color:bicolor", "rara", "pase"},
    {"color:galaxia", "epica", "pase"},
    {"color:atardecer", "epica", "tienda"},
    {"color:circuito", "epica", "tienda"},
    {"color:camuflaje", "epica", "tienda"},
    {"color:oceano", "epica", "tienda"},
    {"color:baston", "epica", "evento:navidad"},
    {"color:pino", "rara", "evento:navidad"},
    {"color:escarcha", "rara", "evento:navidad"},
    {"color:negro", "comun", "tienda"},
    {"color:blanco", "comun", "tienda"},
    {"color:turquesa", "comun", "tienda"},
    {"color:cafe", "comun", "tienda"},
    {"color:lima", "comun", "tienda"},
    {"color:bronce", "comun", "liga:bronce"},
    {"color:plata", "rara", "liga:plata"},
    {"color:oro", "epica", "liga:oro"},
    {"color:platino", "epica", "liga:platino"},
    {"color:diamante", "legendaria", "liga:diamante"},
    {"color:camo_desierto", "epica", "tienda"},
    {"color:camo_urbano", "epica", "tienda"},
    {"color:camo_digital", "epica", "tienda"},
    {"color:camo_nocturno", "epica", "tienda"},
    {"color:azul_rojo", "rara", "tienda"},
    {"color:morado_amarillo", "rara", "tienda"},
    {"color:negro_cian", "rara", "tienda"},
    {"color:rosa_celeste", "rara", "tienda"},
    {"color:verde_naranja", "rara", "tienda"},
    {"color:aurora", "epica", "tienda"},
    {"color:lava", "epica", "tienda"},
    {"color:menta", "epica", "tienda"},
    {"color:uva", "epica", "tienda"},
    {"color:sandia", "rara", "pase"},
    {"color:cebra", "rara", "pase"},
    {"color:dalmata", "rara", "pase"},
    {"color:lunares", "comun", "pase"},
    {"color:ajedrez", "comun", "tienda"},
    {"color:vaporwave", "epica", "pase"},
    {"color:electrico", "epica", "pase"},
    {"color:radiactivo", "rara", "pase"},
    {"color:nube", "comun", "pase"},
    {"color:binario", "rara", "pase"},
    {"color:arcoiris", "legendaria", "pase"},
    {"color:fresa", "comun", "tienda"},
    {"accesorio:santa", "rara", "regalo:navidad"},
    {"accesorio:aureola", "rara", "tienda"},
    {"accesorio:cuernos", "rara", "tienda"},
    {"accesorio:mascara", "rara", "tienda"},
    {"accesorio:visor", "rara", "tienda"},
    {"accesorio:lentes_sol", "rara", "tienda"},
    {"accesorio:parche", "rara", "tienda"},
    {"accesorio:respirador", "epica", "tienda"},
    {"accesorio:lentes_troll", "epica", "pase"},
    {"accesorio:barba_chivo", "rara", "pase"},
    {"accesorio:orejas_gato", "rara", "pase"},
    {"accesorio:gorrito_helice", "rara", "pase"},
    {"accesorio:corona", "legendaria", "pase"},
    {"accesorio:bandana", "comun", "pase"},
    {"accesorio:lentes_3d", "rara", "pase"},
    {"accesorio:sombrero_copa", "epica", "pase"},
    {"accesorio:panuelo_bandido", "rara", "pase"},
    {"accesorio:diadema_flores", "rara", "pase"},
    {"accesorio:monoculo", "epica", "pase"},
    {"accesorio:lentes_nerd", "comun", "pase"},
    {"accesorio:gorro_vikingo", "epica", "pase"},
    {"accesorio:gorro_bruja", "epica", "evento:halloween"},
    {"mascota:bichito", "rara", "pase"},
    {"mascota:chip", "epica", "tienda"},
    {"mascota:glitch", "epica", "tienda"},
    {"mascota:aegis", "legendaria", "tienda"},
    {"mascota:netizen_bebe", "epica", "pase"},
    {"mascota:robotito", "epica", "tienda"},
    {"mascota:monstruito", "legendaria", "tienda"},
    {"mascota:usb", "epica", "tienda"},
    {"mascota:gusanito", "epica", "tienda"},
    {"mascota:candadito", "epica", "tienda"},
    {"mascota:unicornio", "legendaria", "tienda"},
    {"mascota:perro_astronauta", "epica", "tienda"},
    {"mascota:peluche", "epica", "tienda"},
    {"mascota:reno", "legendaria", "evento:navidad"},
    {"mascota:muneco_nieve", "epica", "evento:navidad"},
    {"mascota:tucan", "epica", "tienda"},
    {"mascota:loro_pirata", "legendaria", "tienda"},
    {"mascota:perezoso", "epica", "tienda"},
    {"mascota:malware", "rara", "tienda"},
    {"mascota:gato_hacker", "epica", "tienda"},
    {"mascota:ajolote", "epica", "tienda"},
    {"mascota:rana", "legendaria", "tienda"},
    {"mascota:capibara", "epica", "tienda"},
    {"mascota:pulpo", "epica", "tienda"},
    {"mascota:pinguino", "epica", "tienda"},
    {"mascota:mr_spooky", "legendaria", "tienda"},
    {"mascota:sprout", "legendaria", "pase"},
    {"mascota:ratoncito", "epica", "pase"},
    {"mascota:tortuga_lora", "rara", "pase"},
    {"mascota:pizote", "epica", "pase"},
    {"mascota:mono_carablanca", "epica", "pase"},
    {"mascota:quetzal", "epica", "pase"},
    {"mascota:dron", "epica", "tienda"},
    {"mascota:buho", "epica", "tienda"},
    {"mascota:zorro", "epica", "tienda"},
    {"mascota:medusa", "epica", "tienda"},
    {"mascota:perrito", "epica", "tienda"},
    {"mascota:dinosaurio", "epica", "tienda"},
    {"marco:circuito", "rara", "pase"},
    {"marco:neon", "epica", "pase"},
    {"marco:glitch", "rara", "pase"},
    {"marco:oro", "rara", "tienda"},
    {"marco:llamas", "legendaria", "tienda"},
    {"marco:llamas_azul", "legendaria", "tienda"},
    {"marco:glitch_verde", "rara", "tienda"},
    {"marco:corazones", "comun", "pase"},
    {"marco:estrellas", "rara", "pase"},
    {"marco:rayos", "epica", "pase"},
    {"marco:hielo", "rara", "pase"},
    {"marco:arcade", "legendaria", "pase"},
    {"marco:enredadera", "comun", "tienda"},
    {"marco:selva", "rara", "pase"},
    {"marco:pura_vida", "epica", "pase"},
    {"nombre:liga_bronce", "comun", "liga:bronce"},
    {"nombre:liga_plata", "rara", "liga:plata"},
    {"nombre:liga_oro", "epica", "liga:oro"},
    {"nombre:liga_platino", "epica", "liga:platino"},
    {"nombre:liga_diamante", "legendaria", "liga:diamante"},
    {"nombre:glitch", "epica", "pase"},
    {"nombre:holografico", "legendaria", "pase"},
    {"nombre:matrix", "rara", "pase"},
    {"nombre:synthwave", "comun", "tienda"},
    {"nombre:toxico", "comun", "tienda"},
    {"nombre:arcoiris", "rara", "tienda"},
    {"nombre:llamarada", "epica", "pase"},
    {"nombre:escarcha", "rara", "pase"},
    {"nombre:oleaje", "rara", "pase"},
    {"nombre:atardecer", "comun", "pase"},
    {"nombre:arcade", "epica", "pase"},
    {"nombre:chicle", "comun", "pase"},
    {"nombre:tico", "comun", "pase"},
    {"nombre:volcan", "epica", "pase"},
    {"nombre:navidad", "comun", "evento:navidad"},
    {"pose:enamorado", "rara", "pase"},
    {"pose:cafe", "rara", "pase"},
    {"pose:hacker", "epica", "pase"},
    {"pose:fiesta", "epica", "pase"},
    {"pose:escudo", "epica", "tienda"},
    {"pose:dormido", "epica", "tienda"},
    {"pose:carta", "epica", "tienda"},
    {"pose:pizza", "rara", "pase"},
    {"pose:musica", "rara", "pase"},
    {"pose:gamer", "epica", "pase"},
    {"pose:detective", "epica", "pase"},
    {"pose:selfie", "epica", "pase"},
    {"pose:cazabugs", "epica", "pase"},
    {"fondo:ciudad", "comun", "pase"},
    {"fondo:nieve", "comun", "pase"},
    {"fondo:corazones", "comun", "tienda"},
    {"fondo:luna", "rara", "pase"},
    {"fondo:codigo", "rara", "pase"},
    {"fondo:circuito", "rara", "pase"},
    {"fondo:servidores", "rara", "pase"},
    {"fondo:oceano", "rara", "pase"},
    {"fondo:synthwave", "epica", "pase"},
    {"fondo:firewall", "epica", "pase"},
    {"fondo:galaxia", "epica", "pase"},
    {"fondo:rayos", "legendaria", "pase"},
    {"emote:fuego", "rara", "pase"},
    {"emote:trofeo", "epica", "pase"},
    {"emote:llorar", "comun", "tienda"},
    {"emote:sorpresa", "comun", "tienda"},
    {"emote:pulgar", "comun", "pase"},
    {"emote:zzz", "comun", "tienda"},
    {"emote:cohete", "rara", "tienda"},
    {"emote:calavera", "rara", "tienda"},
    {"emote:lag", "rara", "tienda"},
    {"emote:estrella", "rara", "tienda"},
    {"emote:hola", "comun", "pase"},
    {"emote:ojos", "comun", "tienda"},
    {"emote:wifi", "comun", "pase"},
    {"emote:guino", "comun", "tienda"},
    {"emote:enojado", "comun", "tienda"},
    {"emote:bug", "rara", "pase"},
    {"emote:cien", "rara", "tienda"},
    {"emote:error404", "rara", "tienda"},
    {"emote:bomba", "rara", "tienda"},
    {"emote:diamante", "epica", "pase"},
    {"emote:pensar", "comun", "tienda"},
    {"emote:rayo", "comun", "tienda"},
    {"emote:escudo", "comun", "tienda"},
    {"emote:candado", "comun", "tienda"},
    {"emote:muneco_nieve", "comun", "evento:navidad"},
    {"emote:regalo", "comun", "evento:navidad"},
    {"emote:arbol", "comun", "evento:navidad"},
    {"emote:baston", "comun", "evento:navidad"},
    {"emote:copo", "comun", "evento:navidad"},
}};
// clang-format on

namespace {

// id -> index in CATALOG, built once on first use.
const QHash<QString, int>& catalog_index() {
    // The lambda runs on the first call, and C++ makes that initialization happen once even with
    // several threads. Insert replaces an existing key, so if two rows shared an id, lookups would
    // find the later one while walks over the table would still return both.
    static const QHash<QString, int> index = [] {
        QHash<QString, int> built;
        built.reserve(Cosmetics::CATALOG_SIZE);
        for (int i = 0; i < Cosmetics::CATALOG_SIZE; ++i)
            built.insert(QString::fromLatin1(Cosmetics::CATALOG[i].id), i);
        return built;
    }();
    return index;
}

// Returns null for an id outside the table, free ones included, so callers choose their own
// fallback. The pointer refers to a row of the static table and stays valid as long as the table
// does.
const CosmeticItem* find_item(const QString& id) {
    const auto& index = catalog_index();
    auto it = index.constFind(id);
    return it == index.constEnd() ? nullptr : &Cosmetics::CATALOG[*it];
}

// Shop items match the whole word, event items only the prefix, because the event's name follows
// the colon. "pase", "liga:oro" and "regalo:navidad" all fail both tests, so those items have no
// price.
bool is_sold(const CosmeticItem& item) {
    const QLatin1String origen(item.origen);
    return origen == QLatin1String("tienda") || origen.startsWith(QLatin1String("evento:"));
}

} // namespace

// An id without a colon is returned whole, so "color" and "color:lima" both give "color".
QString Cosmetics::kind(const QString& id) {
    const auto colon = id.indexOf(QLatin1Char(':'));
    return colon < 0 ? id : id.left(colon);
}

QString Cosmetics::value(const QString& id) {
    const auto colon = id.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return QString();
    // A second colon ends the value: "a:b:c" gives "b". Without one, the rest of the id is taken.
    // This differs from is_free, which keeps everything after the first colon.
    const auto second = id.indexOf(QLatin1Char(':'), colon + 1);
    return second < 0 ? id.mid(colon + 1) : id.mid(colon + 1, second - colon - 1);
}

// Use this rather than in_catalog to accept an id, or free items that have no row in the table
// would be refused.
bool Cosmetics::exists(const QString& id) {
    return in_catalog(id) || is_free(id);
}

bool Cosmetics::in_catalog(const QString& id) {
    return find_item(id) != nullptr;
}

bool Cosmetics::is_free(const QString& id) {
    const auto colon = id.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return false;
    // Splits at the first colon and compares the rest as a whole, so "color:x:y" looks for "x:y"
    // in the free colors.
    const QString k = id.left(colon);
    const QString name = id.mid(colon + 1);
    if (k == QLatin1String("color"))
        return FREE_COLORS.contains(name);
    if (k == QLatin1String("accesorio"))
        return FREE_ACCESSORIES.contains(name);
    if (k == QLatin1String("emote"))
        return FREE_EMOTES.contains(name);
    // Only colors, accessories and emotes have a free list; an id of another kind, such as
    // "mascota:chip", is never free here.
    return false;
}

// An unknown id counts as "comun" instead of failing. The result therefore does not show that the
// item exists, and shop_mix would group such an id with the common ones.
QString Cosmetics::rarity(const QString& id) {
    const auto* item = find_item(id);
    return item ? QString::fromLatin1(item->rareza) : QStringLiteral("comun");
}

// Unlisted words, the empty string and different capitals give 0, the same number price uses for
// an item that is not sold.
int Cosmetics::rarity_price(const QString& rareza) {
    if (rareza == QLatin1String("comun"))
        return 100;
    if (rareza == QLatin1String("rara"))
        return 200;
    if (rareza == QLatin1String("epica"))
        return 400;
    if (rareza == QLatin1String("legendaria"))
        return 600;
    return 0;
}

// Looks at the row itself instead of calling rarity, whose "comun" fallback would price an unknown
// id at 100. "color:baston" is epic with origin "evento:navidad" and costs 400; "color:glitch" is
// epic too, but comes from "pase" and gives 0. The date plays no part: an event item keeps its
// price outside its event.
int Cosmetics::price(const QString& id) {
    const auto* item = find_item(id);
    if (!item || !is_sold(*item))
        return 0;
    return rarity_price(QString::fromLatin1(item->rareza));
}

// The empty string means the id has no row. league_titles and compute_pool rely on it never
// equalling the origin they compare with.
QString Cosmetics::origin(const QString& id) {
    const auto* item = find_item(id);
    return item ? QString::fromLatin1(item->origen) : QString();
}

// Takes a single step: the new id is not looked up again, so an item renamed twice needs its
// oldest id mapped straight to the latest one. Ids without an entry come back unchanged.
QString Cosmetics::current_id(const QString& id) {
    return RENAMED.value(id, id);
}

// Collects the titles of every league up to and including the given one, so leagues must run from
// lowest to highest. With bronce, plata, oro and the league plata, end is 2 and the result is
// nombre:liga_bronce, color:bronce, nombre:liga_plata, color:plata. A league that is not in the
// list gives the titles of all of them.
QStringList Cosmetics::league_titles(const QString& league, const QStringList& leagues) {
    const auto last = leagues.indexOf(league);
    const auto end = last < 0 ? leagues.size() : last + 1;
    QStringList titles;
    for (qsizetype i = 0; i < end; ++i) {
        const QString origen = QStringLiteral("liga:") + leagues[i];
        for (const QString& id :
             {QStringLiteral("nombre:liga_") + leagues[i], QStringLiteral("color:") + leagues[i]}) {
            // The ids are built from the league's name, so this check drops those that have no row
            // or that are obtained in another way.
            if (origin(id) == origen)
                titles.append(id);
        }
    }
    return titles;
}

// Compares the part before the colon, so k is passed without one, as "marco". An unknown kind
// gives an empty list, and free items outside the table are not included.
QStringList Cosmetics::of_type(const QString& k) {
    QStringList ids;
    for (const auto& item : CATALOG) {
        const QString id = QString::fromLatin1(item.id);
        if (kind(id) == k)
            ids.append(id);
    }
    return ids;
}

// Builds the text key from the id: "color:cafe" becomes "COSM_COLOR_CAFE". Renaming an id
// therefore changes the key its name is found under.
QString Cosmetics::name_key(const QString& id) {
    QString key = id;
    key.replace(QLatin1Char(':'), QLatin1Char('_'));
    return QStringLiteral("COSM_") + key.toUpper();
}

// The origin must match in full, so "navidad" leaves out accesorio:santa, whose origin is
// "regalo:navidad". "halloween" gives the single id accesorio:gorro_bruja, and an unknown event
// gives an empty list.
QStringList Cosmetics::event_items(const QString& event) {
    const QString origen = QStringLiteral("evento:") + event;
    QStringList ids;
    for (const auto& item : CATALOG) {
        if (QLatin1String(item.origen) == origen)
            ids.append(QString::fromLatin1(item.id));
    }
    return ids;
}
