/*
 * Builds the badge in its constructor alone: a bordered panel around a row with the coin and the
 * formatted amount, plus the metadata that later updates rely on.
 */
#include "ui/kit/bits_badge.h"

#include "engine/box_container.h"
#include "ui/kit/cosmetic_ui.h"
#include "ui/kit/lobby_ui.h"
#include "ui/kit/zeroroda.h"
#include "ui/palette.h"

BitsBadge::BitsBadge(qint64 amount, int font_size) : engine::PanelContainer() {
    QColor border = CosmeticUi::BITS_COLOR;
    border.setAlphaF(0.7f);
    add_stylebox_override(
        QStringLiteral("panel"),
        Palette::neon_box(border, QColor::fromRgbF(0.03f, 0.1f, 0.16f, 0.9f), 1, 0.0));
    set_mouse_filter(MouseFilter::Ignore);

    auto* row = new engine::HBoxContainer;
    row->set_separation(4);
    row->set_mouse_filter(MouseFilter::Ignore);
    _coin = new Zeroroda(1);
    _coin->setObjectName(QStringLiteral("Moneda"));
    _coin->set_v_size_flags(SHRINK_CENTER);
    row->add_child(_coin);
    _label = LobbyUi::label(LobbyUi::thousands(amount), font_size, Palette::TEXT);
    _label->setObjectName(QStringLiteral("Cantidad"));
    _label->set_theme_type_variation(QString::fromLatin1(LobbyUi::TITLE_VARIATION));
    row->add_child(_label);
    add_child(row);

    // CosmeticUi::set_bits compares new amounts with the first value, and uses the second to
    // update a newly built badge without a coin effect.
    set_meta(CosmeticUi::AMOUNT_META, amount);
    set_meta(CosmeticUi::SINCE_META, CosmeticUi::now_msec());
}
