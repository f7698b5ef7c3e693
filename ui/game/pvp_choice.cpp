/*
 * Keeps one unsent move as a small state machine over the mode string. Mode changes go through
 * clear(), so choices made for one mode don't leak into the next, apart from the card that
 * set_mode() carries over. Presses edit the state, record() turns it into JSON or an empty object,
 * and prompt() names the next choice to make.
 */
#include "ui/game/pvp_choice.h"

#include <QJsonArray>

void PvpChoice::clear() {
    mode.clear();
    card.clear();
    special_picked = false;
    position = -1;
    loader.clear();
}

bool PvpChoice::set_mode(const QString& new_mode) {
    const bool keeps = new_mode == QLatin1String("ataque") || new_mode == QLatin1String("roba_rival");
    // Copied before clear() wipes it. Pressing "ataque" twice with a card picked therefore ends
    // with no mode but the card still in hand, and prompt() then asks for attack or steal.
    const QString kept = keeps ? card : QString();
    const bool same = mode == new_mode;
    clear();
    card = kept;
    if (same)
        return false;
    mode = new_mode;
    return mode == QLatin1String("roba_rival") && !card.isEmpty();
}

bool PvpChoice::press_card(const QString& name, const QString& special) {
    const auto toggle = [this, &name] { card = card == name ? QString() : name; };
    if (mode == QLatin1String("roba_rival")) {
        toggle();
        return !card.isEmpty();
    }
    if (mode == QLatin1String("especial")) {
        // Once the Loader is taken, presses add or remove its cards. With LOADER_MAX already
        // chosen, a further card is ignored until one is removed.
        if (special == QLatin1String("Loader") && special_picked) {
            if (loader.contains(name))
                loader.removeAll(name);
            else if (loader.size() < LOADER_MAX)
                loader.append(name);
            return false;
        }
        // Any other card press in this mode drops the special and leaves the pressed card picked
        // with no mode.
        clear();
        card = name;
        return false;
    }
    toggle();
    return false;
}

void PvpChoice::take_special() {
    if (mode != QLatin1String("especial")) {
        clear();
        mode = QStringLiteral("especial");
    }
    // Taking the special again empties the Loader cards, so their choice starts over.
    special_picked = true;
    loader.clear();
}

void PvpChoice::press_position(int index) {
    if (mode != QLatin1String("roba_rival"))
        return;
    // Pressing the chosen index again returns to -1, which record() and prompt() read as no
    // position.
    position = position == index ? -1 : index;
}

QJsonObject PvpChoice::record(const QString& special) const {
    if (mode == QLatin1String("ataque"))
        return card.isEmpty() ? QJsonObject() : QJsonObject{{"tipo", "ataque"}, {"carta", card}};
    if (mode == QLatin1String("av") || mode == QLatin1String("comodin"))
        return {{"tipo", mode}};
    if (mode == QLatin1String("roba_rival")) {
        if (card.isEmpty() || position < 0)
            return {};
        return {{"tipo", "roba_rival"}, {"entrega", card}, {"posicion", position}};
    }
    if (mode == QLatin1String("especial") && special_picked) {
        if (special != QLatin1String("Loader"))
            return {{"tipo", "especial"}};
        if (loader.isEmpty())
            return {};
        return {{"tipo", "especial"}, {"cartas", QJsonArray::fromStringList(loader)}};
    }
    return {};
}

// The checks mirror the incomplete cases of record(), so a new condition there needs its prompt
// here, or the player would read PVP_READY while the record is empty.
QString PvpChoice::prompt(const QString& special) const {
    if (mode == QLatin1String("ataque") && card.isEmpty())
        return QStringLiteral("PVP_PICK_ATTACK");
    if (mode == QLatin1String("roba_rival")) {
        if (card.isEmpty())
            return QStringLiteral("PVP_PICK_GIVE");
        if (position < 0)
            return QStringLiteral("PVP_PICK_FACE_DOWN");
    }
    if (mode == QLatin1String("especial")) {
        if (!special_picked)
            return QStringLiteral("PVP_PICK_SPECIAL");
        if (special == QLatin1String("Loader") && loader.isEmpty())
            return QStringLiteral("PVP_PICK_LOADER");
    }
    if (mode.isEmpty())
        return card.isEmpty() ? QStringLiteral("PVP_PICK_ACTION")
                              : QStringLiteral("PVP_PICK_ATTACK_OR_STEAL");
    return QStringLiteral("PVP_READY");
}

const QStringList& PvpChoice::REFUSALS() {
    // What the duel engine answers about the move itself; "ya_confirmaste", "fuera_de_ronda"
    // and the server's own codes say nothing against the move and keep it sent.
    static const QStringList codes = {
        "accion_invalida", "ataque_desactivado", "av_desactivado", "av_en_espera",
        "carta_bloqueada", "carta_invalida",     "cartas_invalidas", "posicion_invalida",
        "roba_en_espera",  "sin_comodin",        "sin_especial"};
    return codes;
}

bool PvpChoice::refuses_move(const QString& code) {
    return REFUSALS().contains(code);
}
