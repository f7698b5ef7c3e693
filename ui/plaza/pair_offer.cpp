/*
 * Makes one button for each entry of PlazaRules::PAIRS, so the row follows that list; a kind that
 * tone_of() does not name gets cyan.
 */
#include "ui/plaza/pair_offer.h"

#include "engine/button.h"
#include "net/plaza_rules.h"
#include "ui/kit/lobby_ui.h"
#include "ui/palette.h"

namespace {
QColor tone_of(const QString& kind) {
    if (kind == QLatin1String("cinco"))
        return Palette::YELLOW;
    if (kind == QLatin1String("baile"))
        return Palette::NEON_MAGENTA;
    return Palette::NEON_CYAN;
}
} // namespace

PairOffer::PairOffer() : engine::HBoxContainer(QStringLiteral("Pareja")) {
    set_separation(4);
    for (QLatin1StringView entry : PlazaRules::PAIRS) {
        const QString kind = entry;
        auto* b = new engine::Button(QString(), QStringLiteral("Pareja_") + kind);
        b->set_text_key(QStringLiteral("PLAZA_PAIR_") + kind.toUpper());
        b->set_custom_minimum_size(QSizeF(0, 30));
        b->set_font_size(10);
        b->setFocusPolicy(Qt::NoFocus);
        LobbyUi::neon_button(b, tone_of(kind), true);
        add_child(b);
        // `kind` is captured by value, since the press comes long after the loop's variable is
        // gone.
        connect(b, &engine::Button::pressed, this, [this, kind] { emit chosen(kind); });
    }
}

// Relies on the names given in the constructor: "baile" looks up "Pareja_baile".
engine::Button* PairOffer::button(const QString& kind) const {
    return find<engine::Button>(QStringLiteral("Pareja_") + kind);
}
