/*
 * Normalises typed text and checks its length and characters; the checks neither trim nor change
 * case, so text goes through clean first.
 */
#include "ui/components/typed_ids.h"

#include "net/code_rules.h"
#include "net/lobby_rules.h"

#include <algorithm>

namespace {

bool in_alphabet(QChar c) {
    return QLatin1String(CodeRules::CHARS).contains(c);
}

} // namespace

QString TypedIds::clean(const QString& typed) { return typed.trimmed().toUpper(); }

bool TypedIds::is_room_code(const QString& cleaned) {
    return cleaned.size() == CodeRules::ROOM_LENGTH &&
           std::all_of(cleaned.begin(), cleaned.end(), in_alphabet);
}

// Shorter ids pass too, and a dash is accepted at any position.
bool TypedIds::is_player_id(const QString& cleaned) {
    return !cleaned.isEmpty() && cleaned.size() <= PLAYER_ID_MAX &&
           std::all_of(cleaned.begin(), cleaned.end(),
                       [](QChar c) { return c == QLatin1Char('-') || in_alphabet(c); });
}
