#pragma once

#include <QPointF>

struct PlazaActor;
struct PlazaModel;

// The benches' four seats (the hub's seats, index 0 to 3) on the plaza's figures: who sits
// where, sitting down and standing up. Rules on the shared model; the figures' nodes follow on
// the next frame.
class PlazaSeats {
public:
    static constexpr double STAND_BACK = 30.0; // stand where one sat down when that is this near
    static constexpr QPointF STAND_BELOW{0.0, 9.0};

    // The free seat nearest to `p` among those strictly closer than `reach`; with `for_real`
    // a bot's seat counts as free (a player may take it). The lower index wins a tie; -1 when
    // none.
    static int free_seat_near(const PlazaModel& model, QPointF p, double reach, bool for_real);
    // Every bot on `seat` stands up and decides again on its next frame.
    static void kick_bot(PlazaModel& model, int seat);
    // Ignored for a seat outside 0 to 3.
    static void sit(PlazaModel& model, PlazaActor& figure, int seat);
    // Ignored when standing.
    static void stand(PlazaActor& figure);
};
