// The match events as the table plays them: answer and action shows, toasts, marks and the
// legendary popup. Events of a step come before the snapshot that follows it, so the answer
// show reads the question still on screen.
#include "ui/game/game_table.h"

#include "client/session.h"
#include "core/bank_text.h"
#include "engine/tr.h"
#include "net/wire.h"
#include "ui/arte/icon_glyph.h"
#include "ui/arte/netizen_world.h"
#include "ui/components/card_view.h"
#include "ui/components/deck_view.h"
#include "ui/game/active_view.h"
#include "ui/game/card_fx.h"
#include "ui/game/fileless_popup.h"
#include "ui/game/player_seat.h"
#include "ui/game/trivia_rules.h"
#include "ui/game/turn_result_popup.h"
#include "ui/game/waiting_view.h"
#include "ui/motion.h"
#include "ui/palette.h"

#include <QJsonArray>

// Dispatches each match event by its "tipo" to toasts, card effects, pet reactions and popups. An
// answer is shown at once from the question in _state, while stops, steals and skipped turns go
// through _after_answer so that they do not run over it. Delayed callbacks carry copies of the
// event data and a guarded pointer, since the table may be gone when they run. Some events also
// change state shared with the rest of the class: _pending_move, _skipped, _feedback and
// _finished.
void GameTable::_on_event(const QJsonObject& event) {
    const QString type = event.value("tipo").toString();
    const int who = event.value("jugador").toInt(-1);
    const int me = my_seat();
    if (type == QLatin1String("turno")) {
        const QString legendary =
            event.value("pregunta").toObject().value("legendaria").toString();
        // A new turn needs a show here only when its question is a legendary one.
        if (legendary.isEmpty())
            return;
        QPointer<FilelessPopup> popup(_fileless);
        // With reduced motion there is no card animation to wait for, so the popup opens at once
        // instead of after LEGENDARY_TIME.
        if (Motion::reduced)
            _fileless->show_event(legendary);
        else
            after(CardFx::LEGENDARY_TIME, [popup, legendary] {
                if (popup)
                    popup->show_event(legendary);
            });
    } else if (type == QLatin1String("respuesta")) {
        _answer_at = _now_ms();
        // The own answer has been accepted, so a later error must no longer unlock the table for
        // it.
        if (who == me)
            _pending_move.clear();
        _answer_show(event, who);
        const QString reaction = event.value("correcta").toBool() ? QStringLiteral("celebrar")
                                                                  : QStringLiteral("sorpresa");
        _react(reaction);
        // The world reacts to anyone's answer, the pet only to that of its owner.
        if (who == me)
            _react_pet(reaction);
    } else if (type == QLatin1String("ayuda")) {
        _flash_seat(who, Palette::YELLOW);
        _card_fx->activate(QStringLiteral("ayuda"), display_name(who), _seat_rect(who));
        _show_toast([=, this] { return _phrase(QStringLiteral("GAME_HELP_USED"), who); },
                    Palette::YELLOW, QStringLiteral("GAME_HELP_USED"));
    } else if (type == QLatin1String("alto") || type == QLatin1String("roba")) {
        // The own action went through, which settles the move that _on_confirm left pending.
        if (who == me)
            _pending_move.clear();
        const int target = event.value("objetivo").toInt(-1);
        // Only a stop costs the target a turn. The seat stays in _skipped until the matching
        // "turno_saltado" is played.
        if (type == QLatin1String("alto"))
            _skipped.insert(target);
        QPointer<GameTable> self(this);
        // The event is captured by value, because the reference passed in is no longer valid when
        // the callback runs later.
        _after_answer([self, event] {
            if (self)
                self->_action_show(event);
        });
        // The player's pet celebrates an action of its owner and is startled by one aimed at them;
        // actions between others leave it alone.
        if (_pet_table) {
            if (who == me)
                _react_pet(QStringLiteral("celebrar"));
            else if (target == me)
                _react_pet(QStringLiteral("sorpresa"));
        }
    } else if (type == QLatin1String("turno_saltado")) {
        QPointer<GameTable> self(this);
        const QString reason = event.value("motivo").toString();
        _after_answer(
            [self, who, reason] {
                if (!self)
                    return;
                // Removed inside the callback and not on arrival, so the mark on the seat lasts
                // until the toast that explains it.
                self->_skipped.remove(who);
                if (PlayerSeat* seat = self->_seats.value(who))
                    seat->skip_mark()->hide();
                // Any reason other than "alto" gets the disconnection text.
                const QString key = reason == QLatin1String("alto")
                                        ? QStringLiteral("GAME_SKIPPED_STOP")
                                        : QStringLiteral("GAME_SKIPPED_DISC");
                self->_show_toast([=] { return self->_phrase(key, who); }, Palette::TEXT_DIM, key);
            },
            ACTION_FX);
    } else if (type == QLatin1String("tiempo_agotado")) {
        // If the player had answered before time ran out, there is no timeout to announce and no
        // card to send away.
        if (event.value("respondio").toBool())
            return;
        _show_toast([=, this] { return _phrase(QStringLiteral("GAME_TIMEOUT"), who); },
                    Palette::TEXT_DIM, QStringLiteral("GAME_TIMEOUT"));
        // The question is read from _state, so this has to run while the expired one is still
        // there.
        _card_fx->lose(_card, _state.value(wire::key::QUESTION).toObject(), _deck->top_rect(), false);
    } else if (type == QLatin1String("tiempo_general")) {
        _show_toast([=, this] { return engine::Tr::t(QStringLiteral("GAME_TIME_UP")); },
                    Palette::YELLOW, QStringLiteral("GAME_TIME_UP"));
    } else if (type == QLatin1String("conexion")) {
        const QString key = event.value("conectado").toBool() ? QStringLiteral("GAME_RECONNECTED")
                                                              : QStringLiteral("GAME_DISCONNECTED");
        _show_toast([=, this] { return _phrase(key, who); }, Palette::TEXT_DIM, key);
    } else if (type == QLatin1String("retirado")) {
        _show_toast(
            [=, this] {
                return _fill(QStringLiteral("GAME_RETIRED"), {{"nombre", display_name(who)}});
            },
            Palette::TEXT_DIM, QStringLiteral("GAME_RETIRED"));
    } else if (type == QLatin1String("fin")) {
        // From here on the leave button does nothing and the pet's idle celebrations stop.
        _finished = true;
        // There may be several winners. The me >= 0 test keeps a viewer without a seat from
        // matching an entry that reads as -1.
        for (const QJsonValue& v : event.value("ganadores").toArray())
            if (v.toInt(-1) == me && me >= 0)
                _react_pet(QStringLiteral("celebrar"));
    }
}

// Plays the result in three places: the popup, the flight of the card, and the question or waiting
// view. Points are worked out from the question and the player as they stand before the answer is
// applied.
void GameTable::_answer_show(const QJsonObject& event, int who) {
    const QJsonObject question = _state.value(wire::key::QUESTION).toObject();
    const QJsonObject p = player(who);
    const QString legendary = question.value("legendaria").toString();
    const bool right = event.value("correcta").toBool();
    const int points = TriviaRules::question_points(question, p);
    _result_popup->show_result(plain_name(who), p.value(wire::key::VECTOR).toString(), right, points,
                               who >= 0 && who == my_seat(), legendary,
                               p.value(wire::key::COLOR).toString());
    // A right answer sends the card to the player's seat, so that seat must exist on the table; a
    // wrong one goes to the deck and needs no seat.
    if (right && _seats.contains(who))
        _card_fx->win(_card, question, _seat_rect(who), points);
    else if (!right)
        _card_fx->lose(_card, question, _deck->top_rect(), true);
    // The presence of the index decides, not its value, so a correct option of 0 counts too. With
    // it the question stays up with its feedback for FEEDBACK_HOLD; without it only right or wrong
    // can be told, in the waiting view.
    if (event.contains("indice_correcto")) {
        _feedback = event;
        _hold = FEEDBACK_HOLD;
        set_process(true);
        _draw_perspective();
    } else {
        _waiting->show_result(engine::Tr::t(right ? QStringLiteral("GAME_RESULT_RIGHT")
                                                  : QStringLiteral("GAME_RESULT_WRONG")),
                              right ? Palette::GREEN : Palette::RED);
    }
}

// Runs through _after_answer, so a result popup may still be open; it is dismissed first to clear
// the view for the action.
void GameTable::_action_show(const QJsonObject& event) {
    const QString type = event.value("tipo").toString();
    const int who = event.value("jugador").toInt(-1);
    const int target = event.value("objetivo").toInt(-1);
    _result_popup->dismiss();
    _card_fx->activate(type, display_name(who), _seat_rect(who), _seat_rect(target));
    _react(QStringLiteral("sorpresa"));
    if (type == QLatin1String("alto")) {
        _flash_seat(target, Palette::RED);
        _show_toast([=, this] { return _phrase(QStringLiteral("GAME_STOP_USED"), who, target); },
                    Palette::RED, QStringLiteral("GAME_STOP_USED"));
    } else {
        // A steal also names the card, which _phrase has no slot for, so the values and the _MINE
        // or _TO_YOU choice are made here. The names are fixed now, not when the text is asked
        // for.
        QVariantMap values{{"nombre", display_name(who)},
                           {"objetivo", display_name(target)},
                           {"carta", BankText::localize(event.value("carta").toString())}};
        QString key = QStringLiteral("GAME_STEAL_USED");
        if (who == my_seat() && engine::Tr::instance().has(key + "_MINE"))
            key += "_MINE";
        else if (target == my_seat() && engine::Tr::instance().has(key + "_TO_YOU"))
            key += "_TO_YOU";
        // The toast is registered under the base key whichever variant is shown, as _phrase
        // callers do.
        _show_toast([=, this] { return _fill(key, values); }, Palette::ORANGE,
                    QStringLiteral("GAME_STEAL_USED"));
    }
}
