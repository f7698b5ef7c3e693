/*
 * Builds the pass progress row once and refills it from a View on each call of show. The
 * constructor creates the widgets with empty texts, and _build_bar layers a fill and notches
 * inside the bar. The fill's width depends on both _value and the bar's laid-out size, which
 * change at different times, so show and the bar's resized signal both end in _place_fill. A press
 * on the buy button is passed on as buy_pressed; nothing is bought here.
 */
#include "ui/pass/pass_progress.h"

#include "core/cosmetics.h"
#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/label.h"
#include "engine/node.h"
#include "engine/panel.h"
#include "ui/kit/lobby_ui.h"
#include "ui/palette.h"
#include "ui/pass/pass_screen.h"

#include <QPainter>
#include <cmath>

namespace {

// The colour is taken by value, so shared constants such as PassScreen::COLOR keep their own
// alpha.
QColor with_alpha(QColor c, double a) {
    c.setAlphaF(float(a));
    return c;
}

const QColor EDGE = QColor::fromRgbF(1.0f, 0.95f, 0.7f);

} // namespace

PassProgress::PassProgress() : engine::PanelContainer(QStringLiteral("Progreso")) {
    auto box = Palette::neon_box(with_alpha(PassScreen::COLOR, 0.6));
    // Replaces the uniform margin of 4 that neon_box sets.
    box->content_margins = QMarginsF(10, 6, 10, 6);
    add_stylebox_override(QStringLiteral("panel"), box);
    auto* row = new engine::HBoxContainer(QStringLiteral("Fila"));
    row->set_separation(12);
    row->set_mouse_filter(MouseFilter::Pass);
    add_child(row);

    _level = LobbyUi::label(QString(), 14, PassScreen::COLOR);
    _level->setObjectName(QStringLiteral("Nivel"));
    _level->set_theme_type_variation(QString::fromLatin1(LobbyUi::TITLE_VARIATION));
    row->add_child(_level);

    auto* column = new engine::VBoxContainer(QStringLiteral("Avance"));
    column->set_separation(3);
    column->set_alignment(engine::BoxContainer::Align::Center);
    column->set_h_size_flags(EXPAND_FILL);
    column->set_mouse_filter(MouseFilter::Ignore);
    column->add_child(_build_bar());
    _points = LobbyUi::label(QString(), 10, Palette::TEXT_DIM);
    _points->setObjectName(QStringLiteral("Puntos"));
    // A narrow phone leaves the line little room beside the level and the button.
    _points->set_autowrap(true);
    column->add_child(_points);
    row->add_child(column);

    _paid = LobbyUi::label(QStringLiteral("PASS_PAID"), 12, PassScreen::PAID, engine::Label::HAlign::Center);
    _paid->setObjectName(QStringLiteral("PasePagado"));
    row->add_child(_paid);

    _buy = new engine::Button(QString(), QStringLiteral("ComprarPase"));
    LobbyUi::neon_button(_buy, PassScreen::PAID, true);
    _buy->setFocusPolicy(Qt::NoFocus);
    _buy->set_font_size(11);
    _buy->set_custom_minimum_size(QSizeF(140, 28));
    _buy->set_v_size_flags(SHRINK_CENTER);
    connect(_buy, &engine::Button::pressed, this, &PassProgress::buy_pressed);
    row->add_child(_buy);
}

engine::Control* PassProgress::_build_bar() {
    _bar = new engine::Panel(QStringLiteral("Barra"));
    auto back = engine::StyleBoxFlat::make(QColor::fromRgbF(0.17f, 0.11f, 0.32f));
    back->border_color = with_alpha(PassScreen::COLOR, 0.55);
    back->set_border_width_all(1);
    _bar->add_stylebox_override(QStringLiteral("panel"), back);
    _bar->set_custom_minimum_size(QSizeF(60, BAR_H));
    _bar->set_mouse_filter(MouseFilter::Ignore);

    _fill = new engine::Panel(QStringLiteral("Relleno"));
    auto fill = engine::StyleBoxFlat::make(PassScreen::COLOR);
    fill->border_color = EDGE;
    fill->border = {0, 2, 0, 0};
    _fill->add_stylebox_override(QStringLiteral("panel"), fill);
    _fill->set_mouse_filter(MouseFilter::Ignore);
    _bar->add_child(_fill);

    // Added after the fill so that the dark marks lie over it.
    auto* notches = new engine::Node(QStringLiteral("Muescas"));
    _bar->add_child(notches);
    // The drawing captures the size by value, so it has to be replaced on every resize. A bar 200
    // wide gets nine marks, at 20, 40 and so on up to 180, since the loop leaves out both ends.
    connect(_bar, &engine::Control::resized, this, [this, notches] {
        const QSizeF s = _bar->size();
        notches->set_draw(QRectF(QPointF(), s), [s](QPainter* p, const engine::Node*) {
            const QColor dark = QColor::fromRgbF(0.04f, 0.02f, 0.1f);
            for (int i = 1; i < NOTCHES; ++i)
                p->fillRect(QRectF(std::floor(s.width() * i / NOTCHES), 1, 2, s.height() - 2), dark);
        });
        _place_fill();
    });
    return _bar;
}

// The fill sits one pixel inside the bar's border: a bar 202 wide has 200 to fill, and half a
// level takes 100. The lower bounds of 0 cover a bar not yet laid out. A width that rounds to 0
// hides the fill, so its bright edge does not show on an empty bar.
void PassProgress::_place_fill() {
    const double inner = std::max(0.0, _bar->size().width() - 2);
    const double w = std::round(inner * _value / Cosmetics::PTS_PER_LEVEL);
    _fill->set_rect(QRectF(1, 1, w, std::max(0.0, _bar->size().height() - 2)));
    _fill->setVisible(w > 0);
}

void PassProgress::show(const View& view) {
    _level->set_text_key(QStringLiteral("PASS_LEVEL"), {{QStringLiteral("n"), view.level}});
    // points is a running total, and only the part beyond the last full level fills the bar. An
    // exact multiple gives 0: an empty bar with a whole level still to go. The level shown comes
    // from the view and is not derived from points. _value must be set before _place_fill and the
    // points line, which both read it.
    _value = int(view.points % Cosmetics::PTS_PER_LEVEL);
    _place_fill();
    _points->set_text_key(QStringLiteral("PASS_PTS"),
                          {{QStringLiteral("pts"), LobbyUi::thousands(view.points)},
                           {QStringLiteral("falta"), Cosmetics::PTS_PER_LEVEL - _value},
                           {QStringLiteral("siguiente"), view.level + 1}});
    // The badge and the buy button exclude each other. The button's text and disabled state are
    // refreshed even while it is hidden, and can_buy is the caller's decision.
    _paid->setVisible(view.paid);
    _buy->setVisible(!view.paid);
    _buy->set_text_key(QStringLiteral("PASS_BUY"), {{QStringLiteral("bits"), LobbyUi::thousands(view.price)}});
    _buy->set_disabled(!view.can_buy);
}
