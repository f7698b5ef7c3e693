#include "ui/plaza/plaza_screen.h"

void PlazaScreen::_sit(PlazaActor& a, int seat) {
    if (!PlazaGeometry::valid_seat(seat))
        return;
    a.stand_at = a.feet;
    a.seat = seat;
    a.feet = PlazaGeometry::seat_point(seat);
    a.target.reset();
    a.heading = QStringLiteral("abajo");
    a.plan.clear();
    if (a.name == own_name && !a.bot)
        walk_target.reset();
}

void PlazaScreen::_stand(PlazaActor& a) {
    if (!a.seated())
        return;
    const QPointF seat = PlazaGeometry::seat_point(a.seat);
    // Back to where it stood, unless it sat down from far away (a snapshot, a remote sit).
    a.feet = PlazaGeometry::distance(a.stand_at, seat) < 30 ? a.stand_at : seat + QPointF(0, 9);
    a.seat = -1;
    a.plan.clear();
}

void PlazaScreen::_kick_bot(int seat) {
    for (PlazaActor& a : actors)
        if (a.bot && a.seat == seat) {
            _stand(a);
            a.think = 0.0;
        }
}
