/*
 * Occupancy is kept only as a seat index on the actors, so a free seat is found by scanning them.
 * sit saves the feet in stand_at before snapping them to the seat point, and stand, which kick_bot
 * also uses, reads both the saved point and the index before clearing the seat.
 */
#include "ui/plaza/plaza_seats.h"

#include "net/plaza_geometry.h"
#include "ui/plaza/plaza_model.h"

#include <limits>

int PlazaSeats::free_seat_near(const PlazaModel& model, QPointF p, double reach, bool for_real) {
    int best = -1;
    double best_distance = std::numeric_limits<double>::infinity();
    for (int seat = 0; seat < int(PlazaGeometry::SEATS.size()); ++seat) {
        const double d = PlazaGeometry::distance(p, PlazaGeometry::SEATS[std::size_t(seat)]);
        if (d >= reach || d >= best_distance)
            continue;
        bool taken = false;
        for (const PlazaActor& a : model.actors)
            taken = taken || (a.seat == seat && !(for_real && a.bot));
        if (!taken) {
            best = seat;
            best_distance = d;
        }
    }
    return best;
}

void PlazaSeats::kick_bot(PlazaModel& model, int seat) {
    for (PlazaActor& a : model.actors)
        if (a.bot && a.seat == seat) {
            stand(a);
            a.think = 0.0;
        }
}

void PlazaSeats::sit(PlazaModel& model, PlazaActor& figure, int seat) {
    if (!PlazaGeometry::valid_seat(seat))
        return;
    // Must be saved before feet is overwritten, or stand has no point to return to.
    figure.stand_at = figure.feet;
    figure.seat = seat;
    figure.feet = PlazaGeometry::SEATS[std::size_t(seat)];
    figure.target.reset();
    figure.heading = QStringLiteral("abajo");
    figure.plan.clear();
    if (figure.name == model.own_name)
        model.walk_target.reset();
}

void PlazaSeats::stand(PlazaActor& figure) {
    if (!figure.seated())
        return;
    const QPointF seat_point = PlazaGeometry::SEATS[std::size_t(figure.seat)];
    // Someone who sat down from 20 away returns to that point; from 30 or more they land 9 below
    // the seat.
    figure.feet = PlazaGeometry::distance(figure.stand_at, seat_point) < STAND_BACK
                      ? figure.stand_at
                      : seat_point + STAND_BELOW;
    figure.seat = -1;
    figure.plan.clear();
}
