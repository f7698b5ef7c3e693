/*
 * Builds the notice window once, hidden, and refills its list on each open(). Opening drops the
 * old rows, reads the event notices and the stored history through Notifications, turns each into
 * a row with _add_row, marks the history read and shows the window. close() hides it and emits
 * closed so the host can react. A language change while the window is visible runs open() again.
 */
#include "ui/main_lobby/notifications_panel.h"

#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/center_container.h"
#include "engine/label.h"
#include "engine/panel.h"
#include "engine/panel_container.h"
#include "engine/scroll_container.h"
#include "engine/style_box_flat.h"
#include "engine/tr.h"
#include "ui/components/modal_layers.h"
#include "ui/kit/tap.h"
#include "ui/arte/icon_glyph.h"
#include "ui/kit/lobby_ui.h"
#include "ui/main_lobby/notifications.h"
#include "ui/palette.h"

#include <QJsonObject>

const QColor& NotificationsPanel::COLOR() {
    return Palette::NEON_CYAN;
}

NotificationsPanel::NotificationsPanel(Session* session)
    : engine::Control(QStringLiteral("VentanaNotificaciones")), _session(session) {
    set_full_rect();
    set_mouse_filter(MouseFilter::Ignore);
    const ModalLayers layers =
        ModalLayers::add_to(this, QColor::fromRgbF(0.02f, 0.02f, 0.08f, 0.75f));
    Tap::connect_tap(layers.veil, [this] { close(); });

    // The minimum height of 0 leaves the window's height to its content, while WIDTH keeps it from
    // getting narrower than 320.
    auto* window = new engine::PanelContainer(QStringLiteral("Ventana"));
    window->set_custom_minimum_size(QSizeF(WIDTH, 0));
    window->add_stylebox_override(
        "panel", Palette::neon_box(COLOR(), QColor::fromRgbF(0.04f, 0.05f, 0.15f, 0.98f)));
    layers.centre->add_child(window);
    auto* column = new engine::VBoxContainer(QStringLiteral("Columna"));
    column->set_separation(8);
    window->add_child(column);

    auto* title = LobbyUi::label(QStringLiteral("NOTIF_TITLE"), 14, Palette::TEXT,
                                 engine::Label::HAlign::Center);
    title->set_name(QStringLiteral("TituloNotificaciones"));
    column->add_child(title);

    auto* scroll = new engine::ScrollContainer(QStringLiteral("Desplazar"));
    scroll->set_h_mode(engine::ScrollContainer::Mode::Disabled);
    // The list area asks for 296 by 190, so a long history scrolls inside it instead of stretching
    // the window.
    scroll->set_custom_minimum_size(QSizeF(WIDTH - 24, LIST_HEIGHT));
    column->add_child(scroll);
    _list = new engine::VBoxContainer(QStringLiteral("ListaNotificaciones"));
    _list->set_separation(4);
    _list->set_h_size_flags(EXPAND_FILL);
    scroll->add_child(_list);

    _close = new engine::Button(QString(), QStringLiteral("Cerrar"));
    _close->set_text_key(QStringLiteral("NOTIF_CLOSE"));
    _close->set_custom_minimum_size(QSizeF(0, 30));
    _close->setFocusPolicy(Qt::NoFocus);
    LobbyUi::neon_button(_close, COLOR(), true);
    column->add_child(_close);
    connect(_close, &engine::Button::pressed, this, &NotificationsPanel::close);
    // The seasonal notices are written in the current language: listed again on a switch.
    connect(&engine::Tr::instance(), &engine::Tr::language_changed, this, [this] {
        // open() also shows the window and marks the notices read, so without this check a
        // language change would pop up a closed panel. A hidden panel loses nothing, since its
        // next open() rebuilds the rows anyway.
        if (isVisible())
            open();
    });
    hide();
}

void NotificationsPanel::open() {
    // childItems() returns a copy of the list, so detaching children inside the loop does not
    // disturb the iteration.
    for (QGraphicsItem* child : _list->childItems()) {
        if (auto* node = engine::NodeBase::of(child)) {
            // Detached before release, so the old row has left the list by the time new rows are
            // added below.
            child->setParentItem(nullptr);
            node->release();
        }
    }
    const QJsonArray events = Notifications::events(_session);
    const QJsonArray history = Notifications::history(_session);
    for (const QJsonValue& e : events)
        _add_row(e.toObject().value("texto").toString(), Palette::YELLOW, true);
    for (const QJsonValue& h : history) {
        const QJsonObject entry = h.toObject();
        // An entry without "nuevo" reads as false and is drawn as already read.
        _add_row(entry.value("texto").toString(), Palette::TEXT, entry.value("nuevo").toBool());
    }
    // The placeholder needs both sources empty: one seasonal event with no history still gives a
    // normal list.
    if (events.isEmpty() && history.isEmpty()) {
        auto* empty = LobbyUi::label(QStringLiteral("NOTIF_EMPTY"), 10, Palette::TEXT_DIM,
                                     engine::Label::HAlign::Center);
        empty->set_name(QStringLiteral("SinNotificaciones"));
        empty->set_autowrap(true);
        empty->set_custom_minimum_size(QSizeF(280, 0));
        _list->add_child(empty);
    }
    // Has to stay after history() was read above: the rows take their "nuevo" marks from that
    // copy, and marking first would draw them all as read.
    Notifications::mark_read(_session);
    show();
    move_to_front();
}

void NotificationsPanel::close() {
    // A second call while hidden does nothing, so closed is emitted once per closing.
    if (!isVisible())
        return;
    hide();
    emit closed();
}

// The same colour serves the text, the bell and, in changed strength, the box. A new notice
// differs by a stronger border (opacity 0.55 against 0.25) and a red dot.
void NotificationsPanel::_add_row(const QString& text, const QColor& color, bool is_new) {
    auto* row = new engine::PanelContainer(QStringLiteral("Notificacion"));
    QColor border = color;
    border.setAlphaF(is_new ? 0.55f : 0.25f);
    QColor fill = Palette::darkened(color, 0.85);
    fill.setAlphaF(0.9f);
    row->add_stylebox_override("panel", Palette::neon_box(border, fill, 1, 0));
    row->set_h_size_flags(EXPAND_FILL);
    auto* line = new engine::HBoxContainer(QStringLiteral("Fila"));
    line->set_separation(6);
    row->add_child(line);

    auto* dot = new engine::Panel(QStringLiteral("Nueva"));
    dot->set_custom_minimum_size(QSizeF(4, 4));
    dot->set_v_size_flags(SHRINK_CENTER);
    dot->set_mouse_filter(MouseFilter::Ignore);
    // A read notice keeps its dot, painted fully transparent, so the bell and text start at the
    // same x in every row.
    dot->add_stylebox_override(
        "panel", engine::StyleBoxFlat::make(is_new ? Palette::RED : QColor(0, 0, 0, 0)));
    line->add_child(dot);
    line->add_child(LobbyUi::glyph(QStringLiteral("campana"), color, 12));

    // Notices are stored already translated: shown as they are, never looked up again.
    auto* label = LobbyUi::label(QString(), 10, color);
    label->set_text(text);
    label->set_name(QStringLiteral("TextoNotificacion"));
    label->set_autowrap(true);
    label->set_h_size_flags(EXPAND_FILL);
    label->set_custom_minimum_size(QSizeF(230, 0));
    line->add_child(label);
    _list->add_child(row);
}
