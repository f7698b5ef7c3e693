// The duel table's resistance bars with their deferred hits, the battle and intro calls, the
// wildcard smoke and the shows that end the duel.
#include "ui/game/pvp_table.h"

#include "core/pvp_match.h"
#include "engine/box_container.h"
#include "engine/label.h"
#include "engine/panel.h"
#include "engine/scene_tree.h"
#include "engine/style_box_flat.h"
#include "engine/tr.h"
#include "engine/tween.h"
#include "net/wire.h"
#include "ui/components/card_view.h"
#include "ui/game/damage_fx.h"
#include "ui/game/pvp_battle.h"
#include "ui/game/pvp_deck_out.h"
#include "ui/game/pvp_ending.h"
#include "ui/game/pvp_finale.h"
#include "ui/game/wild_smoke.h"
#include "ui/kit/lobby_ui.h"
#include "ui/motion.h"
#include "ui/palette.h"

#include <QJsonArray>
#include <cmath>

using engine::Control;

namespace {
// A control outside the tree or already being released counts as gone, so a row awaiting deletion
// is not mistaken for its replacement of the same name.
bool alive(const Control* c) {
    return c && c->tree() && !c->is_releasing();
}
} // namespace

// The floor of 1 keeps the bar ratios from dividing by zero when the state carries 0 or less. A
// state without the key falls back to the match's own constant.
int PvpTable::_max_resistance() const {
    return std::max(1, _state.value(wire::key::START_RESISTANCE).toInt(PvpMatch::RESISTANCE));
}

// Zero without a battle overlay, so the delays in _end_match can add this value unconditionally.
double PvpTable::_battle_left() const {
    return _battle ? _battle->time_left() : 0.0;
}

// Builds a fresh row on each call and remembers the last value per row name, which is how a loss
// is noticed. A loss on a live bar isn't shown at once: the row is drawn with the old total and
// the difference waits in _pending_hits until the blow lands. With 20 shown before and 14 now, 6
// goes into the pending hits and the row still reads 20; _bar_hit later drains it to 14.
Control* PvpTable::_resistance_row(int value, const QColor& color, const QString& name, int width) {
    // The default is the new value itself, so the first draw of a name never counts as a loss.
    const int before = _shown_resistance.value(name, value);
    _shown_resistance.insert(name, value);
    const bool live_bar = LIVE_BARS().contains(name);
    const bool live = live_bar && !Motion::reduced;
    if (value < before && live_bar) {
        // Added up rather than overwritten, so two losses before a flush, say 4 and then 3, play
        // as one hit of 7.
        _pending_hits[name] += before - value;
        // One deferred call serves every loss recorded before it runs. While a battle still holds
        // _hit_done at false, that call leaves the hits where they are and _on_hit flushes them
        // instead.
        if (!_flush_queued) {
            _flush_queued = true;
            // The table may be destroyed before the deferred call runs, hence the guarded pointer
            // in place of a bare this.
            QPointer<PvpTable> self(this);
            call_deferred([self] {
                if (!self)
                    return;
                self->_flush_queued = false;
                if (self->_hit_done)
                    self->_flush_hits();
            });
        }
    }
    // Pending losses are added back so that repeated redraws before the blow keep showing the old
    // total. With reduced motion the row shows the real value straight away.
    const int shown = live ? value + _pending_hits.value(name) : value;
    const int most = _max_resistance();

    auto* row = new engine::HBoxContainer(name);
    row->set_separation(4);
    row->set_mouse_filter(MouseFilter::Ignore);
    auto* bar = new engine::Panel(QStringLiteral("Barra"));
    bar->add_stylebox_override(QStringLiteral("panel"),
                               Palette::neon_box(Palette::darkened(color, 0.3), QColor::fromRgbF(0.02f, 0.02f, 0.05f, 0.95f), 1, 0));
    bar->set_custom_minimum_size(QSizeF(width, BAR_HEIGHT));
    bar->set_v_size_flags(SHRINK_CENTER);
    bar->set_mouse_filter(MouseFilter::Ignore);
    row->add_child(bar);
    // Each fill owns its style box: the bar effects change it in place.
    auto* fill = new engine::Panel(QStringLiteral("Relleno"));
    // Integer division sets the threshold: with a maximum of 20 it is 6, so 6 is drawn red and 7
    // is not.
    const bool low = shown <= most / 3;
    auto box = engine::StyleBoxFlat::make(low ? Palette::RED : color);
    box->set_corner_radius_all(3);
    box->anti_aliased = false;
    const double inner = width - 2.0;
    // The clamp keeps the fill inside the frame when the total lies below zero or above the
    // maximum. For a width of 102, 10 out of 20 gives 50 of the 100 inner pixels.
    const double w = std::round(inner * std::clamp(double(shown) / most, 0.0, 1.0));
    // A partly filled bar gets a straight right edge. At width 102 the limit is 99.5, so a full
    // fill of 100 keeps its round corners and 99 loses them.
    if (w < width - 2.5)
        box->radius_of[engine::StyleBoxFlat::TOP_RIGHT] = box->radius_of[engine::StyleBoxFlat::BOTTOM_RIGHT] = 0;
    fill->add_stylebox_override(QStringLiteral("panel"), box);
    fill->set_mouse_filter(MouseFilter::Ignore);
    fill->set_rect(QRectF(1, 1, w, BAR_HEIGHT - 2));
    bar->add_child(fill);
    engine::Label* label = LobbyUi::plain_label(QStringLiteral("%1 / %2").arg(shown).arg(most), 8);
    label->setObjectName(QStringLiteral("Valor"));
    row->add_child(label);
    // An empty bar doesn't pulse, although it counts as low.
    if (shown > 0 && low && !Motion::reduced) {
        QPointer<engine::Panel> fp(fill);
        // The row has no parent yet at this point, and the tween is made only once the fill is in
        // the tree. A redraw may also delete the fill first, which the guarded pointer catches.
        call_deferred([fp] {
            if (!fp || !fp->tree())
                return;
            engine::Tween* tw = fp->create_tween();
            tw->set_loops(0);
            tw->tween_property(fp, "self_tint", QVector4D(1.5f, 1.2f, 1.2f, 1.0f), 0.35).set_trans(engine::Trans::Sine);
            tw->tween_property(fp, "self_tint", QVector4D(0.75f, 0.75f, 0.75f, 1.0f), 0.35).set_trans(engine::Trans::Sine);
        });
    }
    return row;
}

// Marks critical blows under the name of the bar that suffers them: my critical attack is filed
// under the rival's bar. Intercepted attacks are left out. Setting _hit_done before the flush also
// lets losses recorded from now on play through their own deferred call.
void PvpTable::_on_hit(const QList<BattleSide>& sides) {
    _crit_hits.clear();
    for (const BattleSide& side : sides)
        if (side.crit && side.attack && !side.intercepted)
            _crit_hits.insert(side.mine ? QStringLiteral("ResistenciaRival") : QStringLiteral("MiResistencia"), true);
    _hit_done = true;
    _flush_hits();
}

// Both tables are emptied before the first bar is touched, so no hit plays twice and a loss
// recorded meanwhile belongs to the next batch. A bar without a crit entry gets false.
void PvpTable::_flush_hits() {
    const QHash<QString, int> hits = std::exchange(_pending_hits, {});
    const QHash<QString, bool> crits = std::exchange(_crit_hits, {});
    for (auto it = hits.constBegin(); it != hits.constEnd(); ++it)
        _bar_hit(it.key(), it.value(), crits.value(it.key()));
}

// Searches the whole subtree instead of stopping at the first match, because rows are rebuilt and
// an outgoing one can share the name. Rows being released are skipped, and among the remaining
// ones the last visited wins. Any name other than MiResistencia is looked up on the rival's side.
Control* PvpTable::_live_row(const QString& name) const {
    Control* owner = name == QLatin1String("MiResistencia") ? static_cast<Control*>(_own_column) : _rival_holder;
    if (!owner)
        return nullptr;
    Control* found = nullptr;
    // A std::function, because a plain lambda has no name by which to call itself.
    std::function<void(QGraphicsItem*)> walk = [&](QGraphicsItem* item) {
        for (QGraphicsItem* child : item->childItems()) {
            auto* c = dynamic_cast<Control*>(child->toGraphicsObject());
            if (!c)
                continue;
            if (c->objectName() == name && alive(c))
                found = c;
            walk(child);
        }
    };
    walk(owner);
    return found;
}

// Plays one loss on the row that is current now, not the one that existed when the loss was
// recorded. A bar that is missing or has no width yet gets one more try on the next frame; waited
// marks that second try, after which the hit is dropped instead of retrying forever.
void PvpTable::_bar_hit(const QString& name, int loss, bool crit, bool waited) {
    Control* row = _live_row(name);
    Control* bar = row ? row->find<Control>(QStringLiteral("Barra")) : nullptr;
    if ((!bar || bar->size().width() <= 0) && !waited) {
        QPointer<PvpTable> self(this);
        call_next_frame([self, name, loss, crit] {
            if (self)
                self->_bar_hit(name, loss, crit, true);
        });
        return;
    }
    if (!bar || bar->size().width() <= 0)
        return;
    const bool mine = name == QLatin1String("MiResistencia");
    // The state already holds the total after the loss, so value + loss is where the drain starts.
    const int value = _state.value(mine ? "tu_resistencia" : "resistencia_rival").toInt();
    const int most = _max_resistance();
    _bar_fx->drain(row, value + loss, value, most, crit);
    const QRectF r = CardFx::screen_rect(bar);
    const double inner = r.width() - 2;
    // Finds the strip that was lost, using the same one-pixel border as the fill. With 100 inner
    // pixels, a maximum of 20 and a drop from 20 to 14, it runs from 70 to 100. It is never
    // narrower than 2 pixels, so a tiny loss remains visible.
    const double from_x = r.left() + 1 + inner * std::clamp(double(value) / most, 0.0, 1.0);
    const double to_x = r.left() + 1 + inner * std::clamp(double(value + loss) / most, 0.0, 1.0);
    const QRectF lost(from_x, r.top() + 1, std::max(2.0, to_x - from_x), r.height() - 2);
    _bar_fx->bar_hit(lost, _low(value) ? Palette::RED : (mine ? ME_COLOR : RIVAL_PANEL_COLOR));
    // The low-resistance alert fires once per bar name, since the entry in _alerted suppresses
    // later ones. If the player panel isn't found, the bar's own rectangle takes its place.
    if (_low(value) && !_alerted.value(name)) {
        _alerted.insert(name, true);
        Control* panel = mine ? _own_panel : _rival_holder->find<Control>(QStringLiteral("Ficha"));
        _bar_fx->alert(panel ? CardFx::screen_rect(panel) : r, r);
    }
}

// Translates one seat's part of the reveal into what the battle overlay needs. The action's kind
// picks the card face, while damage, interception and shield results come from the reveal's
// per-seat tables. An unknown kind leaves the card unset.
BattleSide PvpTable::_battle_side(int seat) const {
    const bool mine = seat == _me();
    const QJsonObject action = _reveal.action(seat);
    const QString kind = action.value("tipo").toString();
    const QSizeF size = PvpBattle::CARD;
    BattleSide side;
    side.name = _name(seat);
    side.mine = mine;
    side.color = mine ? ME_COLOR : RIVAL_COLOR;
    if (kind == QLatin1String("ataque"))
        side.card = _face(_card_record(action.value(mine ? "carta" : "visible").toString()), size);
    else if (kind == QLatin1String("comodin"))
        side.card = _wild_face(action.value("comodin").toString(), size);
    else if (kind == QLatin1String("av"))
        side.card = _move_face(QStringLiteral("av"), size);
    else if (kind == QLatin1String("roba_rival"))
        side.card = _move_face(QStringLiteral("roba"), size);
    else if (kind == QLatin1String("especial"))
        side.card = _special_face(action.value("especial").toString(), size);
    side.from = CardFx::screen_rect(mine ? static_cast<Control*>(_hand_row) : _rival_holder);
    side.panel = mine ? static_cast<Control*>(_own_column) : _rival_holder;
    const QJsonObject attack = _reveal.ataques.value(seat);
    // A seat listed in ataques counts as attacking even when its action was of another kind.
    side.attack = kind == QLatin1String("ataque") || _reveal.ataques.contains(seat);
    side.intercepted = _reveal.interceptado.contains(seat);
    side.damage = _reveal.damage_to(seat);
    if (kind == QLatin1String("ataque")) {
        const int value = _card_record(action.value(mine ? "carta" : "visible").toString()).value("valor").toInt();
        const int dano = attack.value("dano").toInt();
        // Critical means at least double the card's printed value, and not an attack marked
        // con_av: a card of 4 needs 8 damage, and 7 is not enough. The value > 0 test stops a card
        // without a value from always qualifying.
        side.crit = !attack.value("con_av").toBool() && value > 0 && dano >= 2 * value;
    }
    side.blocked = attack.value("con_av").toBool();
    side.shield = kind == QLatin1String("av");
    side.shield_broken = side.shield && _reveal.av_anulado.contains(seat);
    const QJsonObject steal = _reveal.roba.value(seat);
    // Only a steal resolved against the rival shows the exchange of two cards; any other outcome
    // leaves the names empty.
    side.steal = kind == QLatin1String("roba_rival") && steal.value("con").toString() == QLatin1String("rival");
    if (side.steal) {
        side.takes_name = steal.value("recibe").toString();
        side.gives_name = steal.value("entrega").toString();
        side.takes = _face(_card_record(side.takes_name), size);
        side.gives = _face(_card_record(side.gives_name), size);
    }
    if (kind == QLatin1String("especial"))
        side.special = action.value("especial").toString();
    if (kind == QLatin1String("comodin")) {
        side.wild = action.value("comodin").toString();
        if (side.wild.isEmpty())
            side.wild = engine::Tr::t(QStringLiteral("PVP_WILDCARD"));
        const QString vector = _reveal.comodin.value(seat).value("vector").toString();
        // The vector is named only for my own wildcard. The rival's gets the general exposed tag.
        side.wild_vector = mine && !vector.isEmpty()
                               ? engine::Tr::t(Palette::vector_key(vector)).toUpper()
                               : engine::Tr::t(QStringLiteral("PVP_VECTOR_EXPOSED_TAG"));
    }
    const QPointF centre = CardFx::screen_rect(_arena_row).center();
    // My card stands 115 to the right of the arena's centre and the rival's 115 to the left.
    side.spot = centre + QPointF(mine ? 115 : -115, 0);
    return side;
}

// Starts the battle overlay for an open reveal. When exactly one side steals, the hands are first
// redrawn through _swap, and the overlay's hand_out and hand_in callbacks then move the exchange
// forward step by step.
void PvpTable::_play_battle() {
    if (Motion::reduced || !_battle || !_reveal.open)
        return;
    QList<BattleSide> sides = {_battle_side(_rival()), _battle_side(_me())};
    _swap.clear();
    QList<int> thieves;
    for (const BattleSide& s : sides)
        if (s.steal && !s.takes_name.isEmpty())
            thieves.append(s.mine ? _me() : _rival());
    // With two thieves no staged swap is set up, and the hands stay as the state has them.
    if (thieves.size() == 1) {
        const int thief = thieves.first();
        const BattleSide& t = sides[thief == _me() ? 1 : 0];
        _swap.insert(thief, {t.gives_name, t.takes_name, 0});
        // Seats are 0 and 1, so 1 - thief is the other one. Its entry mirrors the thief's: what
        // one gives, the other takes.
        _swap.insert(1 - thief, {t.takes_name, t.gives_name, 0});
        for (BattleSide& s : sides) {
            const int seat = s.mine ? _me() : _rival();
            QPointer<PvpTable> self(this);
            s.hand_out = [self, seat] {
                if (self)
                    self->_advance_swap(seat, 1);
            };
            s.hand_in = [self, seat] {
                if (self)
                    self->_advance_swap(seat, 2);
            };
        }
        _draw_rival();
        _draw_own();
        _paint_names();
    }
    _battle->play(sides, this);
    _hit_done = false;
    // Only the alpha drops to zero, so the arena row and the prompt vanish from view without being
    // removed or losing their colour.
    for (Control* c : {static_cast<Control*>(_arena_row), static_cast<Control*>(_prompt_label)}) {
        engine::Tint t = c->tint();
        t.a = 0.0f;
        c->set_tint(t);
    }
}

// The phase only moves up: once a seat has reached 2, a late call with 1 leaves it there. Seats
// without a swap are ignored.
void PvpTable::_advance_swap(int seat, int phase) {
    if (!_swap.contains(seat))
        return;
    _swap[seat].phase = std::max(_swap[seat].phase, phase);
    _draw_rival();
    _draw_own();
    _paint_names();
}

// Each played wildcard gets its own smoke. Mine reveals the rival's vector by name and is skipped
// when that vector is missing; the rival's gives a warning that my vector is exposed.
void PvpTable::_play_smoke() {
    if (!_effects || !_reveal.open)
        return;
    const QPointF toward = CardFx::screen_rect(_arena_row).center();
    for (auto it = _reveal.comodin.constBegin(); it != _reveal.comodin.constEnd(); ++it) {
        QPointer<PvpTable> self(this);
        if (it.key() == _me()) {
            const QString vector = it.value().value("vector").toString();
            if (vector.isEmpty())
                continue;
            WildSmoke::play(
                _effects,
                [self] {
                    Control* label = self && self->_rival_holder
                                         ? self->_rival_holder->find<Control>(QStringLiteral("VectorRival"))
                                         : nullptr;
                    return alive(label) ? CardFx::screen_rect(label) : QRectF();
                },
                engine::Tr::t(QStringLiteral("PVP_VECTOR_EXPOSED")),
                engine::Tr::t(Palette::vector_key(vector)).toUpper(), Palette::vector_color(vector),
                toward);
        } else {
            WildSmoke::play(
                _effects,
                [self] {
                    Control* label = self && self->_own_column
                                         ? self->_own_column->find<Control>(QStringLiteral("MiVector"))
                                         : nullptr;
                    return alive(label) ? CardFx::screen_rect(label) : QRectF();
                },
                engine::Tr::t(QStringLiteral("PVP_YOUR_VECTOR_EXPOSED")), QString(), Palette::RED,
                toward);
        }
    }
}

void PvpTable::_play_intro() {
    if (Motion::reduced || !_battle)
        return;
    const IntroSide me{_name(_me()), ME_COLOR, _look(_me())};
    const IntroSide rival{_name(_rival()), ME_COLOR, _look(_rival())};
    _battle->intro(me, rival, this);
}

// ---- the end of the duel ----

void PvpTable::_end_match(const QJsonObject& event) {
    const QString reason = event.value("motivo").toString();
    const int winner = event.value("ganador").toInt(-1);
    QPointer<PvpTable> self(this);
    // On the table's own clock, which the practice guide's pause stops as well.
    const auto later = [this, self](double seconds, std::function<void(PvpTable*)> fn) {
        engine::Tween* tw = create_tween();
        tw->tween_interval(seconds);
        tw->tween_callback([self, fn] {
            if (self && self->tree() && !self->results_shown())
                fn(self);
        });
    };
    if (!Motion::reduced) {
        const bool finale = reason == QLatin1String("coleccion") && winner >= 0 &&
                            (event.contains("coleccion") || winner == _me());
        if (finale) {
            // The event is captured by copy because the step runs after this method has returned.
            // With 1.5 seconds of battle left, the finale starts after 1.7.
            later(_battle_left() + 0.2, [event](PvpTable* t) { t->_play_finale(event); });
            return;
        }
        if (reason == QLatin1String("mazo") || reason == QLatin1String("rondas"))
            later(_battle_left() + 0.3, [event](PvpTable* t) { t->_play_deck_out(event); });
        else
            later(_battle_left() + 0.3, [event](PvpTable* t) { t->_play_ending(event, false); });
        return;
    }
    // Reduced motion goes straight to the results, with a pause to read the table when a reveal is
    // open.
    const double wait = _reveal.open ? RESULT_DELAY + _battle_left() : 0.1;
    later(wait, [](PvpTable* t) { t->_show_results(); });
}

void PvpTable::_play_finale(const QJsonObject& event) {
    const int winner = event.value("ganador").toInt(-1);
    const bool won = winner == _me();
    QString vector = event.value("vector").toString();
    if (vector.isEmpty() && won)
        vector = _state.value("tu_vector").toString();
    QJsonArray cards = event.value("coleccion").toArray();
    if (!event.contains("coleccion") && won)
        for (const QJsonValue& v : _state.value("mano").toArray())
            if (v.toObject().value("vector").toString() == vector)
                cards.append(v);
    Control* origin = won ? static_cast<Control*>(_hand_row)
                          : (_rival_holder ? _rival_holder->find<Control>(QStringLiteral("CartasRival")) : nullptr);
    const QRectF from = origin ? CardFx::screen_rect(origin) : QRectF(scenePos(), size());
    QPointer<PvpTable> self(this);
    const QString bar = won ? QStringLiteral("ResistenciaRival") : QStringLiteral("MiResistencia");
    // The target is passed as a function, so the loser's bar is looked up when the finale asks for
    // it, even if a redraw has replaced the row.
    _finale->play(
        cards, vector, from,
        [self, bar] {
            Control* row = self ? self->_live_row(bar) : nullptr;
            Control* b = row ? row->find<Control>(QStringLiteral("Barra")) : nullptr;
            return b ? CardFx::screen_rect(b) : QRectF();
        },
        engine::Tr::t(QStringLiteral("PVP_FINALE_TITLE")),
        engine::Tr::t(QStringLiteral("PVP_FINALE_VECTOR"),
                      {{"nombre", _name(winner)},
                       {"vector", engine::Tr::t(Palette::vector_key(vector)).toUpper()}}),
        this);
}

void PvpTable::_play_deck_out(const QJsonObject& event) {
    _deck_out_event = event;
    const QJsonArray res = event.value("resistencias").toArray();
    const QJsonArray sides = {
        QJsonObject{{"name", _name(_me())}, {"color", ME_COLOR.name()}, {"resistance", res.at(_me()).toInt()}},
        QJsonObject{{"name", _name(_rival())},
                    {"color", RIVAL_PANEL_COLOR.name()},
                    {"resistance", res.at(_rival()).toInt()}}};
    _deck_out->play(event.value("motivo").toString(), sides, _max_resistance(),
                    _state.value(wire::key::ROUNDS).toInt(PvpMatch::MAX_ROUNDS));
}

// A winner below zero means a draw, and any other seat than mine means a loss. Does nothing once
// the results are up or the table has left the tree.
void PvpTable::_play_ending(const QJsonObject& event, bool dark) {
    if (!tree() || results_shown())
        return;
    const int winner = event.value("ganador").toInt(-1);
    const QString outcome = winner == _me() ? QStringLiteral("ganar")
                                            : (winner < 0 ? QStringLiteral("empatar") : QStringLiteral("perder"));
    const QString title = winner == _me() ? QStringLiteral("PVP_WIN")
                                          : (winner < 0 ? QStringLiteral("PVP_DRAW") : QStringLiteral("PVP_LOSE"));
    const QColor color = winner == _me() ? Palette::GOLD : (winner < 0 ? Palette::NEON_CYAN : Palette::RED);
    _ending->play(outcome, _look(_me()), _look(_rival()), engine::Tr::t(title), color, dark);
}
