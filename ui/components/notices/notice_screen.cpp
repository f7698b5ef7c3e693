/*
 * Builds a full-screen notice as a nest of shade, centring container, neon panel, margins and
 * column, and leaves it hidden. The add_ methods append to that column, so the order of calls is
 * the order on screen. Icon and button take the notice's colour, while title and text are given a
 * tone of their own. The builders of title, text and button return the new control, so the caller
 * can change it or connect to it later.
 */
#include "ui/components/notices/notice_screen.h"

#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/center_container.h"
#include "engine/label.h"
#include "engine/margin_container.h"
#include "engine/panel_container.h"
#include "engine/texture_rect.h"
#include "ui/arte/icon_glyph.h"
#include "ui/components/modal_layers.h"
#include "ui/kit/lobby_ui.h"
#include "ui/palette.h"

namespace {

constexpr double SHADE_ALPHA = 0.92;
constexpr int ICON_SIDE = 28;
const QSizeF BUTTON_SIZE(140, 30);

} // namespace

NoticeScreen::NoticeScreen(const QString& name, const QColor& color_, double min_width, int margin)
    : engine::Control(name), color(color_) {
    set_full_rect();
    set_mouse_filter(MouseFilter::Ignore); // the shade takes the pointer
    QColor shade = Palette::BG_DEEP;
    shade.setAlphaF(SHADE_ALPHA);
    engine::CenterContainer* centre = ModalLayers::add_to(this, shade).centre;

    auto* panel = new engine::PanelContainer(QStringLiteral("Panel"));
    panel->add_stylebox_override(
        "panel", Palette::neon_box(color, QColor::fromRgbF(0.08f, 0.05f, 0.16f, 0.97f), 2, 8));
    // Only the width has a floor; a height of 0 leaves it to the content.
    panel->set_custom_minimum_size(QSizeF(min_width, 0));
    centre->add_child(panel);

    auto* margins = new engine::MarginContainer(QStringLiteral("Margen"));
    margins->set_margins(margin, margin, margin, margin);
    panel->add_child(margins);

    _column = new engine::VBoxContainer(QStringLiteral("Columna"));
    _column->set_separation(8);
    _column->set_alignment(engine::BoxContainer::Align::Center);
    margins->add_child(_column);
    hide();
}

void NoticeScreen::add_icon(const QString& icon) {
    // The icon's key doubles as the control's name.
    auto* glyph = new IconGlyph(icon, color, icon);
    glyph->set_custom_minimum_size(QSizeF(ICON_SIDE, ICON_SIDE));
    glyph->set_h_size_flags(SHRINK_CENTER);
    _column->add_child(glyph);
}

void NoticeScreen::add_logo(const QString& path) {
    const QImage logo(path);
    auto* picture = new engine::TextureRect(logo, QStringLiteral("Logo"));
    picture->set_expand(true);
    picture->set_stretch(engine::TextureRect::Stretch::Scale);
    // Half the image's pixels by whole-number division: 301 x 75 asks for 150 x 37. An image that
    // fails to load measures 0 x 0, so it asks for no room.
    picture->set_custom_minimum_size(QSizeF(logo.width() / 2, logo.height() / 2));
    picture->set_h_size_flags(SHRINK_CENTER);
    picture->set_mouse_filter(MouseFilter::Ignore);
    _column->add_child(picture);
}

engine::Label* NoticeScreen::add_title(const QString& key, int size, const QColor& tone) {
    engine::Label* title = LobbyUi::label(key, size, tone, engine::Label::HAlign::Center);
    title->set_name(QStringLiteral("Titulo"));
    _column->add_child(title);
    return title;
}

engine::Label* NoticeScreen::add_text(const QString& name, const QString& key, int size,
                                      const QColor& tone, double min_width) {
    engine::Label* text = LobbyUi::label(key, size, tone, engine::Label::HAlign::Center);
    text->set_name(name);
    // A wrapped text needs a width to break against, which min_width gives it; the height is left
    // to the lines.
    text->set_autowrap(true);
    text->set_custom_minimum_size(QSizeF(min_width, 0));
    _column->add_child(text);
    return text;
}

engine::Button* NoticeScreen::add_button(const QString& name, const QString& key) {
    auto* button = new engine::Button(QString(), name);
    button->set_text_key(key);
    button->set_custom_minimum_size(BUTTON_SIZE);
    button->set_h_size_flags(SHRINK_CENTER);
    // Without a focus policy a press leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    LobbyUi::neon_button(button, color, false);
    _column->add_child(button);
    return button;
}
