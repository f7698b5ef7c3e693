/*
 * Turns the match snapshots from Session into what is on screen. A snapshot enters through
 * _on_state, which either draws it at once or parks it in _pending while _hold runs; _process
 * counts _hold down and then draws the parked one. _render sets the clocks and passes on to
 * _show_state, which stores the snapshot in _state, clears the local turn state when the turn key
 * changes, and redraws the parts. _after_answer extends _hold so that a show can play out. The
 * constructor builds the scene, while signal wiring waits for _enter_tree.
 */
#include "ui/game/game_table.h"

#include "client/session.h"
#include "client/sound.h"
#include "engine/box_container.h"
#include "engine/label.h"
#include "engine/panel_container.h"
#include "engine/scene_tree.h"
#include "engine/screen_host.h"
#include "engine/tr.h"
#include "engine/tween.h"
#include "net/wire.h"
#include "ui/arte/avatar.h"
#include "ui/arte/icon_glyph.h"
#include "ui/arte/netizen_art.h"
#include "ui/arte/netizen_world.h"
#include "ui/components/card_view.h"
#include "ui/components/deck_view.h"
#include "ui/components/hint_panel.h"
#include "ui/components/pixel_glyphs.h"
#include "ui/components/pixel_text.h"
#include "ui/components/turn_timer.h"
#include "ui/game/active_view.h"
#include "ui/game/card_fx.h"
#include "ui/game/global_timer.h"
#include "ui/game/top_bar.h"
#include "ui/game/trivia_rules.h"
#include "ui/game/turn_result_popup.h"
#include "ui/game/waiting_view.h"
#include "ui/kit/lobby_ui.h"
#include "ui/motion.h"
#include "ui/palette.h"
#include "ui/screens.h"

#include <QJsonArray>

using engine::Control;

const QList<QColor>& GameTable::PLACE_COLORS() {
    static const QList<QColor> colors{QColor(0xff, 0xd2, 0x3f), QColor(0x2a, 0xc3, 0xde),
                                      QColor(0xf0, 0x40, 0x50), QColor(0xa9, 0x82, 0xe6)};
    return colors;
}

// Multiply by the table's size to get a spot, with y growing downwards: on a 1000 by 500 area, A
// falls at (115, 430) and D at (885, 85).
const QHash<QString, QPointF>& GameTable::SLOTS() {
    static const QHash<QString, QPointF> table_slots{{"A", {0.115, 0.86}},
                                               {"B", {0.115, 0.17}},
                                               {"D", {0.885, 0.17}},
                                               {"E", {0.885, 0.86}}};
    return table_slots;
}

// Three players leave the bottom right slot E empty; any other count gets the four slots.
QStringList GameTable::slots_for(int players) {
    if (players == 3)
        return {"A", "B", "D"};
    return {"A", "B", "D", "E"};
}

GameTable::GameTable(Session* session) : engine::Control(QStringLiteral("GameTable")), _session(session) {
    _build_scene();
}

GameTable::~GameTable() = default;

// A seat outside the player list gives an empty object, so callers may pass -1 and read empty
// fields from it without checking first.
QJsonObject GameTable::player(int seat) const {
    const QJsonArray players = _state.value(wire::key::PLAYERS).toArray();
    if (seat < 0 || seat >= players.size())
        return {};
    return players.at(seat).toObject();
}

// The result is -1 when the snapshot names no seat or none has arrived yet. The turn also defaults
// to -1, so comparisons between the two must check for a seat of 0 or more first.
int GameTable::my_seat() const {
    return _state.value(wire::key::YOUR_SEAT).toInt(-1);
}

QString GameTable::display_name(int seat) const {
    // Without the lower bound, seat -1 would equal a missing own seat and be announced as the
    // player.
    if (seat >= 0 && seat == my_seat())
        return engine::Tr::t(QStringLiteral("GAME_YOU"));
    return plain_name(seat);
}

QString GameTable::plain_name(int seat) const {
    const QJsonArray players = _state.value(wire::key::PLAYERS).toArray();
    if (seat < 0 || seat >= players.size())
        return QStringLiteral("?");
    return players.at(seat).toObject().value(wire::key::NAME).toString();
}

// Text the pixel glyphs cover in full becomes a PixelText sized by scale; one missing glyph sends
// the whole text to an ordinary label sized by fallback_size. Each size argument therefore matters
// on one path only. The outline is doubled for the label, so 1 becomes 2 there.
Control* GameTable::pixel_text(const QString& text, int fallback_size, const QColor& color,
                               int scale, int outline) {
    if (PixelGlyphs::has_all(text)) {
        auto* p = new PixelText(text);
        p->set_color(color);
        p->set_glyph_scale(scale);
        p->set_outline(outline);
        p->set_outline_color(Palette::BG_DEEP);
        return p;
    }
    engine::Label* l = LobbyUi::label(QString(), fallback_size, color);
    // A name or a translated text: shown as given, never looked up again.
    LobbyUi::set_plain_text(l, text);
    l->set_h_align(engine::Label::HAlign::Center);
    l->set_theme_type_variation(QStringLiteral("Titulo"));
    if (outline > 0)
        l->set_outline(outline * 2, Palette::BG_DEEP);
    return l;
}

// Session time comes first, then the tree's clock, then 0 when there is neither. Both clocks give
// seconds, so 12.5 becomes 12500. Times compared with each other, as _answer_at is in
// _after_answer, must come from this same source.
double GameTable::_now_ms() const {
    if (_session)
        return _session->now() * 1000.0;
    return tree() ? tree()->clock()->elapsed() * 1000.0 : 0.0;
}

// The player is looked up by node name on each call, so a table outside a tree, or in one without
// a Sound node, simply stays silent.
void GameTable::_sound(const QString& name) {
    if (!tree())
        return;
    if (auto* sound = qobject_cast<Sound*>(tree()->find_node(QStringLiteral("Sound"))))
        sound->play(name);
}

void GameTable::_music(const QString& track) {
    if (!tree())
        return;
    if (auto* sound = qobject_cast<Sound*>(tree()->find_node(QStringLiteral("Sound"))))
        sound->music(track);
}

void GameTable::_change_screen(const QString& path) {
    if (_session && _session->screen_host())
        _session->screen_host()->change_to(path);
    // Emitted after the host has been asked, whether or not there is one, so listeners hear of
    // every request.
    emit screen_requested(path);
}

void GameTable::_enter_tree() {
    // A second entry into the tree must not build the parts again or connect the signals twice,
    // which would handle each Session event two times.
    if (_entered)
        return;
    _entered = true;
    // A session given to the constructor wins; the tree is searched only without one. This has to
    // come before the connections below, which are skipped when no session is found.
    if (!_session && tree())
        _session = qobject_cast<Session*>(tree()->find_node(QStringLiteral("Session")));
    _build_banner();
    _music(QStringLiteral("partida"));
    _build_turn_tag();
    if (NetizenArt::festive_now() == QLatin1String("navidad"))
        NetizenWorld::panel_lights(_centre);
    _card_fx = new CardFx(_effects);
    add_child(_card_fx);
    connect(_result_popup, &Control::visibility_changed, this,
            [this] { _waiting->setOpacity(_result_popup->isVisible() ? 0.0 : 1.0); });
    connect(_top_bar, &TopBar::settings_pressed, this, &GameTable::_open_settings);
    _build_emotes();
    for (engine::PanelContainer* w : {_steal_window, _collection}) {
        auto box = Palette::neon_box(w == _steal_window ? Palette::ORANGE : Palette::YELLOW,
                                     QColor::fromRgbF(0.06f, 0.05f, 0.16f, 0.97f), 2, 10);
        box->content_margins = QMarginsF(12, 10, 12, 10);
        w->add_stylebox_override(QStringLiteral("panel"), box);
    }
    _build_leave();
    engine::Label* badge = CardView::bonus_badge();
    badge->set_name(QStringLiteral("Doble"));
    badge->set_v_size_flags(SHRINK_CENTER);
    badge->setToolTip(engine::Tr::t(QStringLiteral("WAIT_VECTOR_DESC")));
    badge->set_mouse_filter(MouseFilter::Ignore);
    if (auto* row = dynamic_cast<engine::BoxContainer*>(_vector_name->parentObject())) {
        row->add_child(badge);
        _double_badge = badge;
    }
    _connect_controls();
    _build_report_button();
    connect(_table, &Control::resized, this, [this] { _place_seats(); });
    connect(this, &Control::resized, this, [this] { _place_spectators(); });
    call_deferred([this] { _place_spectators(); });
    if (_session) {
        connect(_session, &Session::state_changed, this, &GameTable::_on_state);
        connect(_session, &Session::game_event, this, &GameTable::_on_event);
        connect(_session, &Session::hint_received, this, &GameTable::_on_hint);
        connect(_session, &Session::error_received, this, &GameTable::_on_error);
        connect(_session, &Session::emote_received, this, &GameTable::_on_emote);
        connect(_session, &Session::profile_changed, this, [this] { _refresh_pr(); });
        connect(_session, &Session::connection_changed, this, &GameTable::_on_connection);
        connect(_session, &Session::match_annulled, this, &GameTable::_on_annulled);
        if (_session->in_practice())
            _add_coach();
        if (!_session->match().state.isEmpty()) {
            // Entering a match that has already ended needs _finished set before _render, since
            // _show_state opens the results only when both the phase and this flag say so.
            _finished = _session->match().state.value("fase").toString() == QLatin1String("terminada") &&
                        !_session->match().final_result.isEmpty();
            _render(_session->match().state);
            if (!_finished)
                call_deferred([this] { _pulse_vector(); });
        }
    }
}

void GameTable::_exit_tree() {}

// Runs the hold down and draws the parked snapshot on the frame that crosses zero: 0.01 left and a
// delta of 0.016 gives -0.006, so it draws then. Later frames return at the top.
void GameTable::_process(double delta) {
    if (_hold <= 0.0)
        return;
    _hold -= delta;
    if (_hold <= 0.0 && !_pending.isEmpty()) {
        const QJsonObject next = _pending;
        // Emptied before drawing, so the slot is free for whatever arrives next and the same
        // snapshot is not drawn twice.
        _pending = {};
        _render(next);
    }
}

void GameTable::_on_resized() {
    _place_seats();
}

// Only a snapshot of another turn is parked; one for the turn on screen is drawn even during a
// hold. There is a single slot, so a newer parked snapshot replaces the older one, which is then
// never drawn.
void GameTable::_on_state(const QJsonObject& snapshot) {
    if (_hold > 0.0 && TriviaRules::turn_key(snapshot) != _turn_key) {
        // The turn on screen is over: its clock stops where it is instead of running on into
        // a red 0 while the show plays and the next turn waits behind it.
        _pending = snapshot;
        _turn_timer->set_process(false);
        return;
    }
    _render(snapshot);
}

void GameTable::_render(const QJsonObject& snapshot) {
    _turn_timer->sync(snapshot.value(wire::key::TURN_TIME).toDouble());
    // Undoes the stop made in _on_state when a snapshot was parked; without it the next turn would
    // show a frozen clock.
    _turn_timer->set_process(true);
    _top_bar->clock()->sync(snapshot.value(wire::key::GLOBAL_TIME).toDouble());
    _show_state(snapshot);
}

void GameTable::_redraw() {
    // Passes a copy, because _show_state assigns to _state while still reading its argument.
    _show_state(QJsonObject(_state));
}

void GameTable::_show_state(const QJsonObject& snapshot) {
    set_process(true);
    // Stored before anything is drawn: my_seat, player and the drawing helpers below read _state,
    // not the argument.
    _state = snapshot;
    const int current = snapshot.value(wire::key::TURN).toInt(-1);
    const QString phase = snapshot.value(wire::key::PHASE).toString();
    const bool playing = phase == QLatin1String("pregunta") || phase == QLatin1String("post_respuesta");
    const bool own_turn = playing && my_seat() >= 0 && my_seat() == current;
    const QString key = TriviaRules::turn_key(snapshot);
    const bool new_turn = key != _turn_key;
    // The key is compared so that later snapshots of the same turn keep the chosen option, the
    // feedback and a pick in progress, which _new_turn clears.
    if (new_turn) {
        _turn_key = key;
        _new_turn(snapshot);
    }
    _top_bar->show_state(snapshot);
    _deck->set_count(snapshot.value(wire::key::DECK).toInt());
    _set_pet_table(snapshot.value(wire::key::TABLE_PET).toBool(false));

    const QJsonObject on_turn = player(current);
    _active_avatar->set_player_name(on_turn.value(wire::key::NAME).toString());
    _active_avatar->set_ring_color(Palette::YELLOW);
    _active_avatar->set_active(true);
    _active_avatar->set_netizen(on_turn.value(wire::key::COLOR).toString());
    _active_name->set_text_with([this, current] { return display_name(current); });

    const QJsonObject question = snapshot.value(wire::key::QUESTION).toObject();
    if (question.isEmpty())
        _card->show_card(QJsonObject{});
    else
        _card->show_card(question);
    const QString qvector = question.value("vector").toString();
    // The badge needs an ordinary question whose vector matches that of the player on turn. The
    // check for an empty vector keeps two missing values from counting as a match.
    _card->set_bonus(!question.isEmpty() && question.value("legendaria").toString().isEmpty() &&
                     !qvector.isEmpty() && qvector == on_turn.value(wire::key::VECTOR).toString());

    _draw_seats();
    _draw_perspective();
    _draw_own_vector();
    _set_turn_tag(own_turn && phase == QLatin1String("pregunta"));
    _draw_bottom_bar();
    const bool action_chosen = !snapshot.value(wire::key::ACTION).toObject().isEmpty();
    // The player's own instructions appear at the start of the turn and again once an action is
    // chosen or a rival is being picked; the waiting toast appears once per turn. Other snapshots
    // add no toast.
    if (own_turn && phase == QLatin1String("pregunta") && (new_turn || action_chosen || _picking_rival))
        _instruction_toast();
    else if (playing && !own_turn && new_turn)
        _waiting_toast(current);
    // Taken after the toasts above, so a higher _toast_count later means that a toast was given
    // since this drawing.
    _toast_count_drawn = _toast_count;
    if (!own_turn) {
        _picking_rival = false;
        _steal_window->hide();
    }
    _reconnect_holder->setVisible(_session && _session->is_reconnecting() && !_session->in_practice());
    _top_bar->set_leave_visible(phase != QLatin1String("terminada"));
    if (phase == QLatin1String("terminada") && _finished)
        _show_results();
}

// Clears what the player did locally in the previous turn, then starts the entrance effects. It
// runs early in _show_state, so the drawing that follows already sees the cleared values.
void GameTable::_new_turn(const QJsonObject& snapshot) {
    _feedback = {};
    _answered = false;
    _picking_rival = false;
    _pending_move.clear();
    _chosen = -1;
    _steal_window->hide();
    _hint->hide();
    const int current = snapshot.value(wire::key::TURN).toInt(-1);
    const QJsonArray players = snapshot.value(wire::key::PLAYERS).toArray();
    const QJsonObject on_turn = current >= 0 && current < players.size()
                                    ? players.at(current).toObject()
                                    : QJsonObject();
    const int me = snapshot.value(wire::key::YOUR_SEAT).toInt(-1);
    const QString who = me >= 0 && me == current ? engine::Tr::t(QStringLiteral("GAME_YOU"))
                                                 : (on_turn.isEmpty() ? QStringLiteral("?")
                                                                      : on_turn.value(wire::key::NAME).toString());
    _waiting->show_turn(who, on_turn.value(wire::key::COLOR).toString());
    const QString phase = snapshot.value(wire::key::PHASE).toString();
    const bool playing = phase == QLatin1String("pregunta") || phase == QLatin1String("post_respuesta");
    if (playing && me >= 0 && me == current) {
        _result_popup->dismiss();
        _splash();
        after(0.35, [this] { _sound(QStringLiteral("turno")); });
    }
    const QJsonObject question = snapshot.value(wire::key::QUESTION).toObject();
    if (!question.isEmpty()) {
        // Deferred so that _show_state can first put the question on the card and settle the
        // layout. The question is captured by value because the snapshot reference may be gone by
        // the time this runs.
        call_deferred([this, question] {
            if (!question.value("legendaria").toString().isEmpty())
                _card_fx->legendary(_card, question, this);
            else
                _card_fx->reveal(_card, _deck->top_rect());
        });
    }
    _active->animate_in();
}

// Stays true after the answer, in phase "post_respuesta", so the options remain on screen with
// their feedback. Whether they can still be pressed is decided by _answering_allowed.
bool GameTable::_options_mine() const {
    const int current = _state.value(wire::key::TURN).toInt(-1);
    const QString phase = _state.value(wire::key::PHASE).toString();
    const bool playing = phase == QLatin1String("pregunta") || phase == QLatin1String("post_respuesta");
    const bool own_turn = playing && my_seat() >= 0 && my_seat() == current;
    return own_turn && !_state.value(wire::key::QUESTION).toObject().value(wire::key::OPTIONS).toArray().isEmpty();
}

void GameTable::_draw_perspective() {
    const bool mine = _options_mine();
    _active->setVisible(mine);
    _prompt->setVisible(mine);
    _waiting->setVisible(!mine);
    if (mine) {
        QStringList texts;
        for (const QJsonValue& v : _state.value(wire::key::QUESTION).toObject().value(wire::key::OPTIONS).toArray())
            texts.append(v.toString());
        _active->show_options(texts, _answering_allowed(), _feedback, _chosen);
    }
    // Comes after the snapshot is stored because the compact layout depends on whether the options
    // are this player's.
    _apply_layout();
}

// Does not check whose turn it is; _draw_perspective asks only after _options_mine has settled
// that. A sent answer, a chosen action or a rival pick each lock the options.
bool GameTable::_answering_allowed() const {
    return _state.value(wire::key::PHASE).toString() == QLatin1String("pregunta") && !_answered &&
           _state.value(wire::key::ACTION).toObject().isEmpty() && !_picking_rival;
}

void GameTable::_apply_layout() {
    // A stacked table has the height to show the card at full size above the options.
    const bool compact = _options_mine() && _table->size().width() < COMPACT_TABLE && !stacked();
    // Nothing moves unless the mode changes. _layout_done forces the first pass, since _compact
    // starts false and a first wide layout would otherwise be taken as already applied.
    if (compact == _compact && _layout_done)
        return;
    _layout_done = true;
    _compact = compact;
    _header->setVisible(!compact);
    if (compact) {
        // The prompt is a single widget that moves between two containers: first in the clock
        // holder when compact, in the clock column otherwise. Each branch must also set the
        // spacing, width and card size that the other one changed.
        _clock_holder->add_child(_prompt);
        _clock_holder->move_child_first(_prompt);
        _prompt->set_line_spacing(0);
        // Beside the card the prompt needs room to read as a line or two.
        _clock_holder->set_custom_minimum_size(QSizeF(150, 0));
        _card->set_custom_minimum_size(COMPACT_CARD);
    } else {
        _clock_column->add_child(_prompt);
        _prompt->set_line_spacing(3);
        _clock_holder->set_custom_minimum_size(QSizeF(0, 0));
        _card->set_custom_minimum_size(FULL_CARD);
    }
}

void GameTable::_draw_own_vector() {
    const QJsonObject mine = player(my_seat());
    const QString vector = mine.value(wire::key::VECTOR).toString();
    const QColor c = Palette::vector_color(vector);
    _vector_icon->set_icon(Palette::vector_icon(vector));
    _vector_icon->set_color(Palette::lightened(c, 0.3));
    _vector_name->set_text_key(Palette::vector_key(vector));
    _vector_name->set_uppercase(true);
    _vector_panel->add_stylebox_override(
        QStringLiteral("panel"),
        Palette::neon_box(c, QColor::fromRgbF(0.06f, 0.05f, 0.16f, 0.9f), 2, 4));
}

void GameTable::_after_answer(std::function<void()> callback, double extra) {
    const double since = (_now_ms() - _answer_at) / 1000.0;
    const double wait = std::max(0.0, ANSWER_FX - since) + extra;
    // The hold covers the rest of the answer effect plus ACTION_FX but leaves extra out: 1.0 + 1.9
    // = 2.9 s in that example. Taking the maximum keeps a longer hold from being cut short.
    _hold = std::max(_hold, wait - extra + ACTION_FX);
    set_process(true);
    if (wait <= 0.0)
        callback();
    else
        after(wait, std::move(callback));
}
