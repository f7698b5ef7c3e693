/*
 * Plays a two-card fight as a timed animation over a layer, along with the versus intro that can
 * precede it. play() stores both sides, adopts their cards into the layer and builds one main
 * tween: backs fly in, cards turn up, special moves run, attacks land and damage is shown. Moves
 * and floating texts run on side tweens next to the main one, so the main one leaves them room by
 * fixed pauses. Sides, cards, backs and shields are parallel lists indexed 0 and 1, with the
 * opponent at 1 - index. Spots and panels come in scene coordinates and _local turns them into
 * layer coordinates. Callbacks hold QPointers because the show, a card or a label may be gone when
 * they fire.
 */
#include "ui/game/pvp_battle.h"

#include "core/bank_text.h"
#include "engine/label.h"
#include "engine/panel.h"
#include "engine/style_box_flat.h"
#include "engine/texture_rect.h"
#include "engine/tr.h"
#include "engine/tween.h"
#include "ui/components/card_view.h"
#include "ui/game/battle_marks.h"
#include "ui/game/damage_fx.h"
#include "ui/motion.h"
#include "ui/palette.h"

#include <cmath>

using engine::Control;
using engine::Ease;
using engine::Trans;
using engine::Tween;

namespace {
// Used for the sideways step in _swap_hands, where a parked card sits CARD_W + 10 = 98 px from the
// hand spot. Card rectangles themselves are sized by CARD.
constexpr double CARD_W = 88.0;
// The typographic minus sign, U+2212, put before damage numbers in place of the ASCII hyphen.
const QChar MINUS(0x2212);

QColor light(const QColor& c, double amount) {
    return Palette::lightened(c, amount);
}

// The hand hooks of a side are optional. Calling an empty std::function throws
// std::bad_function_call, so hooks taken straight from a BattleSide go through here.
void call(const std::function<void()>& fn) {
    if (fn)
        fn();
}
} // namespace

PvpBattle::PvpBattle(Control* layer) : PvpShow(layer) {
    setObjectName(QStringLiteral("PvpBattle"));
}

// Counts down from the length that play() worked out in advance, extras for steals, interceptions
// and a lone critical included. The result is clamped, so a timeline that runs slightly longer
// than planned reports 0 and not a negative time.
double PvpBattle::time_left() const {
    if (!playing())
        return 0.0;
    return std::max(0.0, _length - _elapsed);
}

// Clears whatever is on screen and is also the first step of play() and the last of intro(). The
// three lists are emptied together because the steps index them by side without checking their
// size; clearing one alone would break that pairing.
void PvpBattle::skip() {
    PvpShow::skip();
    _length = 0.0;
    _cards.clear();
    _backs.clear();
    _shields.clear();
}

// The card's resting rectangle during the fight, centred on the side's spot, in layer coordinates.
// Moves, banners and the shield frame are all placed from it.
QRectF PvpBattle::_home(const BattleSide& side) const {
    const QPointF c = _local(side.spot);
    return QRectF(c.x() - CARD.width() / 2.0, c.y() - CARD.height() / 2.0, CARD.width(),
                  CARD.height());
}

// Where a card starts or ends when it travels to or from a hand, in layer coordinates: centred on
// the side's "from" area but kept vertically inside the layer.
QRectF PvpBattle::_hand_spot(const BattleSide& side) const {
    const QPointF c = _local(side.from.center());
    const double h = layer() ? layer()->size().height() : 720.0;
    double top = std::round(c.y() - CARD.height() / 2.0);
    // On a layer 720 high the top stays between 2 and 598. On one only 100 high, h - 122 is -22,
    // so the inner max lifts the upper bound to 2; std::clamp is undefined when its upper bound is
    // below its lower one.
    top = std::clamp(top, 2.0, std::max(2.0, h - 122.0));
    return QRectF(std::round(c.x() - CARD.width() / 2.0), top, CARD.width(), CARD.height());
}

// Picks the wording for the player's own side: "PVP_BATTLE_STEAL_BY" becomes
// "PVP_BATTLE_STEAL_BY_ME" when side.mine is set. Each key passed here therefore needs both forms
// in the translations.
QString PvpBattle::_key(const QString& key, const BattleSide& side) const {
    return side.mine ? key + QStringLiteral("_ME") : key;
}

// Takes a card over for the show: it leaves its present parent, joins the layer at the standard
// size and ignores the mouse. With no card it returns a card back, so callers get a control either
// way. The hidden flag is not applied to that back, which is why _swap_hands hides both of its
// cards itself.
Control* PvpBattle::_adopt(Control* card, bool hidden) {
    if (!card) {
        return _own(_card_back(QRectF(QPointF(), CARD)));
    }
    card->set_mouse_filter(Control::MouseFilter::Ignore);
    card->set_custom_minimum_size(CARD);
    if (card->parentItem())
        card->setParentItem(nullptr);
    layer()->add_child(card);
    card->set_size(CARD);
    card->setVisible(!hidden);
    return _own(card);
}

Control* PvpBattle::_back(const QPointF& local_centre) {
    Control* back = _card_back(QRectF(QPointF(), CARD));
    _centre_on(back, local_centre);
    return _own(back);
}

// Starts a fight, replacing one still running. With reduced motion, no layer or a number of sides
// other than two it returns before adopting any card, so the cards stay with their parents and no
// hit signal comes from this call.
void PvpBattle::play(QList<BattleSide> sides, Control* shake_target) {
    skip();
    if (Motion::reduced || sides.size() != 2 || !layer())
        return;
    // Whole-pixel spots, since nearly all later positions are offsets from them.
    for (BattleSide& s : sides)
        s.spot = QPointF(std::round(s.spot.x()), std::round(s.spot.y()));
    _sides = sides;
    _shake = shake_target;
    Control* veil = _veil(QStringLiteral("VeloPelea"), Palette::BG_DEEP);
    _length = TIME;
    bool steals = false;
    int strikers = 0;
    for (int i = 0; i < 2; ++i) {
        const BattleSide& s = _sides[i];
        // A side without a card gets a null entry instead of being left out, so that index i means
        // the same side in every list. The shield list below is filled the same way.
        Control* card = s.card ? _adopt(s.card) : nullptr;
        if (card)
            card->setPos(_home(s).topLeft());
        _cards.append(card);
        _backs.append(_back(_local(s.from.center())));
        Control* shield = nullptr;
        if (s.shield) {
            shield = _frame(QStringLiteral("Escudo"), _home(s).adjusted(-12, -12, 12, 12),
                            light(SHIELD, 0.4), 2, 8);
            auto box = engine::StyleBoxFlat::make(QColor(SHIELD.red(), SHIELD.green(),
                                                         SHIELD.blue(), int(255 * 0.12)));
            box->set_border_width_all(2);
            box->border_color = light(SHIELD, 0.4);
            box->set_corner_radius_all(8);
            box->anti_aliased = false;
            // The override needs a Panel, so this cast depends on _frame building one.
            static_cast<engine::Panel*>(shield)->add_stylebox_override(QStringLiteral("panel"),
                                                                       box);
            shield->setVisible(false);
        }
        _shields.append(shield);
        steals = steals || s.steal;
        // Counts the attackers that will really strike, by the same conditions as _attacks, so
        // that the planned length matches the steps added there. An intercepted attack adds its
        // own time below.
        if (s.attack && s.card && !s.intercepted)
            ++strikers;
        if (s.intercepted && s.attack && s.card)
            _length += INTERCEPT_TIME;
    }
    // Added once even if both sides steal, because the two steals are started by the same callback
    // and run side by side.
    if (steals)
        _length += STEAL_TIME;
    // The critical pause belongs to _strike. When both cards strike, _clash runs without one, so
    // nothing is added even if both are critical.
    if (strikers == 1)
        for (const BattleSide& s : _sides)
            if (s.attack && s.card && !s.intercepted && s.crit && !s.blocked)
                _length += CRIT_PAUSE;

    QPointer<PvpBattle> self(this);
    Tween* tw = _start();
    _alpha_steps(tw, veil, {0.35, 0.55, 0.7}, 0.05);
    for (int i = 0; i < 2; ++i) {
        Control* back = _backs[i];
        const QPointF to = _home(_sides[i]).topLeft();
        // The second back moves in parallel with the first, so the pair takes 0.3 s and not 0.6.
        // After the 0.15 s of veil steps the cards thus turn up at 0.45 s, and the special moves
        // begin at 0.7 s.
        _move(tw, back, back->pos(), to, 0.3, Trans::Cubic, Ease::Out, i > 0);
    }
    tw->tween_callback([self] {
        if (self)
            self->_turn_up();
    });
    tw->tween_interval(0.1);
    tw->tween_callback([self] {
        if (!self)
            return;
        for (const QPointer<Control>& c : self->_cards)
            if (auto* view = qobject_cast<CardView*>(c.data()))
                view->shine(0.4);
    });
    tw->tween_interval(0.15);
    tw->tween_callback([self] {
        if (self)
            for (int i = 0; i < 2; ++i)
                self->_moves(i);
    });
    // The moves run on side tweens, which this one does not wait for. Without the pause the
    // attacks would start on top of shields, steals and banners.
    const double pause = _moves_pause();
    if (pause > 0)
        tw->tween_interval(pause);
    // Appended now, not from a callback, so start and end points are fixed from _sides while the
    // cards have yet to appear. This is why each move in the attacks states its starting position.
    _attacks(tw);
    tw->tween_interval(0.1);
    tw->tween_callback([self] {
        if (self)
            self->_land();
    });
    tw->tween_interval(0.85);
    _wind_up(tw, veil, {0.45, 0.2, 0.0});
}

// Swaps each back for its card at the same place. A side that played no card keeps its back,
// dimmed and slightly blue, and gets no flash or sparks.
void PvpBattle::_turn_up() {
    _sound(QStringLiteral("carta"));
    for (int i = 0; i < 2; ++i) {
        const BattleSide& s = _sides[i];
        if (_cards[i]) {
            if (_backs[i])
                _backs[i]->setVisible(false);
            _cards[i]->setVisible(true);
            flash(QRectF(s.spot - QPointF(CARD.width() / 2, CARD.height() / 2), CARD), s.color);
            burst(s.spot, s.color, 14);
        } else if (_backs[i]) {
            _backs[i]->set_tint_vector(QVector4D(0.5f, 0.5f, 0.6f, 1.0f));
        }
    }
}

// Time the main tween leaves for the special moves: nothing if neither side has one, else 0.45 s,
// plus STEAL_TIME for a steal. A broken shield just fits in the 0.45: 3 blinks of 0.05, a wait of
// 0.1 and 4 tints of 0.05. Lengthening a move means changing this and the length set in play().
double PvpBattle::_moves_pause() const {
    bool any = false;
    bool steals = false;
    for (int i = 0; i < _sides.size(); ++i) {
        const BattleSide& s = _sides[i];
        const bool has_card = !_cards.value(i).isNull() || s.card;
        any = any || s.shield || s.steal || (has_card && (!s.special.isEmpty() || !s.wild.isEmpty()));
        steals = steals || s.steal;
    }
    if (!any)
        return 0.0;
    return 0.45 + (steals ? STEAL_TIME : 0.0);
}

// Starts all the moves of one side at once, each on its own timing. Special and wild effects need
// a card on the table; a shield or a steal does not.
void PvpBattle::_moves(int index) {
    const BattleSide& s = _sides[index];
    const bool has_card = !_cards[index].isNull();
    if (s.shield)
        _shield(index);
    if (s.steal)
        _steal(index);
    if (has_card && !s.special.isEmpty())
        _special(index);
    if (has_card && !s.wild.isEmpty())
        _wild(index);
}

// Blinks the shield frame into view. An unbroken shield then stays up for the attack; a broken one
// flickers, shatters and disappears before the attack starts.
void PvpBattle::_shield(int index) {
    Control* shield = _shields[index];
    if (!shield)
        return;
    const BattleSide& s = _sides[index];
    _sound(QStringLiteral("escudo"));
    burst(s.spot, SHIELD, 12);
    Tween* tw = _side_tween();
    _blink(tw, shield, 3, 0.05, true, true);
    if (!s.shield_broken)
        return;
    tw->tween_interval(0.1);
    QPointer<Control> sp(shield);
    // Alternates red and normal, ending on normal (i = 3), so the frame has its plain colour when
    // it breaks.
    for (int i = 0; i < 4; ++i) {
        const QVector4D tint = i % 2 == 0 ? QVector4D(1.4f, 0.4f, 0.5f, 1.0f)
                                          : QVector4D(1.0f, 1.0f, 1.0f, 1.0f);
        tw->tween_callback([sp, tint] {
            if (sp)
                sp->set_tint_vector(tint);
        });
        tw->tween_interval(0.05);
    }
    QPointer<PvpBattle> self(this);
    tw->tween_callback([self, sp, index] {
        if (!self || !sp)
            return;
        const BattleSide& side = self->_sides[index];
        self->_sound(QStringLiteral("error"));
        sp->setVisible(false);
        // The shatter effect is created at the first broken shield and kept in _blocks for later
        // ones. It is attached to this object again if it has lost its parent.
        if (!self->_blocks)
            self->_blocks = new DamageFx(self->layer());
        if (!self->_blocks->parentItem())
            self->add_child(self->_blocks);
        const QRectF r(sp->scenePos(), sp->size());
        // Shatters two strips 6 px high, along the top and bottom edges of the frame, not its
        // whole area.
        self->_blocks->shatter(QRectF(r.left(), r.top(), r.width(), 6), SHIELD);
        self->_blocks->shatter(QRectF(r.left(), r.bottom() - 6, r.width(), 6), SHIELD);
        self->burst(side.spot, Palette::RED, 16);
        self->_float_big(engine::Tr::t(QStringLiteral("PVP_BATTLE_SHIELD_BROKEN")), 11,
                         Palette::RED, self->_local(side.spot) - QPointF(0, 84));
    });
}

// Announces the steal at the thief's card and then, in most cases, trades the cards between the
// hands.
void PvpBattle::_steal(int index) {
    const BattleSide& thief = _sides[index];
    const BattleSide& victim = _sides[1 - index];
    _sound(QStringLiteral("trampa"));
    const QRectF home = _home(thief);
    flash(QRectF(layer()->scenePos() + home.topLeft(), home.size()), Palette::ORANGE);
    _shockwave(thief.spot, Palette::ORANGE);
    burst(thief.spot, Palette::ORANGE, 16);
    const QString sub = engine::Tr::t(_key(QStringLiteral("PVP_BATTLE_STEAL_BY"), thief),
                                      {{"nombre", thief.name},
                                       {"rival", victim.name},
                                       {"carta", BankText::localize(thief.takes_name)},
                                       {"da", BankText::localize(thief.gives_name)}});
    _banner(sub, engine::Tr::t(QStringLiteral("PVP_BATTLE_STEAL")), Palette::ORANGE,
            layer()->scenePos().y() + home.bottom() + 4);
    // If the victim's own attack is intercepted, _intercept shows the exchange as part of the
    // attack. Swapping here as well would move the cards and call the hand hooks twice.
    if (!victim.intercepted)
        _swap_hands(index);
}

// Trades one card each way: the taken card leaves the victim and waits beside the thief's hand,
// the given card flies across, then the taken one slides into the freed place. Hooks fire in the
// order victim out, thief out, victim in, thief in. The steps last 1.6 s from when the side tween
// starts, which the main tween does not wait for.
void PvpBattle::_swap_hands(int thief_index) {
    // Copies, not references: the callbacks capture them and run later, when _sides may hold
    // another fight.
    const BattleSide thief = _sides[thief_index];
    const BattleSide victim = _sides[1 - thief_index];
    Control* taken = _adopt(thief.takes);
    Control* given = _adopt(thief.gives);
    taken->setVisible(false);
    given->setVisible(false);
    const QRectF victim_spot = _hand_spot(victim);
    const QRectF thief_spot = _hand_spot(thief);
    const double w = layer()->size().width();
    // The waiting place is to the right of the thief's spot, or to the left if it would pass the
    // edge. On a layer 1280 wide, a spot ending at 1200 gives a right edge of 1298, beyond 1278,
    // so the card waits on the left.
    QRectF park = thief_spot.translated(CARD_W + 10, 0);
    if (park.right() > w - 2)
        park = thief_spot.translated(-(CARD_W + 10), 0);
    taken->setPos(victim_spot.topLeft());
    given->setPos(thief_spot.topLeft());
    QPointer<PvpBattle> self(this);
    QPointer<Control> tp(taken), gp(given);
    // Converts a layer rectangle to scene coordinates, as flash and burst expect. It captures a
    // raw this, so callbacks must check self before they use it.
    const auto scene = [this](const QRectF& r) {
        return QRectF(layer()->scenePos() + r.topLeft(), r.size());
    };
    Tween* tw = _side_tween();
    tw->tween_interval(0.15);
    _blink(tw, taken, 4, 0.07, true, true);
    tw->tween_callback([self, victim, victim_spot, scene] {
        if (!self)
            return;
        self->flash(scene(victim_spot), Palette::ORANGE);
        if (victim.panel)
            self->shake(victim.panel, 4, 0.25);
        call(victim.hand_out);
    });
    tw->tween_interval(0.12);
    tw->tween_callback([self, victim_spot, park] {
        if (self)
            self->_afterimages(victim_spot, park, Palette::ORANGE, light(Palette::ORANGE, 0.4));
    });
    _move(tw, taken, victim_spot.topLeft(), park.topLeft(), 0.35, Trans::Cubic, Ease::In);
    _fly_given(tw, given, thief_spot, victim_spot, [thief] { call(thief.hand_out); },
               [victim] { call(victim.hand_in); });
    _move(tw, taken, park.topLeft(), thief_spot.topLeft(), 0.2, Trans::Cubic, Ease::In);
    tw->tween_callback([self, tp, thief, thief_spot, scene] {
        if (!self)
            return;
        if (tp)
            tp->setVisible(false);
        self->burst(scene(thief_spot).center(), Palette::ORANGE, 12);
        call(thief.hand_in);
    });
}

// Appends the flight of the card given in return to the caller's tween. "shown" runs as it appears
// and "arrived" as it lands; both are called unchecked, so they must not be empty. If the card has
// gone, "shown" is skipped but "arrived" still runs, so the receiving hand gets its update.
void PvpBattle::_fly_given(Tween* tw, Control* card, const QRectF& from, const QRectF& to,
                           std::function<void()> shown, std::function<void()> arrived) {
    QPointer<PvpBattle> self(this);
    QPointer<Control> cp(card);
    tw->tween_callback([self, cp, from, shown] {
        if (!self || !cp)
            return;
        cp->setVisible(true);
        self->flash(QRectF(self->layer()->scenePos() + from.topLeft(), from.size()), Palette::ORANGE);
        shown();
    });
    tw->tween_interval(0.15);
    _move(tw, card, from.topLeft(), to.topLeft(), 0.35, Trans::Cubic, Ease::In);
    tw->tween_callback([self, cp, to, arrived] {
        if (!self)
            return;
        if (cp)
            cp->setVisible(false);
        self->burst(self->layer()->scenePos() + to.center(), Palette::ORANGE, 12);
        arrived();
    });
}

// Puts rays behind the card, with sparks, a ring and a banner naming the special move.
void PvpBattle::_special(int index) {
    const BattleSide& s = _sides[index];
    _sound(QStringLiteral("legendaria"));
    const QImage rays_img = _art(QStringLiteral("carta_rayos.png"));
    // The art is drawn at twice its pixel size. If the image can't be loaded, a square two card
    // widths across keeps the layout valid.
    const QSizeF rs = rays_img.isNull() ? QSizeF(CARD.width() * 2, CARD.width() * 2)
                                        : QSizeF(rays_img.size() * 2);
    auto* rays = new engine::TextureRect(rays_img, QStringLiteral("Rayos"));
    rays->set_stretch(engine::TextureRect::Stretch::Scale);
    rays->set_smooth(false);
    rays->set_mouse_filter(Control::MouseFilter::Ignore);
    rays->set_custom_minimum_size(QSizeF(0, 0));
    layer()->add_child(rays);
    rays->set_rect(QRectF(_local(s.spot) - QPointF(rs.width() / 2, rs.height() / 2), rs));
    // Both are children of the layer, as stackBefore requires, so the rays are drawn beneath the
    // card instead of covering it.
    if (_cards[index])
        rays->stackBefore(_cards[index]);
    _own(rays);
    Tween* tw = _side_tween();
    _blink(tw, rays, 5, 0.06, true, true);
    burst(s.spot, Palette::GOLD, 20);
    _shockwave(s.spot, Palette::GOLD);
    _banner(engine::Tr::t(_key(QStringLiteral("PVP_BATTLE_SPECIAL_BY"), s), {{"nombre", s.name}}),
            s.special.toUpper(), Palette::GOLD,
            layer()->scenePos().y() + _home(s).bottom() + 4);
}

// Like _special but without rays: the card shines, and the banner carries the wild card's name in
// the small text and its vector as the title.
void PvpBattle::_wild(int index) {
    const BattleSide& s = _sides[index];
    _sound(QStringLiteral("trampa"));
    const QRectF home = _home(s);
    flash(QRectF(layer()->scenePos() + home.topLeft(), home.size()), WILD);
    burst(s.spot, WILD, 18);
    _shockwave(s.spot, WILD);
    if (auto* view = qobject_cast<CardView*>(_cards[index].data()))
        view->shine(0.4);
    _banner(engine::Tr::t(_key(QStringLiteral("PVP_BATTLE_WILD_BY"), s),
                          {{"nombre", s.name}, {"comodin", s.wild.toUpper()}}),
            s.wild_vector, WILD, layer()->scenePos().y() + home.bottom() + 4);
}

// Appends the attack steps to the main tween. Interceptions are added inside the loop and strikes
// after it, so a side that still attacks does so once the other's interception is over, whichever
// index it has. Two free attackers clash, one strikes, and with none nothing is added.
void PvpBattle::_attacks(Tween* tw) {
    QList<int> strikers;
    for (int i = 0; i < 2; ++i) {
        const BattleSide& s = _sides[i];
        if (!s.attack || !_cards[i])
            continue;
        if (s.intercepted)
            _intercept(tw, i);
        else
            strikers.append(i);
    }
    if (strikers.size() == 2)
        _clash(tw);
    else if (strikers.size() == 1)
        _strike(tw, strikers.first());
}

// The attacking card flies to the thief's place and is kept there, while the thief's card goes to
// the attacker's hand. It runs on the main tween, so the steps after it wait for it.
void PvpBattle::_intercept(Tween* tw, int attacker) {
    const int thief = 1 - attacker;
    QPointer<PvpBattle> self(this);
    QPointer<Control> card(_cards[attacker]);
    tw->tween_callback([self, thief, attacker] {
        if (!self)
            return;
        const BattleSide& t = self->_sides[thief];
        self->_sound(QStringLiteral("error"));
        self->_banner(engine::Tr::t(self->_key(QStringLiteral("PVP_BATTLE_INTERCEPTED_BY"), t),
                                    {{"nombre", t.name}}),
                      engine::Tr::t(QStringLiteral("PVP_BATTLE_INTERCEPTED")), t.color,
                      self->layer()->scenePos().y() + self->_home(t).bottom() + 4);
        call(self->_sides[attacker].hand_out);
    });
    _move(tw, card, _home(_sides[attacker]).topLeft(), _home(_sides[thief]).topLeft(), 0.35,
          Trans::Cubic, Ease::In);
    _blink(tw, card, 3, 0.05, false, false);
    const BattleSide& t = _sides[thief];
    // Adopted while the timeline is being built, so this card leaves its former parent at the
    // start of the fight, well before _fly_given shows it.
    Control* given = _adopt(t.gives);
    const QRectF from = _hand_spot(t);
    const QRectF to = _hand_spot(_sides[attacker]);
    given->setPos(from.topLeft());
    tw->tween_callback([self, thief] {
        if (self)
            self->burst(self->_sides[thief].spot, self->_sides[thief].color, 14);
    });
    _fly_given(tw, given, from, to, [self, thief] { if (self) call(self->_sides[thief].hand_out); },
               [self, attacker, thief] {
                   if (!self)
                       return;
                   // Both hands are completed at the same moment, when the given card lands; the
                   // intercepted card has reached the thief by then.
                   call(self->_sides[attacker].hand_in);
                   call(self->_sides[thief].hand_in);
               });
    tw->tween_interval(0.2);
}

// Both cards rush to the midpoint, meet and spring back to their places. One critical side is
// enough for the stronger effects.
void PvpBattle::_clash(Tween* tw) {
    const QPointF a = _local(_sides[0].spot), b = _local(_sides[1].spot);
    const QPointF mid(std::round((a.x() + b.x()) / 2), std::round((a.y() + b.y()) / 2));
    const bool crit = _sides[0].crit || _sides[1].crit;
    const QPointF half(CARD.width() / 2, CARD.height() / 2);
    for (int i = 0; i < 2; ++i) {
        const QPointF from = i == 0 ? a : b;
        QPointF dir = mid - from;
        const double len = std::hypot(dir.x(), dir.y());
        // Two spots at the same point would give a zero length; skipping the division leaves a
        // zero direction, and the cards stop at the midpoint.
        if (len > 0)
            dir /= len;
        // Each centre stops 0.45 card widths short of the middle, so the two are 0.9 widths apart
        // and cards side by side overlap by a tenth.
        const QPointF stop = mid - dir * (0.45 * CARD.width());
        _move(tw, _cards[i], from - half, stop - half, 0.16, Trans::Quad, Ease::In, i > 0);
    }
    QPointer<PvpBattle> self(this);
    tw->tween_callback([self, mid, crit] {
        if (!self)
            return;
        const QPointF at = self->layer()->scenePos() + mid;
        self->_sound(QStringLiteral("golpe"));
        self->_shockwave(at, self->_sides[0].color);
        self->burst(at, self->_sides[0].color, 18);
        self->burst(at, self->_sides[1].color, 18);
        self->burst(at, Qt::white, 8);
        self->_slash(mid);
        if (crit) {
            self->_rays(mid);
            self->burst(at, Palette::YELLOW, 24);
        }
        if (self->_shake)
            self->shake(self->_shake, crit ? 10 : 7, crit ? 0.45 : 0.35);
    });
    for (int i = 0; i < 2; ++i) {
        const QPointF from = i == 0 ? a : b;
        QPointF dir = mid - from;
        const double len = std::hypot(dir.x(), dir.y());
        if (len > 0)
            dir /= len;
        // The same stopping point as on the way in, so the return begins exactly where the rush
        // ended and the card doesn't jump.
        const QPointF stop = mid - dir * (0.45 * CARD.width());
        _move(tw, _cards[i], stop - half, from - half, 0.3, Trans::Back, Ease::Out, i > 0);
    }
}

// One card draws back, rams the other and returns. The target stays put apart from a shake when it
// is hit.
void PvpBattle::_strike(Tween* tw, int attacker) {
    const int target = 1 - attacker;
    const BattleSide& s = _sides[attacker];
    const BattleSide& t = _sides[target];
    // A block counts only with a shield that is still whole, and it cancels the critical, so the
    // two sets of effects can't be mixed.
    const bool blocked = s.blocked && t.shield && !t.shield_broken;
    const bool crit = s.crit && !blocked;
    const QPointF from = _local(s.spot), to = _local(t.spot);
    QPointF dir = to - from;
    const double len = std::hypot(dir.x(), dir.y());
    if (len > 0)
        dir /= len;
    // With a block the centres stop 1.05 card widths apart, so level cards do not touch. An open
    // hit stops at 0.6, pushing the attacker 0.4 widths into the target.
    const QPointF ram = to - dir * ((blocked ? 1.05 : 0.6) * CARD.width());
    // Half a width ahead of the attacker's centre, which is its leading edge in a level attack:
    // 0.55 widths from the target's centre when blocked, 0.1 when not. The sparks start here.
    const QPointF impact = ram + dir * (CARD.width() / 2);
    const QPointF half(CARD.width() / 2, CARD.height() / 2);
    const QPointF wind = from - dir * 10.0;
    Control* card = _cards[attacker];
    QPointer<PvpBattle> self(this);
    if (crit) {
        tw->tween_callback([self, attacker] {
            if (!self)
                return;
            const BattleSide& side = self->_sides[attacker];
            const QRectF home = self->_home(side);
            self->flash(QRectF(self->layer()->scenePos() + home.topLeft(), home.size()),
                        Palette::YELLOW);
            self->burst(side.spot, Palette::YELLOW, 12);
        });
        // This is the pause that play() adds to _length for a lone critical striker.
        tw->tween_interval(CRIT_PAUSE);
    }
    _move(tw, card, from - half, wind - half, 0.12, Trans::Sine, Ease::InOut);
    if (crit)
        tw->tween_callback([self, wind, ram, half] {
            if (self)
                self->_afterimages(QRectF(wind - half, CARD), QRectF(ram - half, CARD),
                                   Palette::YELLOW, PALE);
        });
    _move(tw, card, wind - half, ram - half, 0.14, Trans::Quad, Ease::In);
    tw->tween_callback([self, attacker, target, blocked, crit, impact, to] {
        if (!self)
            return;
        const BattleSide& a = self->_sides[attacker];
        const QPointF origin = self->layer()->scenePos();
        if (blocked) {
            self->_sound(QStringLiteral("escudo"));
            const QSizeF big(CARD.width() * 1.5, CARD.height() * 1.5);
            self->flash(QRectF(origin + to - QPointF(big.width() / 2, big.height() / 2), big),
                        SHIELD);
            self->burst(origin + impact, SHIELD, 16);
            self->burst(origin + impact, Qt::white, 6);
            self->_float_big(engine::Tr::t(QStringLiteral("PVP_BATTLE_BLOCKED")), 14, SHIELD,
                             to + QPointF(0, 80));
            if (self->_shake)
                self->shake(self->_shake, 2, 0.2);
            // A block ends here with its light shake; the slash, the ring and the shaking of the
            // target are for hits that get through.
            return;
        }
        self->_sound(QStringLiteral("golpe"));
        self->_shockwave(origin + to, a.color);
        self->burst(origin + impact, a.color, 20);
        self->burst(origin + impact, Palette::RED, 10);
        self->_slash(to);
        if (crit) {
            self->_rays(to);
            self->burst(origin + impact, Palette::YELLOW, 24);
        }
        if (self->_shake)
            self->shake(self->_shake, crit ? 10 : 6, crit ? 0.45 : 0.35);
        if (Control* victim = self->_cards.value(target))
            self->shake(victim, crit ? 7 : 4, 0.3);
    });
    _move(tw, card, ram - half, from - half, blocked ? 0.32 : 0.25, Trans::Back, Ease::Out);
}

// Shows the damage on each side that took some, then emits hit. The signal comes even if nobody
// was hurt, so listeners can use it as the moment when the result counts.
void PvpBattle::_land() {
    bool crit_sound = false;
    for (int i = 0; i < 2; ++i) {
        if (_sides[i].damage > 0)
            _damage(i);
        const BattleSide& s = _sides[i];
        crit_sound = crit_sound || (s.crit && s.attack && !s.intercepted);
    }
    if (crit_sound)
        _sound(QStringLiteral("critico"));
    emit hit(_sides);
}

// "index" is the side that was hurt, so the critical and blocked flags are read from the other
// one. Damage that comes through a block is written in the shield colour instead of red.
void PvpBattle::_damage(int index) {
    const BattleSide& s = _sides[index];
    const BattleSide& attacker = _sides[1 - index];
    const bool crit = attacker.crit && !attacker.blocked;
    const QPointF at = _local(s.spot);
    _float_big(QString(MINUS) + QString::number(s.damage), crit ? 44 : 34,
               attacker.blocked ? SHIELD : Palette::RED, at - QPointF(0, 8));
    if (crit) {
        engine::Label* label =
            _float_big(engine::Tr::t(QStringLiteral("PVP_BATTLE_CRITICAL")), 20, Palette::YELLOW,
                       at + QPointF(0, 82));
        QPointer<engine::Label> lp(label);
        Tween* tw = _side_tween();
        // _float_big sets its own colour after 0.06 s. Starting at 0.1 lets this flicker have the
        // last word on the label.
        tw->tween_interval(0.1);
        // Eight changes of 0.07 s end at 0.66 s, just as the label starts to rise, and the last
        // one (i = 7) leaves it yellow.
        for (int i = 0; i < 8; ++i) {
            const QColor c = i % 2 == 0 ? QColor(Qt::white) : Palette::YELLOW;
            tw->tween_callback([lp, c] {
                if (lp)
                    lp->set_font_color(c);
            });
            tw->tween_interval(0.07);
        }
    }
    burst(s.spot, Palette::RED, 10);
    // A panel outside the tree has no useful place on screen, so it gets neither flash nor shake.
    if (s.panel && s.panel->tree()) {
        flash(screen_rect(s.panel), Palette::RED);
        shake(s.panel, 4, 0.3);
    }
}

// Text that appears white, takes its colour after 0.06 s, holds for 0.6 s, climbs 12 px in three
// steps and hides at 0.9 s. The centre is in layer coordinates, unlike the points given to burst.
// The label is returned so the caller can add effects, but it may go away before they finish.
engine::Label* PvpBattle::_float_big(const QString& text, int size, const QColor& color,
                                     const QPointF& local_centre) {
    engine::Label* label = _label(QStringLiteral("TextoGrande"), text, size, Qt::white, 6);
    _centre_on(label, local_centre);
    QPointer<engine::Label> lp(label);
    Tween* tw = _side_tween();
    tw->tween_interval(0.06);
    tw->tween_callback([lp, color] {
        if (lp)
            lp->set_font_color(color);
    });
    tw->tween_interval(0.6);
    for (int i = 0; i < 3; ++i) {
        tw->tween_callback([lp] {
            if (lp)
                lp->setPos(lp->pos() - QPointF(0, 4));
        });
        tw->tween_interval(0.08);
    }
    tw->tween_callback([lp] {
        if (lp)
            lp->setVisible(false);
    });
    return label;
}

// Leaves two empty frames at 35% and 65% of the way from a to b, both in layer coordinates. They
// appear after 0.04 and 0.08 s and stay 0.12 s each, so the trail follows the card's direction.
void PvpBattle::_afterimages(const QRectF& a, const QRectF& b, const QColor& first,
                             const QColor& second) {
    for (int k = 0; k < 2; ++k) {
        const double f = k == 0 ? 0.35 : 0.65;
        const QRectF r(a.topLeft() + (b.topLeft() - a.topLeft()) * f, a.size());
        Control* ghost = _frame(QStringLiteral("Estela"), r, k == 0 ? first : second, 2, 3);
        ghost->setVisible(false);
        QPointer<Control> gp(ghost);
        Tween* tw = _side_tween();
        tw->tween_interval(k == 0 ? 0.04 : 0.08);
        tw->tween_callback([gp] {
            if (gp)
                gp->setVisible(true);
        });
        tw->tween_interval(0.12);
        _release(tw, ghost);
    }
}

void PvpBattle::_slash(const QPointF& local) {
    auto* mark = new BattleSlash(local);
    // The mark covers the whole layer from its origin, so the layer point it was given is valid in
    // its own coordinates too. _rays and burst size theirs the same way.
    mark->set_rect(QRectF(QPointF(), layer()->size()));
    layer()->add_child(mark);
}

void PvpBattle::_rays(const QPointF& local) {
    auto* mark = new BattleRays(local);
    mark->set_rect(QRectF(QPointF(), layer()->size()));
    layer()->add_child(mark);
    _own(mark);
}

// Blinks a frame around a scene rectangle. Areas at least 90% as wide as the layer are left out:
// on one 1280 wide, anything from 1152 up. It checks reduced motion and the layer itself and uses
// the frame's own tween, so it doesn't need a fight in progress.
void PvpBattle::flash(const QRectF& rect, const QColor& color) {
    if (Motion::reduced || !layer() || rect.width() >= 0.9 * layer()->size().width())
        return;
    Control* frame = _frame(QStringLiteral("Destello"), _local(rect), light(color, 0.4), 2, 3,
                            false);
    Tween* tw = frame->create_tween();
    // Visible on odd steps: hidden, shown, hidden, shown, 0.05 s each, and then the frame is
    // released.
    _steps(tw, frame, 4, 0.05, [](Control* f, int i) { f->setVisible(i % 2 == 1); });
    _release(tw, frame);
}

void PvpBattle::burst(const QPointF& at, const QColor& color, int amount) {
    if (Motion::reduced || !layer())
        return;
    auto* sparks = new BattleSparks(_local(at), color, amount);
    sparks->set_rect(QRectF(QPointF(), layer()->size()));
    layer()->add_child(sparks);
}

// A ring that grows around a card-sized area in three steps. It has no check for reduced motion;
// its callers here run under play() or intro(), which have already returned in that case.
void PvpBattle::_shockwave(const QPointF& at, const QColor& color) {
    if (!layer())
        return;
    const QPointF c = _local(at);
    const QRectF base(c - QPointF(CARD.width() / 2, CARD.height() / 2), CARD);
    Control* ring = _frame(QStringLiteral("Onda"), base.adjusted(-4, -4, 4, 4), light(color, 0.4),
                           2, 4, false);
    Tween* tw = ring->create_tween();
    _steps(tw, ring, 3, 0.05, [base](Control* r, int i) {
        const int grow = 4 + 8 * i; // 4, 12, 20 px out
        r->set_rect(base.adjusted(-grow, -grow, grow, grow));
    });
    _release(tw, ring);
}

// A band as wide as the layer that slides in from the left, holds and leaves to the right, 1 s in
// all. Note the order of the arguments: the small text comes before the title. "y" is a scene
// coordinate, converted below.
void PvpBattle::_banner(const QString& subtitle, const QString& title, const QColor& color,
                        double y) {
    if (!layer())
        return;
    const double w = layer()->size().width();
    auto* band = new engine::Panel(QStringLiteral("Cartel"));
    auto box = engine::StyleBoxFlat::make(Palette::darkened(color, 0.55));
    box->border = {0, 2, 0, 2};
    box->border_color = light(color, 0.2);
    box->anti_aliased = false;
    band->add_stylebox_override(QStringLiteral("panel"), box);
    band->set_mouse_filter(Control::MouseFilter::Ignore);
    auto* sub = new engine::Label(subtitle, QStringLiteral("Subtitulo"));
    sub->set_font_size(9);
    sub->set_font_color(Palette::TEXT);
    auto* head = new engine::Label(title, QStringLiteral("Titulo"));
    head->set_theme_type_variation(QStringLiteral("Titulo"));
    head->set_font_size(16);
    head->set_font_color(light(color, 0.35));
    head->set_outline(4, Palette::BG_DEEP);
    band->add_child(sub);
    band->add_child(head);
    const QSizeF ss = sub->minimum_size(), hs = head->minimum_size();
    const double h = std::max(ss.height(), hs.height()) + 8;
    // Both texts are laid out as one row with an 8 px gap and centred together. With widths of 100
    // and 92 on a layer 1280 wide, the row is 200, starts at 540, and the title begins at 648.
    const double row = ss.width() + 8 + hs.width();
    const double x0 = std::round((w - row) / 2);
    sub->set_rect(QRectF(QPointF(x0, std::round((h - ss.height()) / 2)), ss));
    head->set_rect(QRectF(QPointF(x0 + ss.width() + 8, std::round((h - hs.height()) / 2)), hs));
    layer()->add_child(band);
    const double top = std::round(y - layer()->scenePos().y());
    band->set_rect(QRectF(-w, top, w, h));
    Tween* tw = band->create_tween();
    _move(tw, band, QPointF(-w, top), QPointF(0, top), 0.2, Trans::Cubic, Ease::Out);
    tw->tween_interval(0.6);
    _move(tw, band, QPointF(0, top), QPointF(w, top), 0.2, Trans::Cubic, Ease::In);
    _release(tw, band);
}

// Sends a card back from one scene rectangle to another and marks its arrival. The back runs its
// own tween and releases itself at the end, even if the battle object has gone; only the sparks
// and the flash need that object.
void PvpBattle::_stolen_card(const QRectF& from, const QRectF& to, const QColor& color) {
    if (!layer())
        return;
    const QImage img = _art(QStringLiteral("carta_dorso.png"));
    const QSizeF size = img.isNull() ? QSizeF(34, 46) : QSizeF(img.size());
    Control* back = _card_back(QRectF(QPointF(), size));
    const QPointF a = _local(from.center()) - QPointF(size.width() / 2, size.height() / 2);
    const QPointF b = _local(to.center()) - QPointF(size.width() / 2, size.height() / 2);
    back->setPos(a);
    QPointer<Control> bp(back);
    QPointer<PvpBattle> self(this);
    Tween* tw = back->create_tween();
    _move(tw, back, a, b, 0.45, Trans::Cubic, Ease::InOut);
    tw->tween_callback([self, bp, to, color] {
        if (self) {
            self->burst(to.center(), color, 12);
            self->flash(to, color);
        }
        if (bp)
            bp->release();
    });
}

// Presents the two players: bands slide in from both sides, "VS" drops 90 px into the middle, the
// fight text blinks, and everything leaves again. Like play(), it first clears what was running
// and shows nothing under reduced motion.
void PvpBattle::intro(const IntroSide& left, const IntroSide& right, Control* shake_target) {
    skip();
    if (Motion::reduced || !layer())
        return;
    _shake = shake_target;
    Control* veil = _veil(QStringLiteral("VeloPelea"), Palette::BG_DEEP);
    const QSizeF area = layer()->size();
    const QPointF centre(std::round(area.width() / 2), std::round(area.height() / 2));
    Control* lb = _intro_band(left, true);
    Control* rb = _intro_band(right, false);
    const double top = std::round((area.height() - lb->size().height()) / 2);
    const QPointF l_out(-lb->size().width(), top), l_in(-30, top);
    const QPointF r_out(area.width(), top), r_in(std::round(area.width() / 2) - 30, top);
    lb->setPos(l_out);
    rb->setPos(r_out);
    engine::Label* vs = _label(QStringLiteral("VS"), QStringLiteral("VS"), 44, Palette::YELLOW, 8);
    vs->setVisible(false);
    engine::Label* fight = _label(QStringLiteral("Lucha"),
                                  engine::Tr::t(QStringLiteral("PVP_INTRO_FIGHT")), 16,
                                  Palette::TEXT, 5);
    _centre_on(fight, centre + QPointF(0, 88));
    fight->setVisible(false);
    const QPointF vs_half(vs->size().width() / 2, vs->size().height() / 2);
    QPointer<PvpBattle> self(this);
    QPointer<engine::Label> vp(vs), fp(fight);
    Tween* tw = _start();
    _alpha_steps(tw, veil, {0.4, 0.65, 0.8}, 0.05);
    _move(tw, lb, l_out, l_in, 0.3, Trans::Cubic, Ease::Out);
    _move(tw, rb, r_out, r_in, 0.3, Trans::Cubic, Ease::Out, true);
    tw->tween_callback([vp] {
        if (vp)
            vp->setVisible(true);
    });
    _move(tw, vs, centre - QPointF(0, 90) - vs_half, centre - vs_half, 0.14, Trans::Quad,
          Ease::In);
    // Copied because left and right are references from the caller, which may no longer exist when
    // the impact callback fires.
    const QColor lc = left.color, rc = right.color;
    tw->tween_callback([self, centre, lc, rc] {
        if (!self)
            return;
        const QPointF at = self->layer()->scenePos() + centre;
        self->_sound(QStringLiteral("golpe"));
        self->_shockwave(at, Palette::YELLOW);
        self->burst(at, lc, 20);
        self->burst(at, rc, 20);
        self->_slash(centre);
        if (self->_shake)
            self->shake(self->_shake, 7, 0.35);
    });
    tw->tween_interval(0.25);
    tw->tween_callback([self] {
        if (self)
            self->_sound(QStringLiteral("encontrada"));
    });
    _blink(tw, fight, 3, 0.07, true, true);
    // Holds until the bands leave at 2.05 s. By then 0.84 s have gone on the veil (0.15), the
    // bands (0.3), the VS drop (0.14) and the wait (0.25), and 0.21 on the blinking, which leaves
    // 1 s. A change to any of those steps must be carried into this sum.
    tw->tween_interval(2.05 - 0.84 - 0.21);
    _move(tw, lb, l_in, l_out, 0.25, Trans::Cubic, Ease::In);
    _move(tw, rb, r_in, r_out, 0.25, Trans::Cubic, Ease::In, true);
    tw->tween_callback([vp, fp] {
        if (vp)
            vp->setVisible(false);
        if (fp)
            fp->setVisible(false);
    });
    _alpha_steps(tw, veil, {0.5, 0.25, 0.0}, 0.05);
    // Ends through skip(), so the veil, bands and labels are cleared the same way as when the
    // intro is cut short.
    tw->tween_callback([self] {
        if (self)
            self->skip();
    });
}
