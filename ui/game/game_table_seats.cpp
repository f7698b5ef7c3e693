// Seats around the table, their placement, the turn tag, the seat pulse and the turn splash.
#include "ui/game/game_table.h"

#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/panel_container.h"
#include "engine/tween.h"
#include "net/wire.h"
#include "ui/components/pixel_text.h"
#include "ui/components/hint_panel.h"
#include "ui/game/card_fx.h"
#include "ui/game/player_seat.h"
#include "ui/game/trivia_rules.h"
#include "ui/motion.h"
#include "ui/kit/lobby_ui.h"
#include "ui/palette.h"
#include "engine/center_container.h"
#include "engine/tr.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>

using engine::Control;

// Creates a seat the first time an index appears and reuses it afterwards, so its connections and
// its place at the table last from one snapshot to the next. Each call then refreshes what the
// seats show.
void GameTable::_draw_seats() {
    const QJsonArray players = _state.value(wire::key::PLAYERS).toArray();
    const int n = int(players.size());
    const QStringList table_slots = slots_for(n);
    const QList<int> order = TriviaRules::seat_order(my_seat(), n);
    const QSet<int> leaders = TriviaRules::leaders(players);
    // Without a turn in the snapshot this is -1, which matches no index, so no seat is drawn as
    // active.
    const int current = _state.value(wire::key::TURN).toInt(-1);
    for (int step = 0; step < order.size(); ++step) {
        const int index = order[step];
        PlayerSeat* seat = _seats.value(index);
        if (!seat) {
            seat = new PlayerSeat(QStringLiteral("Asiento%1").arg(index));
            seat->seat = index;
            connect(seat, &PlayerSeat::pressed, this, &GameTable::_on_seat_pressed);
            // Refreshed text can change a seat's minimum size, and both its own position and the
            // height of the stacked bands derive from that size.
            connect(seat, &Control::minimum_size_changed, this, [this] { _place_later(); });
            _seats_layer->add_child(seat);
            _seats.insert(index, seat);
            // The slot follows the step in the seating order, while the hash key is the player's
            // index. It is chosen once, at creation; later snapshots do not move a seat to another
            // slot.
            _seat_slots.insert(index, table_slots.value(step % table_slots.size()));
        }
        const QJsonObject p = players.at(index).toObject();
        // A rival can be picked only while the picking mode is on, and only if it is someone else
        // who still holds at least one card.
        const bool selectable = _picking_rival && index != my_seat() &&
                                !p.value(wire::key::CARDS).toArray().isEmpty();
        seat->show_player(p, TriviaRules::live_points(p), index == current,
                          leaders.contains(index), selectable, _skipped.contains(index));
    }
    _anchor_centre();
    _place_later();
}

// The fraction of the table's width left free on each side of the centre: callers use it as the
// left anchor and 1 minus it as the right one.
double GameTable::_centre_side() const {
    return _table->size().width() < ROOMY_TABLE ? NARROW_CENTER_SIDE : CENTER_SIDE;
}

// Gathers many requests into one pass: if five seats change size before the deferred call runs,
// the seats are placed once.
void GameTable::_place_later() {
    if (_place_queued)
        return;
    _place_queued = true;
    call_deferred([this] {
        // Cleared before placing, so that a size change caused by the placement itself can queue
        // another pass instead of being swallowed.
        _place_queued = false;
        _place_seats();
    });
}

bool GameTable::stacked() const {
    return _table->size().width() < STACKED_TABLE;
}

// Starts from the seat's minimum height, so the band keeps a usable value even before any seat
// exists.
double GameTable::_band_height() const {
    double tallest = PlayerSeat::MIN_SIZE.height();
    for (PlayerSeat* seat : std::as_const(_seats))
        tallest = std::max(tallest, seat->minimum_size().height());
    return tallest;
}

// Beside the seats on a wide table; between a row of seats above and one below when the sides
// have no room for them.
void GameTable::_anchor_centre() {
    if (!stacked()) {
        const double side = _centre_side();
        // The offsets go back to zero because a table that was stacked before still carries the
        // band offsets, which would shrink the centre here.
        _centre->set_anchors(side, 0.03, 1 - side, 0.97);
        _centre->set_offsets(0, 0, 0, 0);
        return;
    }
    // The centre fills the table's width and gives up one band above and one below. The extra
    // TOAST_ROOM at the bottom is the strip where _place_overlays puts the toast.
    const double band = _band_height() + STACK_GAP;
    _centre->set_anchors(0, 0, 1, 1);
    _centre->set_offsets(STACK_GAP, band, -STACK_GAP, -band - TOAST_ROOM);
}

// The order matters: the centre is anchored and applied first, because the overlays read its final
// position when the table is stacked. Seats and the bottom bar follow.
void GameTable::_place_seats() {
    const bool stack = stacked();
    _anchor_centre();
    _centre->apply_anchors(_table->local_rect());
    _place_overlays(stack);
    for (auto it = _seats.cbegin(); it != _seats.cend(); ++it) {
        PlayerSeat* seat = it.value();
        // The same size is applied to the seat and passed to _seat_spot, so the position is
        // computed for the size the seat really takes.
        const QSizeF size = seat->minimum_size();
        seat->set_size(size);
        seat->setPos(_seat_spot(_seat_slots.value(it.key()), size, stack));
    }
    _fit_bottom_bar(stack);
    _apply_layout();
}

// The toast, the hint and the turn tag follow the centre.
void GameTable::_place_overlays(bool stack) {
    const bool narrow = _table->size().width() < ROOMY_TABLE;
    const double side = _centre_side();
    if (stack) {
        // The toast sits in the strip kept free under the centre, with 4 px of air above and
        // below, which leaves it TOAST_ROOM - 8 px high.
        const double band = _band_height() + STACK_GAP;
        _toast->set_anchors(0, 1, 1, 1);
        _toast->set_offsets(0, -band - TOAST_ROOM + 4, 0, -band - 4);
        // Below the options, which fill the table's width.
        _hint->set_anchors(0.1, 0.5, 0.9, 0.5);
        _hint->set_offsets(0, 0, 0, 0);
    } else {
        _toast->set_anchors(side, 1, 1 - side, 1);
        _toast->set_offsets(0, -22, 0, -4);
        // Beside the centre, the hint takes the column to its right, starting 1% past the centre's
        // edge. On a narrow table it runs to the table's border less 3 px.
        _hint->set_anchors(1 - side + 0.01, 0.30, narrow ? 1.0 : 0.99, 0.30);
        _hint->set_offsets(0, 0, narrow ? -3 : 0, 0);
    }
    const QRectF inside = _table->local_rect();
    _toast->apply_anchors(inside);
    _hint->apply_anchors(inside);
    // Seats may be placed before _build_turn_tag has run, so the tag is optional here.
    if (!_turn_tag)
        return;
    if (stack) {
        // The tag is 18 px high and straddles the centre's top edge. Stacked, that edge is a pixel
        // position read from the centre; otherwise it is the same 0.03 anchor that _anchor_centre
        // uses.
        const double top = _centre->pos().y();
        _turn_tag->set_anchors(0, 0, 1, 0);
        _turn_tag->set_offsets(0, top - 9, 0, top + 9);
    } else {
        _turn_tag->set_anchors(side, 0.03, 1 - side, 0.03);
        _turn_tag->set_offsets(0, -9, 0, 9);
    }
    _turn_tag->apply_anchors(inside);
}

QPointF GameTable::_seat_spot(const QString& slot, const QSizeF& size, bool stack) const {
    const QSizeF area = _table->size();
    // Slots hold the seat's middle as fractions of the table, and an unknown slot falls back to
    // the table's middle. With no narrow pull, a fraction of 0.5 on an 800 px width puts a 116 px
    // seat at x = 400 - 58 = 342.
    QPointF at = SLOTS().value(slot, QPointF(0.5, 0.5));
    // When stacked, only the half in which the slot lies counts; a fraction of exactly 0.5 goes
    // right or down.
    if (stack) {
        // The slot's corner of the table, the seat's edges on the table's.
        const double x = at.x() < 0.5 ? STACK_GAP : area.width() - STACK_GAP - size.width();
        const double y = at.y() < 0.5 ? 0 : area.height() - size.height();
        return QPointF(std::floor(x), std::floor(y));
    }
    // Narrow tables push the seats outwards, away from the centre. The clamp that follows keeps
    // them inside the width, and its inner max stops the upper bound from falling below zero,
    // which std::clamp does not allow.
    if (area.width() < ROOMY_TABLE)
        at.rx() += at.x() < 0.5 ? -NARROW_SEAT_PULL : NARROW_SEAT_PULL;
    // A seat wider than its slot's share still ends at the table's edge.
    const double x = std::clamp(area.width() * at.x() - size.width() / 2, 0.0,
                                std::max(0.0, area.width() - size.width()));
    return QPointF(std::floor(x), std::floor(area.height() * at.y() - size.height() / 2));
}

// On a narrow table the bar holds the vector, the three action cards and both buttons only
// with tighter gaps and buttons no wider than their words.
void GameTable::_fit_bottom_bar(bool narrow) {
    // The flag passed by _place_seats is the stacked one, so the bar tightens at STACKED_TABLE and
    // not at ROOMY_TABLE.
    _bottom->set_separation(narrow ? 4 : 8);
    const QSizeF button(narrow ? NARROW_BUTTON : WIDE_BUTTON, 34);
    for (engine::Button* b : {_cancel, _confirm})
        b->set_custom_minimum_size(button);
}

// Returns an empty rectangle for an index that has no seat.
QRectF GameTable::_seat_rect(int seat) const {
    PlayerSeat* w = _seats.value(seat);
    if (!w)
        return {};
    return CardFx::screen_rect(w);
}

// Builds the tag hidden, as a strip across the centre's top edge whose container lets the pill
// take its own width. Every control in it ignores the mouse, so presses reach what lies beneath.
void GameTable::_build_turn_tag() {
    _turn_tag = new Control(QStringLiteral("MarcaTuTurno"));
    _turn_tag->set_mouse_filter(MouseFilter::Ignore);
    _turn_tag->set_anchors(CENTER_SIDE, 0.03, 1 - CENTER_SIDE, 0.03);
    _turn_tag->set_offsets(0, -9, 0, 9);
    _turn_tag->hide();
    auto* centring = new engine::CenterContainer(QStringLiteral("Centrado"));
    centring->set_full_rect();
    centring->set_mouse_filter(MouseFilter::Ignore);
    auto* pill = new engine::PanelContainer(QStringLiteral("Pastilla"));
    auto box = Palette::neon_box(Palette::YELLOW, Palette::YELLOW, 2, 8);
    box->content_margins = QMarginsF(10, 4, 10, 4);
    pill->add_stylebox_override(QStringLiteral("panel"), box);
    pill->set_mouse_filter(MouseFilter::Ignore);
    Control* text = pixel_text(engine::Tr::t(QStringLiteral("GAME_YOUR_TURN")).toUpper(), 10,
                               Palette::BG_DEEP);
    text->set_name(QStringLiteral("Texto"));
    text->set_mouse_filter(MouseFilter::Ignore);
    pill->add_child(text);
    centring->add_child(pill);
    _turn_tag->add_child(centring);
    _table->add_child(_turn_tag);
    _tag_pill = pill;
    // The callback finds the label through the name given above, so both strings must stay equal.
    engine::Tr::follow(pill, [pill] {
        if (auto* text = pill->find<PixelText>(QStringLiteral("Texto")))
            text->set_text(engine::Tr::t(QStringLiteral("GAME_YOUR_TURN")).toUpper());
    });
}

// Needs the tag to be built already. The early return lets callers repeat the same value without
// restarting the two pulses.
void GameTable::_set_turn_tag(bool on) {
    if (on == _showing_my_turn)
        return;
    _showing_my_turn = on;
    _turn_tag->setVisible(on);
    _seat_pulse(on);
    // The old tween is stopped before the tint is reset; otherwise it could go on writing over the
    // neutral value.
    if (_tag_tween)
        _tag_tween->kill();
    _tag_pill->set_self_tint(engine::Tint());
    if (on && !Motion::reduced) {
        // One cycle takes 1.2 seconds and ends on the neutral tint, so that repeats join without a
        // jump.
        _tag_tween = _tag_pill->create_tween();
        _tag_tween->set_loops(0);
        _tag_tween->tween_property(_tag_pill, "self_tint", QVector4D(1.25f, 1.25f, 1.25f, 1.f), 0.6)
            .set_trans(engine::Trans::Sine);
        _tag_tween->tween_property(_tag_pill, "self_tint", QVector4D(1.f, 1.f, 1.f, 1.f), 0.6)
            .set_trans(engine::Trans::Sine);
    }
}

void GameTable::_seat_pulse(bool on) {
    if (_seat_tween)
        _seat_tween->kill();
    PlayerSeat* mine = _seats.value(my_seat());
    // Stopping a tween can leave a seat half enlarged or tinted, so all seats return to neutral
    // before the early exit for off, no seat of one's own, or reduced motion.
    for (PlayerSeat* seat : std::as_const(_seats)) {
        seat->set_tint(engine::Tint());
        seat->set_scale_xy(QPointF(1, 1));
    }
    if (!on || !mine || Motion::reduced)
        return;
    // Scaling works around the pivot, so the middle makes the seat grow evenly instead of drifting
    // from a corner.
    mine->set_pivot(mine->local_rect().center());
    _seat_tween = mine->create_tween();
    _seat_tween->set_loops(0);
    _seat_tween->tween_property(mine, "tint", QVector4D(1.5f, 1.45f, 1.1f, 1.f), 0.55)
        .set_trans(engine::Trans::Sine);
    // The scale runs alongside the tint before it, and chain() holds the way back until both have
    // finished.
    _seat_tween->parallel()
        .tween_property(mine, "scale_xy", QPointF(1.05, 1.05), 0.55)
        .set_trans(engine::Trans::Sine);
    _seat_tween->chain().tween_property(mine, "tint", QVector4D(1.f, 1.f, 1.f, 1.f), 0.55)
        .set_trans(engine::Trans::Sine);
    _seat_tween->parallel()
        .tween_property(mine, "scale_xy", QPointF(1, 1), 0.55)
        .set_trans(engine::Trans::Sine);
}

// Shows the turn text over the centre, shrinks it in two steps at 0.06 and 0.12 seconds, holds it
// until 0.97, blinks it twice and releases it at 1.25. Reduced motion leaves it out altogether.
void GameTable::_splash() {
    if (Motion::reduced)
        return;
    auto* text = dynamic_cast<PixelText*>(
        pixel_text(engine::Tr::t(QStringLiteral("GAME_YOUR_TURN")).toUpper(), 24, Palette::YELLOW,
                   5, 3));
    Control* node = text ? static_cast<Control*>(text)
                         : pixel_text(engine::Tr::t(QStringLiteral("GAME_YOUR_TURN")).toUpper(),
                                      24, Palette::YELLOW, 5, 3);
    node->set_name(QStringLiteral("CartelTuTurno"));
    node->set_mouse_filter(MouseFilter::Ignore);
    _effects->add_child(node);
    // The deferred call may run once the node is gone, so the lambdas test this guard before
    // touching it.
    QPointer<Control> guard(node);
    auto centre = [this, guard] {
        if (!guard)
            return;
        // Each glyph scale has its own minimum size, so the text is measured again before
        // centring. Subtracting the layer's scene position turns the screen point into one local
        // to the layer.
        guard->set_size(guard->minimum_size());
        const QPointF c = CardFx::screen_rect(_centre).center() - _effects->scenePos();
        guard->setPos(std::floor(c.x() - guard->size().width() / 2),
                      std::floor(c.y() - guard->size().height() / 2));
    };
    centre();
    engine::Tween* t = node->create_tween();
    auto scale = [text, centre](int s) {
        return [text, centre, s] {
            if (text)
                text->set_glyph_scale(s);
            centre();
        };
    };
    t->tween_interval(0.06);
    t->tween_callback(scale(4));
    t->tween_interval(0.06);
    t->tween_callback(scale(3));
    t->tween_interval(0.85);
    t->tween_callback([guard] { if (guard) guard->hide(); });
    t->tween_interval(0.07);
    t->tween_callback([guard] { if (guard) guard->show(); });
    t->tween_interval(0.07);
    t->tween_callback([guard] { if (guard) guard->hide(); });
    t->tween_interval(0.07);
    t->tween_callback([guard] { if (guard) guard->show(); });
    t->tween_interval(0.07);
    t->tween_callback([guard] { if (guard) guard->release(); });
    // Centres once more after the current call, when a layout change made meanwhile has moved the
    // centre.
    call_deferred(centre);
}

void GameTable::_pulse_vector() {
    if (Motion::reduced)
        return;
    _vector_panel->set_pivot(_vector_panel->local_rect().center());
    engine::Tween* t = _vector_panel->create_tween();
    // Two runs of 0.18 seconds up and 0.22 down, 0.8 in all, ending at the normal scale.
    t->set_loops(2);
    t->tween_property(_vector_panel, "scale_xy", QPointF(1.15, 1.15), 0.18)
        .set_trans(engine::Trans::Sine);
    t->tween_property(_vector_panel, "scale_xy", QPointF(1, 1), 0.22).set_trans(engine::Trans::Sine);
}

void GameTable::_flash_seat(int seat, const QColor& color) {
    PlayerSeat* w = _seats.value(seat);
    if (!w)
        return;
    const QColor c = Palette::lightened(color, 0.4);
    engine::Tween* t = w->create_tween();
    // The flash animates self_tint while the turn pulse animates tint, so both can run on one seat
    // without overwriting each other.
    t->tween_property(w, "self_tint", QVector4D(c.redF(), c.greenF(), c.blueF(), 1.f), 0.12);
    t->tween_property(w, "self_tint", QVector4D(1.f, 1.f, 1.f, 1.f), 0.35);
}
