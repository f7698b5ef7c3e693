/*
 * Builds the lobby's navigation column in two stages. The constructor makes only the logo; the
 * section buttons wait for the first entry into the tree, because the session that says whether
 * sales are hidden is looked up there. _build records each button by its id, and set_active and
 * set_dot work through that record, finding the parts inside a button by node name: "Ficha",
 * "Indicador" and "Nuevo". Renaming one of these nodes means changing its lookups too.
 */
#include "ui/main_lobby/lobby_sidebar.h"

#include "client/session.h"
#include "engine/button.h"
#include "engine/label.h"
#include "engine/panel.h"
#include "engine/resource_loader.h"
#include "engine/scene_tree.h"
#include "engine/style_box_flat.h"
#include "engine/texture_rect.h"
#include "ui/kit/lobby_ui.h"
#include "ui/palette.h"

namespace {

QColor alpha(QColor c, double a) {
    c.setAlphaF(float(a));
    return c;
}

// Hover changes only a section that is not active, raising its border's alpha from 0.22 to 0.75;
// the active one looks the same either way.
std::shared_ptr<engine::StyleBoxFlat> tab_box(bool on, bool hover) {
    const QColor border = on ? Palette::NEON_CYAN
                             : alpha(Palette::NEON_CYAN, hover ? 0.75 : 0.22);
    const QColor fill = on ? QColor::fromRgbF(0.07f, 0.3f, 0.52f, 0.7f)
                           : QColor::fromRgbF(0.05f, 0.04f, 0.14f, 0.75f);
    auto box = Palette::neon_box(border, fill, on ? 2 : 1, on ? 8 : 0);
    // The icon tile covers x 4 to 34 of the button, so a left margin of 37 starts the text 3 px
    // after it.
    box->content_margins.setLeft(37);
    box->content_margins.setRight(1);
    return box;
}

} // namespace

// The ids do several jobs: they name the button and its icon file, key the record of buttons and
// travel in section_selected. The order here is the order on screen.
const QList<QPair<QString, QString>>& LobbySidebar::SECTIONS() {
    static const QList<QPair<QString, QString>> sections{
        {"inicio", "LOBBY_NAV_HOME"},         {"salas", "LOBBY_NAV_SALAS"},
        {"pase", "LOBBY_NAV_PASS"},           {"tienda", "LOBBY_NAV_SHOP"},
        {"personalizacion", "LOBBY_NAV_CUSTOMIZE"}, {"carrera", "LOBBY_NAV_CAREER"},
        {"plaza", "LOBBY_NAV_PLAZA"}};
    return sections;
}

LobbySidebar::LobbySidebar(const QString& name) : engine::VBoxContainer(name) {
    set_separation(SPACING);
    _build_logo();
}

void LobbySidebar::_enter_tree() {
    engine::VBoxContainer::_enter_tree();
    // Entering the tree again, for instance after being moved to another parent, must not add a
    // second set of buttons.
    if (_built)
        return;
    auto* session = tree() ? qobject_cast<Session*>(tree()->find_node("Session")) : nullptr;
    // Without a session all sections are shown.
    _build(session && session->sales_hidden());
}

// Built with the sidebar, so that a phone's page can take it before the sections are built.
void LobbySidebar::_build_logo() {
    auto* logo = new engine::VBoxContainer(QStringLiteral("Logo"));
    logo->set_separation(0);
    logo->set_alignment(engine::BoxContainer::Align::Center);
    logo->set_custom_minimum_size(QSizeF(0, 52));
    add_child(logo);
    auto* picture = new engine::TextureRect(
        engine::ResourceLoader::image(QStringLiteral(":/assets/arte/ui/logo.png")),
        QStringLiteral("Imagen"));
    picture->set_stretch(engine::TextureRect::Stretch::KeepAspectCentered);
    picture->set_expand(true);
    picture->set_custom_minimum_size(QSizeF(0, 40));
    // Lets mouse events pass the picture by.
    picture->set_mouse_filter(MouseFilter::Ignore);
    logo->add_child(picture);
    auto* subtitle = LobbyUi::label(QStringLiteral("LOBBY_SIDEBAR_SUBTITLE"), 7, Palette::BOX_GOLD,
                                    engine::Label::HAlign::Center);
    subtitle->set_theme_type_variation(LobbyUi::TITLE_VARIATION);
    subtitle->set_meta("texto_chico", true);
    logo->add_child(subtitle);
    _logo = logo;
}

void LobbySidebar::_build(bool sales_hidden) {
    _built = true;
    auto* line = new engine::Panel(QStringLiteral("Linea"));
    line->set_custom_minimum_size(QSizeF(0, 1));
    line->add_stylebox_override("panel", engine::StyleBoxFlat::make(alpha(Palette::NEON_CYAN, 0.3)));
    add_child(line);

    for (const auto& [id, key] : SECTIONS()) {
        // The pass and the shop are left out altogether, so later calls for them find no button.
        if (sales_hidden && (id == QLatin1String("pase") || id == QLatin1String("tienda")))
            continue;
        auto* b = new engine::Button(QString(), QStringLiteral("Nav_") + id);
        b->set_text_key(key);
        b->set_custom_minimum_size(QSizeF(0, ROW_HEIGHT));
        b->setFocusPolicy(Qt::NoFocus);
        b->set_font_size(12);
        b->label()->set_h_align(engine::Label::HAlign::Left);
        b->label()->set_ellipsis(true);

        auto* tile = new engine::Panel(QStringLiteral("Ficha"));
        // The tile, the icon and the marker lie over the button; ignoring the mouse lets a press
        // on them reach it.
        tile->set_mouse_filter(MouseFilter::Ignore);
        tile->set_rect(QRectF(4, 4, 30, 30));
        b->add_child(tile);
        auto* icon = new engine::TextureRect(
            engine::ResourceLoader::image(QString::fromLatin1(MENU_ICONS).arg(id)),
            QStringLiteral("Icono"));
        icon->set_mouse_filter(MouseFilter::Ignore);
        icon->set_stretch(engine::TextureRect::Stretch::KeepAspectCentered);
        icon->set_expand(true);
        // One pixel in from each side of the 30 px tile, which leaves the tile's 1 px border
        // visible.
        icon->set_rect(QRectF(1, 1, 28, 28));
        tile->add_child(icon);
        auto* marker = new engine::Panel(QStringLiteral("Indicador"));
        marker->set_mouse_filter(MouseFilter::Ignore);
        marker->add_stylebox_override("panel", engine::StyleBoxFlat::make(Palette::YELLOW));
        marker->set_rect(QRectF(-1, 8, 3, 22));
        b->add_child(marker);

        // The id is captured by value, so each button keeps its own after the loop ends.
        connect(b, &engine::Button::pressed, this, [this, id] { emit section_selected(id); });
        add_child(b);
        _buttons.insert(id, b);
        _order.append(id);
    }
    // Gives the new buttons their look and applies a section chosen before they existed, which
    // set_active had only stored.
    set_active(_active);
}

// Restyles every button, not just the two that change, so the result doesn't depend on the earlier
// state. An id without a button leaves none lit.
void LobbySidebar::set_active(const QString& section) {
    _active = section;
    for (auto it = _buttons.begin(); it != _buttons.end(); ++it) {
        engine::Button* b = it.value();
        const bool on = it.key() == section;
        b->add_stylebox_override("normal", tab_box(on, false));
        b->add_stylebox_override("pressed", tab_box(on, false));
        b->add_stylebox_override("hover", tab_box(on, true));
        b->add_color_override("font_color", on ? QColor(Qt::white) : Palette::TEXT_DIM);
        b->add_color_override("font_hover_color", Qt::white);
        b->add_color_override("font_pressed_color", Qt::white);
        // The yellow bar at the left edge is always there and is only shown or hidden.
        if (auto* marker = b->find<engine::Panel>(QStringLiteral("Indicador")))
            marker->setVisible(on);
        if (auto* tile = b->find<engine::Panel>(QStringLiteral("Ficha")))
            tile->add_stylebox_override(
                "panel", Palette::neon_box(on ? Palette::YELLOW : alpha(Palette::NEON_CYAN, 0.35),
                                           on ? QColor::fromRgbF(0.1f, 0.16f, 0.3f, 0.95f)
                                              : QColor::fromRgbF(0.03f, 0.08f, 0.16f, 0.9f),
                                           1, on ? 6 : 0));
    }
}

// Has no effect while the section has no button, either because it is hidden or because the
// sections aren't built yet.
void LobbySidebar::set_dot(const QString& section, bool on) {
    engine::Button* b = _buttons.value(section);
    if (!b)
        return;
    auto* tile = b->find<engine::Panel>(QStringLiteral("Ficha"));
    auto* dot = b->find<engine::Panel>(QStringLiteral("Nuevo"));
    // The dot is made on the first call and reused afterwards, so repeated calls don't stack dots.
    if (!dot && tile) {
        dot = new engine::Panel(QStringLiteral("Nuevo"));
        dot->set_mouse_filter(MouseFilter::Ignore);
        dot->add_stylebox_override("panel", engine::StyleBoxFlat::make(Palette::RED));
        // Spans x 25 to 31 on a tile 30 px wide and starts at y -1, so it overhangs the top right
        // corner by a pixel.
        dot->set_rect(QRectF(25, -1, 6, 6));
        tile->add_child(dot);
    }
    if (dot)
        dot->setVisible(on);
}
