/*
 * Draws an action card as a button whose kind string picks its icon, its caption and the colour
 * that tints a common frame picture. The inner parts are created on the first entry into the tree;
 * the count, selection and enabled state may be set before that, because they are stored and
 * _build applies them. Later changes of selection or enabled state go through _restyle, which
 * works out the look afresh, while _place_badge keeps the number in the top right corner.
 */
#include "ui/game/action_card.h"

#include "engine/box_container.h"
#include "engine/label.h"
#include "engine/margin_container.h"
#include "engine/style_box_flat.h"
#include "engine/style_box_texture.h"
#include "ui/arte/icon_glyph.h"
#include "ui/components/card_view.h"
#include "ui/kit/lobby_ui.h"
#include "ui/palette.h"

#include <QImage>

namespace {
QImage frame_image() {
    // Loaded and converted once, at the first call; the cards then share its pixels through
    // QImage's implicit sharing.
    static const QImage img = QImage(QStringLiteral(":/") + QLatin1String(ActionCard::FRAME))
                                  .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return img;
}
} // namespace

ActionCard::ActionCard(const QString& k, const QString& name) : engine::Button(QString(), name), kind(k) {
    set_custom_minimum_size(SIZE);
}

void ActionCard::_enter_tree() {
    engine::Button::_enter_tree();
    // _icon doubles as the mark of a finished build, so entering the tree again does not add a
    // second set of parts.
    if (!_icon)
        _build();
}

void ActionCard::_build() {
    // An unknown kind falls back to yellow. Set kind before the card enters the tree: the icon and
    // caption are fixed here, while _restyle reads it again for the colours.
    const QColor colour = Palette::ACTIONS().value(kind, Palette::YELLOW);
    auto* margin = new engine::MarginContainer(QStringLiteral("Margen"));
    for (const char* side : {"margin_left", "margin_right", "margin_top", "margin_bottom"})
        margin->add_constant_override(QString::fromLatin1(side), 4);
    margin->set_full_rect();
    margin->set_mouse_filter(MouseFilter::Ignore);
    auto* column = new engine::VBoxContainer();
    column->set_separation(0);
    column->set_mouse_filter(MouseFilter::Ignore);
    _icon = new IconGlyph(kind, Palette::lightened(colour, 0.3), QStringLiteral("Icono"));
    _icon->set_v_size_flags(EXPAND_FILL);
    _icon->set_mouse_filter(MouseFilter::Ignore);
    column->add_child(_icon);
    _caption = LobbyUi::label(CardView::ACTION_NAMES().value(kind), 8, Palette::TEXT,
                              engine::Label::HAlign::Center);
    _caption->set_name(QStringLiteral("Leyenda"));
    _caption->set_outline(3, Palette::BG_DEEP);
    column->add_child(_caption);
    margin->add_child(column);
    add_child(margin);
    _badge = LobbyUi::label(QString::number(_count), 8, Palette::TEXT,
                            engine::Label::HAlign::Center);
    _badge->set_name(QStringLiteral("Cuantas"));
    _badge->set_v_align(engine::Label::VAlign::Center);
    _badge->set_custom_minimum_size(QSizeF(9, 9));
    _badge->setZValue(3);
    add_child(_badge);
    connect(margin, &Control::resized, this, [this, margin] {
        margin->set_size(size());
    });
    // Runs after all three parts exist: _restyle tests only _icon, then uses _caption and _badge
    // too.
    _restyle();
    _place_badge();
}

void ActionCard::_on_resized() {
    engine::Button::_on_resized();
    // Looked up by name, as no field holds it; a resize before _build finds nothing and is
    // skipped.
    if (auto* m = find<Control>(QStringLiteral("Margen")))
        m->set_rect(local_rect());
    _place_badge();
}

void ActionCard::set_count(int count) {
    _count = count;
    if (_badge) {
        _badge->set_text(QString::number(count));
        // A longer number can need a wider badge, so it is measured and placed again.
        _place_badge();
    }
}

void ActionCard::set_selected(bool on) {
    _selected = on;
    _restyle();
}

void ActionCard::set_enabled(bool on) {
    set_disabled(!on);
    _restyle();
}

void ActionCard::_restyle() {
    const QColor colour = Palette::ACTIONS().value(kind, Palette::YELLOW);
    // A selected card counts as lit even while disabled, so it keeps its bright icon and caption.
    const bool on = lit();
    auto frame = std::make_shared<engine::StyleBoxTexture>();
    frame->texture = frame_image();
    frame->patch_margins = QMargins(8, 8, 8, 8);
    frame->set_content_margins(4);
    // All states share one frame, so hovering or pressing does not change it; the tint below tells
    // the states apart.
    for (const char* state : {"normal", "hover", "pressed", "hover_pressed", "disabled"})
        add_stylebox_override(QString::fromLatin1(state), frame);
    const QColor tint = _selected ? Palette::lightened(colour, 0.3)
                                  : (on ? Palette::darkened(colour, 0.15)
                                        : Palette::darkened(colour, 0.65));
    set_self_tint(engine::Tint::from_color(tint));
    if (!_icon)
        return;
    _icon->setOpacity(on ? 1.0 : 0.4);
    _caption->set_font_color(on ? Palette::lightened(colour, 0.7)
                                : Palette::darkened(Palette::TEXT_DIM, 0.3));
    auto chip = engine::StyleBoxFlat::make(Palette::BG_DEEP);
    chip->set_border_width_all(1);
    chip->border_color = on ? Palette::lightened(colour, 0.35) : Palette::darkened(colour, 0.4);
    chip->set_corner_radius_all(2);
    chip->anti_aliased = false;
    chip->content_margins = QMarginsF(2, 0, 2, 0);
    _badge->add_stylebox_override(QStringLiteral("normal"), chip);
    _badge->set_font_color(on ? Palette::lightened(colour, 0.7)
                              : Palette::darkened(Palette::TEXT_DIM, 0.2));
}

void ActionCard::_place_badge() {
    if (!_badge)
        return;
    const QSizeF s = _badge->minimum_size();
    _badge->set_size(s);
    // The right edge stays 1 pixel inside the card and a wider badge grows to the left: 40 wide
    // with a 9 pixel badge gives x = 30.
    _badge->setPos(size().width() - s.width() - 1, 1);
}
