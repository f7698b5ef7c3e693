/*
 * Gives buttons their neon look and builds the title row of a panel. neon_button() derives the box
 * and text colour of each state from a single colour, and pad_sides() then changes the side
 * margins of those same boxes. Because neon_button() puts new boxes in place, padding has to
 * follow it, each time it is called. panel_title() makes its link button's boxes itself and uses
 * neither.
 */
#include "ui/kit/lobby_ui.h"

#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/tr.h"

namespace {
// Sets the alpha, from 0 to 1, in place of the colour's own; it does not multiply the two.
QColor with_alpha(const QColor& c, double alpha) {
    QColor out = c;
    out.setAlphaF(float(alpha));
    return out;
}
} // namespace

void LobbyUi::neon_button(engine::Button* button, const QColor& color, bool filled) {
    if (!button)
        return;
    // A filled button takes its own colour, darkened, at 0.9 alpha; an unfilled one gets the same
    // dark blue whatever its colour.
    const QColor fill = filled ? with_alpha(Palette::darkened(color, 0.15), 0.9)
                               : QColor::fromRgbF(0.05f, 0.05f, 0.15f, 0.85f);
    auto normal = Palette::neon_box(color, fill, 2, filled ? 6 : 2);
    // The hover and pressed fills take their alpha from the resting fill, so a state changes the
    // brightness of the button but not how much shows through it.
    auto hover =
        Palette::neon_box(Palette::lightened(color, 0.3),
                          with_alpha(Palette::lightened(fill, 0.12), fill.alphaF()), 2, 10);
    auto pressed = Palette::neon_box(Palette::lightened(color, 0.4),
                                     with_alpha(Palette::darkened(fill, 0.2), fill.alphaF()), 2, 3);
    auto disabled = Palette::neon_box(Palette::darkened(color, 0.6),
                                      QColor::fromRgbF(0.05f, 0.05f, 0.12f, 0.7f), 1, 0);
    button->add_stylebox_override("normal", normal);
    button->add_stylebox_override("hover", hover);
    button->add_stylebox_override("pressed", pressed);
    // One box serves both states, so pad_sides() meets it twice and writes the same margins again.
    button->add_stylebox_override("hover_pressed", pressed);
    button->add_stylebox_override("disabled", disabled);
    // An empty box stands in for the theme's focus box, so focus adds no frame of its own.
    button->add_stylebox_override("focus", std::make_shared<engine::StyleBox>());
    button->add_color_override("font_color",
                               filled ? Palette::TEXT : Palette::lightened(color, 0.3));
    button->add_color_override("font_hover_color", Qt::white);
    button->add_color_override("font_pressed_color", Qt::white);
    button->add_color_override("font_hover_pressed_color", Qt::white);
    button->add_color_override("font_disabled_color", Palette::darkened(Palette::TEXT_DIM, 0.3));
}

void LobbyUi::pad_sides(engine::Button* button, double side) {
    if (!button)
        return;
    // Focus is left out, since neon_button() gives it an empty box.
    for (const char* state : {"normal", "hover", "pressed", "hover_pressed", "disabled"}) {
        const QString name = QString::fromLatin1(state);
        const engine::StyleRef box = button->theme_stylebox(name);
        // A state without a box is skipped and the others are still padded.
        if (!box)
            continue;
        // neon_button() gave this button boxes of its own, so they change in place (and keep
        // following the glow setting); set again, the new margins reach the layout.
        box->content_margins.setLeft(side);
        box->content_margins.setRight(side);
        button->add_stylebox_override(name, box);
    }
}

engine::HBoxContainer* LobbyUi::panel_title(const QString& title, const QString& link) {
    auto* row = new engine::HBoxContainer;
    row->set_separation(4);
    engine::Label* heading = label(title, 11, Palette::NEON_CYAN);
    // At size 11 the heading is below TITLE_SIZE (12), so label() does not give it the title style
    // and it is set here.
    heading->set_theme_type_variation(TITLE_VARIATION);
    // The heading takes all spare width, which pushes the link to the far end of the row; when
    // room is short its text ends in an ellipsis.
    heading->set_h_size_flags(engine::Control::EXPAND_FILL);
    heading->set_ellipsis(true);
    row->add_child(heading);
    if (link.isEmpty())
        return row;

    auto* more = new engine::Button(QString(), LINK_NAME);
    // The same choice as in set_label_text(): a known key follows the language, other text is
    // shown as given.
    if (engine::Tr::instance().has(link))
        more->set_text_key(link);
    else
        more->set_text(link);
    more->set_font_size(11);
    more->set_hand_cursor(true);
    // Without a focus policy, a click on the link does not take the keyboard focus from another
    // control.
    more->setFocusPolicy(Qt::NoFocus);
    // The box's margins are replaced by tight ones, 4 px at the sides and 1 px above and below, to
    // keep the link low enough for a title row.
    auto box = [](double border_alpha, const QColor& fill) {
        auto b = Palette::neon_box(with_alpha(Palette::NEON_CYAN, border_alpha), fill, 1, 0);
        b->content_margins = QMarginsF(4, 1, 4, 1);
        return b;
    };
    auto rest = box(0.5, QColor::fromRgbF(0.04f, 0.1f, 0.2f, 0.9f));
    auto lit = box(0.9, QColor::fromRgbF(0.06f, 0.2f, 0.32f, 0.95f));
    more->add_stylebox_override("normal", rest);
    more->add_stylebox_override("hover", lit);
    more->add_stylebox_override("pressed", lit);
    more->add_stylebox_override("hover_pressed", lit);
    more->add_stylebox_override("focus", std::make_shared<engine::StyleBox>());
    more->add_color_override("font_color", Palette::NEON_CYAN);
    more->add_color_override("font_hover_color", Palette::TEXT);
    more->add_color_override("font_pressed_color", Palette::TEXT);
    more->add_color_override("font_hover_pressed_color", Palette::TEXT);
    more->set_v_size_flags(engine::Control::SHRINK_CENTER);
    row->add_child(more);
    return row;
}
