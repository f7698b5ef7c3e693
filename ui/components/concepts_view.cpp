/*
 * Builds the glossary overlay once, in the constructor, and afterwards only shows and hides it.
 * The table of stems and pictures feeds concept_card(), which makes one card per entry for a
 * two-column grid inside a scroll area. open() rewinds that scroll and fades the overlay in;
 * close() is the common end of the backdrop tap and both buttons. The running fade is the one
 * thing the class itself keeps between calls. card_box() stands apart, handing a style to callers
 * without touching an instance.
 */
#include "ui/components/concepts_view.h"

#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/grid_container.h"
#include "engine/label.h"
#include "engine/margin_container.h"
#include "engine/panel.h"
#include "engine/panel_container.h"
#include "engine/scroll_container.h"
#include "engine/style_box_flat.h"
#include "engine/texture_rect.h"
#include "engine/tween.h"
#include "ui/arte/icon_glyph.h"
#include "ui/kit/lobby_ui.h"
#include "ui/kit/tap.h"
#include "ui/motion.h"
#include "ui/palette.h"

using engine::Button;
using engine::Label;

const QColor ConceptsView::CARD_BLUE = Palette::NEON_CYAN;
const QColor ConceptsView::CONCEPT_FILL(0x3e, 0x21, 0x78);
const QColor ConceptsView::CONCEPT_BORDER(0x7a, 0x45, 0xc2);

const QList<QPair<QString, QString>>& ConceptsView::CONCEPTS() {
    // Built on the first call and shared by later ones. The stem completes two text keys and the
    // second string a file name: SISTEMA gives CONCEPT_SISTEMA, CONCEPT_SISTEMA_DESC and, through
    // "sistema", the picture sistema.png.
    static const QList<QPair<QString, QString>> list{
        {"SISTEMA", "sistema"}, {"SUPERFICIE", "superficie"},
        {"VECTOR", "vector"},   {"MALWARE", "malware"},
        {"TIPO", "tipo"},       {"MOVIMIENTOS", "movimientos"}};
    return list;
}

// Frame and fill both derive from CARD_BLUE, so a change there recolours the two together; only
// the darkening and the alpha set them apart.
std::shared_ptr<engine::StyleBoxFlat> ConceptsView::card_box(int border_width) {
    QColor border = CARD_BLUE;
    border.setAlphaF(0.85f);
    QColor fill = Palette::darkened(CARD_BLUE, 0.78);
    fill.setAlphaF(0.92f);
    return Palette::neon_box(border, fill, border_width, 3);
}

namespace {
// Returns a card without a parent, so the caller has to add it to the tree. The name and
// definition are given as text keys, not as finished texts.
engine::Control* concept_card(const QString& stem, const QString& picture) {
    auto* card = new engine::PanelContainer(QStringLiteral("Concepto_") + stem.toLower());
    auto box = engine::StyleBoxFlat::make(ConceptsView::CONCEPT_FILL);
    box->set_border_width_all(2);
    box->border_color = ConceptsView::CONCEPT_BORDER;
    box->set_corner_radius_all(4);
    box->anti_aliased = false;
    box->set_content_margins(7);
    card->add_stylebox_override("panel", box);
    card->set_h_size_flags(engine::Control::EXPAND_FILL);
    card->set_mouse_filter(engine::Control::MouseFilter::Pass);

    auto* row = new engine::HBoxContainer(QStringLiteral("Fila"));
    row->set_separation(8);
    card->add_child(row);
    auto* icon = new engine::TextureRect(
        QImage(QStringLiteral(":/") + QLatin1String(ConceptsView::ICON_DIR) + picture + ".png"),
        QStringLiteral("Icono"));
    // Keeps the picture level with the name when the definition wraps over many lines and the row
    // grows taller.
    icon->set_v_size_flags(engine::Control::SHRINK_BEGIN);
    row->add_child(icon);

    auto* text = new engine::VBoxContainer(QStringLiteral("Texto"));
    text->set_separation(3);
    text->set_h_size_flags(engine::Control::EXPAND_FILL);
    row->add_child(text);
    auto* title = LobbyUi::label(QStringLiteral("CONCEPT_") + stem, 12, Palette::YELLOW);
    title->set_name(QStringLiteral("Nombre"));
    title->set_autowrap(true);
    text->add_child(title);
    auto* body = LobbyUi::label(QStringLiteral("CONCEPT_%1_DESC").arg(stem), 11);
    body->set_name(QStringLiteral("Definicion"));
    body->set_autowrap(true);
    body->set_v_align(Label::VAlign::Top);
    // A wrapping label needs a width to break its lines at; the height of 0 leaves that side to
    // the text.
    body->set_custom_minimum_size(QSizeF(200, 0));
    text->add_child(body);
    return card;
}
} // namespace

ConceptsView::ConceptsView(const QString& name) : engine::Control(name) {
    set_full_rect();
    set_mouse_filter(MouseFilter::Ignore);

    auto* backdrop = new engine::Panel(QStringLiteral("Fondo"));
    QColor shade = Palette::BG_DEEP;
    shade.setAlphaF(0.8f);
    backdrop->add_stylebox_override("panel", engine::StyleBoxFlat::make(shade));
    backdrop->set_full_rect();
    // The backdrop stops the pointer, which keeps presses away from the screen underneath and
    // gives the tap that closes the overlay.
    backdrop->set_mouse_filter(MouseFilter::Stop);
    add_child(backdrop);
    Tap::connect_tap(backdrop, [this] { close(); });

    auto* margin = new engine::MarginContainer(QStringLiteral("Margen"));
    margin->set_margins(16, 10, 16, 10);
    margin->set_full_rect();
    // The margin covers the whole overlay and lies above the backdrop, so it has to let the
    // pointer through or taps beside the window would not close it.
    margin->set_mouse_filter(MouseFilter::Ignore);
    add_child(margin);

    auto* window = new engine::PanelContainer(QStringLiteral("Ventana"));
    auto window_box =
        Palette::neon_box(Palette::CYAN, QColor::fromRgbF(0.04f, 0.03f, 0.13f, 0.97f), 2, 8);
    window_box->content_margins = QMarginsF(12, 8, 12, 10);
    window->add_stylebox_override("panel", window_box);
    window->set_custom_minimum_size(QSizeF(560, 0));
    window->set_h_size_flags(SHRINK_CENTER);
    margin->add_child(window);

    auto* column = new engine::VBoxContainer(QStringLiteral("Columna"));
    column->set_separation(6);
    window->add_child(column);

    auto* head = new engine::HBoxContainer(QStringLiteral("Cabecera"));
    head->set_separation(8);
    column->add_child(head);
    head->add_child(LobbyUi::glyph(QStringLiteral("foco"), Palette::YELLOW, 24));
    auto* title = LobbyUi::label(QStringLiteral("CONCEPTS_TITLE"), 14, Palette::YELLOW);
    title->set_name(QStringLiteral("Titulo"));
    title->set_autowrap(true);
    title->set_h_size_flags(EXPAND_FILL);
    head->add_child(title);
    auto* close_x = new Button(QStringLiteral("✕"), QStringLiteral("CerrarX"));
    close_x->set_custom_minimum_size(QSizeF(28, 26));
    close_x->setFocusPolicy(Qt::NoFocus);
    LobbyUi::neon_button(close_x, Palette::CYAN);
    head->add_child(close_x);
    connect(close_x, &Button::pressed, this, &ConceptsView::close);

    auto* scroll = new engine::ScrollContainer(QStringLiteral("Desplazable"));
    // Without sideways scrolling the cards must fit the given width, which makes their labels
    // wrap.
    scroll->set_h_mode(engine::ScrollContainer::Mode::Disabled);
    // The list takes the height left between the heading and the lower button, so both stay in
    // view while the cards scroll.
    scroll->set_v_size_flags(EXPAND_FILL);
    column->add_child(scroll);
    auto* grid = new engine::GridContainer(2, QStringLiteral("Conceptos"));
    grid->add_constant_override("h_separation", 8);
    grid->add_constant_override("v_separation", 8);
    grid->set_h_size_flags(EXPAND_FILL);
    scroll->add_child(grid);
    for (const auto& [stem, picture] : CONCEPTS())
        grid->add_child(concept_card(stem, picture));

    auto* close_button = new Button(QString(), QStringLiteral("Cerrar"));
    close_button->set_text_key(QStringLiteral("SETTINGS_CLOSE"));
    close_button->set_custom_minimum_size(QSizeF(0, 30));
    close_button->setFocusPolicy(Qt::NoFocus);
    LobbyUi::neon_button(close_button, Palette::CYAN);
    column->add_child(close_button);
    connect(close_button, &Button::pressed, this, &ConceptsView::close);

    hide();
}

void ConceptsView::open() {
    show();
    // The lookup goes by name, so this string must stay equal to the one given to the scroll
    // container in the constructor.
    find<engine::ScrollContainer>(QStringLiteral("Desplazable"))->set_scroll_v(0);
    // Reopening during a fade would leave two tweens driving the opacity, so the old one ends
    // before the value returns to 0. The pointer is guarded and reads null once the tween is gone.
    if (_fade)
        _fade->kill();
    setOpacity(0.0);
    _fade = Motion::tween(this);
    _fade->tween_property(this, "opacity", 1.0, FADE_IN);
}

// Hides first, so a listener of closed() already finds the overlay out of the way. A fade still
// running is left alone here and ended by the next open().
void ConceptsView::close() {
    hide();
    emit closed();
}
