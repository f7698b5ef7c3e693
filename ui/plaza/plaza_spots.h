#pragma once

#include <QPointF>
#include <QString>

struct PlazaModel;

// Which usable spot the own figure stands at ("juego:" + game id, "pantalla", "portal",
// "salida", "fuente", "kiosco", "vestidor", "regalo", "levantarse", "banca", or "" for none)
// and the action button's text for it. The tests run in a fixed order and a later hit wins, so
// where two spots overlap the later one is offered.
class PlazaSpots {
public:
    static QString near(const PlazaModel& model, bool gift_shown);
    // The spot test on a point alone; `seated` and `seat_free` stand for the own figure's seat.
    static QString near_point(QPointF feet, bool gift_shown, bool seated, bool seat_free);
    // The action button's text key for a spot ("" for none).
    static QString action_key(const QString& spot);
    // The button's text, translated, with the game's name filled in for a cabinet.
    static QString action_text(const QString& spot);
};
