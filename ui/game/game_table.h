#pragma once

#include "client/session.h"
#include "engine/control.h"

#include <QColor>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class ActionCard;
class ActiveView;
class Avatar;
class CardFx;
class CardView;
class ConfirmDialog;
class DeckView;
class EmoteMenu;
class FilelessPopup;
class HintPanel;
class IconGlyph;
class NetizenWorld;
class PlayerSeat;
class PracticeCoach;
class ReconnectBanner;
class ResultBurst;
class Session;
class SettingsPanel;
class TopBar;
class TurnResultPopup;
class TurnTimer;
class WaitingView;
namespace engine {
class BoxContainer;
class Button;
class Label;
class PanelContainer;
class Tween;
} // namespace engine

// The trivia match screen: the view of one seat of a running match. It draws every snapshot
// that Session announces, plays the match events with the card effects and popups, and sends
// the player's requests through Session; every rule of the game is the server's.
//
// Work is split by concern:
//   game_table.cpp          entry, snapshot intake and the hold, drawing a snapshot, a new turn
//   game_table_scene.cpp    the scene's parts
//   game_table_seats.cpp    seats, placement, the turn tag, seat pulse and splash
//   game_table_actions.cpp  answers, action cards, steal and collection windows, hints, errors
//   game_table_events.cpp   the match events with their shows, toasts and marks
//   game_table_results.cpp  results, podium and emotes
//   game_table_hooks.cpp    spectators and pet, connection, leaving, settings, report, coach
//
// The practice coach reads `_finished` and `_hold` by name (as the properties "_finished" and
// "_hold") and points at the parts "Tiempo", "TuVector", "Asientos", "Centro", "Ayuda", "Alto",
// "Roba" and "Confirmar".
class GameTable : public engine::Control {
    Q_OBJECT
    Q_PROPERTY(bool _finished READ finished)
    Q_PROPERTY(double _hold READ hold)
public:
    static constexpr double FEEDBACK_HOLD = 1.4;
    static constexpr double ANSWER_FX = 1.5;
    static constexpr double ACTION_FX = 1.9;
    static constexpr double ROOMY_TABLE = 700;
    static constexpr double COMPACT_TABLE = 650;
    static constexpr QSizeF FULL_CARD{60, 84};
    static constexpr QSizeF COMPACT_CARD{46, 64};
    static constexpr double CENTER_SIDE = 0.215;
    static constexpr double NARROW_CENTER_SIDE = 0.19;
    static constexpr double NARROW_SEAT_PULL = 0.022;
    // Below this width the seats leave the table's sides for a row above and one below.
    static constexpr double STACKED_TABLE = 620;
    static constexpr double STACK_GAP = 6;
    static constexpr double TOAST_ROOM = 22;
    static constexpr double WIDE_BUTTON = 84;
    static constexpr double NARROW_BUTTON = 60;
    static constexpr double PET_IDLE_EVERY = 9.0;
    static const QList<QColor>& PLACE_COLORS();
    // Slot anchors as fractions of the table area: A bottom left, B top left, D top right,
    // E bottom right.
    static const QHash<QString, QPointF>& SLOTS();
    static QStringList slots_for(int players);

    explicit GameTable(Session* session = nullptr);
    ~GameTable() override;

    bool finished() const { return _finished; }
    double hold() const { return _hold; }
    QJsonObject state() const { return _state; }
    QJsonObject pending() const { return _pending; }
    bool answered() const { return _answered; }
    bool picking_rival() const { return _picking_rival; }
    int chosen() const { return _chosen; }
    PlayerSeat* seat_widget(int seat) const { return _seats.value(seat); }
    QList<int> seat_indices() const { return _seats.keys(); }
    CardFx* card_fx() const { return _card_fx; }
    PracticeCoach* coach() const { return _coach; }
    Session* session() const { return _session; }
    engine::Label* toast() const { return _toast; }
    QString toast_key() const { return _toast_key; }
    bool showing_my_turn() const { return _showing_my_turn; }
    QSet<int> skipped() const { return _skipped; }
    QString pending_move() const { return _pending_move; }

    // Shared routines of the table.
    QString display_name(int seat) const;
    QString plain_name(int seat) const;
    QJsonObject player(int seat) const;
    int my_seat() const;
    static engine::Control* pixel_text(const QString& text, int fallback_size, const QColor& color,
                                       int scale = 1, int outline = 0);

    // Parts the tests and the coach reach.
    ActiveView* active_view() const { return _active; }
    WaitingView* waiting_view() const { return _waiting; }
    ActionCard* action_card(const QString& kind) const;
    engine::Button* confirm_button() const { return _confirm; }
    engine::Button* cancel_button() const { return _cancel; }
    engine::PanelContainer* steal_window() const { return _steal_window; }
    engine::BoxContainer* steal_backs() const { return _backs; }
    engine::PanelContainer* collection_window() const { return _collection; }
    engine::PanelContainer* results_panel() const { return _results; }
    engine::BoxContainer* result_list() const { return _result_list; }
    engine::Label* winner_label() const { return _winner; }
    engine::Label* pr_line() const { return _pr_line; }
    engine::Button* emote_button() const { return _emote_button; }
    EmoteMenu* emote_menu() const { return _emote_menu; }
    ConfirmDialog* leave_dialog() const { return _confirm_leave; }
    TopBar* top_bar() const { return _top_bar; }
    CardView* card() const { return _card; }
    HintPanel* hint_panel() const { return _hint; }
    TurnResultPopup* result_popup() const { return _result_popup; }
    FilelessPopup* fileless_popup() const { return _fileless; }
    engine::Control* table_area() const { return _table; }
    engine::Control* reconnect_holder() const { return _reconnect_holder; }
    bool compact() const { return _compact; }
    bool stacked() const;
    // Seats in the order the server ranks the final scores, with their shown place.
    QList<QPair<int, int>> shown_places() const { return _shown_places; }
    QHash<int, engine::Control*> emote_bubbles() const;

signals:
    // The screen asked to change to `path` (also when no screen host is attached).
    void screen_requested(const QString& path);

protected:
    void _enter_tree() override;
    void _exit_tree() override;
    void _process(double delta) override;
    void _on_resized() override;

private:
    // game_table_scene.cpp
    void _build_scene();
    engine::Control* _build_centre();
    engine::Control* _build_bottom_bar();
    void _build_windows();
    // game_table.cpp
    void _on_state(const QJsonObject& snapshot);
    // Draws a snapshot the server sent; the clock takes its time.
    void _render(const QJsonObject& snapshot);
    // Draws the snapshot on screen again after a local change (a pick begun or ended); the
    // clock runs on, the time in that snapshot being as old as the snapshot.
    void _redraw();
    void _show_state(const QJsonObject& snapshot);
    void _new_turn(const QJsonObject& snapshot);
    bool _options_mine() const;
    bool _answering_allowed() const;
    void _apply_layout();
    void _music(const QString& track);
    void _build_banner();
    void _lock_after_move();
    QString _fill(const QString& key, const QVariantMap& values) const;
    double _centre_side() const;
    void _draw_perspective();
    void _draw_own_vector();
    void _after_answer(std::function<void()> callback, double extra = 0.0);
    double _now_ms() const;
    void _sound(const QString& name);
    void _change_screen(const QString& path);
    // game_table_seats.cpp
    void _draw_seats();
    void _place_seats();
    void _place_later();
    void _anchor_centre();
    double _band_height() const;
    void _fit_bottom_bar(bool narrow);
    void _place_overlays(bool stack);
    QPointF _seat_spot(const QString& slot, const QSizeF& size, bool stack) const;
    void _build_turn_tag();
    void _set_turn_tag(bool on);
    void _seat_pulse(bool on);
    void _splash();
    void _pulse_vector();
    void _flash_seat(int seat, const QColor& color);
    QRectF _seat_rect(int seat) const;
    // game_table_actions.cpp
    void _connect_controls();
    void _draw_bottom_bar();
    bool _own_question_phase() const;
    bool _can_act() const;
    bool _free() const;
    void _on_option(int index);
    void _on_help();
    void _on_stop();
    void _on_steal();
    void _on_confirm();
    void _on_cancel();
    void _on_seat_pressed(int seat);
    void _open_steal(int seat);
    void _pick_back(int seat, int position);
    void _end_picking();
    void _open_collection(int seat);
    engine::Control* _mini_card(const QJsonObject& card, int value, const QColor& color);
    void _instruction_toast();
    void _waiting_toast(int seat);
    void _on_event(const QJsonObject& event);
    void _answer_show(const QJsonObject& event, int who);
    void _action_show(const QJsonObject& event);
    void _on_hint(const QString& text, const QString& image);
    void _on_error(const QString& code);
    // The toast's text is composed again when the language changes while it shows.
    void _show_toast(std::function<QString()> text, const QColor& color, const QString& key = {});
    QString _phrase(const QString& key, int who, int target = -2) const;
    // game_table_results.cpp
    void _show_results();
    engine::Control* _result_row(int place, const QJsonObject& score, bool winner, bool mine);
    engine::Control* _summary(const QJsonObject& score);
    engine::Control* _podium(const QList<QJsonObject>& ranked, const QList<int>& winners);
    QList<int> _winners() const;
    void _layout_podium();
    void _refresh_pr();
    void _build_emotes();
    void _on_emote(int seat, const QString& id, const QString& player_name);
    QRectF _emote_anchor(int seat) const;
    // game_table_hooks.cpp
    void _place_spectators();
    void _set_pet_table(bool on);
    void _pet_idle();
    void _react(const QString& reaction);
    void _react_pet(const QString& reaction);
    void _on_connection(bool online);
    void _on_annulled();
    void _build_leave();
    void _on_leave_pressed();
    void _leave();
    void _on_continue();
    void _open_settings();
    void _report(int seat);
    void _build_report_button();
    void _add_coach();

    QPointer<Session> _session;

    // Scene parts.
    TopBar* _top_bar = nullptr;
    engine::Control* _table = nullptr;       // "Mesa"
    engine::Control* _seats_layer = nullptr; // "Asientos"
    DeckView* _deck = nullptr;
    CardView* _card = nullptr;
    Avatar* _active_avatar = nullptr;
    engine::Label* _active_name = nullptr;
    engine::Control* _header = nullptr;
    TurnTimer* _turn_timer = nullptr;
    engine::BoxContainer* _clock_box = nullptr;
    engine::BoxContainer* _clock_holder = nullptr;
    engine::BoxContainer* _clock_column = nullptr;
    IconGlyph* _vector_icon = nullptr;
    engine::Label* _vector_name = nullptr;
    engine::Control* _double_badge = nullptr;
    engine::Control* _tag_pill = nullptr;
    engine::Label* _prompt = nullptr; // "Pregunta"
    engine::Control* _centre = nullptr;
    ActiveView* _active = nullptr;
    WaitingView* _waiting = nullptr;
    engine::PanelContainer* _vector_panel = nullptr; // "TuVector"
    ActionCard* _help = nullptr;
    ActionCard* _stop = nullptr;
    ActionCard* _steal = nullptr;
    engine::Button* _cancel = nullptr;
    engine::Button* _confirm = nullptr;
    engine::BoxContainer* _bottom = nullptr;
    engine::Label* _toast = nullptr;
    HintPanel* _hint = nullptr;
    engine::Control* _effects = nullptr;
    TurnResultPopup* _result_popup = nullptr;
    FilelessPopup* _fileless = nullptr;
    engine::PanelContainer* _steal_window = nullptr;
    engine::BoxContainer* _backs = nullptr;
    engine::PanelContainer* _collection = nullptr;
    engine::Label* _collection_title = nullptr;
    engine::BoxContainer* _collection_cards = nullptr;
    engine::Label* _collection_summary = nullptr;
    engine::Control* _collection_portrait = nullptr;
    engine::Button* _collection_close = nullptr;
    engine::Button* _report_button = nullptr;
    engine::PanelContainer* _results = nullptr;
    engine::Label* _end_reason = nullptr;
    engine::Label* _winner = nullptr;
    engine::BoxContainer* _result_list = nullptr;
    engine::Label* _pr_line = nullptr;
    engine::Button* _continue = nullptr;
    SettingsPanel* _settings = nullptr;
    engine::Control* _reconnect_holder = nullptr;
    NetizenWorld* _world = nullptr;
    engine::Control* _turn_tag = nullptr;
    engine::Control* _stage = nullptr; // "Celebracion"

    // Match state.
    QJsonObject _state;
    QJsonObject _pending;
    double _hold = 0.0;
    QString _turn_key;
    bool _finished = false;
    QJsonObject _feedback;
    bool _answered = false;
    int _chosen = -1;
    bool _picking_rival = false;
    int _collection_seat = -1;
    QHash<int, PlayerSeat*> _seats;
    QHash<int, QString> _seat_slots;
    QSet<int> _skipped;
    double _answer_at = -100000.0;
    CardFx* _card_fx = nullptr;
    bool _showing_my_turn = false;
    QPointer<engine::Tween> _seat_tween;
    QPointer<engine::Tween> _tag_tween;
    bool _place_queued = false;
    bool _entered = false;
    bool _compact = false;
    bool _layout_done = false;
    bool _confirm_ready = false;
    bool _confirm_styled = false;
    QList<QPair<int, int>> _shown_places;
    QString _toast_key;
    int _toast_count = 0;        // toasts given so far
    int _toast_count_drawn = 0;  // the count when the last snapshot was drawn
    // The player's own move ("responder" or "confirmar") sent and not yet answered.
    QString _pending_move;

    EmoteMenu* _emote_menu = nullptr;
    engine::Button* _emote_button = nullptr;
    QHash<int, QGraphicsObject*> _celebration_netizens;
    QList<int> _podium_order; // seats left to right on the podium
    int _podium_scale = 0;
    QHash<int, QPointer<engine::Control>> _result_rows;
    QHash<int, QPointer<engine::Control>> _emote_bubbles;
    bool _pet_table = false;
    ConfirmDialog* _confirm_leave = nullptr;
    ReconnectBanner* _banner = nullptr;
    PracticeCoach* _coach = nullptr;
    ResultBurst* _burst = nullptr;
};
