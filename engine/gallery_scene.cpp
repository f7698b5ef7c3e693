/*
 * Builds a demonstration page that shows the engine's controls side by side in four titled
 * columns: boxes, texts, input controls and a scrolling list. build() makes the root, margin,
 * heading and column row, then for each column calls section() for the framed panel and hands its
 * inner column to an add function that fills it. Small images are painted in code. Once the tree
 * is complete it is flushed, the list is scrolled and a pointer move is fed in, so that the page
 * also shows a scrolled and a hovered state.
 */
#include "engine/gallery_scene.h"

#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/center_container.h"
#include "engine/check_box.h"
#include "engine/grid_container.h"
#include "engine/label.h"
#include "engine/line_edit.h"
#include "engine/margin_container.h"
#include "engine/nine_patch_rect.h"
#include "engine/option_button.h"
#include "engine/panel.h"
#include "engine/panel_container.h"
#include "engine/scene_tree.h"
#include "engine/scroll_container.h"
#include "engine/slider.h"
#include "engine/style_box_flat.h"
#include "engine/texture_rect.h"

#include <QPainter>

namespace engine::gallery {

namespace {
// The panel fill has alpha 224 of 255, about 88 %, so a little of the background shows through it.
const QColor BG(0x2a, 0x17, 0x52), DEEP(0x0d, 0x0a, 0x1f), CYAN(0x2a, 0xc3, 0xde),
    MAGENTA(0xe0, 0x36, 0x9e), YELLOW(0xff, 0xd2, 0x3f), GREEN(0x4c, 0xc2, 0x5a),
    PANEL_FILL(20, 15, 51, 224);

// Base box for the page: the glow is a shadow in the border's own colour at 35 % opacity, and
// `glow` is its size. Callers get a box of their own and adjust it before handing it to a control.
std::shared_ptr<StyleBoxFlat> glow_box(const QColor& border, int glow, int width = 2) {
    auto b = StyleBoxFlat::make(PANEL_FILL);
    b->border_color = border;
    b->set_border_width_all(width);
    b->set_corner_radius_all(4);
    b->corner_detail = 1;
    b->anti_aliased = false;
    b->set_content_margins(8);
    QColor g = border;
    g.setAlphaF(0.35f);
    b->shadow_color = g;
    b->shadow_size = glow;
    return b;
}

Label* label(const QString& text, int size, const QColor& color = QColor(0xf4, 0xf0, 0xff)) {
    auto* l = new Label(text);
    l->set_font_size(size);
    l->set_font_color(color);
    return l;
}

// Returns the framed panel, not yet added to a parent, and writes the column inside it to `body`.
// That column already holds the heading and a gap, so what the caller adds lands below them.
// `body` is written without a check and must not be null.
PanelContainer* section(const QString& title, const QColor& accent, BoxContainer** body) {
    auto* panel = new PanelContainer("Seccion" + title);
    auto box = glow_box(accent, 4);
    // Room for the outlined heading, clear of the border and its glow.
    box->content_margins = QMarginsF(12, 10, 12, 10);
    panel->add_stylebox_override("panel", box);
    panel->set_h_size_flags(Control::EXPAND_FILL);
    panel->set_v_size_flags(Control::EXPAND_FILL);
    auto* col = new VBoxContainer;
    col->set_separation(8);
    panel->add_child(col);
    Label* head = label(title, 20, accent);
    head->set_outline(2, DEEP);
    col->add_child(head);
    // An empty control used as a spacer. It is a child of the column like the rest, so the 8 px
    // separation falls on both sides of it: 8 + 2 + 8 = 18 px from heading to content.
    auto* gap = new Control;
    gap->set_custom_minimum_size(QSizeF(0, 2));
    col->add_child(gap);
    *body = col;
    return panel;
}

QImage icon() {
    // A new QImage has undefined pixels, so it is cleared before painting. The two yellow bars
    // then cross to form a plus, and the magenta square goes last to stay on top at its centre.
    QImage img(10, 10, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.fillRect(QRect(3, 0, 4, 10), YELLOW);
    p.fillRect(QRect(0, 3, 10, 4), YELLOW);
    p.fillRect(QRect(4, 4, 2, 2), MAGENTA);
    return img;
}

// One character per pixel: '#' is painted, anything else stays transparent. The upper four rows
// are yellow and the lower four green. The loops rely on eight rows of eight characters.
QImage sprite_image() {
    static const char* rows[] = {"..####..", ".#....#.", "#.#..#.#", "#......#",
                                 "#.#..#.#", "#..##..#", ".#....#.", "..####.."};
    QImage img(8, 8, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if (rows[y][x] == '#')
                img.setPixelColor(x, y, y < 4 ? YELLOW : GREEN);
    return img;
}

QImage frame_image() {
    QImage img(12, 12, QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor(0x3e, 0x21, 0x78));
    QPainter p(&img);
    p.setPen(CYAN);
    // With a one-pixel pen drawRect() covers one pixel more than the width given, so 11 reaches
    // the last pixel of a 12 px image. The inner ring likewise runs from pixel 2 to pixel 9.
    p.drawRect(0, 0, 11, 11);
    p.setPen(MAGENTA);
    p.drawRect(2, 2, 7, 7);
    return img;
}

void add_boxes(BoxContainer* col) {
    struct Spec {
        QColor border;
        int glow, width, radius;
        bool aa;
        const char* text;
    };
    const Spec specs[] = {{CYAN, 3, 2, 4, false, "neon cian, brillo 3"},
                          {MAGENTA, 6, 2, 4, false, "neon magenta, brillo 6"},
                          {YELLOW, 2, 3, 10, true, "radio 10 suavizado"}};
    for (const Spec& s : specs) {
        auto* box = new PanelContainer;
        // Starts from the shared box and replaces its radius and smoothing. The rounded, smoothed
        // one gets a corner detail of 8; the hard-edged ones keep 1.
        auto b = glow_box(s.border, s.glow, s.width);
        b->set_corner_radius_all(s.radius);
        b->anti_aliased = s.aa;
        b->corner_detail = s.aa ? 8 : 1;
        box->add_stylebox_override("panel", b);
        box->add_child(label(s.text, 10));
        col->add_child(box);
    }
    // A tab: no bottom border, square lower corners.
    auto* tab = new PanelContainer;
    // A glow of 0 gives the shadow no size. The bottom border and lower corners are zeroed after
    // glow_box() has set all sides alike; set earlier, they would be overwritten.
    auto t = glow_box(GREEN, 0, 2);
    t->border[StyleBoxFlat::BOTTOM] = 0;
    t->radius_of[StyleBoxFlat::BOTTOM_LEFT] = t->radius_of[StyleBoxFlat::BOTTOM_RIGHT] = 0;
    tab->add_stylebox_override("panel", t);
    tab->add_child(label("pestaña sin borde abajo", 10));
    col->add_child(tab);

    auto* grid = new GridContainer(6, "Rejilla");
    const QColor swatch[] = {
        CYAN, MAGENTA, YELLOW, GREEN, QColor(0xe0, 0x50, 0x3a), QColor(0xa9, 0x82, 0xe6)};
    // Twelve cells in six columns make two rows. `i % 6` repeats the colours, so cell 6 is cyan
    // like cell 0 and the tinted row can be compared with the plain one above it.
    for (int i = 0; i < 12; ++i) {
        auto* cell = new Panel;
        auto b = StyleBoxFlat::make(swatch[i % 6]);
        b->border_color = DEEP;
        b->set_border_width_all(1);
        cell->add_stylebox_override("panel", b);
        cell->set_custom_minimum_size(QSizeF(24, 24));
        if (i >= 6)
            cell->set_tint(Tint(1.6f, 1.6f, 1.6f, 1)); // brightened past white
        grid->add_child(cell);
    }
    col->add_child(grid);

    // Pixel art scaled four times with nearest-neighbour sampling, and a nine-patch frame.
    auto* art_row = new HBoxContainer;
    art_row->set_separation(12);
    auto* art = new TextureRect(sprite_image());
    art->set_expand(true);
    art->set_custom_minimum_size(QSizeF(64, 64));
    art_row->add_child(art);
    // The 4 px margins hold both rings of the image: the left ones lie at pixels 0 and 2, the
    // right ones at 9 and 11. The middle 4 px are plain fill, so stretching them distorts no line.
    auto* frame = new NinePatchRect(frame_image(), QMargins(4, 4, 4, 4));
    frame->set_custom_minimum_size(QSizeF(140, 64));
    frame->set_h_size_flags(Control::EXPAND_FILL);
    art_row->add_child(frame);
    col->add_child(art_row);
}

void add_labels(BoxContainer* col) {
    Label* a = label("Contorno 3 px", 20, YELLOW);
    a->set_outline(3, DEEP);
    col->add_child(a);
    Label* b = label("Contorno 6 px", 30, CYAN);
    b->set_outline(6, DEEP);
    col->add_child(b);
    Label* c = label("Sombra de 1 px", 20);
    c->set_shadow(MAGENTA, 2, 2);
    col->add_child(c);
    Label* w = label("Un texto largo que se parte en varias líneas al llegar al borde y "
                     "termina con puntos suspensivos cuando no cabe en las tres líneas que "
                     "se le permiten mostrar en su caja.",
                     10);
    w->set_autowrap(true);
    w->set_max_lines(3);
    w->set_ellipsis(true);
    w->set_line_spacing(2);
    col->add_child(w);
    Label* centred = label("centrado", 10, QColor(0xd6, 0xcf, 0xf2));
    centred->set_h_align(Label::HAlign::Center);
    col->add_child(centred);
    Label* right = label("a la derecha", 10, QColor(0xd6, 0xcf, 0xf2));
    right->set_h_align(Label::HAlign::Right);
    col->add_child(right);
    Label* tinted = label("tinte 0.5", 20, YELLOW);
    tinted->set_tint(Tint(0.5f, 0.5f, 0.5f, 1));
    col->add_child(tinted);
}

void add_buttons(BoxContainer* col) {
    auto* row1 = new HBoxContainer;
    row1->set_separation(8);
    auto* normal = new Button("Normal", "BotonNormal");
    // Nothing here marks this button as hovered: build() finds it by the name "BotonEncima" and
    // moves the pointer onto it, so the two strings must match.
    auto* hover = new Button("Encima", "BotonEncima");
    auto* pressed = new Button("Pulsado", "BotonPulsado");
    pressed->set_toggle_mode(true);
    pressed->set_pressed(true);
    auto* disabled = new Button("Apagado", "BotonApagado");
    disabled->set_disabled(true);
    for (Button* b : {normal, hover, pressed, disabled})
        row1->add_child(b);
    col->add_child(row1);
    auto* row2 = new HBoxContainer;
    row2->set_separation(8);
    // The string serves twice, separately: here as the control's name, on the next line as the
    // theme variation that gives the look.
    auto* main = new Button("Principal", "BotonPrincipal");
    main->set_theme_type_variation("BotonPrincipal");
    auto* with_icon = new Button("Icono", "BotonIcono");
    with_icon->set_icon(icon());
    auto* above = new Button("Arriba", "BotonIconoArriba");
    above->set_icon(icon());
    above->set_icon_above(true);
    for (Button* b : {main, with_icon, above})
        row2->add_child(b);
    col->add_child(row2);

    auto* drop = new OptionButton("Lista");
    for (const char* item : {"Español", "English"})
        drop->add_item(item);
    col->add_child(drop);

    auto* checks = new HBoxContainer;
    checks->set_separation(12);
    auto* check = new CheckBox("Casilla");
    check->set_pressed(true);
    checks->add_child(check);
    auto* sw = new CheckBox(QString(), true, "Interruptor");
    sw->set_pressed(true);
    checks->add_child(sw);
    auto* slider = new Slider(0, 100, 1, "Deslizador");
    slider->set_value(60);
    slider->set_h_size_flags(Control::EXPAND_FILL);
    checks->add_child(slider);
    col->add_child(checks);

    auto* edit = new LineEdit("Campo");
    edit->set_text("Neti_42");
    col->add_child(edit);
    auto* empty = new LineEdit("CampoVacio");
    empty->set_placeholder("Escribe tu nombre…");
    col->add_child(empty);
    auto* secret = new LineEdit("Clave");
    secret->set_secret(true);
    secret->set_text("secreto");
    col->add_child(secret);
}

// Adds the list to the column and also returns the scroll container, because its position is set
// later, after build() has flushed the tree.
ScrollContainer* add_scroll(BoxContainer* col) {
    auto* scroll = new ScrollContainer("Desplazable");
    // A minimum width of 0 asks for no room across and leaves that to the column; the height asked
    // for is 260 px.
    scroll->set_custom_minimum_size(QSizeF(0, 260));
    scroll->set_h_mode(ScrollContainer::Mode::Disabled);
    auto* list = new VBoxContainer("Filas");
    list->set_separation(4);
    scroll->add_child(list);
    const QColor colors[] = {GREEN, QColor(0xf0, 0x40, 0x50), QColor(0x4a, 0x86, 0xff),
                             QColor(0xf0, 0x7b, 0x28), QColor(0xc4, 0xe8, 0x3a)};
    // Five colours over sixteen rows: `i % 5` starts again at the sixth, so "Fila 6" (i = 5) is
    // green like "Fila 1".
    for (int i = 0; i < 16; ++i) {
        auto* row = new PanelContainer;
        auto b = StyleBoxFlat::make(QColor(0x3e, 0x21, 0x78));
        b->border_color = colors[i % 5];
        b->border[StyleBoxFlat::LEFT] = 4;
        // The left margin of 10 px is wider than the 4 px border on that side, which keeps the
        // text off the coloured stripe.
        b->content_margins = {10, 3, 4, 3};
        row->add_stylebox_override("panel", b);
        row->add_child(label(QStringLiteral("Fila %1 de la lista").arg(i + 1), 10));
        list->add_child(row);
    }
    col->add_child(scroll);
    return scroll;
}
} // namespace

// Fills the given tree and returns the page's root panel. The order matters at the end: scrolling
// and hovering come after all columns are in place.
Control* build(SceneTree& tree) {
    tree.setSceneRect(QRectF(QPointF(), QSizeF(SIZE)));
    auto* root = new Panel("Galeria");
    root->add_stylebox_override("panel", StyleBoxFlat::make(BG));
    tree.add_child(root);
    root->set_size(QSizeF(SIZE));

    auto* margin = new MarginContainer("Margen");
    margin->set_margin_all(20);
    root->add_child(margin);
    // The root is a plain panel, not a container, so the margin container is placed by anchors: 0,
    // 0, 1, 1 with no offsets covers the root's whole rect. The levels below are laid out by their
    // containers.
    margin->set_full_rect();
    auto* page = new VBoxContainer("Pagina");
    page->set_separation(14);
    margin->add_child(page);

    auto* title_row = new CenterContainer("Cabecera");
    auto* title = new Label("Galería del motor", "Titulo");
    title->set_theme_type_variation("Titulo");
    title_row->add_child(title);
    page->add_child(title_row);

    auto* columns = new HBoxContainer("Columnas");
    columns->set_separation(18);
    // Lets the row of columns take the height left under the heading.
    columns->set_v_size_flags(Control::EXPAND_FILL);
    page->add_child(columns);
    // One pointer is reused for all sections. Each section() call overwrites it, so a column must
    // be filled before the next section is made, or its content would go into the wrong panel.
    BoxContainer* body = nullptr;
    columns->add_child(section("Cajas", CYAN, &body));
    add_boxes(body);
    columns->add_child(section("Textos", YELLOW, &body));
    add_labels(body);
    PanelContainer* controls = section("Controles", MAGENTA, &body);
    // The first two columns keep the default ratio 1.0, so with 1.3 here and 0.8 for the list the
    // total is 4.1. Split by ratio alone, 1000 px would give this column about 317 and the list
    // about 195.
    controls->set_stretch_ratio(1.3);
    columns->add_child(controls);
    add_buttons(body);
    PanelContainer* list = section("Lista", GREEN, &body);
    list->set_stretch_ratio(0.8);
    columns->add_child(list);
    ScrollContainer* scroll = add_scroll(body);

    // The scroll offset and the button's scene position below depend on the layout, so pending
    // work is flushed before either is used.
    tree.flush();
    scroll->set_scroll_v(60);
    // A move with no button held, to the centre of the button in scene coordinates, hovers it
    // without pressing. If no button has that name, the step is skipped and the page is still
    // returned.
    if (auto* hover = root->find<Button>("BotonEncima"))
        tree.feed_mouse_motion(hover->mapToScene(hover->local_rect().center()), Qt::NoButton);
    // Flushes again for whatever the scroll and the pointer move left pending, before the caller
    // gets the page.
    tree.flush();
    return root;
}

} // namespace engine::gallery
