/*
 * Turns an event room's JSON record into the strings and the number its card shows. The functions
 * are static and keep no state, so a result depends on the arguments, the current translation and,
 * for pictures, which files exist. Missing or mistyped fields lead to defaults or empty strings
 * rather than errors.
 */
#include "ui/salas/sala_texts.h"

#include "core/zenta_match.h"
#include "engine/tr.h"
#include "ui/game/fileless_popup.h"
#include "ui/kit/local_dates.h"

#include <QFileInfo>
#include <QStringList>

#include <cmath>

using engine::Tr;

QString SalaTexts::localized(const QJsonValue& value, const QString& language) {
    if (value.isObject()) {
        const QJsonObject texts = value.toObject();
        // isString() rather than contains(), so a null or a number stored under the language also
        // falls back to "es".
        if (texts.value(language).isString())
            return texts.value(language).toString();
        return texts.value("es").toString();
    }
    if (value.isString())
        return value.toString();
    // Up to 15 significant digits without trailing zeros: 3.0 reads "3" and 0.25 reads "0.25".
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 15);
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return {};
}

QString SalaTexts::details(const QJsonObject& sala) {
    const QJsonObject rules = sala.value("reglas").toObject();
    QStringList parts;
    if (sala.value("modo").toString() == QLatin1String("pvp"))
        parts << Tr::t(QStringLiteral("PVP_MODE"));
    else
        parts << Tr::t(QStringLiteral("SALAS_MODE_EDU"), {{"n", sala.value("jugadores").toInt()}});
    // floor() keeps a fractional duration readable: 2.5 shows 2, whereas toInt() would turn a
    // non-whole number into 0.
    if (rules.contains("duracion_minutos"))
        parts << Tr::t(QStringLiteral("SALAS_RULE_DURATION"),
                       {{"n", qint64(std::floor(rules.value("duracion_minutos").toDouble()))}});
    // One override is enough to show both percentages; the absent one takes the match's own
    // default.
    if (rules.contains("probabilidad_fileless") || rules.contains("probabilidad_especial")) {
        const double fileless = rules.value("probabilidad_fileless").toDouble(ZentaMatch::FILELESS_CHANCE);
        const double special = rules.value("probabilidad_especial").toDouble(ZentaMatch::SPECIAL_CHANCE);
        parts << Tr::t(QStringLiteral("SALAS_RULE_GOLDEN"),
                       {{"f", FilelessPopup::percent(fileless)}, {"e", FilelessPopup::percent(special)}});
    }
    if (rules.contains("rondas"))
        parts << Tr::t(QStringLiteral("SALAS_RULE_ROUNDS"), {{"n", rules.value("rondas").toInt()}});
    if (rules.contains("resistencia"))
        parts << Tr::t(QStringLiteral("SALAS_RULE_RESISTANCE"), {{"n", rules.value("resistencia").toInt()}});
    parts << Tr::t(QStringLiteral("SALAS_NO_PR"));
    return parts.join(QStringLiteral(" · "));
}

QString SalaTexts::date(const QString& utc) {
    return LocalDates::day_and_time(LocalDates::from_utc_text(utc), QStringLiteral(" "));
}

qint64 SalaTexts::seed(const QJsonValue& id) {
    // Formatted as in localized(), so the id 7 and the id "7" give the same seed. Other types hash
    // as empty text, which gives 5381.
    const QString text = id.isString() ? id.toString()
                         : id.isDouble() ? QString::number(id.toDouble(), 'g', 15)
                                         : QString();
    quint32 h = 5381;
    // For "7" (code 55): 5381 * 33 + 55 = 177628.
    for (char32_t c : text.toUcs4())
        h = h * 33u + quint32(c);
    return qint64(h);
}

QString SalaTexts::picture_path(const QString& imagen, const QString& folder) {
    // The name comes from the server: a path in it could reach any file the program can read.
    if (imagen.isEmpty() || imagen.contains(QLatin1Char('/')) || imagen.contains(QLatin1Char('\\')) ||
        imagen.contains(QLatin1String("..")) || imagen.startsWith(QLatin1Char(':')))
        return {};
    // Plain concatenation, so `folder` has to end with its separator.
    const QString path = folder + imagen;
    return QFileInfo(path).isFile() ? path : QString();
}
