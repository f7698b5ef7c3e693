/*
 * Decides what the bots do and leaves the showing to the caller. sync compares the head count with
 * the minimum and returns whom to add or remove; think advances one bot, changing its target, plan
 * and timers directly and reporting the rest as events. A bot without a target counts as arrived:
 * think then settles its errand, through _arrive or the portal. Once the bot's timer runs out,
 * _decide picks the next thing to do. Every random choice draws from the model's one generator.
 */
#include "ui/plaza/plaza_bots.h"

#include "net/plaza_geometry.h"
#include "ui/plaza/plaza_ground.h"
#include "ui/plaza/plaza_model.h"
#include "ui/plaza/plaza_plan.h"
#include "ui/plaza/plaza_seats.h"

#include <algorithm>
#include <cmath>

namespace {

using P = PlazaPlan;

constexpr QPointF PORTAL_DOOR{453.0, 148.0}; // in front of the portal's opening

const QStringList SNACKS = {QStringLiteral("cafe"), QStringLiteral("helado"),
                            QStringLiteral("pizza")};
const QStringList EMOTES = {QStringLiteral("emote:gg"), QStringLiteral("emote:corazon"),
                            QStringLiteral("emote:risa")};
const QStringList XMAS_EMOTES = {QStringLiteral("emote:muneco_nieve"),
                                 QStringLiteral("emote:regalo"), QStringLiteral("emote:arbol")};

QStringList numbered(const QString& prefix, int count) {
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out.append(prefix + QString::number(i));
    return out;
}

} // namespace

// The list must not be empty, and the returned reference is good only as long as the list lives.
template <typename T> const T& PlazaBots::_pick(const QList<T>& from) {
    return from.at(qsizetype(_model.rng.bounded(std::uint32_t(from.size()))));
}

PlazaBots::Roster PlazaBots::sync() const {
    Roster roster;
    if (!_model.preview && _model.own() == nullptr)
        return roster;
    QList<const PlazaActor*> bots;
    for (const PlazaActor& a : _model.actors)
        if (a.bot)
            bots.append(&a);
    const int wanted = std::max(0, P::MIN_PEOPLE - _model.people());
    // Bots away the longest go first, then visible ones.
    std::stable_sort(bots.begin(), bots.end(), [](const PlazaActor* a, const PlazaActor* b) {
        // away counts down, so the largest value means the longest still to wait. Names settle
        // ties, which keeps the choice independent of the container's order.
        return a->away > b->away || (a->away == b->away && a->name < b->name);
    });
    int count = int(bots.size());
    for (int i = 0; count > wanted; ++i, --count)
        roster.remove.append(bots.at(i)->name);
    auto* self = const_cast<PlazaBots*>(this); // draws from the model's generator
    // Adds only when bots are short, so a roster never has both removals and additions. Names are
    // tried in fixed order, and if they run out, fewer bots come than wanted.
    for (int i = 0; i < P::BOT_NAMES.size() && count < wanted; ++i) {
        const QString& name = P::BOT_NAMES.at(i);
        if (_model.actors.contains(name))
            continue;
        NewBot bot;
        bot.name = name;
        bot.index = i;
        bot.pet = i % 2 == 0 ? P::PETS.at(i % P::PETS.size()) : QString();
        bot.feet = self->_random_spot(20.0, 540.0, 160.0, 286.0);
        bot.think = _model.rng.randf_range(0.5, 4.0);
        roster.add.append(bot);
        ++count;
    }
    return roster;
}

QPointF PlazaBots::_random_spot(double x0, double x1, double y0, double y1) {
    const double x = _model.rng.randf_range(x0, x1);
    const double y = _model.rng.randf_range(y0, y1);
    return _ground.free_spot({x, y}, _model.rng);
}

QList<PlazaBots::Event> PlazaBots::think(PlazaActor& bot, double dt) {
    QList<Event> out;
    // While the bot is paired or posing, the timers below stand still and later resume where they
    // were.
    if (bot.paired || _model.time < bot.pose_until)
        return out;
    if (bot.away > 0.0) {
        bot.away -= dt;
        if (bot.away > 0.0)
            return out;
        bot.away = 0.0;
        bot.feet = P::ARRIVAL;
        bot.pet_pos = P::ARRIVAL;
        bot.target = QPointF(P::ARRIVAL.x() + _model.rng.randf_range(-50.0, 30.0), 192.0);
        out.append({Event::Kind::Back, bot.name, {}});
        out.append({Event::Kind::Say, bot.name,
                    QStringLiteral("PLAZA_BOT_BACK_%1").arg(_model.rng.randi_range(1, 4))});
        return out;
    }
    if (!bot.target && bot.plan == QLatin1String("portal")) {
        // Clearing the plan keeps the bot from leaving again at its next stop after it returns.
        bot.plan.clear();
        bot.away = _model.rng.randf_range(10.0, 20.0);
        out.append({Event::Kind::Gone, bot.name, {}});
        return out;
    }
    if (!bot.target)
        _arrive(bot, out);
    bot.think -= dt;
    if (bot.think > 0.0)
        return out;
    _decide(bot, out);
    return out;
}

void PlazaBots::_arrive(PlazaActor& bot, QList<Event>& out) {
    // think calls this on each step without a target, so finished errands clear their plan to fire
    // once; for the bench, which keeps its plan, seated() does that. The seat was not reserved, so
    // one is looked up again within 40 pixels.
    if (bot.plan == QLatin1String("banca") && !bot.seated()) {
        const int seat = PlazaSeats::free_seat_near(_model, bot.feet, 40.0, false);
        if (seat >= 0)
            PlazaSeats::sit(_model, bot, seat);
        else
            bot.plan.clear();
    } else if (bot.plan == QLatin1String("kiosco")) {
        bot.plan.clear();
        out.append({Event::Kind::Snack, bot.name, _pick(SNACKS)});
        out.append({Event::Kind::Say, bot.name,
                    QStringLiteral("PLAZA_BOT_YUM_%1").arg(_model.rng.randi_range(1, 3))});
    } else if (bot.plan == QLatin1String("fuente")) {
        bot.plan.clear();
        if (_model.rng.randf() < 0.6)
            out.append({Event::Kind::Coin, bot.name, {}});
    }
}

void PlazaBots::_decide(PlazaActor& bot, QList<Event>& out) {
    Rng& rng = _model.rng;
    bot.think = rng.randf_range(3.0, 7.0);
    bot.plan.clear();
    PlazaSeats::stand(bot);
    // One draw is compared with rising limits, so a branch's share is the gap to the limit before:
    // 0.50 - 0.30 makes 20 % for the arcade. With no free seat, 0.66 to 0.79 falls through to the
    // kiosk, so r = 0.70 then means a snack.
    const double r = rng.randf();
    if (r < 0.30) {
        bot.target = _random_spot(16.0, 544.0, 150.0, 288.0);
        return;
    }
    if (r < 0.50) {
        const auto& m = P::MACHINES[rng.bounded(std::uint32_t(P::MACHINES.size()))];
        bot.plan = QStringLiteral("arcade");
        bot.target = QPointF(m.base.x(), m.base.y() + 7.0);
        bot.think = rng.randf_range(8.0, 14.0);
        return;
    }
    if (r < 0.57) {
        bot.plan = QStringLiteral("portal");
        bot.target = PORTAL_DOOR;
        return;
    }
    if (r < 0.66) {
        const double a = rng.randf_range(0.0, 2.0 * M_PI);
        bot.plan = QStringLiteral("fuente");
        bot.target = _ground.free_spot(
            P::FOUNTAIN + QPointF(std::cos(a) * 52.0, std::sin(a) * 23.0), rng);
        return;
    }
    const bool seat_free = PlazaSeats::free_seat_near(_model, bot.feet, 1e9, false) >= 0;
    if (r < 0.79 && seat_free) {
        const QPointF around(rng.randf_range(150.0, 410.0), 228.0);
        const int seat = PlazaSeats::free_seat_near(_model, around, 1e9, false);
        const QPointF to = PlazaGeometry::SEATS[std::size_t(seat)] + PlazaSeats::STAND_BELOW;
        bot.plan = QStringLiteral("banca");
        bot.target = to;
        // Adds the walking time to the stay: a walk of 5 seconds gives a timer of 14 to 21, which
        // leaves 9 to 16 for sitting.
        bot.think = PlazaGeometry::distance(bot.feet, to) / (P::SPEED * SPEED_SHARE) +
                    rng.randf_range(9.0, 16.0);
        return;
    }
    if (r < 0.85) {
        const QPointF spot = P::KIOSK_SPOTS[rng.bounded(std::uint32_t(P::KIOSK_SPOTS.size()))];
        const double dx = rng.randf_range(-3.0, 3.0);
        const double dy = rng.randf_range(0.0, 4.0);
        bot.plan = QStringLiteral("kiosco");
        bot.target = spot + QPointF(dx, -dy);
        return;
    }
    if (r < 0.93) {
        // A copy, so the Christmas emotes do not join the shared list. This branch and the last
        // one set no target, so a bot on its way can walk on, now without an errand.
        QStringList emotes = EMOTES;
        if (_model.navidad)
            emotes += XMAS_EMOTES;
        out.append({Event::Kind::Emote, bot.name, _pick(emotes)});
        return;
    }
    QStringList lines = numbered(QStringLiteral("PLAZA_BOT_SAY_"), 6);
    if (_model.navidad)
        lines += numbered(QStringLiteral("PLAZA_BOT_XMAS_"), 4);
    out.append({Event::Kind::Say, bot.name, _pick(lines)});
}
