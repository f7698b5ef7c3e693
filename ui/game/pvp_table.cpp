/*
 * Builds the widget tree of a two-seat duel and keeps it in step with what the session sends.
 * Entering the tree builds everything once; from then on each snapshot replaces the stored state
 * and the areas are redrawn from it. Events that arrive between snapshots are gathered in a round
 * log, and when the round closes that log becomes the reveal that the battle show and the arena
 * work from. The per-frame step runs the clock and the reveal timer, and catches up on drawing and
 * hits that waited for the battle. At the end of a match, the end shows signal that they are done,
 * and that opens the results.
 */
#include "ui/game/pvp_table.h"

#include "client/session.h"
#include "client/sound.h"
#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/center_container.h"
#include "engine/label.h"
#include "engine/panel.h"
#include "engine/panel_container.h"
#include "engine/resource_loader.h"
#include "engine/scene_tree.h"
#include "engine/screen_host.h"
#include "engine/style_box_flat.h"
#include "engine/texture_rect.h"
#include "engine/tr.h"
#include "engine/tween.h"
#include "net/wire.h"
#include "ui/arte/netizen_art.h"
#include "ui/arte/netizen_world.h"
#include "ui/components/confirm_dialog.h"
#include "ui/arte/icon_glyph.h"
#include "ui/components/modal_layers.h"
#include "ui/components/reconnect_banner.h"
#include "ui/components/rules_manual.h"
#include "ui/components/safe_area.h"
#include "ui/components/settings/settings_panel.h"
#include "ui/game/damage_fx.h"
#include "ui/game/pvp_battle.h"
#include "ui/game/pvp_deck_out.h"
#include "ui/game/pvp_ending.h"
#include "ui/game/pvp_finale.h"
#include "ui/game/practice_coach.h"
#include "ui/kit/lobby_ui.h"
#include "ui/motion.h"
#include "ui/palette.h"
#include "ui/screens.h"
#include "ui/server_error_text.h"

#include <QJsonArray>
#include <cmath>

using engine::Control;

// The keys are the action kinds that also name the buttons in _build_own_area. The table is built
// on the first call and lives as long as the program, so the returned reference stays valid.
const QHash<QString, QColor>& PvpTable::ACTION() {
    static const QHash<QString, QColor> colors = {{"ataque", QColor(0xff4d5e)},
                                                  {"av", QColor(0x2ac3de)},
                                                  {"roba", QColor(0xf2a03a)},
                                                  {"especial", QColor(0xe8b923)},
                                                  {"comodin", QColor(0xe0369e)}};
    return colors;
}

const QStringList& PvpTable::LIVE_BARS() {
    static const QStringList bars = {"MiResistencia", "ResistenciaRival"};
    return bars;
}

PvpTable::PvpTable() : Control(QStringLiteral("PvpTable")) {
    set_process(true);
}

PvpTable::~PvpTable() = default;

Session* PvpTable::_session() const {
    // A pointer that is already set wins over the search by name. Outside a tree there is nothing
    // to search and the result is null, which callers have to expect.
    if (_session_ptr)
        return _session_ptr;
    return tree() ? qobject_cast<Session*>(tree()->find_node(QStringLiteral("Session"))) : nullptr;
}

void PvpTable::_enter_tree() {
    // A node can enter the tree more than once. Without this guard a second entry would add every
    // child again and connect every signal twice, so each event would be handled twice.
    if (_built)
        return;
    _built = true;
    // Resolved before _build(), which reads the member to decide on the settings panel, the coach
    // and the signal connections.
    _session_ptr = _session();
    _build();
}

void PvpTable::_exit_tree() {}

// ---- assembly ----

void PvpTable::_build() {
    Session* s = _session_ptr;
    if (auto* sound = tree() ? qobject_cast<Sound*>(tree()->find_node(QStringLiteral("Sound")))
                             : nullptr)
        sound->music(QStringLiteral("partida"));
    set_full_rect();

    auto* world = new NetizenWorld;
    world->setObjectName(QStringLiteral("Mundo"));
    world->set_full_rect();
    world->set_dim(0.45);
    world->set_mouse_filter(MouseFilter::Ignore);
    add_child(world);

    auto* margin = new SafeArea(QStringLiteral("Margen"));
    margin->set_full_rect();
    for (const char* side : {"margin_left", "margin_top", "margin_right", "margin_bottom"})
        margin->add_constant_override(side, 6);
    margin->set_mouse_filter(MouseFilter::Ignore);
    add_child(margin);
    auto* column = new engine::VBoxContainer(QStringLiteral("Columna"));
    column->set_separation(4);
    column->set_mouse_filter(MouseFilter::Ignore);
    margin->add_child(column);
    column->add_child(_build_top_bar());
    auto* rival = new engine::CenterContainer(QStringLiteral("Rival"));
    rival->set_mouse_filter(MouseFilter::Ignore);
    _rival_holder = rival;
    column->add_child(rival);
    column->add_child(_build_arena_panel());
    column->add_child(_build_own_area());

    _toast_label = LobbyUi::label(QString(), 10, Palette::TEXT, engine::Label::HAlign::Center);
    _toast_label->setObjectName(QStringLiteral("Aviso"));
    _toast_label->setVisible(false);
    add_child(_toast_label);

    // Added after the board and the toast, so the shows are drawn above them. The windows come
    // later still and lie above the effects. This layer itself ignores the mouse, and a veil that
    // a show places on it does the catching.
    _effects = new Control(QStringLiteral("Efectos"));
    _effects->set_full_rect();
    _effects->set_mouse_filter(MouseFilter::Ignore);
    add_child(_effects);
    _battle = new PvpBattle(_effects);
    connect(_battle, &PvpBattle::hit, this, [this](const QList<BattleSide>& sides) { _on_hit(sides); });
    _bar_fx = new DamageFx(_effects);
    _finale = new PvpFinale(_effects);
    _ending = new PvpEnding(_effects);
    _deck_out = new PvpDeckOut(_effects);
    connect(_finale, &PvpEndShow::finished, this, [this] { _show_results(); });
    connect(_ending, &PvpEndShow::finished, this, [this] { _show_results(); });
    // The deck-out show leads into the ending rather than straight to the results. The chain is
    // deck-out, ending, results, with the event kept in _deck_out_event in between.
    connect(_deck_out, &PvpEndShow::finished, this, [this] { _play_ending(_deck_out_event, true); });
    // The shows draw on the effects layer but are nodes of their own, so they become children of
    // the table here. The casts give the braced list a single element type, which the loop needs.
    for (engine::Node* show : {static_cast<engine::Node*>(_battle), static_cast<engine::Node*>(_bar_fx),
                               static_cast<engine::Node*>(_finale), static_cast<engine::Node*>(_ending),
                               static_cast<engine::Node*>(_deck_out)})
        add_child(show);

    _build_windows();
    _fit_sizes();
    add_child(new ReconnectBanner);

    // With no session the board still stands, but there is no coach, nothing is connected and no
    // first snapshot is drawn.
    if (!s)
        return;
    if (s->in_practice()) {
        _coach = new PracticeCoach(QStringLiteral("pvp"), this, s);
        add_child(_coach);
    }
    connect(s, &Session::pvp_state_changed, this, [this](const QJsonObject& v) { _take_snapshot(v); });
    connect(s, &Session::pvp_event, this, [this](const QJsonObject& e) { _on_event(e); });
    connect(s, &Session::profile_changed, this, [this] { _refresh_pr(); });
    connect(s, &Session::error_received, this, [this](const QString& code) { _on_error(code); });
    // The areas put their texts together from the state: drawn again in the new language.
    connect(&engine::Tr::instance(), &engine::Tr::language_changed, this,
            [this] { _redraw_all(); });
    connect(s, &Session::connection_changed, this, [this](bool online) { _on_connection(online); });
    connect(s, &Session::match_annulled, this, [this] {
        if (_session_ptr && _session_ptr->screen_host())
            _session_ptr->screen_host()->change_to(QString::fromLatin1(Screens::MAIN_LOBBY));
    });
    // The session may already hold a state when the table opens, and no signal will repeat it, so
    // it is taken by hand. This comes after the connections and after all the widgets exist.
    if (!s->match().pvp_state.isEmpty()) {
        // Set before the snapshot is drawn. It takes both the finished phase and a stored result;
        // such a table goes straight to the results without an end show, and the intro stays away
        // because it needs the "choosing" phase.
        _finished = s->match().pvp_state.value("fase").toString() == QLatin1String("finished") &&
                    !s->match().pvp_result.isEmpty();
        _take_snapshot(s->match().pvp_state);
        if (_finished)
            _show_results();
    }
}

QObject* PvpTable::_battle_object() const {
    return _battle;
}

engine::HBoxContainer* PvpTable::_build_top_bar() {
    auto* bar = new engine::HBoxContainer(QStringLiteral("BarraSuperior"));
    bar->set_separation(6);
    Control* round = _pill(QStringLiteral("PildoraRonda"), QString(), Palette::YELLOW);
    // The label has to be found under the name _pill() gave it before it is renamed on the next
    // line. The clock label below follows the same order.
    _round_label = round->find<engine::Label>(QStringLiteral("Texto"));
    _round_label->setObjectName(QStringLiteral("Ronda"));
    bar->add_child(round);
    // One such gap on each side of the clock takes up the spare width. The clock therefore sits
    // midway between the round pill and the button group, not at the exact middle of the bar.
    auto stretch = [] {
        auto* c = _gap(0, 0);
        c->set_h_size_flags(EXPAND_FILL);
        return c;
    };
    bar->add_child(stretch());
    _clock_pill = _pill(QStringLiteral("PildoraReloj"), QStringLiteral("00:00"), Palette::NEON_CYAN, 13);
    _clock_label = _clock_pill->find<engine::Label>(QStringLiteral("Texto"));
    _clock_label->setObjectName(QStringLiteral("Reloj"));
    bar->add_child(_clock_pill);
    bar->add_child(stretch());
    engine::Button* help = _button(QStringLiteral("?"), Palette::YELLOW, 13, QSizeF(32, 28));
    help->setObjectName(QStringLiteral("Ayuda"));
    engine::Tr::follow(
        help, [help] { help->setToolTip(engine::Tr::t(QStringLiteral("PVP_HELP_TITLE"))); });
    connect(help, &engine::Button::pressed, this, [this] { open_help(); });
    bar->add_child(help);
    engine::Button* leave = _button(QStringLiteral("GAME_LEAVE"), Palette::YELLOW, 11, QSizeF(68, 28));
    leave->setObjectName(QStringLiteral("Salir"));
    connect(leave, &engine::Button::pressed, this, [this] { ask_leave(); });
    bar->add_child(leave);
    engine::Button* gear = _button(QString(), Palette::YELLOW, 11, QSizeF(32, 28));
    gear->setObjectName(QStringLiteral("Ajustes"));
    IconGlyph* glyph = LobbyUi::glyph(QStringLiteral("engranaje"), Palette::YELLOW, 16);
    // Centres the 16 pixel glyph in the 32 by 28 button: (32 - 16) / 2 = 8 across and (28 - 16) /
    // 2 = 6 down.
    glyph->set_rect(QRectF(8, 6, 16, 16));
    gear->add_child(glyph);
    // The settings panel is created later, in _build_windows(), and only when there is a session.
    // The member is therefore read when the button is pressed, and tested.
    connect(gear, &engine::Button::pressed, this, [this] {
        if (settings)
            settings->open();
    });
    bar->add_child(gear);
    return bar;
}

Control* PvpTable::_build_arena_panel() {
    auto* panel = new engine::PanelContainer(QStringLiteral("Centro"));
    panel->add_stylebox_override(QStringLiteral("panel"),
                                 Palette::neon_box(ARENA_COLOR, QColor::fromRgbF(0.04f, 0.03f, 0.12f, 0.75f), 2, 8));
    panel->set_v_size_flags(EXPAND_FILL);
    panel->set_mouse_filter(MouseFilter::Ignore);
    auto* inside = new engine::VBoxContainer(QStringLiteral("Dentro"));
    inside->set_mouse_filter(MouseFilter::Ignore);
    panel->add_child(inside);
    auto* frame = new engine::CenterContainer(QStringLiteral("MarcoJugadas"));
    // Plays that outgrow the frame are cut at its edge instead of being painted over the
    // neighbouring areas.
    frame->set_clip_contents(true);
    frame->set_custom_minimum_size(QSizeF(0, ARENA_MIN_HEIGHT));
    frame->set_v_size_flags(EXPAND_FILL);
    frame->set_mouse_filter(MouseFilter::Ignore);
    _arena_frame = frame;
    inside->add_child(frame);
    _arena_row = new engine::HBoxContainer(QStringLiteral("Jugadas"));
    _arena_row->set_mouse_filter(MouseFilter::Ignore);
    _arena_row->set_alignment(engine::BoxContainer::Align::Center);
    frame->add_child(_arena_row);
    _prompt_label = LobbyUi::label(QString(), 9, Palette::YELLOW, engine::Label::HAlign::Center);
    _prompt_label->setObjectName(QStringLiteral("Indicacion"));
    _prompt_label->set_autowrap(true);
    inside->add_child(_prompt_label);
    if (NetizenArt::festive_now() == QLatin1String("navidad"))
        NetizenWorld::panel_lights(panel);
    return panel;
}

Control* PvpTable::_build_own_area() {
    auto* zone = new engine::HBoxContainer(QStringLiteral("MiZona"));
    zone->set_separation(6);
    zone->set_mouse_filter(MouseFilter::Ignore);
    auto* own = new engine::PanelContainer(QStringLiteral("MiPanel"));
    own->add_stylebox_override(QStringLiteral("panel"),
                               Palette::neon_box(ME_COLOR, QColor::fromRgbF(0.04f, 0.03f, 0.12f, 0.85f), 2, 4));
    own->set_custom_minimum_size(QSizeF(ME_WIDTH, 0));
    _pad(own, 4, 4, 4, 4);
    _own_panel = own;
    _own_column = new engine::VBoxContainer(QStringLiteral("MiFicha"));
    _own_column->set_alignment(engine::BoxContainer::Align::Center);
    _own_column->set_separation(3);
    own->add_child(_own_column);
    zone->add_child(own);
    _hand_row = new engine::HBoxContainer(QStringLiteral("MiMano"));
    _hand_row->set_alignment(engine::BoxContainer::Align::Center);
    _hand_row->set_h_size_flags(EXPAND_FILL);
    _hand_row->set_separation(4);
    zone->add_child(_hand_row);
    _actions = new engine::VBoxContainer(QStringLiteral("Acciones"));
    _actions->set_alignment(engine::BoxContainer::Align::End);
    _actions->set_custom_minimum_size(QSizeF(156, 0));
    _actions->set_separation(4);
    auto* row = new engine::HBoxContainer(QStringLiteral("FilaAcciones"));
    row->set_separation(4);
    _actions->add_child(row);
    const QHash<QString, QString> texts = {{"ataque", "PVP_ATTACK"}, {"roba", "PVP_STEAL"},
                                           {"av", "PVP_AV"}, {"especial", "PVP_SPECIAL"},
                                           {"comodin", "PVP_WILDCARD"}};
    // The order of this list is the order of the buttons on screen; the hash above has no order
    // and serves only for lookup. `kind` is a copy so that each button's handler keeps its own
    // value.
    for (const QString kind : {"ataque", "roba", "av", "especial", "comodin"}) {
        engine::Button* b = _button(texts.value(kind), ME_COLOR, 7, QSizeF(50, 44));
        b->setObjectName(QStringLiteral("Accion_") + kind);
        b->set_icon(engine::ResourceLoader::image(QStringLiteral(":/assets/arte/ui/barra/accion_%1.png").arg(kind)));
        b->set_icon_above(true);
        b->set_h_size_flags(EXPAND_FILL);
        // Starts empty and sits in the upper right part of the button. Its object name is the same
        // on each button, so look it up from the button and not from the table.
        engine::Label* wait = LobbyUi::plain_label(QString(), 8, Palette::YELLOW);
        wait->setObjectName(QStringLiteral("Espera"));
        wait->set_outline(3, Palette::BG_DEEP);
        wait->setPos(36, 1);
        b->add_child(wait);
        connect(b, &engine::Button::pressed, this, [this, kind] { press_action(kind); });
        _action_buttons.insert(kind, b);
        // These two start hidden and go straight into the column, below the row shared by the
        // other three. The confirm button is added after the loop and so stays last.
        if (kind == QLatin1String("especial") || kind == QLatin1String("comodin")) {
            b->setVisible(false);
            _actions->add_child(b);
        } else {
            row->add_child(b);
        }
    }
    _confirm = _button(QStringLiteral("PVP_CONFIRM"), CONFIRM_COLOR, 12, QSizeF(0, 30));
    _confirm->setObjectName(QStringLiteral("Confirmar"));
    connect(_confirm, &engine::Button::pressed, this, [this] { press_confirm(); });
    _actions->add_child(_confirm);
    zone->add_child(_actions);
    return zone;
}

void PvpTable::_build_windows() {
    _special_window = _modal(QStringLiteral("InfoEspecial"), ACTION().value("especial"));
    _pick_window = _modal(QStringLiteral("ElegirCartaRival"), ACTION().value("roba"));
    _help_window = _modal(QStringLiteral("AyudaPvp"), Palette::YELLOW);
    _build_results();
    _leave_dialog = new ConfirmDialog(QStringLiteral("ConfirmarSalir"));
    _leave_dialog->set_tone(Palette::RED);
    connect(_leave_dialog, &ConfirmDialog::confirmed, this, [this] { _leave_confirmed(); });
    add_child(_leave_dialog);
    // The settings panel needs a session to work on. Without one the member is left unset here,
    // which is why the gear button tests it.
    if (_session_ptr) {
        settings = new SettingsPanel(_session_ptr);
        settings->manual_section = RulesManual::PVP_FIRST;
        add_child(settings);
    }
}

void PvpTable::_on_resized() {
    // A resize can arrive before the table has entered the tree, when there is nothing to fit yet.
    if (_built)
        _fit_sizes();
}

// ---- per frame ----

void PvpTable::_process(double delta) {
    const bool choosing = _state.value(wire::key::PHASE).toString() == QLatin1String("choosing");
    // Between snapshots the clock runs down locally and stops at zero. The next snapshot
    // overwrites the value, so any drift lasts only until then.
    if (choosing && _time_left > 0) {
        _time_left = std::max(0.0, _time_left - delta);
        // Redraws only when the displayed second changes. Going from 10.0 to 9.98 still rounds up
        // to 10 and draws nothing; reaching 9.0 gives 9 and draws.
        if (int(std::ceil(_time_left)) != _clock_shown)
            _redraw_clock();
    }
    // The outer test and the reset to exactly 0 make the arena redraw once when a reveal runs out,
    // not on each later frame.
    if (_reveal_left > 0) {
        _reveal_left -= delta;
        if (_reveal_left <= 0) {
            _reveal_left = 0;
            _draw_arena();
        }
    }
    const bool battle_on = _battle && _battle->playing();
    // Fades the plays and the prompt back in once the battle has no time left. At 5.0 per second,
    // going from invisible to opaque takes 0.2 seconds at any frame rate.
    for (Control* c : {static_cast<Control*>(_arena_row), static_cast<Control*>(_prompt_label)})
        if (c && c->tint().a < 1.0 && _battle_left() <= 0) {
            engine::Tint t = c->tint();
            t.a = std::min(1.0, t.a + 5.0 * delta);
            c->set_tint(t);
        }
    // Hits still pending when the battle is no longer playing are delivered here, however it came
    // to stop, so their effect is not lost. _hit_done is set first and keeps the next frame from
    // doing it again.
    if (!_pending_hits.isEmpty() && !battle_on && !_hit_done) {
        _hit_done = true;
        _crit_hits.clear();
        _flush_hits();
    }
    // A swap waits for the battle to stop, then both sides and the names are drawn from the
    // current state. The mark is cleared first, so drawing finds it empty and this runs once.
    if (!_swap.isEmpty() && !battle_on) {
        _swap.clear();
        _draw_rival();
        _draw_own();
        _paint_names();
    }
}

// ---- snapshots ----

void PvpTable::_take_snapshot(const QJsonObject& state) {
    _state = state;
    // Records are added or replaced and never removed here, so a snapshot without a catalogue
    // leaves the cards learnt earlier in place.
    for (const QJsonValue& v : state.value(wire::key::CATALOGUE).toArray()) {
        const QJsonObject card = v.toObject();
        _catalog.insert(card.value("malware").toString(), card);
    }
    const int round = state.value(wire::key::ROUND).toInt();
    // Only a change of round drops the local choice. A further snapshot within the same round,
    // such as one after a reconnection, keeps a half-made move.
    if (round != _round) {
        _round = round;
        _choice.clear();
        _sent = false;
    }
    // Once the state itself says the move is confirmed, the local mark for a sent move has done
    // its work.
    if (state.value("confirmaste").toBool())
        _sent = false;
    _time_left = state.value(wire::key::ROUND_TIME).toDouble();
    _redraw_all();
    // The first snapshot uses up the flag whether or not the intro plays. Someone whose first
    // snapshot shows round 3 sees no intro, and neither does a later snapshot bring it.
    if (!_intro_seen) {
        _intro_seen = true;
        if (round == 1 && state.value(wire::key::PHASE).toString() == QLatin1String("choosing") &&
            !state.value("confirmaste").toBool())
            _play_intro();
    }
}

void PvpTable::_redraw_all() {
    // A language change or an error can ask for a redraw before the first snapshot has come, when
    // there is nothing to draw from.
    if (_state.isEmpty())
        return;
    _round_label->set_text_key(QStringLiteral("PVP_ROUND"),
                               {{"n", _state.value(wire::key::ROUND).toInt()},
                                {"total", _state.value(wire::key::ROUNDS).toInt()}});
    _redraw_clock();
    _draw_rival();
    _draw_arena();
    _draw_own();
    _draw_actions();
    _paint_names();
}

void PvpTable::_redraw_clock() {
    const bool choosing = _state.value(wire::key::PHASE).toString() == QLatin1String("choosing");
    // Rounds up, so 00:00 appears only when the time is really used up: 75.2 seconds count as 76
    // and show as 01:16. Outside the choosing phase the clock reads 00:00.
    const int seconds = choosing ? int(std::ceil(_time_left)) : 0;
    _clock_shown = int(std::ceil(_time_left));
    _clock_label->set_text(QString::asprintf("%02d:%02d", seconds / 60, seconds % 60));
    // Red starts when the displayed value reaches 10: with 10.4 seconds left it shows 11 and is
    // still cyan, at 10.0 it turns red.
    const QColor color = choosing && seconds <= 10 ? Palette::RED : Palette::NEON_CYAN;
    _clock_label->set_font_color(color);
    _clock_pill->add_stylebox_override(QStringLiteral("panel"),
                                       Palette::neon_box(color, QColor::fromRgbF(0.04f, 0.03f, 0.12f, 0.9f), 1, 3));
}

// ---- events and the round log ----

void PvpTable::_on_event(const QJsonObject& event) {
    const QString kind = event.value("tipo").toString();
    // An event that names no seat gets -1, which the connection branch below rejects.
    const int seat = event.value("jugador").toInt(-1);
    // Opens a fresh log and drops whatever the previous one held. The details that follow are
    // filed in it until a new round or the end of the match closes it.
    if (kind == QLatin1String("revelacion")) {
        _log = RoundLog();
        _log.open = true;
        _log.ronda = event.value("ronda").toInt();
        _log.acciones = event.value("acciones").toArray();
        if (auto* sound = qobject_cast<Sound*>(tree() ? tree()->find_node(QStringLiteral("Sound")) : nullptr))
            sound->play(QStringLiteral("carta"));
        return;
    }
    if (kind == QLatin1String("ronda")) {
        // The start of a round is also what closes the one before. Round 1 has no predecessor, so
        // it makes no sound, and _close_round() returns at once if no log is open.
        if (event.value("numero").toInt() > 1)
            if (auto* sound = qobject_cast<Sound*>(tree() ? tree()->find_node(QStringLiteral("Sound")) : nullptr))
                sound->play(QStringLiteral("turno"));
        _close_round(REVEAL_HOLD);
        return;
    }
    if (kind == QLatin1String("fin")) {
        // The last reveal gets a hold so long (about 31 years) that it never runs out during play.
        // The round is closed before _end_match(), so its battle has already been started by then.
        _close_round(1e9);
        _finished = true;
        _special_window->setVisible(false);
        _pick_window->setVisible(false);
        _end_match(event);
        _redraw_all();
        return;
    }
    if (kind == QLatin1String("conexion")) {
        // Only the other seat is announced; news about the player's own connection is ignored
        // here.
        if (seat != _me() && seat >= 0)
            _toast(engine::Tr::t(event.value("conectado").toBool() ? QStringLiteral("GAME_RECONNECTED")
                                                                   : QStringLiteral("GAME_DISCONNECTED"),
                                 {{"nombre", _name(seat)}}));
        return;
    }
    // Details are kept only between a reveal and its closing. Without an open log they belong to
    // no round that can be shown, so they are dropped.
    if (!_log.open)
        return;
    // Each detail is filed under the seat it names, except the interception, which goes under the
    // opposite one: an event with seat 0 is stored at 1 - 0 = 1. A second event of the same kind
    // for the same seat replaces the first.
    if (kind == QLatin1String("ataque"))
        _log.ataques.insert(seat, event);
    else if (kind == QLatin1String("intercepcion"))
        _log.interceptado.insert(1 - seat, event);
    else if (kind == QLatin1String("roba"))
        _log.roba.insert(seat, event);
    else if (kind == QLatin1String("av_anulado"))
        _log.av_anulado.insert(seat, event);
    else if (kind == QLatin1String("comodin"))
        _log.comodin.insert(seat, event);
}

void PvpTable::_close_round(double hold) {
    if (!_log.open)
        return;
    // The log moves to _reveal before the battle starts, and the emptied log is no longer open, so
    // a second call before the next reveal does nothing.
    _reveal = _log;
    _log = RoundLog();
    _play_battle();
    _play_smoke();
    // Measured after _play_battle(), because the hold counts from the end of the battle: with 3
    // seconds of battle left, the reveal stays for hold + 3 seconds.
    _reveal_left = hold + _battle_left();
    _draw_arena();
}

void PvpTable::_on_error(const QString& code) {
    // Only a refusal of the move itself hands the choice back; any other error (the move was
    // already taken, the round is over, the server's own codes) leaves a sent move as it is.
    if (PvpChoice::refuses_move(code))
        _sent = false;
    if (auto* sound = qobject_cast<Sound*>(tree() ? tree()->find_node(QStringLiteral("Sound")) : nullptr))
        sound->play(QStringLiteral("error"));
    _toast(ServerErrorText::text(code), Palette::RED);
    _redraw_all();
}

void PvpTable::_on_connection(bool online) {
    Session* s = _session_ptr;
    // Leaves for the login screen only when the connection is lost for good. While the session is
    // still trying to reconnect, or in practice, the table stays open.
    if (online || !s || s->is_reconnecting() || s->in_practice())
        return;
    s->go_offline();
    if (s->screen_host())
        s->screen_host()->change_to(QString::fromLatin1(Screens::LOGIN));
}

void PvpTable::_toast(const QString& text, const QColor& color) {
    _toast_label->set_text(text);
    _toast_label->set_font_color(color.isValid() ? color : Palette::TEXT);
    // The size depends on the text, so it is read after the text is set. The label is then centred
    // on a whole pixel, with its bottom edge 96 pixels above that of the table.
    const QSizeF s = _toast_label->minimum_size();
    _toast_label->set_rect(QRectF(std::round((size().width() - s.width()) / 2),
                                  size().height() - 96 - s.height(), s.width(), s.height()));
    _toast_label->setVisible(true);
    // An earlier toast may have faded this same label to nothing, so the opacity is put back
    // before the new text is held.
    engine::Tint t = _toast_label->tint();
    t.a = 1.0;
    _toast_label->set_tint(t);
    // All toasts share one label, and an older fade may still be running. Each tween remembers its
    // number: if toast 2 arrives while toast 1 fades, the counter is 2 and the first tween's steps
    // return without touching the label.
    const int generation = ++_toast_generation;
    QPointer<engine::Label> label(_toast_label);
    QPointer<PvpTable> self(this);
    engine::Tween* tw = _toast_label->create_tween();
    tw->tween_interval(TOAST_HOLD);
    tw->tween_method(
        [label, self, generation](const QVariant& v) {
            if (!label || !self || self->_toast_generation != generation)
                return;
            engine::Tint tint = label->tint();
            tint.a = v.toDouble();
            label->set_tint(tint);
        },
        1.0, 0.0, TOAST_FADE);
}

// ---- shared helpers ----

int PvpTable::_me() const {
    return _state.value(wire::key::YOUR_SEAT).toInt(0);
}

QString PvpTable::_name(int seat) const {
    // Before the first snapshot the list is empty, so any seat gives "?" instead of reading past
    // the end.
    const QJsonArray players = _state.value(wire::key::PLAYERS).toArray();
    if (seat < 0 || seat >= players.size())
        return QStringLiteral("?");
    return players.at(seat).toObject().value(wire::key::NAME).toString();
}

QString PvpTable::_look(int seat, const QString& fallback) const {
    const QString look =
        _state.value(wire::key::PLAYERS).toArray().at(seat).toObject().value(wire::key::COLOR).toString();
    return look.isEmpty() ? fallback : look;
}

QJsonObject PvpTable::_hand_card(const QString& name) const {
    // The first card of that name wins if the hand holds several, and an empty object means it is
    // not in the hand.
    for (const QJsonValue& v : _state.value("mano").toArray())
        if (v.toObject().value("malware").toString() == name)
            return v.toObject();
    return {};
}

QJsonObject PvpTable::_card_record(const QString& name) const {
    // Looks in the catalogue first, then in the player's own hand, and otherwise makes a record
    // holding nothing but the name. Callers therefore get an object with "malware" set, but must
    // not count on its other fields.
    if (_catalog.contains(name))
        return _catalog.value(name);
    const QJsonObject own = _hand_card(name);
    return own.isEmpty() ? QJsonObject{{"malware", name}} : own;
}

QString PvpTable::_key(const QString& text) {
    // Turns a display text into the form used for keys: "uno dos" becomes "UNO_DOS".
    return text.toUpper().replace(QLatin1Char(' '), QLatin1Char('_'));
}

void PvpTable::_clear(Control* container) {
    if (!container)
        return;
    // childItems() returns a list of its own, so detaching items inside the loop does not disturb
    // it. Items that are not graphics objects are left alone.
    for (QGraphicsItem* item : container->childItems()) {
        QGraphicsObject* obj = item->toGraphicsObject();
        if (!obj)
            continue;
        // Hidden first because an item without a parent stays in its scene as a top-level item and
        // would otherwise still be painted.
        obj->setVisible(false);
        if (engine::NodeBase* node = engine::NodeBase::of(obj)) {
            node->release();
        }
        // Detached at once, so a container refilled right after this call neither lays out the old
        // children nor finds them by name.
        obj->setParentItem(nullptr);
        obj->setParent(nullptr);
    }
    if (auto* box = dynamic_cast<engine::Container*>(container))
        box->queue_sort();
}

void PvpTable::_pad(Control* panel, double left, double top, double right, double bottom) {
    // Writes into the style box the panel currently uses, so call this after the panel has been
    // given its own box, as the builders here do. A box put on later would not have these margins.
    if (auto box = panel->theme_stylebox(QStringLiteral("panel")))
        box->content_margins = QMarginsF(left, top, right, bottom);
    panel->update_minimum_size();
}

Control* PvpTable::_gap(double w, double h) {
    auto* gap = new Control(QStringLiteral("Hueco"));
    gap->set_custom_minimum_size(QSizeF(w, h));
    gap->set_mouse_filter(MouseFilter::Ignore);
    return gap;
}

engine::Button* PvpTable::_button(const QString& text, const QColor& color, int size,
                                  const QSizeF& minimum) {
    auto* b = new engine::Button;
    // The text is tried as a translation key first and follows the language if it is one; anything
    // unknown is shown literally. An empty text leaves the button bare for a glyph, as with the
    // gear.
    if (!text.isEmpty()) {
        if (engine::Tr::instance().has(text))
            b->set_text_key(text);
        else
            b->set_text(text);
    }
    b->setFocusPolicy(Qt::NoFocus);
    b->set_font_size(size);
    // A minimum height of zero or less means the default of 18 pixels.
    b->set_custom_minimum_size(QSizeF(minimum.width(), minimum.height() > 0 ? minimum.height() : 18));
    LobbyUi::neon_button(b, color);
    return b;
}

Control* PvpTable::_pill(const QString& name, const QString& text, const QColor& color, int size) {
    auto* pill = new engine::PanelContainer(name);
    pill->add_stylebox_override(QStringLiteral("panel"),
                                Palette::neon_box(color, QColor::fromRgbF(0.04f, 0.03f, 0.12f, 0.9f), 1, 3));
    _pad(pill, 8, 2, 8, 2);
    pill->set_mouse_filter(MouseFilter::Ignore);
    engine::Label* label = LobbyUi::plain_label(text, size, color, engine::Label::HAlign::Center);
    // The top bar finds the label by this name, so a change here has to be made there too.
    label->setObjectName(QStringLiteral("Texto"));
    pill->add_child(label);
    return pill;
}

Control* PvpTable::_modal(const QString& name, const QColor& color) {
    auto* layer = new Control(name);
    layer->set_full_rect();
    // Windows are built once and start hidden; showing one means filling its content column and
    // making this layer visible.
    layer->setVisible(false);
    add_child(layer);
    ModalLayers back = ModalLayers::add_to(layer, QColor::fromRgbF(0.02f, 0.02f, 0.08f, 0.75f));
    auto* panel = new engine::PanelContainer(QStringLiteral("Ventana"));
    panel->add_stylebox_override(QStringLiteral("panel"),
                                 Palette::neon_box(color, QColor::fromRgbF(0.04f, 0.03f, 0.1f, 0.97f), 2, 12));
    _pad(panel, 10, 10, 10, 10);
    back.centre->add_child(panel);
    auto* content = new engine::VBoxContainer(QStringLiteral("Contenido"));
    content->set_separation(6);
    panel->add_child(content);
    return layer;
}

engine::VBoxContainer* PvpTable::_content(Control* window) {
    // Relies on the name given in _modal(). The result is null for a null window.
    return window ? window->find<engine::VBoxContainer>(QStringLiteral("Contenido")) : nullptr;
}
