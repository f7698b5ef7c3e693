/*
 * Builds the search window once, hidden, and then reuses it for each search by changing its texts,
 * colours and seats. show_search and show_found switch it between searching and found, and both
 * draw the seats through _fill_seats. Between those calls _process feeds frame time to
 * _tick_second, which moves the clock and turns the tips. Visibility and _clock_on together tell
 * show_search whether a call begins a search or updates the running one, so both must be read
 * before they are changed.
 */
#include "ui/main_lobby/matchmaking_overlay.h"

#include "client/session.h"
#include "client/sound.h"
#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/center_container.h"
#include "engine/label.h"
#include "engine/panel.h"
#include "engine/panel_container.h"
#include "engine/scene_tree.h"
#include "engine/tr.h"
#include "engine/tween.h"
#include "net/lobby_rules.h"
#include "net/wire.h"
#include "ui/arte/netizen_art.h"
#include "ui/arte/icon_glyph.h"
#include "ui/arte/avatar.h"
#include "ui/components/modal_layers.h"
#include "ui/kit/lobby_ui.h"
#include "ui/main_lobby/matchmaking_panel.h"
#include "ui/main_lobby/search_radar.h"
#include "ui/motion.h"
#include "ui/palette.h"

#include <QRandomGenerator>

namespace {

// Tints of a seat nobody has taken yet: the first goes on the box itself, the second on the
// portrait inside it. _fill_seats puts a default Tint back once the seat is filled.
const engine::Tint EMPTY_SEAT(0.25, 0.22, 0.4, 0.7);
const engine::Tint EMPTY_PORTRAIT(0.2, 0.18, 0.35, 0.6);

engine::HBoxContainer* centred_row(const QString& name, int gap) {
    auto* row = new engine::HBoxContainer(name);
    row->set_alignment(engine::BoxContainer::Align::Center);
    row->set_separation(gap);
    return row;
}

} // namespace

MatchmakingOverlay::MatchmakingOverlay(const QString& name) : engine::Control(name) {
    set_full_rect();
    // The root covers the whole screen but takes no mouse input itself; the layers added next are
    // its children.
    set_mouse_filter(MouseFilter::Ignore);
    const ModalLayers layers =
        ModalLayers::add_to(this, QColor::fromRgbF(0.02f, 0.02f, 0.08f, 0.78f));

    auto* window = new engine::PanelContainer(QStringLiteral("Ventana"));
    window->set_custom_minimum_size(QSizeF(280, 0));
    window->add_stylebox_override("panel", Palette::neon_box(MatchmakingPanel::COLOR));
    layers.centre->add_child(window);
    auto* column = new engine::VBoxContainer(QStringLiteral("Columna"));
    column->set_separation(6);
    window->add_child(column);

    auto* radar_row = centred_row(QStringLiteral("FilaRadar"), 0);
    column->add_child(radar_row);
    _radar = new SearchRadar(QStringLiteral("Radar"));
    _radar->set_custom_minimum_size(QSizeF(72, 72));
    _radar->set_color(MatchmakingPanel::COLOR);
    radar_row->add_child(_radar);

    _title = LobbyUi::label(QStringLiteral("QUEUE_TITLE"), 16, Palette::TEXT,
                            engine::Label::HAlign::Center);
    _title->set_name(QStringLiteral("TituloBusqueda"));
    column->add_child(_title);

    auto* size_row = centred_row(QStringLiteral("FilaCantidad"), 4);
    column->add_child(size_row);
    _size = LobbyUi::label(QString(), 10, Palette::TEXT_DIM);
    _size->set_name(QStringLiteral("Cantidad"));
    size_row->add_child(_size);
    size_row->add_child(LobbyUi::glyph(QStringLiteral("reloj"), Palette::NEON_CYAN, 12));
    _clock = LobbyUi::label(QString(), 10, Palette::NEON_CYAN);
    _clock->set_text(QStringLiteral("0:00"));
    _clock->set_name(QStringLiteral("Reloj"));
    size_row->add_child(_clock);

    _seats = centred_row(QStringLiteral("Lugares"), 6);
    // Holds 34 px of height while the row has no seats, since they are first created by
    // _fill_seats.
    _seats->set_custom_minimum_size(QSizeF(0, 34));
    column->add_child(_seats);

    _waiting = LobbyUi::label(QString(), 12, Palette::YELLOW, engine::Label::HAlign::Center);
    _waiting->set_name(QStringLiteral("Esperando"));
    column->add_child(_waiting);

    auto* line = centred_row(QStringLiteral("FilaConexion"), 4);
    column->add_child(line);
    _dot = LobbyUi::label(QString(), 8, FOUND_COLOR);
    _dot->set_text(QStringLiteral("\u25CF"));
    _dot->set_name(QStringLiteral("Punto"));
    line->add_child(_dot);
    _connection = LobbyUi::label(QString(), 8, Palette::TEXT_DIM);
    _connection->set_name(QStringLiteral("EstadoConexion"));
    line->add_child(_connection);

    auto* tip_box = new engine::PanelContainer(QStringLiteral("Consejo"));
    QColor tip_border = Palette::YELLOW;
    tip_border.setAlphaF(0.45f);
    tip_box->add_stylebox_override("panel", Palette::neon_box(tip_border));
    column->add_child(tip_box);
    auto* tip_row = new engine::HBoxContainer(QStringLiteral("FilaConsejo"));
    tip_row->set_separation(6);
    tip_box->add_child(tip_row);
    tip_row->add_child(LobbyUi::glyph(QStringLiteral("ayuda"), Palette::YELLOW, 12));
    _tip_text = LobbyUi::label(QString(), 10, Palette::TEXT);
    _tip_text->set_name(QStringLiteral("TextoConsejo"));
    _tip_text->set_autowrap(true);
    // The 26 px minimum keeps a short tip from making the window lower than a tip that fills that
    // height, so the cancel button below moves less as tips rotate.
    _tip_text->set_custom_minimum_size(QSizeF(240, 26));
    _tip_text->set_h_size_flags(EXPAND_FILL);
    tip_row->add_child(_tip_text);

    _cancel = new engine::Button(QString(), QStringLiteral("Cancelar"));
    _cancel->set_text_key(QStringLiteral("QUEUE_CANCEL"));
    _cancel->set_custom_minimum_size(QSizeF(0, 30));
    _cancel->setFocusPolicy(Qt::NoFocus);
    LobbyUi::neon_button(_cancel, MatchmakingPanel::COLOR);
    column->add_child(_cancel);
    connect(_cancel, &engine::Button::pressed, this, &MatchmakingOverlay::cancel_requested);
    // Starting hidden matters beyond looks: show_search takes a hidden window as the sign of a new
    // search and resets the clock.
    hide();
}

void MatchmakingOverlay::_enter_tree() {
    set_process(true);
}

// Looks the node up on each call instead of keeping a pointer. The result is null outside a tree
// or when no node of that name is a Session, so callers must check it.
Session* MatchmakingOverlay::_session() const {
    return tree() ? qobject_cast<Session*>(tree()->find_node(QStringLiteral("Session"))) : nullptr;
}

// The signal goes out even when there is no tree or no Sound node, so a listener learns of the
// effect whether or not anything was heard.
void MatchmakingOverlay::_play(const QString& effect) {
    if (tree())
        if (auto* sound = qobject_cast<Sound*>(tree()->find_node(QStringLiteral("Sound"))))
            sound->play(effect);
    emit sound_played(effect);
}

// Safe to repeat during a search: the clock and tip restart only for a new one, while the size,
// seats and connection line are refreshed on each call. Zero players means that no search is
// running, and the window closes.
void MatchmakingOverlay::show_search(int players, const QJsonObject& queue, bool online) {
    if (players == 0) {
        hide();
        _clock_on = false;
        return;
    }
    // Must be read before show(), or each new search would look like an update and keep the old
    // time.
    const bool was_hidden = !isVisible();
    show();
    // The stopped clock covers a window that is still visible, as after show_found: a search that
    // follows directly starts again at 0:00.
    if (was_hidden || !_clock_on) {
        _elapsed = 0;
        _second = 0.0;
        // bounded(12) gives 0 to 11, so adding 1 gives a tip from 1 to 12.
        _tip = 1 + int(QRandomGenerator::global()->bounded(TIPS));
        _clock->set_text(QStringLiteral("0:00"));
        _show_tip(false);
        _clock_on = true;
    }
    _set_found(false);
    _title->set_text_key(QStringLiteral("QUEUE_TITLE"));
    if (players == LobbyRules::PVP_SIZE)
        _size->set_text_key(QStringLiteral("PVP_QUEUE_SIZE"));
    else
        _size->set_text_key(QStringLiteral("QUEUE_SIZE"), {{"n", players}});
    // While offline the queue data is not used and the count is taken as 0, so the seats go dark
    // and the waiting line hides until the connection is back.
    const int waiting = online ? queue.value(wire::key::WAITING).toInt(0) : 0;
    _fill_seats(players, waiting);
    _waiting->setVisible(waiting > 0);
    if (waiting > 0)
        _waiting->set_text_key(QStringLiteral("QUEUE_WAITING"), {{"k", waiting}, {"n", players}});
    _connection->set_text_key(online ? QStringLiteral("QUEUE_ONLINE")
                                     : QStringLiteral("QUEUE_RECONNECTING"));
    _dot->set_font_color(online ? FOUND_COLOR : Palette::YELLOW);
    // Needed after a found match, because show_found hides the button in this same window.
    _cancel->show();
}

void MatchmakingOverlay::show_found() {
    // Plays the effect on entering the found state, not on repeated calls. Visibility is part of
    // the test because closing the window through show_search leaves _found set. The test has to
    // come before show() and _set_found, which change both values.
    if (!(isVisible() && _found))
        _play(QStringLiteral("encontrada"));
    _clock_on = false;
    show();
    _set_found(true);
    _title->set_text_key(QStringLiteral("QUEUE_FOUND"));
    _size->set_text_key(QStringLiteral("QUEUE_PREPARING"));
    // Passing the present seat count for both arguments lights all the seats without rebuilding
    // them.
    _fill_seats(seat_count(), seat_count());
    _waiting->hide();
    _cancel->hide();
}

void MatchmakingOverlay::_set_found(bool on) {
    _found = on;
    _radar->set_found(on);
    _radar->set_color(on ? FOUND_COLOR : MatchmakingPanel::COLOR);
    _title->set_font_color(on ? FOUND_COLOR : Palette::TEXT);
}

int MatchmakingOverlay::seat_count() const {
    return int(_seat_list.size());
}

// An index outside the list gives null instead of failing, and seat_filled relies on this to
// answer false.
engine::Control* MatchmakingOverlay::seat(int index) const {
    return index >= 0 && index < _seat_list.size() ? _seat_list.at(index) : nullptr;
}

bool MatchmakingOverlay::seat_filled(int index) const {
    const engine::Control* s = seat(index);
    return s && s->meta("lleno").toBool();
}

// Replaces all the seats. The first shows the player's own look, and the others take different
// colours as long as the list allows.
void MatchmakingOverlay::_rebuild_seats(int players) {
    for (engine::Control* s : _seat_list) {
        // Detaching comes first, so the old box has left the row before it is released and new
        // ones are added.
        s->setParentItem(nullptr);
        s->release();
    }
    _seat_list.clear();
    // The look comes from the session, else from the player's name, else from an empty name, so a
    // missing session still gives a portrait.
    QString own;
    if (Session* session = _session()) {
        own = session->my_netizen();
        if (own.isEmpty())
            own = Avatar::color_for(session->settings().player_name);
    }
    if (own.isEmpty())
        own = Avatar::color_for(QString());
    // Keeps the part before the first ':' and then before the first '|', so "a|b:c" gives "a". The
    // bare colour is what can be compared with the list below.
    const QString own_colour = own.section(':', 0, 0).section('|', 0, 0);
    QStringList looks{own};
    const QStringList& colours = Avatar::NETIZENS();
    // Goes through the colours at most twice, skipping the player's own. With colours A, B, C, own
    // colour B and 4 players, the looks are B, A, C, A. If two passes are still too few, the
    // remaining seats use the first colour.
    for (int i = 0; looks.size() < players && i < colours.size() * 2; ++i) {
        const QString c = colours.at(i % colours.size());
        if (c != own_colour)
            looks.append(c);
    }
    for (int i = 0; i < players; ++i) {
        engine::Control* box = NetizenArt::portrait_box(looks.value(i, colours.first()));
        box->set_name(QStringLiteral("Lugar%1").arg(i + 1));
        box->set_meta("aspecto", looks.value(i, colours.first()));
        auto* missing = LobbyUi::label(QString(), 16, Palette::NEON_CYAN,
                                       engine::Label::HAlign::Center);
        missing->set_text(QStringLiteral("?"));
        missing->set_name(QStringLiteral("Falta"));
        missing->set_v_align(engine::Label::VAlign::Center);
        missing->set_outline(6, Palette::BG_DEEP);
        missing->set_rect(QRectF(QPointF(), box->size()));
        box->add_child(missing);
        _seats->add_child(box);
        _seat_list.append(box);
    }
    // The new boxes have not been shown filled yet, so each may play its pop when it first fills.
    _lit = 0;
}

// Seats fill from the left: the first `waiting` of them are lit. Boxes are rebuilt only when the
// number of players changes, so an update to the count keeps the existing ones.
void MatchmakingOverlay::_fill_seats(int players, int waiting) {
    if (seat_count() != players)
        _rebuild_seats(players);
    for (int i = 0; i < seat_count(); ++i) {
        engine::Control* s = _seat_list.at(i);
        const bool filled = i < waiting;
        s->set_meta("lleno", filled);
        auto* missing = s->find<engine::Label>(QStringLiteral("Falta"));
        if (missing)
            missing->setVisible(!filled);
        s->set_self_tint(filled ? engine::Tint() : EMPTY_SEAT);
        // The portrait is dimmed through the children, leaving out the question mark, which must
        // stay bright on an empty seat. Child items that are not engine nodes are passed over.
        for (QGraphicsItem* child : s->childItems()) {
            engine::NodeBase* node = engine::NodeBase::of(child);
            if (node && child != missing)
                node->set_tint(filled ? engine::Tint() : EMPTY_PORTRAIT);
        }
        // Only seats at or beyond _lit pop. With _lit at 1 and 3 waiting, the seats at index 1 and
        // 2 animate and seat 0 stays still.
        if (filled && i >= _lit && !Motion::reduced) {
            // The pivot is set to the middle so that the box grows from its centre and not from a
            // corner.
            s->set_pivot(QPointF(s->size().width() / 2, s->size().height() / 2));
            s->set_scale_xy(QPointF(0.7, 0.7));
            engine::Tween* t = Motion::tween(s);
            t->tween_property(s, "scale_xy", QPointF(1, 1), 0.25)
                .set_trans(engine::Trans::Back)
                .set_ease(engine::Ease::Out);
        }
    }
    // Keeps the highest count reached, so a drop from 3 to 0 during a reconnection and a return to
    // 3 does not replay the pops.
    _lit = std::max(_lit, waiting);
}

void MatchmakingOverlay::_process(double delta) {
    if (!_clock_on)
        return;
    _second += delta;
    // A long frame is caught up in whole steps: 2.5 s from zero gives two ticks and leaves 0.5 s
    // for later. _clock_on is tested again each time because a tick can stop the clock.
    while (_second >= 1.0 && _clock_on) {
        _second -= 1.0;
        _tick_second();
    }
}

void MatchmakingOverlay::_tick_second() {
    // Also catches a hidden ancestor, which show_search knows nothing of. With the clock stopped
    // here, the next show_search starts again from zero.
    if (!is_visible_in_tree()) {
        _clock_on = false;
        return;
    }
    ++_elapsed;
    // 75 seconds reads "1:15". Minutes are not turned into hours, so 3600 seconds reads "60:00".
    _clock->set_text(QString::asprintf("%d:%02d", _elapsed / 60, _elapsed % 60));
    if (_elapsed % TIP_EVERY == 0) {
        // Steps through 1 to 12 and wraps: 5 gives 6, and 12 gives 12 % 12 + 1 = 1.
        _tip = _tip % TIPS + 1;
        _show_tip(!Motion::reduced);
    }
}

void MatchmakingOverlay::_show_tip(bool fade) {
    _tip_text->set_text_key(QStringLiteral("LOADING_TIP_%1").arg(_tip));
    if (!fade)
        return;
    _tip_text->setOpacity(0.0);
    Motion::tween(_tip_text)->tween_property(_tip_text, "opacity", 1.0, 0.3);
}
