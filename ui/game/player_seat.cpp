/*
 * Builds a seat's whole control tree once, in the constructor, and afterwards only updates it:
 * show_player takes a player record plus flags worked out by the caller and rewrites texts, marks,
 * pills and border. The portrait is the one child replaced later, when the look changes. A left
 * press anywhere on the seat is reported with its index.
 */
#include "ui/game/player_seat.h"

#include "engine/box_container.h"
#include "engine/input_event.h"
#include "engine/label.h"
#include "engine/panel_container.h"
#include "engine/tr.h"
#include "net/wire.h"
#include "ui/arte/cosmetic_art.h"
#include "ui/arte/icon_glyph.h"
#include "ui/arte/netizen_art.h"
#include "ui/kit/lobby_ui.h"
#include "ui/palette.h"

namespace {
using engine::Control;

// Applied to the seat's inner controls so that a press falls through to the seat, which alone
// stops the mouse.
void let_through(Control* c) {
    c->set_mouse_filter(Control::MouseFilter::Ignore);
}

// Returns the pill and hands its number label back through count, because show_player updates the
// two separately.
Control* make_pill(const QString& kind, engine::Label** count) {
    const QColor colour = Palette::ACTIONS().value(kind, Palette::YELLOW);
    auto* pill = new engine::PanelContainer(QStringLiteral("Accion_") + kind);
    pill->add_stylebox_override(QStringLiteral("panel"),
                                Palette::neon_box(colour, Palette::darkened(colour, 0.75), 1, 0));
    let_through(pill);
    auto* row = new engine::HBoxContainer();
    row->set_separation(1);
    let_through(row);
    auto* icon = new IconGlyph(kind, Palette::lightened(colour, 0.3));
    icon->set_custom_minimum_size(QSizeF(12, 12));
    let_through(icon);
    row->add_child(icon);
    *count = LobbyUi::label(QStringLiteral("0"), 8, Palette::lightened(colour, 0.5));
    row->add_child(*count);
    pill->add_child(row);
    return pill;
}
} // namespace

PlayerSeat::PlayerSeat(const QString& name) : engine::PanelContainer(name) {
    set_custom_minimum_size(MIN_SIZE);
    set_mouse_filter(MouseFilter::Stop);
    auto* row = new engine::HBoxContainer(QStringLiteral("Fila"));
    row->set_separation(4);
    let_through(row);

    _avatar_box = new Control(QStringLiteral("CajaRetrato"));
    const QSizeF box(NetizenArt::PORTRAIT_SIZE.width() + 4, NetizenArt::PORTRAIT_SIZE.height() + 4);
    _avatar_box->set_custom_minimum_size(box);
    _avatar_box->set_v_size_flags(SHRINK_CENTER);
    let_through(_avatar_box);
    _crown = new IconGlyph(QStringLiteral("corona"), Palette::YELLOW, QStringLiteral("Corona"));
    _crown->set_size(QSizeF(14, 10));
    // The marks sit at z 2 and the portrait at 0, so a portrait added later still goes beneath
    // them.
    _crown->setZValue(2);
    _crown->hide();
    let_through(_crown);
    _skip = new IconGlyph(QStringLiteral("alto"), Palette::RED, QStringLiteral("Saltado"));
    _skip->set_size(QSizeF(16, 16));
    _skip->setZValue(2);
    _skip->hide();
    let_through(_skip);
    _avatar_box->add_child(_crown);
    _avatar_box->add_child(_skip);
    row->add_child(_avatar_box);

    auto* info = new engine::VBoxContainer(QStringLiteral("Datos"));
    info->set_separation(0);
    info->set_h_size_flags(EXPAND_FILL);
    info->set_v_size_flags(SHRINK_CENTER);
    let_through(info);
    _name = LobbyUi::label(QString(), 10, Palette::TEXT);
    _name->set_name(QStringLiteral("Nombre"));
    _name->set_ellipsis(true);
    _points = LobbyUi::label(QString(), 9, Palette::YELLOW);
    _points->set_name(QStringLiteral("Puntos"));
    _points->set_ellipsis(true);
    info->add_child(_name);
    info->add_child(_points);
    auto* gap = new Control();
    gap->set_custom_minimum_size(QSizeF(0, 2));
    let_through(gap);
    info->add_child(gap);
    auto* pills = new engine::HBoxContainer(QStringLiteral("Acciones"));
    pills->set_separation(3);
    let_through(pills);
    // Each kind serves as icon name, as hash key and, in show_player, as the field read from the
    // player record, so the strings must agree in all three.
    for (const QString& kind : KINDS) {
        engine::Label* count = nullptr;
        Control* pill = make_pill(kind, &count);
        _pills.insert(kind, pill);
        _counts.insert(kind, count);
        pills->add_child(pill);
    }
    info->add_child(pills);
    row->add_child(info);
    add_child(row);
    // The marks are placed by hand from the box's size, so they have to be placed again whenever
    // it changes.
    connect(_avatar_box, &Control::resized, this, [this] { _place_marks(); });
}

void PlayerSeat::show_player(const QJsonObject& player, int points, bool is_active,
                             bool is_leader, bool selectable, bool skipped) {
    QString look = player.value(wire::key::COLOR).toString();
    if (look.isEmpty())
        look = QStringLiteral("verde");
    // Snapshots arrive often while the look rarely changes, so the portrait is rebuilt only when
    // it differs from the last one shown.
    if (look != _look) {
        if (auto* old = _avatar_box->find<Control>(QStringLiteral("Retrato")))
            old->release();
        Control* portrait = NetizenArt::portrait_box(look);
        _avatar_box->add_child(portrait);
        _avatar_box->move_child_first(portrait);
        portrait->setZValue(0);
        _look = look;
        // A new portrait does not resize the box, so the resized signal cannot be relied on to
        // centre it.
        _place_marks();
    }
    _crown->setVisible(is_leader);
    _skip->setVisible(skipped);

    LobbyUi::set_plain_text(_name, player.value(wire::key::NAME).toString());
    CosmeticArt::decorate_name(_name, NetizenArt::style(look).value(QStringLiteral("nombre")));
    _points->set_text_key(QStringLiteral("GAME_POINTS"), {{"n", points}});
    // An empty pill is dimmed and not hidden, which keeps the row's layout steady. A missing count
    // reads as 0.
    for (const QString& kind : KINDS) {
        const int left = player.value(kind).toInt();
        _counts.value(kind)->set_text(QString::number(left));
        _pills.value(kind)->setOpacity(left > 0 ? 1.0 : 0.35);
    }

    // Being selectable outranks being on turn, so a seat that is both gets the orange border;
    // either one gives the thicker line.
    _border = selectable ? Palette::ORANGE : (is_active ? Palette::YELLOW : Palette::NEON_CYAN);
    const bool strong = is_active || selectable;
    _border_width = strong ? 3 : 2;
    add_stylebox_override(QStringLiteral("panel"),
                          Palette::neon_box(_border, QColor::fromRgbF(0.05f, 0.04f, 0.14f, 0.9f),
                                            _border_width, strong ? 8 : 3));
    // A record without the connected field counts as connected; only an explicit false fades the
    // seat.
    setOpacity(player.value(wire::key::CONNECTED).toBool(true) ? 1.0 : 0.4);
}

QPointF PlayerSeat::center() const {
    return mapToScene(local_rect().center());
}

QRectF PlayerSeat::avatar_rect() const {
    return _avatar_box->mapRectToScene(_avatar_box->local_rect());
}

void PlayerSeat::_gui_input(const engine::InputEvent& event) {
    if (event.is_left_press()) {
        accept_event();
        emit pressed(seat);
    }
}

void PlayerSeat::_place_marks() {
    const QSizeF box = _avatar_box->size();
    // There is no portrait until show_player first runs, yet a resize can already call this.
    if (auto* portrait = _avatar_box->find<Control>(QStringLiteral("Retrato")))
        portrait->setPos((box.width() - portrait->size().width()) / 2,
                         (box.height() - portrait->size().height()) / 2);
    // The 14 px crown is centred and rises 4 px above the box: a 40 px width gives x = 13. The 16
    // px skip mark overhangs the lower right corner by 4 px.
    _crown->setPos(std::floor((box.width() - 14) / 2), -4);
    _skip->setPos(box.width() - 12, box.height() - 12);
}
