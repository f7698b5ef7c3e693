/*
 * Assembles the plaza's controls over the screen in three layers: the full-size margin with head,
 * middle and bottom rows, then the notices column, then the toast. Button presses go out as
 * signals, and state comes in through the setters. The notices column remembers its current top in
 * _notices_top, which keep_notices_clear_of() moves when a game needs the room. Stacking is
 * changed by moving nodes to the front, so the order of those calls matters.
 */
#include "ui/plaza/plaza_hud.h"

#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/label.h"
#include "engine/margin_container.h"
#include "engine/panel_container.h"
#include "engine/style_box_flat.h"
#include "engine/tr.h"
#include "ui/arte/icon_glyph.h"
#include "ui/kit/lobby_ui.h"
#include "ui/kit/wait_joystick.h"
#include "ui/palette.h"
#include "ui/plaza/notices_placement.h"
#include "ui/plaza/plaza_popups.h"
#include "ui/plaza/plaza_toast.h"

#include <algorithm>
#include <cmath>

using engine::Control;
using engine::Label;
using engine::Tr;

namespace {

// Layout boxes that let taps through to the square.
template <class Box> Box* pass_box(const QString& name, int separation) {
    auto* box = new Box(name);
    box->set_separation(separation);
    box->set_mouse_filter(Control::MouseFilter::Ignore);
    return box;
}

// Takes up a row's spare width, pushing what follows to the right edge, and ignores the mouse so
// that the gap stays tappable.
Control* spacer() {
    auto* c = new Control(QStringLiteral("Hueco"));
    c->set_h_size_flags(Control::EXPAND_FILL);
    c->set_mouse_filter(Control::MouseFilter::Ignore);
    return c;
}

// The margins run left, top, right, bottom, so h pads the sides and v the top and bottom. Panels
// are centred by default; the title sign overrides that.
engine::PanelContainer* neon_panel(const QString& name, const QColor& color, int h, int v) {
    auto* p = new engine::PanelContainer(name);
    auto box = Palette::neon_box(color);
    box->content_margins = {double(h), double(v), double(h), double(v)};
    p->add_stylebox_override("panel", box);
    p->set_h_size_flags(Control::SHRINK_CENTER);
    return p;
}

} // namespace

// The screen is also the QObject parent, so this object is destroyed with it.
PlazaHud::PlazaHud(Control* screen) : QObject(screen), _screen(screen) {
    auto* margin = new engine::MarginContainer(QStringLiteral("Interfaz"));
    margin->set_margin_all(MARGIN);
    margin->set_mouse_filter(Control::MouseFilter::Ignore);
    screen->add_child(margin);
    margin->set_full_rect();
    _root = margin;
    auto* column = pass_box<engine::VBoxContainer>(QStringLiteral("Columna"), 6);
    margin->add_child(column);
    column->add_child(_head());
    column->add_child(_middle());
    column->add_child(_bottom());
    _build_notices();
    _toast = new PlazaToast;
    screen->add_child(_toast);
    // Needs the labels made in _head(). Until real numbers arrive the head shows the general title
    // and "0/16".
    set_head(0, 0, 16);
}

// The button is made without text and then given its key, so callers pass a text key, not a
// translation. The name is what button() looks up.
engine::Button* PlazaHud::_hud_button(const QString& name, const QString& key, const QColor& color,
                                      double width, double height, int font, bool filled) {
    engine::Button* b = PlazaPopups::button(QString(), color, QSizeF(width, height), font, filled);
    b->set_text_key(key);
    b->set_name(name);
    return b;
}

Control* PlazaHud::_head() {
    auto* row = pass_box<engine::HBoxContainer>(QStringLiteral("Cabeza"), 6);
    auto* sign = neon_panel(QStringLiteral("Letrero"), Palette::GREEN, 8, 3);
    sign->set_h_size_flags(Control::SHRINK_BEGIN);
    sign->set_v_size_flags(Control::SHRINK_CENTER);
    auto* line = pass_box<engine::HBoxContainer>(QStringLiteral("Linea"), 3);
    sign->add_child(line);
    _title = LobbyUi::plain_label(QString(), 12, Palette::GREEN);
    _title->set_name(QStringLiteral("Titulo"));
    // A badge's line, not a title: the title style's dark outline would merge around the pixel
    // letters into a box darker than the badge's fill.
    _title->set_theme_type_variation(QString());
    line->add_child(_title);
    line->add_child(LobbyUi::glyph(QStringLiteral("grupo"), Palette::NEON_CYAN, 10));
    _count = LobbyUi::plain_label(QString(), 9, Palette::TEXT);
    _count->set_name(QStringLiteral("Gente"));
    line->add_child(_count);
    row->add_child(sign);
    row->add_child(spacer());
    engine::Button* leave =
        _hud_button(QStringLiteral("Salir"), QStringLiteral("PLAZA_LEAVE"), Palette::RED, 76, 34, 11);
    connect(leave, &engine::Button::pressed, this, &PlazaHud::leave_pressed);
    row->add_child(leave);
    return row;
}

Control* PlazaHud::_middle() {
    auto* row = pass_box<engine::HBoxContainer>(QStringLiteral("Medio"), 0);
    row->set_v_size_flags(Control::EXPAND_FILL);
    row->add_child(spacer());
    auto* side = pass_box<engine::VBoxContainer>(QStringLiteral("Lado"), 6);
    side->set_v_size_flags(Control::SHRINK_CENTER);
    // Each row ties a node name and a text key to the signal raised, so another side button needs
    // only a row here and its signal.
    const struct {
        const char* name;
        const char* key;
        QColor color;
        void (PlazaHud::*signal)();
    } buttons[] = {{"Plazas", "PLAZA_LIST", Palette::GREEN, &PlazaHud::list_pressed},
                   {"Chat", "PLAZA_CHAT", Palette::NEON_CYAN, &PlazaHud::chat_pressed},
                   {"Emotes", "WAIT_EMOTES", Palette::NEON_MAGENTA, &PlazaHud::emotes_pressed}};
    for (const auto& b : buttons) {
        engine::Button* button = _hud_button(QString::fromLatin1(b.name), QString::fromLatin1(b.key),
                                             b.color, 92, 34, 11);
        // Connects signal to signal, so no slot stands between the press and the screen.
        connect(button, &engine::Button::pressed, this, b.signal);
        side->add_child(button);
    }
    row->add_child(side);
    return row;
}

Control* PlazaHud::_bottom() {
    auto* row = pass_box<engine::HBoxContainer>(QStringLiteral("Abajo"), 8);
    _joystick = new WaitJoystick(QStringLiteral("Palanca"));
    _joystick->set_v_size_flags(Control::SHRINK_END);
    row->add_child(_joystick);
    row->add_child(spacer());
    _action = PlazaPopups::button(QString(), Palette::GREEN, QSizeF(0, 40), 12);
    _action->set_name(QStringLiteral("Usar"));
    _action->set_v_size_flags(Control::SHRINK_END);
    // Hidden until set_action() brings a text that is not empty.
    _action->setVisible(false);
    connect(_action, &engine::Button::pressed, this, &PlazaHud::use_pressed);
    row->add_child(_action);
    engine::Button* search = _hud_button(QStringLiteral("BuscarPartida"),
                                         QStringLiteral("LOBBY_SEARCH_TITLE"),
                                         Palette::NEON_MAGENTA, 0, 40, 12, true);
    search->set_v_size_flags(Control::SHRINK_END);
    connect(search, &engine::Button::pressed, this, &PlazaHud::search_pressed);
    row->add_child(search);
    return row;
}

// Takes the lowest edge among the visible notices, in screen coordinates, plus the column's
// separation: a bar ending at 74 with a separation of 6 gives 80. Hidden children, such as an idle
// search bar, do not count.
double PlazaHud::notices_bottom() const {
    double bottom = NOTICES_TOP;
    for (QGraphicsItem* child : _notices->childItems())
        if (auto* shown = dynamic_cast<engine::Control*>(child); shown && shown->isVisible())
            bottom = std::max(bottom, shown->mapToItem(_screen, shown->local_rect())
                                          .boundingRect()
                                          .bottom() +
                                          _notices->theme_constant("separation"));
    return bottom;
}

void PlazaHud::_build_notices() {
    _notices = pass_box<engine::VBoxContainer>(QStringLiteral("Avisos"), 6);
    _screen->add_child(_notices);
    // Anchored to the top middle with no width of its own, the column grows evenly to both sides
    // and downwards from its top offset.
    _notices->set_anchors(0.5, 0, 0.5, 0);
    _notices->set_offsets(0, NOTICES_TOP, 0, NOTICES_TOP);
    _notices->set_grow(Control::Grow::Both, Control::Grow::End);

    _search_bar = neon_panel(QStringLiteral("Busqueda"), Palette::NEON_CYAN, 8, 3);
    auto* row = pass_box<engine::HBoxContainer>(QStringLiteral("Fila"), 8);
    _search_label = LobbyUi::plain_label(QString(), 10, Palette::TEXT);
    _search_label->set_v_size_flags(Control::SHRINK_CENTER);
    row->add_child(_search_label);
    _search_cancel = _hud_button(QStringLiteral("CancelarBusqueda"), QStringLiteral("QUEUE_CANCEL"),
                                 Palette::RED, 0, 22, 8);
    connect(_search_cancel, &engine::Button::pressed, this, &PlazaHud::cancel_search_pressed);
    row->add_child(_search_cancel);
    _search_bar->add_child(row);
    // This class never shows the bar itself; that is done through search_bar().
    _search_bar->setVisible(false);
    _notices->add_child(_search_bar);
}

void PlazaHud::set_head(int number, int people, int capacity) {
    // The number is captured by value because the label keeps the function and may call it after
    // set_head() has returned. Zero, the starting value, selects the title without a number.
    _title->set_text_with([number] {
        return number > 0 ? Tr::t(QStringLiteral("PLAZA_TITLE"), {{"numero", number}})
                          : Tr::t(QStringLiteral("PLAZA_SCREEN_TITLE"));
    });
    LobbyUi::set_plain_text(_count, QStringLiteral("%1/%2").arg(people).arg(capacity));
}

void PlazaHud::set_action(const QString& text) {
    _action->set_text(text);
    _action->setVisible(!text.isEmpty());
}

// The toast goes second so that it ends up above the notices.
void PlazaHud::raise_notices() {
    _notices->move_to_front();
    _toast->move_to_front();
}

// Places the column first and the toast afterwards, since the toast has to avoid the column's new
// position. The result speaks of the column alone: a toast that finds no room does not change it.
bool PlazaHud::keep_notices_clear_of(const QRectF& content) {
    const QRectF screen = _screen->local_rect();
    const QSizeF size = _notices->local_rect().size();
    // Built from NOTICES_TOP rather than the column's present top, so one call's move does not
    // become the starting point of the next. On a screen 640 wide, a column of 200 starts at x
    // 220.
    const QRectF usual((screen.width() - size.width()) / 2.0, NOTICES_TOP, size.width(),
                       size.height());
    const NoticesPlacement::Place place = NoticesPlacement::place(usual, content, screen.height());
    // The offsets are written only on a change. Top and bottom get the same value, as in
    // _build_notices(), so the height still comes from the content.
    if (place.top != _notices_top) {
        _notices_top = place.top;
        _notices->set_offsets(0, place.top, 0, place.top);
    }
    // A toast shown over a game goes to a free band as well, clear of the notices too.
    if (!content.isEmpty() && _toast->showing()) {
        const QSizeF t = _toast->size();
        const QRectF centred((screen.width() - t.width()) / 2.0,
                             std::round((screen.height() - t.height()) / 2.0), t.width(),
                             t.height());
        // The area to avoid is one rectangle around the game and the moved column, including any
        // gap between them: a game from 100 to 300 and a column from 310 to 340 give 100 to 340. A
        // column waiting behind the game, or an empty one, takes no room.
        QRectF taken = content;
        if (!place.behind && !usual.isEmpty())
            taken |= usual.translated(0, place.top - usual.top());
        const NoticesPlacement::Place spot = NoticesPlacement::place(centred, taken, screen.height());
        // Without a free band the toast stays where it is. Otherwise only its height on the screen
        // changes, rounded to a whole pixel.
        if (!spot.behind)
            _toast->setPos(_toast->pos().x(), std::round(spot.top));
    }
    return place.behind;
}

// The notices are not moved, just covered; raise_notices() puts them in front again.
void PlazaHud::lower_notices_under(engine::Control* overlay) {
    overlay->move_to_front();
    _toast->move_to_front();
}

// Searches under "Interfaz" only. The cancel button of the search bar sits in the notices column,
// outside that tree, and is reached through search_cancel().
engine::Button* PlazaHud::button(const QString& name) const {
    return _root->find<engine::Button>(name);
}
