/*
 * Turns free text from requests or forms into names that fit the lobby's rules, and reads whole
 * numbers out of JSON. Validity is checked by cleaning the text and comparing, so both rest on
 * allowed_in_name.
 */
#include "net/lobby_rules.h"

#include "core/json_util.h"
#include "core/pvp_match.h"
#include "core/text_util.h"

static_assert(LobbyRules::PVP_SIZE == PvpMatch::PLAYERS, "a duel queue holds one duel");

namespace {

bool allowed_in_name(char32_t c) {
    if (c == U' ' || c == U'_' || c == U'.' || c == U'-')
        return true;
    if (c >= U'0' && c <= U'9')
        return true;
    return QChar::isLetter(c) && QChar::script(c) == QChar::Script_Latin;
}

QString collapse_spaces(const QString& s) {
    return s.split(QLatin1Char(' '), Qt::SkipEmptyParts).join(QLatin1Char(' '));
}

} // namespace

QString LobbyRules::clean_name(const QJsonValue& value) {
    if (!value.isString())
        return QString();
    return clean_name(value.toString());
}

QString LobbyRules::clean_name(const QString& value) {
    QString replaced;
    replaced.reserve(value.size());
    for (char32_t c : value.toUcs4()) {
        if (allowed_in_name(c))
            replaced.append(QString::fromUcs4(&c, 1));
        else
            replaced.append(QLatin1Char(' '));
    }
    // The cut can leave a space at the end, hence the last trim: "abcdefghijk lm" is cut to
    // "abcdefghijk " and ends with 11 characters.
    return text::left_chars(collapse_spaces(replaced), NAME_MAX).trimmed();
}

bool LobbyRules::is_valid_name(const QString& text) {
    const QString spaced = collapse_spaces(text.trimmed());
    // "Ana#1" cleans to "Ana 1", which differs from the input, so it is refused.
    return !spaced.isEmpty() && text::char_length(spaced) <= NAME_MAX && spaced == clean_name(text);
}

qint64 LobbyRules::whole_number(const QJsonValue& value, qint64 fallback) {
    return json::exact_int(value).value_or(fallback);
}
