#include "ui/plaza/plaza_screen.h"

#include "ui/plaza/plaza_seats.h"

void PlazaScreen::_sit(PlazaActor& a, int seat) {
    PlazaSeats::sit(*this, a, seat);
    // The own sit-down sends its seat, not a move.
    if (&a == own())
        last_sent = a.feet;
}

void PlazaScreen::_stand(PlazaActor& a) { PlazaSeats::stand(a); }

void PlazaScreen::_kick_bot(int seat) { PlazaSeats::kick_bot(*this, seat); }
