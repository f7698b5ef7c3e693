/*
 * Shows the shop's tabs, the countdown and the line that joins the open tab to the panel. A press
 * only emits tab_pressed; the host answers by calling set_current, which restyles the tabs and
 * redraws the line without emitting tab_pressed, so the answer does not raise another press. A
 * change of width in fit goes through set_current too, so the styling reads both _tab_width and
 * _current. The line is also redrawn after each layout, because it depends on where the open tab
 * stands.
 */
#include "ui/shop/shop_tabs.h"

#include "engine/button.h"
#include "engine/label.h"
#include "engine/node.h"
#include "engine/panel_container.h"
#include "engine/texture_rect.h"
#include "ui/arte/icon_glyph.h"
#include "ui/kit/cosmetic_ui.h"
#include "ui/kit/lobby_ui.h"
#include "ui/kit/zeroroda.h"
#include "ui/palette.h"
#include "ui/shop/shop_screen.h"

#include <QPainter>

namespace {

// Takes a copy, so the shared palette colour keeps its own alpha.
QColor with_alpha(QColor c, double a) {
    c.setAlphaF(float(a));
    return c;
}

std::shared_ptr<engine::StyleBoxFlat> tab_box(const QColor& fill, const QColor& border) {
    auto box = engine::StyleBoxFlat::make(fill);
    box->border_color = border;
    box->border = {2, 2, 2, 0};
    return box;
}

} // namespace

ShopTabs::ShopTabs() : engine::HBoxContainer(QStringLiteral("Pestanas")) {
    set_separation(4);
    set_custom_minimum_size(QSizeF(0, ROW_HEIGHT));
    set_mouse_filter(MouseFilter::Ignore);
    auto* indent = new engine::Control(QStringLiteral("Sangria"));
    indent->set_custom_minimum_size(QSizeF(6, 0));
    indent->set_mouse_filter(MouseFilter::Ignore);
    add_child(indent);
    for (const QString& t : TABS)
        add_child(_build_tab(t));
    auto* spacer = new engine::Control(QStringLiteral("Hueco"));
    // Takes up the free width, which pushes the chip to the far end.
    spacer->set_h_size_flags(EXPAND_FILL);
    spacer->set_mouse_filter(MouseFilter::Ignore);
    add_child(spacer);
    _build_chip();
    auto* end = new engine::Control(QStringLiteral("Final"));
    end->set_custom_minimum_size(QSizeF(4, 0));
    end->set_mouse_filter(MouseFilter::Ignore);
    add_child(end);
    // Added after the tabs, so the line is painted over them.
    _edge = new engine::Node(QStringLiteral("Borde"));
    add_child(_edge);
    // After every layout, where the tabs have moved to.
    connect(this, &engine::Container::sort_children, this, &ShopTabs::_draw_edge);
    // Must come last: it styles the tabs in _tabs and draws on _edge, and both have to exist.
    set_current(TABS.first());
}

void ShopTabs::_draw_edge() {
    const engine::Button* open = _tabs.value(_current);
    const double w = size().width(), y = size().height() - 2;
    // The gap starts and ends 2 inside the tab, the width of its side borders, so the line meets
    // them: a tab at x 10 and 128 wide leaves 12 to 136 open. Without a known current tab, -1
    // gives an unbroken line.
    const double gap_from = open ? open->pos().x() + 2 : -1, gap_to = open ? open->pos().x() + open->size().width() - 2 : -1;
    // Captures the numbers by value, so painting does not touch the button; a moved tab shows in
    // the line only after _draw_edge runs again.
    _edge->set_draw(QRectF(0, y, w, 2), [=](QPainter* p, const engine::Node*) {
        const QColor c = ShopScreen::COLOR;
        if (gap_from < 0) {
            p->fillRect(QRectF(0, y, w, 2), c);
            return;
        }
        p->fillRect(QRectF(0, y, gap_from, 2), c);
        p->fillRect(QRectF(gap_to, y, w - gap_to, 2), c);
    });
}

QString ShopTabs::text_key(const QString& tab) {
    return tab == QLatin1String("zerorodas") ? QStringLiteral("SHOP_TAB_COINS")
                                             : QStringLiteral("SHOP_TAB_WEEK");
}

engine::Button* ShopTabs::_build_tab(const QString& tab) {
    // The button's own text stays empty; icon and label are children in a row that ignores the
    // mouse, so presses reach the button.
    auto* b = new engine::Button(QString(), QStringLiteral("Pestana_") + tab);
    b->setFocusPolicy(Qt::NoFocus);
    b->set_custom_minimum_size(QSizeF(MIN_TAB_WIDTH, LOW_HEIGHT));
    auto* row = new engine::HBoxContainer(QStringLiteral("Fila"));
    row->set_separation(5);
    row->set_alignment(engine::BoxContainer::Align::Center);
    row->set_mouse_filter(MouseFilter::Ignore);
    engine::Control* icon = nullptr;
    if (tab == QLatin1String("zerorodas")) {
        auto* coin = new Zeroroda(1);
        coin->shine_every = 2.5;
        coin->set_v_size_flags(SHRINK_CENTER);
        icon = coin;
    } else {
        icon = CosmeticUi::menu_icon(QStringLiteral("tienda"), 14);
        icon->set_v_size_flags(SHRINK_CENTER);
    }
    // _style looks up "Icono" and "Texto" by name and skips what it does not find, so a renamed
    // child would silently keep its first look.
    icon->setObjectName(QStringLiteral("Icono"));
    row->add_child(icon);
    engine::Label* text = LobbyUi::label(text_key(tab), 11, Palette::TEXT);
    text->setObjectName(QStringLiteral("Texto"));
    row->add_child(text);
    b->add_child(row);
    row->set_full_rect();
    connect(b, &engine::Button::pressed, this, [this, tab] { emit tab_pressed(tab); });
    _tabs.insert(tab, b);
    return b;
}

void ShopTabs::_build_chip() {
    _chip = new engine::PanelContainer(QStringLiteral("Cambia"));
    auto box = Palette::neon_box(with_alpha(Palette::YELLOW, 0.7),
                                 QColor::fromRgbF(0.05f, 0.04f, 0.1f, 0.9f), 1, 0.0);
    box->content_margins = QMarginsF(5, 1, 6, 1);
    _chip->add_stylebox_override(QStringLiteral("panel"), box);
    _chip->set_mouse_filter(MouseFilter::Ignore);
    _chip->set_v_size_flags(SHRINK_CENTER);
    auto* row = new engine::HBoxContainer(QStringLiteral("Fila"));
    row->set_separation(4);
    row->set_mouse_filter(MouseFilter::Ignore);
    auto* clock = new engine::TextureRect(IconGlyph::button_icon(QStringLiteral("reloj"), 1),
                                          QStringLiteral("Reloj"));
    clock->set_self_tint(engine::Tint::from_color(Palette::YELLOW));
    clock->set_stretch(engine::TextureRect::Stretch::KeepCentered);
    clock->set_mouse_filter(MouseFilter::Ignore);
    row->add_child(clock);
    _time = LobbyUi::label(QString(), 10, Palette::YELLOW);
    _time->setObjectName(QStringLiteral("Tiempo"));
    row->add_child(_time);
    _chip->add_child(row);
    // Hidden until set_countdown shows it, as there is no time to show yet.
    _chip->setVisible(false);
    add_child(_chip);
}

void ShopTabs::fit(double width) {
    const int w = width > 0 && width < NARROW_BELOW ? NARROW_TAB_WIDTH : MIN_TAB_WIDTH;
    // A width of 479 gives 92 and 480 gives 128, as does a width of 0 or less. An unchanged result
    // returns early, so most resize steps restyle nothing.
    if (w == _tab_width)
        return;
    _tab_width = w;
    set_current(_current);
}

void ShopTabs::set_current(const QString& tab) {
    // The name is not checked: one that is not in _tabs leaves the tabs unselected and the line
    // unbroken.
    _current = tab;
    for (auto it = _tabs.cbegin(); it != _tabs.cend(); ++it)
        _style(it.key(), it.key() == tab);
    _draw_edge();
}

void ShopTabs::_style(const QString& tab, bool current) {
    engine::Button* b = _tabs.value(tab);
    const QColor cyan = Palette::NEON_CYAN;
    if (current) {
        QColor fill = ShopScreen::PANEL_FILL;
        fill.setAlphaF(1.0f); // as the panel it joins
        auto box = tab_box(fill, ShopScreen::COLOR);
        // One box serves all these looks, so the open tab's box does not react to hover or press.
        for (const char* look : {"normal", "hover", "pressed", "hover_pressed", "disabled"})
            b->add_stylebox_override(QString::fromLatin1(look), box);
        b->set_custom_minimum_size(QSizeF(_tab_width, ROW_HEIGHT));
        b->set_v_size_flags(FILL);
    } else {
        auto normal = tab_box(QColor::fromRgbF(0.03f, 0.02f, 0.08f, 0.9f), with_alpha(cyan, 0.45));
        auto hover = tab_box(QColor::fromRgbF(0.06f, 0.05f, 0.16f, 0.95f), with_alpha(cyan, 0.8));
        for (const char* look : {"normal", "disabled"})
            b->add_stylebox_override(QString::fromLatin1(look), normal);
        for (const char* look : {"hover", "pressed", "hover_pressed"})
            b->add_stylebox_override(QString::fromLatin1(look), hover);
        // Four lower than the open tab and aligned to the row's foot, so its top sits below the
        // open one's.
        b->set_custom_minimum_size(QSizeF(_tab_width, LOW_HEIGHT));
        b->set_v_size_flags(SHRINK_END);
    }
    b->add_stylebox_override(QStringLiteral("focus"), std::make_shared<engine::StyleBox>());
    if (auto* text = b->find<engine::Label>(QStringLiteral("Texto")))
        text->set_font_color(current ? Palette::TEXT
                                     : with_alpha(Palette::lightened(cyan, 0.2), 0.85));
    if (auto* icon = b->find<engine::Control>(QStringLiteral("Icono")))
        icon->set_self_tint(current ? engine::Tint() : engine::Tint(1, 1, 1, 0.7f));
}

void ShopTabs::set_countdown(const QString& text, bool visible) {
    // The host repeats the text on each render and countdown call, so an unchanged one is not set
    // again.
    if (_time->text() != text)
        _time->set_text(text);
    _chip->setVisible(visible);
}
