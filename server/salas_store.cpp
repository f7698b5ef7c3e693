/*
 * Turns operator-written JSON definitions into a checked list of event rooms and works out each
 * room's state from the time given. The file path (refresh) and the database path (set_docs) both
 * end in set_all, which runs validate on each definition and rebuilds the rooms and errors
 * together. The state is never kept in _rooms, as it changes with the clock. state_of and the
 * ordering in listed lean on the date form that validate has enforced.
 */
#include "server/salas_store.h"

#include "core/pvp_match.h"
#include "core/text_util.h"
#include "core/zenta_match.h"
#include "server/json_file.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QtDebug>
#include <algorithm>
#include <optional>

// Both bounds are allowed values. The texts are what error messages show, so a changed number
// needs its text changed with it. The order here is also the order in which the unknown-rule
// message lists the names.
const QList<SalasStore::Rule> SalasStore::REGLAS = {
    {"duracion_minutos", "educativo", 3, 15, "3", "15"},
    {"probabilidad_fileless", "educativo", 0.0, 0.05, "0.0", "0.05"},
    {"probabilidad_especial", "educativo", 0.0, 0.05, "0.0", "0.05"},
    {"rondas", "pvp", 5, 25, "5", "25"},
    {"resistencia", "pvp", 20, 120, "20", "120"},
};

namespace {

// The pattern fixes the shape and QDateTime checks the calendar: 2026-02-30T00:00:00Z matches the
// pattern but is not a valid date, so it answers nothing.
std::optional<qint64> utc_seconds(const QJsonValue& value) {
    static const QRegularExpression form(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}Z$"));
    if (!value.isString() || !form.match(value.toString()).hasMatch())
        return std::nullopt;
    QString text = value.toString();
    text.chop(1);
    QDateTime t = QDateTime::fromString(text, QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    if (!t.isValid())
        return std::nullopt;
    // The text was parsed without its "Z", hence as local time. setTimeSpec keeps the same clock
    // reading and declares it UTC; a conversion would shift it by the machine's offset.
    t.setTimeSpec(Qt::UTC);
    return t.toSecsSinceEpoch();
}

// Both languages are required. A text of blanks counts as missing, but the length is taken
// untrimmed, so outer spaces use up the limit. Exactly `limit` characters still pass.
bool texts_ok(const QJsonValue& value, int limit) {
    if (!value.isObject())
        return false;
    const QJsonObject o = value.toObject();
    for (const char* lang : {"es", "en"}) {
        const QJsonValue t = o.value(QLatin1String(lang));
        if (!t.isString() || t.toString().trimmed().isEmpty() ||
            text::char_length(t.toString()) > limit)
            return false;
    }
    return true;
}

} // namespace

SalasStore::SalasStore(const QString& path) : _path(path) { refresh(); }

void SalasStore::refresh() {
    if (_path.isEmpty())
        return;
    if (!_stamp.changed(_path))
        return;
    const JsonFile::Loaded loaded = JsonFile::read(_path);
    const QJsonObject top = loaded.doc.object();
    if (!loaded.ok() || !loaded.doc.isObject() || !top.value(QStringLiteral("salas")).isArray()) {
        // Only the errors are replaced here; _rooms stays untouched, whereas set_all starts by
        // clearing both.
        _errors = {QStringLiteral("%1 no tiene el formato {\"salas\": [...]}").arg(_path)};
        qWarning().noquote() << QStringLiteral("SalasStore: ") + _errors.first();
        return;
    }
    set_all(top.value(QStringLiteral("salas")).toArray());
}

void SalasStore::set_docs(const Database::Table& table) {
    QStringList keys = table.keys();
    // The order matters beyond display: when two definitions share an id, set_all keeps the
    // earlier valid one.
    std::sort(keys.begin(), keys.end());
    QJsonArray list;
    for (const QString& k : keys)
        list.append(table.value(k));
    set_all(list);
}

void SalasStore::set_all(const QJsonArray& definitions) {
    _rooms.clear();
    _errors.clear();
    for (const QJsonValue& def : definitions) {
        QStringList problems = validate(def);
        const QJsonObject room = def.toObject();
        const QString id = room.value(QStringLiteral("id")).toString();
        // validate sees one definition at a time, so repeated ids are caught here. The search
        // covers accepted rooms only: a rejected definition does not reserve its id, and a later
        // valid one may still use it.
        if (def.isObject() && !id.isEmpty() &&
            std::any_of(_rooms.cbegin(), _rooms.cend(), [&](const QJsonObject& r) {
                return r.value(QStringLiteral("id")).toString() == id;
            }))
            problems.append(QStringLiteral("el id «%1» está repetido").arg(id));
        if (problems.isEmpty()) {
            _rooms.append(room);
            continue;
        }
        const QString shown = def.isObject() && room.value(QStringLiteral("id")).isString() &&
                                      !id.isEmpty()
                                  ? id
                                  : QStringLiteral("?");
        _errors.append(QStringLiteral("%1: %2").arg(shown, problems.join(QStringLiteral("; "))));
    }
    for (const QString& line : std::as_const(_errors))
        qWarning().noquote() << QStringLiteral("SalasStore: ") + line;
}

// The start belongs to the active period and the end does not: a room from 10:00:00 to 11:00:00 is
// "activa" at 10:00:00 and "finalizada" at 11:00:00. An unreadable date counts as second 0, so a
// record lacking both reads as finished at any present time.
QString SalasStore::state_of(const QJsonObject& room, double now) {
    const double start = double(utc_seconds(room.value(QStringLiteral("inicio"))).value_or(0));
    const double end = double(utc_seconds(room.value(QStringLiteral("fin"))).value_or(0));
    if (now < start)
        return QStringLiteral("programada");
    if (now < end)
        return QStringLiteral("activa");
    return QStringLiteral("finalizada");
}

QJsonArray SalasStore::listed(double now) const {
    QList<QJsonObject> shown;
    for (const QJsonObject& room : _rooms) {
        const QString state = state_of(room, now);
        if (state == QStringLiteral("finalizada"))
            continue;
        QJsonObject copy = room;
        copy.insert(QStringLiteral("estado"), state);
        shown.append(copy);
    }
    std::stable_sort(shown.begin(), shown.end(), [](const QJsonObject& a, const QJsonObject& b) {
        const bool aa = a.value(QStringLiteral("estado")).toString() == QStringLiteral("activa");
        const bool ba = b.value(QStringLiteral("estado")).toString() == QStringLiteral("activa");
        if (aa != ba)
            return aa;
        // Comparing the texts gives time order because accepted dates share one fixed-width UTC
        // form, largest unit first: "2026-09-30..." sorts before "2026-10-01...". Rooms with equal
        // starts keep their order in _rooms.
        return a.value(QStringLiteral("inicio")).toString() <
               b.value(QStringLiteral("inicio")).toString();
    });
    QJsonArray out;
    for (const QJsonObject& r : shown)
        out.append(r);
    return out;
}

// Finished rooms are found too, and the record carries no "estado" added by this class. An unknown
// id gives an empty object.
QJsonObject SalasStore::find(const QString& id) const {
    for (const QJsonObject& room : _rooms)
        if (room.value(QStringLiteral("id")).toString() == id)
            return room;
    return {};
}

// Collects the problems found instead of stopping at the first, so an operator can correct them in
// one go. An empty list means the definition is accepted, apart from the repeated-id test in
// set_all.
QStringList SalasStore::validate(const QJsonValue& definition) {
    if (!definition.isObject())
        return {QStringLiteral("no es un objeto")};
    static const QRegularExpression id_form(QStringLiteral("^[a-z0-9_-]{3,40}$"));
    static const QRegularExpression image_form(QStringLiteral("^[a-z0-9_-]{1,40}\\.png$"));
    const QJsonObject d = definition.toObject();
    QStringList out;
    const QJsonValue id = d.value(QStringLiteral("id"));
    if (!id.isString() || !id_form.match(id.toString()).hasMatch())
        out.append(QStringLiteral("«id» debe tener de 3 a 40 letras minúsculas, números, _ o -"));
    if (!texts_ok(d.value(QStringLiteral("nombre")), NAME_MAX_CHARS))
        out.append(QStringLiteral("«%1» necesita «es» y «en» (hasta %2 caracteres)")
                       .arg(QStringLiteral("nombre"))
                       .arg(NAME_MAX_CHARS));
    if (!texts_ok(d.value(QStringLiteral("descripcion")), DESCRIPTION_MAX))
        out.append(QStringLiteral("«%1» necesita «es» y «en» (hasta %2 caracteres)")
                       .arg(QStringLiteral("descripcion"))
                       .arg(DESCRIPTION_MAX));
    if (d.contains(QStringLiteral("imagen"))) {
        const QJsonValue image = d.value(QStringLiteral("imagen"));
        // A missing or empty image is accepted. Otherwise it must be a bare file name, because the
        // pattern leaves no room for a folder.
        if (!image.isString() ||
            (!image.toString().isEmpty() && !image_form.match(image.toString()).hasMatch()))
            out.append(QStringLiteral("«imagen» debe ser el nombre de un .png de ") + IMAGE_FOLDER);
    }
    const QString mode = d.value(QStringLiteral("modo")).toString();
    const QJsonValue players_value = d.value(QStringLiteral("jugadores"));
    // A count written as text, such as "2" in quotes, becomes 0 here instead of being converted.
    const double players = players_value.isDouble() ? players_value.toDouble() : 0.0;
    if (mode == QStringLiteral("pvp")) {
        if (players != PvpMatch::PLAYERS)
            out.append(QStringLiteral("el 1 vs 1 es de %1 jugadores").arg(PvpMatch::PLAYERS));
    } else if (mode == QStringLiteral("educativo")) {
        // The last test rejects fractions: 2.5 is cut to 2, which differs from 2.5. The range
        // tests come first, so the cast sees only values within the limits.
        if (players < ZentaMatch::MIN_PLAYERS || players > ZentaMatch::MAX_PLAYERS ||
            players != double(qint64(players)))
            out.append(QStringLiteral("el educativo es de %1 o %2 jugadores")
                           .arg(ZentaMatch::MIN_PLAYERS)
                           .arg(ZentaMatch::MAX_PLAYERS));
    } else {
        out.append(QStringLiteral("«modo» debe ser «educativo» o «pvp»"));
    }
    if (d.contains(QStringLiteral("reglas"))) {
        const QJsonValue rules = d.value(QStringLiteral("reglas"));
        if (!rules.isObject()) {
            out.append(QStringLiteral("«reglas» debe ser un objeto"));
        } else {
            const QJsonObject r = rules.toObject();
            for (auto it = r.begin(); it != r.end(); ++it) {
                const auto rule = std::find_if(REGLAS.cbegin(), REGLAS.cend(), [&](const Rule& x) {
                    return it.key() == QLatin1String(x.name);
                });
                if (rule == REGLAS.cend()) {
                    QStringList names;
                    for (const Rule& x : REGLAS)
                        names.append(QLatin1String(x.name));
                    out.append(QStringLiteral("regla desconocida «%1» (se permiten: %2)")
                                   .arg(it.key(), names.join(QStringLiteral(", "))));
                    continue;
                }
                // When "modo" itself is invalid this test is skipped, so that one mistake does not
                // also bring a complaint for each rule. The range below is still checked.
                if ((mode == QStringLiteral("pvp") || mode == QStringLiteral("educativo")) &&
                    mode != QLatin1String(rule->mode)) {
                    out.append(QStringLiteral("la regla «%1» es solo para el modo «%2»")
                                   .arg(it.key(), QLatin1String(rule->mode)));
                    continue;
                }
                const double v = it.value().toDouble();
                if (!it.value().isDouble() || v < rule->lowest || v > rule->highest)
                    out.append(QStringLiteral("«%1» debe estar entre %2 y %3")
                                   .arg(it.key(), QLatin1String(rule->lowest_text),
                                        QLatin1String(rule->highest_text)));
            }
        }
    }
    const auto start = utc_seconds(d.value(QStringLiteral("inicio")));
    const auto end = utc_seconds(d.value(QStringLiteral("fin")));
    if (!start || !end)
        out.append(QStringLiteral("«inicio» y «fin» deben ser fechas como 2026-11-10T00:00:00Z"));
    else if (*end <= *start)
        out.append(QStringLiteral("«fin» debe ser después de «inicio»"));
    return out;
}
