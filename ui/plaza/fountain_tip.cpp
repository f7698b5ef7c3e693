/*
 * Fills a popup with a title, one numbered tip and a close button, added in that order.
 */
#include "ui/plaza/fountain_tip.h"

#include "engine/label.h"
#include "ui/palette.h"

#include <algorithm>

QString FountainTip::key_of(int number) {
    // Out-of-range numbers still give an existing key: 0 becomes 1, and anything above TIPS
    // becomes TIPS.
    return QStringLiteral("PLAZA_TIP_%1").arg(std::clamp(number, 1, TIPS));
}

FountainTip::FountainTip(int number) : PlazaPopup(QStringLiteral("Consejo"), Palette::NEON_CYAN) {
    add_line(QStringLiteral("TituloConsejo"), QStringLiteral("PLAZA_TIP_TITLE"), 12,
             Palette::NEON_CYAN);
    _text = add_line(QStringLiteral("TextoConsejo"), key_of(number), 10, Palette::TEXT, false,
                     WRAP);
    add_close_button();
}
