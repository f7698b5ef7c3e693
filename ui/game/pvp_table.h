#pragma once

#include "engine/control.h"
#include "ui/game/battle_side.h"
#include "ui/game/pvp_choice.h"
#include "ui/game/pvp_round_log.h"

#include <QColor>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QSizeF>

class ConfirmDialog;
class DamageFx;
class PvpBattle;
class PvpDeckOut;
class PvpEnding;
class PvpFinale;
class PracticeCoach;
class ResultBurst;
class Session;
class SettingsPanel;
namespace engine {
class BoxContainer;
class Button;
class HBoxContainer;
class Label;
class VBoxContainer;
} // namespace engine

// The duel table: one seat's view of a running duel. It draws every snapshot Session
// announces, turns the events of a resolved round into a round log that drives the round's
// reveal and battle show, lets the player compose and confirm one move a round and sends it
// with Session::pvp_action. It decides no rule of the duel. It builds itself in code when it
// enters the tree; its parts are named (the practice guide and the bar effects find them by
// name). Sends: "pvp_accion" (pvp_action) and leave_game; changes screen to the main lobby,
// the private rooms or the sign-in screen.
class PvpTable : public engine::Control {
    Q_OBJECT
    // Read by name by the practice coach every frame.
    Q_PROPERTY(bool _finished MEMBER _finished)
    Q_PROPERTY(double _reveal_left MEMBER _reveal_left)
    Q_PROPERTY(QObject* _battle READ _battle_object)
public:
    static inline const QColor ARENA_COLOR{0xe0, 0x36, 0x9e};
    static inline const QColor CONFIRM_COLOR{0xdc, 0xda, 0xe8};
    static inline const QColor ME_COLOR{0x2a, 0xc3, 0xde};
    static inline const QColor RIVAL_COLOR{0xf0, 0x40, 0x50};
    static inline const QColor RIVAL_PANEL_COLOR = ME_COLOR;
    static inline const QSizeF CARD_SIZE{46, 64};
    static inline const QSizeF ARENA_CARD{52, 72};
    static inline const QSizeF PEEK_CARD{42, 58};
    static constexpr int BAR_HEIGHT = 10;
    static constexpr int DECK_LOW = 4;
    static constexpr int SLOT_WIDTH = 150;
    static constexpr int NARROW_SLOT_WIDTH = 96;
    static constexpr int DECK_SIDE = 56;
    static constexpr int ARENA_MIN_HEIGHT = 96;
    static constexpr int RIVAL_NAME_MAX = 96;
    static constexpr int CHIP_NAME = 100;
    static constexpr int ME_WIDTH = 132;
    static constexpr int HIDDEN_WIDTH = 168;
    // Below this width the rival strip takes two lines and the hand a row of its own.
    static constexpr double NARROW_TABLE = 600;
    static constexpr double REVEAL_HOLD = 3.5;
    static constexpr double RESULT_DELAY = 2.0;
    static constexpr double TOAST_HOLD = 2.0;
    static constexpr double TOAST_FADE = 0.4;
    static const QHash<QString, QColor>& ACTION();
    static const QStringList& LIVE_BARS();

    PvpTable();
    ~PvpTable() override;

    // ---- read from outside (practice guide, tests) ----
    bool _finished = false;
    double _reveal_left = 0.0;
    PvpBattle* _battle = nullptr;
    bool can_choose() const;
    const PvpChoice& choice() const { return _choice; }
    bool sent() const { return _sent; }
    const RoundLog& reveal() const { return _reveal; }
    bool results_shown() const;
    double time_left() const { return _time_left; }
    SettingsPanel* settings = nullptr;
    PracticeCoach* coach() const { return _coach; }
    bool narrow() const;

    // ---- presses (the buttons call these; tests may too) ----
    void press_hand_card(const QString& name);
    void press_action(const QString& kind);
    void press_special();
    void press_face_down(int index);
    void press_confirm();
    void take_special();
    void pick_rival_card(int index);
    void ask_leave();
    void open_help();
    void continue_on();

protected:
    void _enter_tree() override;
    void _exit_tree() override;
    void _process(double delta) override;
    void _on_resized() override;

private:
    // pvp_table.cpp: assembly, snapshots, events, errors, connection, toasts
    Session* _session() const;
    QObject* _battle_object() const;
    void _build();
    engine::HBoxContainer* _build_top_bar();
    engine::Control* _build_arena_panel();
    engine::Control* _build_own_area();
    void _build_windows();
    void _take_snapshot(const QJsonObject& state);
    void _on_event(const QJsonObject& event);
    void _close_round(double hold);
    void _on_error(const QString& code);
    void _on_connection(bool online);
    void _redraw_all();
    void _redraw_clock();
    void _toast(const QString& text, const QColor& color = QColor());
    int _me() const;
    int _rival() const { return 1 - _me(); }
    QString _name(int seat) const;
    QString _look(int seat, const QString& fallback = QStringLiteral("verde")) const;
    QJsonObject _hand_card(const QString& name) const;
    QJsonObject _card_record(const QString& name) const;
    static QString _key(const QString& text);
    static void _clear(engine::Control* container);
    static engine::Control* _gap(double w, double h);
    // Inner margins of a panel, set on its own panel style box.
    static void _pad(engine::Control* panel, double left, double top, double right, double bottom);
    engine::Button* _button(const QString& text, const QColor& color, int size,
                            const QSizeF& minimum = {});
    engine::Control* _pill(const QString& name, const QString& text, const QColor& color,
                           int size = 10);
    engine::Control* _modal(const QString& name, const QColor& color);
    static engine::VBoxContainer* _content(engine::Control* window);

    // pvp_table_areas.cpp: the rival strip, the arena and the own area
    void _fit_sizes();
    bool _place_hand();
    QSizeF _fitted_hand(int cards) const;
    void _draw_rival();
    void _draw_arena();
    void _draw_choosing(engine::HBoxContainer* row);
    void _draw_reveal(engine::HBoxContainer* row);
    double _arena_room() const;
    void _draw_own();
    void _draw_hand();
    void _paint_names();
    QJsonArray _shown_hand() const;
    engine::Control* _slot(int seat, const QString& heading, engine::Control* content);
    engine::Control* _damage_chip(int seat, double delay, bool pop);
    engine::Control* _face(const QJsonObject& record, const QSizeF& size) const;
    engine::Control* _move_face(const QString& kind, const QSizeF& size) const;
    engine::Control* _special_face(const QString& name, const QSizeF& size) const;
    engine::Control* _wild_face(const QString& name, const QSizeF& size) const;
    engine::Control* _icon_box(const QString& glyph, const QColor& color, const QSizeF& size) const;
    engine::Control* _back(const QSizeF& size) const;
    engine::Control* _used_box(const QString& name) const;
    engine::Control* _framed(engine::Control* content, const QColor& color, bool raised);
    QJsonObject _action_of(int seat) const;

    // pvp_table_moves.cpp: choosing, the windows and sending
    void _draw_actions();
    void _style_action(engine::Button* button, const QColor& color, bool lit, bool disabled);
    QString _prompt() const;
    void _open_special_info();
    void _open_rival_pick();
    void _end_reveal();

    // pvp_table_bars.cpp: resistance rows, deferred hits, battle, smoke, intro, end of match
    engine::Control* _resistance_row(int value, const QColor& color, const QString& name,
                                     int width = 80);
    int _max_resistance() const;
    bool _low(int value) const { return value > 0 && value <= _max_resistance() / 3; }
    void _on_hit(const QList<BattleSide>& sides);
    void _flush_hits();
    void _bar_hit(const QString& name, int loss, bool crit, bool waited = false);
    engine::Control* _live_row(const QString& name) const;
    BattleSide _battle_side(int seat) const;
    void _play_battle();
    void _play_smoke();
    void _play_intro();
    void _advance_swap(int seat, int phase);
    void _end_match(const QJsonObject& event);
    void _play_finale(const QJsonObject& event);
    void _play_deck_out(const QJsonObject& event);
    void _play_ending(const QJsonObject& event, bool dark);
    double _battle_left() const;

    // pvp_table_results.cpp: results, help, leaving
    void _build_results();
    void _show_results();
    engine::Control* _result_side(int seat, const QJsonObject& result);
    void _refresh_pr();
    void _leave_confirmed();

    QPointer<Session> _session_ptr;
    QJsonObject _state;
    QHash<QString, QJsonObject> _catalog;
    double _time_left = 0.0;
    int _clock_shown = -1;
    int _round = -1;
    PvpChoice _choice;
    bool _sent = false;
    RoundLog _log;
    RoundLog _reveal;
    int _revealed_round = -1;
    bool _intro_seen = false;
    QString _known_rival_vector;
    struct Swap {
        QString out_card, in_card;
        int phase = 0;
    };
    QHash<int, Swap> _swap;
    QSizeF _hand_size = CARD_SIZE;
    QSizeF _hand_natural = CARD_SIZE;
    QHash<QString, int> _shown_resistance;
    QHash<QString, int> _pending_hits;
    QHash<QString, bool> _crit_hits;
    bool _hit_done = true;
    bool _flush_queued = false;
    QHash<QString, bool> _alerted;
    int _peek_flipped = -1;
    QJsonObject _deck_out_event;
    bool _built = false;
    bool _results_up = false;

    engine::Label* _round_label = nullptr;
    engine::Label* _clock_label = nullptr;
    engine::Control* _clock_pill = nullptr;
    engine::Control* _rival_holder = nullptr;
    engine::Control* _arena_frame = nullptr;
    engine::HBoxContainer* _arena_row = nullptr;
    engine::Label* _prompt_label = nullptr;
    engine::VBoxContainer* _own_column = nullptr;
    engine::Control* _own_panel = nullptr;
    engine::HBoxContainer* _hand_row = nullptr;
    engine::VBoxContainer* _actions = nullptr;
    QHash<QString, engine::Button*> _action_buttons;
    engine::Button* _confirm = nullptr;
    engine::Label* _toast_label = nullptr;
    int _toast_generation = 0;
    engine::Control* _effects = nullptr;
    DamageFx* _bar_fx = nullptr;
    PvpFinale* _finale = nullptr;
    PvpEnding* _ending = nullptr;
    PvpDeckOut* _deck_out = nullptr;
    engine::Control* _special_window = nullptr;
    engine::Control* _pick_window = nullptr;
    engine::Control* _help_window = nullptr;
    engine::Control* _results_window = nullptr;
    ResultBurst* _burst = nullptr;
    PracticeCoach* _coach = nullptr;
    ConfirmDialog* _leave_dialog = nullptr;
};
