/*
 * Lays out one row with the round label, the clock, a leave button and a settings button, and
 * passes button presses on as the bar's own signals. The constructor builds everything once; later
 * calls only change the round label or the leave button's visibility. The clock is created here
 * but never set here.
 */
#include "ui/game/top_bar.h"

#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/label.h"
#include "engine/style_box_flat.h"
#include "engine/tr.h"
#include "net/wire.h"
#include "ui/arte/icon_glyph.h"
#include "ui/game/global_timer.h"
#include "ui/kit/lobby_ui.h"
#include "ui/palette.h"

TopBar::TopBar(const QString& name) : engine::PanelContainer(name) {
    add_stylebox_override(QStringLiteral("panel"),
                          engine::StyleBoxFlat::make(QColor::fromRgbF(0, 0, 0, 0)));
    // The bar, the row and both springs ignore the mouse, so the empty stretches between the parts
    // do not take clicks.
    set_mouse_filter(MouseFilter::Ignore);
    auto* row = new engine::HBoxContainer(QStringLiteral("Fila"));
    row->set_separation(6);
    row->set_mouse_filter(MouseFilter::Ignore);
    _round = LobbyUi::label(QString(), 10, Palette::YELLOW);
    _round->set_name(QStringLiteral("Ronda"));
    row->add_child(_round);
    // This spring and the one after the clock both expand, which holds the clock between them,
    // away from the round label and the buttons.
    auto* spring = new engine::Control(QStringLiteral("Hueco"));
    spring->set_h_size_flags(EXPAND_FILL);
    spring->set_mouse_filter(MouseFilter::Ignore);
    row->add_child(spring);
    _clock = new GlobalTimer(QStringLiteral("Tiempo"));
    _clock->set_font_size(12);
    row->add_child(_clock);
    auto* spring2 = new engine::Control(QStringLiteral("Hueco2"));
    spring2->set_h_size_flags(EXPAND_FILL);
    spring2->set_mouse_filter(MouseFilter::Ignore);
    row->add_child(spring2);

    _leave = new engine::Button(QString(), QStringLiteral("Salir"));
    _leave->set_text_key(QStringLiteral("GAME_LEAVE"));
    _leave->setToolTip(engine::Tr::t(QStringLiteral("GAME_LEAVE_TITLE")));
    _leave->set_custom_minimum_size(QSizeF(64, 30));
    _leave->set_font_size(11);
    LobbyUi::neon_button(_leave, Palette::YELLOW, false);
    row->add_child(_leave);

    _settings = new engine::Button(QString(), QStringLiteral("Ajustes"));
    _settings->set_icon(IconGlyph::button_icon(QStringLiteral("engranaje"), 1));
    _settings->set_custom_minimum_size(QSizeF(30, 30));
    LobbyUi::neon_button(_settings, Palette::NEON_CYAN, false);
    row->add_child(_settings);
    add_child(row);

    connect(_settings, &engine::Button::pressed, this, &TopBar::settings_pressed);
    connect(_leave, &engine::Button::pressed, this, &TopBar::leave_pressed);
}

void TopBar::set_leave_visible(bool on) {
    _leave->setVisible(on);
}

void TopBar::show_state(const QJsonObject& snapshot) {
    // An absent flag reads as false and an absent round as 0, so an empty snapshot shows round 0
    // in yellow.
    const bool final_round = snapshot.value(wire::key::FINAL_ROUND).toBool();
    if (final_round)
        _round->set_text_key(QStringLiteral("GAME_FINAL_ROUND"));
    else
        _round->set_text_key(QStringLiteral("GAME_ROUND"), {{"n", snapshot.value("ronda").toInt()}});
    const QColor c = final_round ? Palette::RED : Palette::YELLOW;
    _round->set_font_color(c);
    // The border is a copy because its alpha is lowered, while the text keeps the full colour.
    QColor border = c;
    border.setAlphaF(0.7f);
    // The box is built again on each call, since its border follows the colour chosen above.
    auto box = Palette::neon_box(border, QColor::fromRgbF(0.04f, 0.04f, 0.13f, 0.9f), 1, 0);
    box->content_margins = QMarginsF(6, 0, 6, 0);
    _round->add_stylebox_override(QStringLiteral("normal"), box);
}
