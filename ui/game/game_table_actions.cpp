// What the player can do on the table: answers, the three action cards with confirm and
// cancel, the blind steal pick, the collection window, hints and error replies.
#include "ui/game/game_table.h"

#include "client/session.h"
#include "core/zenta_match.h"
#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/label.h"
#include "engine/panel_container.h"
#include "engine/style_box_flat.h"
#include "engine/style_box_texture.h"
#include "engine/texture_rect.h"
#include "engine/tr.h"
#include "engine/tween.h"
#include "net/wire.h"
#include "ui/arte/netizen_art.h"
#include "ui/components/card_view.h"
#include "ui/components/deck_view.h"
#include "ui/components/hint_panel.h"
#include "ui/game/action_card.h"
#include "ui/game/active_view.h"
#include "ui/game/player_seat.h"
#include "ui/game/trivia_rules.h"
#include "ui/kit/lobby_ui.h"
#include "ui/motion.h"
#include "ui/palette.h"

#include <QJsonArray>
#include <QPointer>

using engine::Control;

// Turns clicks on the table into requests to the session and redraws the controls from the last
// state held in _state. Answering and confirming set _answered and _pending_move before sending,
// which locks the controls, and _on_error lifts that lock when the refusal fits the pending move.
// Stealing takes two local steps, a rival's seat and then one card back, before anything is sent;
// _picking_rival marks that mode, and outside it a seat press opens the collection instead. Toasts
// are handed a text function and counted, so a delayed one can tell whether another has spoken
// meanwhile.
void GameTable::_connect_controls() {
    connect(_active, &ActiveView::option_chosen, this, &GameTable::_on_option);
    connect(_help, &engine::Button::pressed, this, &GameTable::_on_help);
    connect(_stop, &engine::Button::pressed, this, &GameTable::_on_stop);
    connect(_steal, &engine::Button::pressed, this, &GameTable::_on_steal);
    connect(_cancel, &engine::Button::pressed, this, &GameTable::_on_cancel);
    connect(_confirm, &engine::Button::pressed, this, &GameTable::_on_confirm);
    connect(_continue, &engine::Button::pressed, this, &GameTable::_on_continue);
    connect(_collection_close, &engine::Button::pressed, this, [this] { _collection->hide(); });
}

// The seat test comes first because both my_seat() and a missing turn can read as -1, and without
// it those two would compare equal and pass as an own turn.
bool GameTable::_own_question_phase() const {
    return my_seat() >= 0 && _state.value(wire::key::TURN).toInt(-1) == my_seat() &&
           _state.value(wire::key::PHASE).toString() == QLatin1String("pregunta");
}

// _answered is set on the click itself, so this turns false before any new state arrives.
bool GameTable::_can_act() const {
    return _own_question_phase() && !_answered;
}

// An action can be under way in two places: in the state, or only here while a rival is being
// picked. The three cards are enabled only when neither holds, so a second action cannot be
// started on top of the first.
bool GameTable::_free() const {
    return _state.value(wire::key::ACTION).toObject().isEmpty() && !_picking_rival;
}

// Derives every control from the state plus _answered and _picking_rival, and sends nothing, so it
// can be called after any change to them.
void GameTable::_draw_bottom_bar() {
    const QJsonObject me = player(my_seat());
    const QString action = _state.value(wire::key::ACTION).toObject().value("tipo").toString();
    const bool chosen = !action.isEmpty();
    const bool act = _can_act();
    // Looser than act: it ignores the phase and _answered, so the help card stays marked as used
    // after the player has answered.
    const bool own_turn = my_seat() >= 0 && _state.value(wire::key::TURN).toInt(-1) == my_seat();
    _help->set_count(me.value(wire::key::HELP).toInt());
    _stop->set_count(me.value(wire::key::STOP).toInt());
    _steal->set_count(me.value(wire::key::STEAL).toInt());
    // Help checks its own count here, while stop and steal rely on the state's CAN_STOP and
    // CAN_STEAL flags.
    _help->set_enabled(act && !_state.value(wire::key::HELP_USED).toBool() && me.value(wire::key::HELP).toInt() > 0 &&
                       _free());
    _help->set_selected(own_turn && _state.value(wire::key::HELP_USED).toBool());
    _stop->set_enabled(act && _state.value(wire::key::CAN_STOP).toBool() && _free());
    _stop->set_selected(action == QLatin1String("alto"));
    _steal->set_enabled(act && _state.value(wire::key::CAN_STEAL).toBool() && _free());
    // The steal card lights up as soon as picking starts, when the state has no action to show for
    // it yet.
    _steal->set_selected(action == QLatin1String("roba") || _picking_rival);
    // Confirm needs an action in the state, so while a rival is still being picked it stays
    // disabled and only cancel is offered.
    const bool ready = act && chosen;
    _confirm->set_disabled(!ready);
    _cancel->setVisible(act && (chosen || _picking_rival));
    // The style boxes are rebuilt only when readiness flips. _confirm_styled forces the first
    // pass, when _confirm_ready may already equal ready and the button would otherwise keep its
    // default look.
    if (ready != _confirm_ready || !_confirm_styled) {
        _confirm_styled = true;
        _confirm_ready = ready;
        const QColor c = ready ? Palette::GREEN : Palette::darkened(Palette::TEXT_DIM, 0.4);
        QColor fill = Palette::darkened(c, 0.75);
        fill.setAlphaF(0.95f);
        // All four button states get the same box values, so the frame shows readiness and does
        // not change on hover or press.
        for (const char* state : {"normal", "hover", "pressed", "disabled"})
            _confirm->add_stylebox_override(QString::fromLatin1(state),
                                            Palette::neon_box(c, fill, 2, ready ? 6 : 0));
        _confirm->add_color_override(QStringLiteral("font_color"), Palette::lightened(c, 0.3));
        _confirm->add_color_override(QStringLiteral("font_hover_color"), Palette::lightened(c, 0.3));
        _confirm->add_color_override(QStringLiteral("font_disabled_color"), c);
    }
}

// Redraws the two parts that follow _answered and _chosen. _on_error also calls it after clearing
// them, so the same redraw serves to unlock.
void GameTable::_lock_after_move() {
    _draw_perspective();
    _draw_bottom_bar();
}

// An answer is ignored once one was given, and also while an action is chosen or a rival is being
// picked: the player has to confirm or cancel that first.
void GameTable::_on_option(int index) {
    if (_answered || !_state.value(wire::key::ACTION).toObject().isEmpty() || _picking_rival)
        return;
    _chosen = index;
    // Set and drawn before sending, so a second click in the meantime stops at the guard above and
    // an error reply finds the move it refers to.
    _answered = true;
    _pending_move = QStringLiteral("responder");
    _lock_after_move();
    if (_session)
        _session->send(wire::type::ANSWER, {{wire::key::OPTION, index}});
}

// Sets no local lock, since the question stays open after help. The card shows as used only once
// the state carries HELP_USED.
void GameTable::_on_help() {
    if (_session)
        _session->send(wire::type::HELP);
}

// Only proposes the action. Nothing is locked until _on_confirm, which needs the action to be
// present in the state.
void GameTable::_on_stop() {
    if (_session)
        _session->send(wire::type::STOP);
}

// Purely local: the request goes out in _pick_back, once both a rival and a card are known.
void GameTable::_on_steal() {
    _picking_rival = true;
    _redraw();
}

void GameTable::_on_confirm() {
    if (_answered || _state.value(wire::key::ACTION).toObject().isEmpty())
        return;
    _answered = true;
    // No option was answered, so an index left from before must not be drawn as the choice.
    _chosen = -1;
    _pending_move = QStringLiteral("confirmar");
    _lock_after_move();
    if (_session)
        _session->send(wire::type::CONFIRM);
}

// Undoes either stage of an action. If the state already holds one, the session is asked to cancel
// it, and a redraw here would still show it as chosen; if only picking was under way, clearing the
// flag and redrawing is enough.
void GameTable::_on_cancel() {
    _end_picking();
    if (!_state.value(wire::key::ACTION).toObject().isEmpty()) {
        if (_session)
            _session->send(wire::type::CANCEL_ACTION);
    } else {
        _redraw();
    }
}

// Does not redraw, so callers do that themselves when the bar or the seats must follow.
void GameTable::_end_picking() {
    _picking_rival = false;
    _steal_window->hide();
}

void GameTable::_on_seat_pressed(int seat) {
    if (!_picking_rival) {
        _open_collection(seat);
        return;
    }
    // The own seat and rivals without cards are ignored, and picking goes on so that another seat
    // can be pressed.
    if (seat == my_seat() || player(seat).value("cartas").toArray().isEmpty())
        return;
    _open_steal(seat);
}

// Lays out one identical back per card the rival holds. Only the number of cards is used, so
// nothing on screen tells them apart.
void GameTable::_open_steal(int seat) {
    // Backs of an earlier rival go first, or their handlers would still send that seat.
    // childItems() returns its own list, so releasing nodes does not disturb the loop.
    for (QGraphicsItem* child : _backs->childItems())
        if (auto* node = engine::NodeBase::of(child))
            node->release();
    const int count = int(player(seat).value("cartas").toArray().size());
    for (int i = 0; i < count; ++i) {
        auto* back = new engine::TextureRect(QImage(QStringLiteral(":/") + QLatin1String(DeckView::BACK)), QStringLiteral("Dorso%1").arg(i));
        back->set_stretch(engine::TextureRect::Stretch::KeepAspectCentered);
        back->set_smooth(false);
        back->set_custom_minimum_size(QSizeF(48, 66));
        back->set_mouse_filter(MouseFilter::Stop);
        // The back is also the connection's context object, so the handler goes away with it. The
        // pivot is moved to the centre to make the card grow evenly on all sides.
        connect(back, &Control::mouse_entered, back, [back] {
            back->set_pivot(back->local_rect().center());
            back->set_scale_xy(QPointF(1.08, 1.08));
            back->set_self_tint(engine::Tint::from_vector(QVector4D(1.2f, 1.1f, 0.95f, 1.f)));
        });
        connect(back, &Control::mouse_exited, back, [back] {
            back->set_scale_xy(QPointF(1, 1));
            back->set_self_tint(engine::Tint());
        });
        // Seat and index are captured by value for each back: clicking the third one calls
        // _pick_back(seat, 2).
        connect(back, &Control::gui_input, this, [this, seat, i](const engine::InputEvent& e) {
            if (e.is_left_press())
                _pick_back(seat, i);
        });
        _backs->add_child(back);
    }
    _steal_window->show();
    _steal_window->move_to_front();
}

// The first pick clears _picking_rival, so another click on a back that is still around sends
// nothing.
void GameTable::_pick_back(int seat, int position) {
    if (!_picking_rival)
        return;
    _end_picking();
    // Only the seat and the zero-based position are sent, not which card lies there.
    if (_session)
        _session->send(wire::type::STEAL,
                       {{wire::key::TARGET, seat}, {wire::key::POSITION, position}});
    _redraw();
}

// Rebuilds the portrait, the cards and the summary for one seat on each call, so the window shows
// the state as it was when opened and does not follow later changes by itself.
void GameTable::_open_collection(int seat) {
    // Kept because the report button reads it when pressed.
    _collection_seat = seat;
    // Players cannot report themselves. The button is built separately, in _build_report_button,
    // hence the null test.
    if (_report_button)
        _report_button->setVisible(seat != my_seat());
    if (seat == my_seat())
        _collection_title->set_text_key(QStringLiteral("GAME_COLLECTION_MINE"));
    else
        _collection_title->set_text_key(QStringLiteral("GAME_COLLECTION"),
                                        {{"nombre", display_name(seat)}});
    const QJsonObject p = player(seat);
    // The portrait of the seat shown before is released first, otherwise each opening would add
    // one more to the title row.
    if (_collection_portrait)
        _collection_portrait->release();
    QString look = p.value(wire::key::COLOR).toString();
    if (look.isEmpty())
        look = QStringLiteral("verde");
    _collection_portrait = NetizenArt::portrait_box(look);
    _collection_portrait->set_name(QStringLiteral("RetratoColeccion"));
    // The title must sit directly in a BoxContainer, since the portrait is added to that row and
    // then moved in front of the text.
    auto* head = dynamic_cast<engine::BoxContainer*>(_collection_title->parentObject());
    head->add_child(_collection_portrait);
    head->move_child_first(_collection_portrait);

    for (QGraphicsItem* child : _collection_cards->childItems())
        if (auto* node = engine::NodeBase::of(child))
            node->release();
    QList<Control*> minis;
    int total = 0;
    // Legendaries are kept as bare names, so their points come from ZentaMatch and a small card
    // object is made up for drawing. They are not doubled.
    for (const QJsonValue& v : p.value(wire::key::LEGENDARIES).toArray()) {
        const QString name = v.toString();
        const int value = ZentaMatch::golden_points(name);
        total += value;
        minis.append(_mini_card(QJsonObject{{"malware", name}, {"legendaria", name}}, value,
                                Palette::GOLD));
    }
    const QString own = p.value(wire::key::VECTOR).toString();
    for (const QJsonValue& v : p.value(wire::key::CARDS).toArray()) {
        const QJsonObject card = v.toObject();
        int value = card.value("valor").toInt();
        // A card of the player's own vector counts twice. With a legendary worth 5, an own-vector
        // card of 3 and another card of 2, the total is 5 + 6 + 2 = 13 over three cards.
        if (card.value("vector").toString() == own)
            value *= 2;
        total += value;
        minis.append(_mini_card(card, value, Palette::vector_color(card.value("vector").toString())));
    }
    for (int i = 0; i < minis.size(); ++i) {
        Control* mini = minis[i];
        _collection_cards->add_child(mini);
        // Each card starts invisible and waits a little longer than the one before: the fifth (i =
        // 4) waits 0.2 s before its 0.15 s fade.
        mini->setOpacity(0.0);
        engine::Tween* t = Motion::tween(mini);
        t->tween_interval(0.05 * i);
        t->tween_property(mini, "opacity", 1.0, 0.15);
    }
    if (minis.isEmpty()) {
        engine::Label* none = LobbyUi::label(QString(), 10, Palette::TEXT_DIM);
        none->set_text_key(QStringLiteral("GAME_NO_CARDS"));
        _collection_cards->add_child(none);
        _collection_summary->hide();
    } else {
        _collection_summary->set_text_key(QStringLiteral("GAME_COLLECTION_SUMMARY"),
                                          {{"n", int(minis.size())}, {"pts", total}});
        // Needed because an earlier opening for a seat without cards may have hidden the summary.
        _collection_summary->show();
    }
    _collection->show();
    _collection->move_to_front();
}

// Builds a small framed card with picture, name and points, and returns it without a parent for
// the caller to add. The value is passed in rather than read from the card, because doubling has
// already been applied.
Control* GameTable::_mini_card(const QJsonObject& card, int value, const QColor& color) {
    const QString malware = card.value("malware").toString();
    auto* mini = new engine::PanelContainer(QStringLiteral("Carta_") +
                                            QString(malware).replace(' ', '_'));
    mini->setToolTip(malware);
    auto frame = std::make_shared<engine::StyleBoxTexture>();
    frame->texture = QImage(QStringLiteral(":/") + QLatin1String(CardView::ART) +
                            QStringLiteral("carta_marco.png"));
    frame->patch_margins = QMargins(8, 8, 8, 8);
    frame->content_margins = QMarginsF(3, 3, 3, 3);
    frame->modulate = engine::Tint::from_color(color);
    mini->add_stylebox_override(QStringLiteral("panel"), frame);
    auto* col = new engine::VBoxContainer();
    col->set_separation(0);
    // The inner nodes ignore the mouse so that hovering anywhere on the card reaches the outer
    // panel, which holds the tooltip.
    col->set_mouse_filter(MouseFilter::Ignore);
    auto* picture = new engine::TextureRect(CardView::illustration(malware));
    picture->set_stretch(engine::TextureRect::Stretch::KeepAspectCentered);
    picture->set_smooth(false);
    picture->set_custom_minimum_size(QSizeF(44, 32));
    picture->set_mouse_filter(MouseFilter::Ignore);
    col->add_child(picture);
    auto* band = new engine::PanelContainer();
    auto fill = engine::StyleBoxFlat::make(Palette::BG_DEEP);
    fill->content_margins = QMarginsF(0, 1, 0, 1);
    band->add_stylebox_override(QStringLiteral("panel"), fill);
    band->set_mouse_filter(MouseFilter::Ignore);
    auto* texts = new engine::VBoxContainer();
    texts->set_separation(0);
    texts->set_mouse_filter(MouseFilter::Ignore);
    engine::Label* name = LobbyUi::label(QString(), 7, Palette::TEXT);
    name->set_text_with([malware] { return CardView::display_name(malware); });
    // Names wrap onto two lines at most, and the minimum height is the same for short ones, which
    // helps cards in a row line up.
    name->set_custom_minimum_size(QSizeF(44, 15));
    name->set_autowrap(true);
    name->set_max_lines(2);
    name->set_line_spacing(-3);
    name->set_h_align(engine::Label::HAlign::Center);
    texts->add_child(name);
    engine::Label* pts = LobbyUi::label(QString(), 7, Palette::YELLOW);
    pts->set_text_with([=, this] {
        return engine::Tr::t(QStringLiteral("GAME_POINTS"), {{"n", value}}).toUpper();
    });
    pts->set_h_align(engine::Label::HAlign::Center);
    texts->add_child(pts);
    band->add_child(texts);
    col->add_child(band);
    mini->add_child(col);
    return mini;
}

// Picking is tested first because the state has no action during it, and the general reminder
// would otherwise appear.
void GameTable::_instruction_toast() {
    const QJsonObject action = _state.value(wire::key::ACTION).toObject();
    const QString kind = action.value("tipo").toString();
    if (_picking_rival)
        _show_toast([=, this] { return engine::Tr::t(QStringLiteral("GAME_PICK_RIVAL")); },
                    Palette::NEON_CYAN, QStringLiteral("GAME_PICK_RIVAL"));
    else if (kind == QLatin1String("alto") || kind == QLatin1String("roba")) {
        const QString key = kind == QLatin1String("alto") ? QStringLiteral("GAME_STOP_READY")
                                                          : QStringLiteral("GAME_STEAL_READY");
        _show_toast(
            [=, this] {
                // The action is a captured copy, so the text keeps its target even if _state
                // changes; the name itself is looked up when the text is asked for.
                return _fill(key, {{"nombre", display_name(action.value("objetivo").toInt(-1))}});
            },
            Palette::NEON_CYAN, key);
    } else
        _show_toast([=, this] { return engine::Tr::t(QStringLiteral("GAME_ONE_ACTION")); },
                    Palette::NEON_CYAN, QStringLiteral("GAME_ONE_ACTION"));
}

void GameTable::_on_hint(const QString& text, const QString& image) {
    // Two empty strings are the signal to hide the hint; a text or an image alone is enough to
    // show it.
    if (text.isEmpty() && image.isEmpty()) {
        _hint->hide();
        return;
    }
    _hint->show_hint(text, image);
    _hint->show();
}

void GameTable::_on_error(const QString& code) {
    // A code such as "not_found" looks up ERR_NOT_FOUND.
    const QString key = QStringLiteral("ERR_") + code.toUpper();
    // A code this client has no text for still says something readable.
    _show_toast(
        [key, code] {
            return engine::Tr::instance().has(key)
                       ? engine::Tr::t(key)
                       : engine::Tr::t(QStringLiteral("GAME_ERROR"), {{"codigo", code}});
        },
        Palette::RED, key);
    // The server took nothing of a refused move: the player may act again within the turn.
    if (!_pending_move.isEmpty() && TriviaRules::refuses_move(_pending_move, code) &&
        _own_question_phase()) {
        // The test above uses _own_question_phase() and not _can_act(), which is still false
        // because of _answered. Clearing _pending_move keeps a second error from unlocking the
        // table again.
        _pending_move.clear();
        _answered = false;
        _chosen = -1;
        _lock_after_move();
    }
}

QString GameTable::_fill(const QString& key, const QVariantMap& values) const {
    return engine::Tr::t(key, values);
}

// Shows the waiting text at once if no toast has appeared since _toast_count_drawn was taken, and
// otherwise delays it by ACTION_FX.
void GameTable::_waiting_toast(int seat) {
    const QString key = QStringLiteral("GAME_WAITING_FOR");
    // Both the text function and the timer may run after the table is gone, so they hold a
    // QPointer and test it.
    QPointer<GameTable> self(this);
    const auto text = [self, seat, key] {
        return self ? self->_fill(key, {{"nombre", self->display_name(seat)}}) : QString();
    };
    if (_toast_count == _toast_count_drawn) {
        _show_toast(text, Palette::TEXT_DIM, key);
        return;
    }
    // An event of the turn change just spoke (a timeout, a stop): it is read first.
    const QString turn = _turn_key;
    // If the drawn count is 4 and a timeout toast made it 5, the delayed call expects 5. Should
    // another toast raise it to 6, or the turn change, the waiting text is dropped.
    const int count = _toast_count;
    after(ACTION_FX, [self, turn, count, text, key] {
        if (self && self->_turn_key == turn && self->_toast_count == count)
            self->_show_toast(text, Palette::TEXT_DIM, key);
    });
}

void GameTable::_show_toast(std::function<QString()> text, const QColor& color,
                            const QString& key) {
    // Each toast must pass through here, because _waiting_toast compares this count to learn
    // whether something newer was said.
    ++_toast_count;
    _toast_key = key;
    _toast->set_text_with(std::move(text));
    _toast->set_font_color(color);
    _toast->set_pivot(_toast->local_rect().center());
    _toast->set_scale_xy(QPointF(1.15, 1.15));
    engine::Tween* t = Motion::tween(_toast);
    t->tween_property(_toast, "scale_xy", QPointF(1, 1), 0.2);
}

// Picks the wording by the viewer's part in the event. For seat 2 and GAME_STOP_USED, who = 2
// gives GAME_STOP_USED_MINE and target = 2 gives GAME_STOP_USED_TO_YOU, each only if that text
// exists; otherwise the plain key is used.
QString GameTable::_phrase(const QString& key, int who, int target) const {
    QVariantMap values{{"nombre", display_name(who)}};
    // A target of -1 still fills in a name; only values below -1 mean that the phrase has no
    // target.
    if (target >= -1)
        values.insert("objetivo", display_name(target));
    const int me = my_seat();
    QString chosen = key;
    const auto has = [](const QString& k) { return engine::Tr::instance().has(k); };
    // The me >= 0 tests keep a viewer without a seat from matching an event whose seat is also -1.
    if (me >= 0 && who == me && has(key + "_MINE"))
        chosen = key + "_MINE";
    else if (me >= 0 && target == me && has(key + "_TO_YOU"))
        chosen = key + "_TO_YOU";
    return _fill(chosen, values);
}
