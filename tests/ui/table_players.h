/*
 * Plays a trivia table and a duel table for tests by reading the table's state and feeding mouse
 * presses to the tree. Call attach() first, since open_table() needs the harness, then act() once
 * a frame. A call to act() makes at most one tap, after a short idle wait, so a move of several
 * taps, such as a steal, unfolds over several calls. The flags and counters left behind tell a
 * test what was played and seen.
 */
#pragma once

#include "client/support/session_harness.h"
#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/label.h"
#include "engine/panel_container.h"
#include "engine/scene_tree.h"
#include "ui/game/action_card.h"
#include "ui/game/active_view.h"
#include "ui/game/game_table.h"
#include "ui/game/player_seat.h"
#include "ui/game/pvp_battle.h"
#include "ui/game/pvp_table.h"

#include <QJsonArray>

// Players who sit at a real table of the live tests and act only through taps, once a frame of
// FRAME seconds: TablePlayer at the trivia table, DuelPlayer at the duel table.
namespace table_players {
// The players add this to `idle` instead of measuring time, so their waits hold only if the caller
// steps the clock by FRAME between calls to act().
constexpr double FRAME = 0.05;

inline void click(engine::SceneTree& tree, engine::Control* c) {
    const QPointF at = c->mapToScene(c->local_rect().center());
    tree.feed_mouse(Qt::LeftButton, true, at);
    tree.feed_mouse(Qt::LeftButton, false, at);
}

// Null counts as not usable, so the result of a find() that found nothing can be passed straight
// in.
inline bool usable(const engine::Button* b) {
    return b && b->is_visible_in_tree() && !b->is_disabled();
}

// One player at a table, acting only through taps: on its own turns in order it asks for help
// and answers, plays a stop, lets the clock run out, steals when it can (then keeps trying on
// later turns) and otherwise answers; a legendary question is answered like any other.
struct TablePlayer {
    SessionHarness* h = nullptr;
    GameTable* table = nullptr;
    QString turn; // turn key of the own turn being played
    int own_turns = 0;
    QString step; // what the player is doing on this turn
    bool helped = false, stopped = false, timed_out = false, stole = false, saw_hint = false;
    bool saw_turn_tag = false;
    int legendaries = 0, answers = 0, taps = 0;
    double idle = 0.0;

    void attach(SessionHarness& harness) {
        // The connection lasts as long as the session and the lambda keeps `this`, so the player
        // must stay at its address while hints can still arrive.
        h = &harness;
        QObject::connect(h->session, &Session::hint_received, h->session,
                         [this](const QString& text, const QString&) { saw_hint |= !text.isEmpty(); });
    }
    void open_table(QSizeF size = QSizeF(1280, 720)) {
        h->tree.setSceneRect(QRectF(QPointF(), size));
        table = new GameTable(h->session);
        h->tree.screen_root()->add_child(table);
        table->set_size(size);
    }
    bool own_question() const {
        const QJsonObject s = table->state();
        // The two defaults differ on purpose: with both seats missing from the state, -2 never
        // equals -3 and the turn is not taken for the player's own.
        return s.value("fase").toString() == "pregunta" &&
               s.value("turno").toInt(-2) == s.value("tu_asiento").toInt(-3) &&
               table->active_view()->isVisible() && table->hold() <= 0;
    }
    void answer() {
        const auto& buttons = table->active_view()->buttons();
        // `taps` runs on across turns, so with four options successive calls press 0, 1, 2, 3, 0.
        // The list must not be empty, or the modulo divides by zero. If the table does not report
        // an answer, `step` stays as it was and a later frame tries the next option.
        click(h->tree, buttons.at(taps++ % buttons.size()));
        if (table->answered()) {
            ++answers;
            step = "done";
        }
    }
    // One frame of the player's attention.
    void act() {
        if (!table || table->finished() || !own_question()) {
            return;
        }
        const QJsonObject s = table->state();
        // Round, turn and question name identify a turn. While the key stays the same, the step
        // picked at its start is only moved on below, not picked anew.
        const QString key = QStringLiteral("%1|%2|%3").arg(s.value("ronda").toInt())
                                .arg(s.value("turno").toInt())
                                .arg(s.value("pregunta").toObject().value("malware").toString());
        if (key != turn) {
            turn = key;
            ++own_turns;
            saw_turn_tag |= table->showing_my_turn();
            idle = 0;
            // The first case that fits wins, and a flag is set only once its move was made, so a
            // move that was not possible comes up again on a later turn. A legendary question
            // leaves the flags untouched.
            if (!s.value("pregunta").toObject().value("legendaria").toString().isEmpty()) {
                ++legendaries;
                step = "answer";
            } else if (!helped)
                step = "help";
            else if (!stopped && s.value("puede_alto").toBool())
                step = "stop";
            else if (!timed_out)
                step = "wait";
            else if (!stole && s.value("puede_roba").toBool())
                step = "steal";
            else
                step = "answer";
        }
        // At 0.05 a call, the 0.6 wait below ends after about twelve frames.
        idle += FRAME;
        if (idle < 0.6 || table->answered())
            return; // the options fade in; then one tap at a time
        ActionCard* help = table->action_card("ayuda");
        ActionCard* stop = table->action_card("alto");
        ActionCard* steal = table->action_card("roba");
        // Read from the state copied at the start of this call, so a tap made below shows here on
        // a later call at the earliest.
        const bool chosen = !s.value("accion").toObject().isEmpty();
        if (step == "help") {
            if (usable(help)) {
                click(h->tree, help);
                helped = true;
            }
            // Moves on even when the help card was not usable; `helped` then stays false and help
            // is tried again on the next ordinary turn.
            step = "answer_after_hint";
            idle = 0;
        } else if (step == "answer_after_hint") {
            // Without a hint the player still answers once 2 seconds have passed, so a lost hint
            // cannot stall the turn.
            if (saw_hint || idle > 2.0)
                answer();
        } else if (step == "stop") {
            if (chosen && usable(table->confirm_button())) {
                click(h->tree, table->confirm_button());
                // If the confirm did not take, `stopped` stays false and a later turn tries again;
                // this turn is over for the player either way.
                stopped = table->answered();
                step = "done";
            } else if (!chosen && usable(stop) && idle > 0.8) {
                click(h->tree, stop);
                // Lets the next call through the 0.6 wait to confirm, yet holds back a second tap
                // on the card until `idle` passes 0.8 again, about four frames on.
                idle = 0.6;
            }
        } else if (step == "wait") {
            timed_out = true; // the turn clock runs out on this one
        } else if (step == "steal") {
            // A steal goes through these branches over several frames: the card, a rival's seat,
            // the first card back, then confirm. Confirm is tested first so that a finished choice
            // is sent rather than started over.
            if (chosen && usable(table->confirm_button())) {
                click(h->tree, table->confirm_button());
                stole = table->answered();
                step = "done";
            } else if (!chosen && !table->picking_rival() && usable(steal)) {
                click(h->tree, steal);
            } else if (table->picking_rival() && !table->steal_window()->isVisible()) {
                // Takes the first other seat that holds cards, as there is nothing to steal from
                // an empty hand.
                for (int seat : table->seat_indices())
                    if (seat != table->my_seat() &&
                        !table->player(seat).value("cartas").toArray().isEmpty()) {
                        click(h->tree, table->seat_widget(seat));
                        break;
                    }
            } else if (table->steal_window()->isVisible()) {
                auto* back = table->steal_backs()->find<engine::Control>("Dorso0");
                if (back)
                    click(h->tree, back);
            } else if (!chosen && !usable(steal)) {
                // The steal is no longer on offer and nothing was chosen, so the turn is answered
                // instead; `stole` stays false for another try.
                step = "answer";
            }
        } else if (step == "answer") {
            answer();
        }
    }
};

// One player at a duel table, acting only through taps: the wildcard in the first round, then
// an attack with the first free card, the shield when attacks are off, else whatever confirms.
struct DuelPlayer {
    SessionHarness* h = nullptr;
    PvpTable* table = nullptr;
    int last_round = 0;
    int moves = 0, battles = 0, deferred = 0, smokes = 0, end_shows = 0;
    bool played_wildcard = false, was_playing = false;
    double idle = 0;

    void attach(SessionHarness& harness) { h = &harness; }
    void open_table(QSizeF size = QSizeF(1280, 720)) {
        h->tree.setSceneRect(QRectF(QPointF(), size));
        table = new PvpTable;
        h->tree.screen_root()->add_child(table);
        table->set_size(size);
    }
    void tap(engine::Control* c) {
        const QPointF at = c->mapToScene(c->local_rect().center());
        h->tree.feed_mouse(Qt::LeftButton, true, at);
        h->tree.feed_mouse(Qt::LeftButton, false, at);
    }
    engine::Button* button(const QString& name) const {
        return table->find<engine::Button>(name);
    }
    void watch() {
        const bool playing = table->_battle->playing() && table->_battle->time_left() > 0;
        // Adds one when a battle starts, not on each of its frames: playing seen as no, yes, yes,
        // no, yes makes two.
        battles += playing && !was_playing;
        was_playing = playing;
        const QJsonObject v = h->session->match().pvp_state;
        // Reads the number before the slash, so "7/10" gives 7. A missing row gives -1, which is
        // not above any resistance of 0 or more and so is not counted below.
        auto shown = [this](const QString& row) {
            auto* r = table->find<engine::Control>(row);
            auto* l = r ? r->find<engine::Label>("Valor") : nullptr;
            return l ? l->text().section('/', 0, 0).trimmed().toInt() : -1;
        };
        // Counts frames in which the screen still shows more resistance than the state holds, such
        // as 8 shown against 5, meaning the loss is held back while the battle plays.
        if (playing && (shown("MiResistencia") > v.value("tu_resistencia").toInt() ||
                        shown("ResistenciaRival") > v.value("resistencia_rival").toInt()))
            ++deferred;
        auto* fx = table->find<engine::Control>("Efectos");
        // This and the next counter grow on every frame the effect is present, so they measure
        // frames, not effects.
        smokes += fx && fx->find<engine::Control>("HumoComodin") ? 1 : 0;
        end_shows += fx && (fx->find<engine::Control>("Final") || fx->find<engine::Control>("Circuito")) ? 1 : 0;
    }
    void act() {
        if (!table)
            return;
        // Runs before the early returns, so battles and effects are counted while the player
        // cannot choose too.
        watch();
        if (!table->can_choose() || table->_battle->playing())
            return;
        const QJsonObject v = h->session->match().pvp_state;
        const int round = v.value("ronda").toInt();
        if (round != last_round) {
            last_round = round;
            idle = 0;
        }
        idle += FRAME;
        if (idle < 0.4)
            return;
        engine::Button* confirm = button("Confirmar");
        // Tested before the card and action taps, so a choice that is ready is sent before
        // anything else changes it.
        if (usable(confirm)) {
            tap(confirm);
            if (table->sent())
                ++moves;
            return;
        }
        if (!played_wildcard && !v.value("comodin_usado").toBool() && button("Carta_Comodin")) {
            // Set before the tap, so the wildcard is tried once per player whether or not the tap
            // takes.
            played_wildcard = true;
            tap(button("Carta_Comodin"));
            return;
        }
        if (!v.value("ataque_desactivado").toBool() && table->choice().card.isEmpty()) {
            for (const QJsonValue& c : v.value("mano").toArray()) {
                const QString name = c.toObject().value("malware").toString();
                if (name == v.value("carta_bloqueada").toString())
                    continue;
                // Works on a copy because replace() changes the string in place; a card named "A
                // B" is looked up as Carta_A_B. A card without a button is passed over for the
                // next one.
                if (auto* b = button("Carta_" + QString(name).replace(' ', '_'))) {
                    tap(b);
                    return;
                }
            }
        }
        // The mode test skips an action already chosen, which would otherwise be tapped again on
        // the next frame.
        if (usable(button("Accion_ataque")) && table->choice().mode != "ataque") {
            tap(button("Accion_ataque"));
            return;
        }
        if (usable(button("Accion_av")) && table->choice().mode != "av") {
            tap(button("Accion_av"));
            return;
        }
    }
};
} // namespace table_players
