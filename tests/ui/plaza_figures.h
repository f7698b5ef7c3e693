#pragma once

#include "ui/plaza/plaza_model.h"

// A figure on a plain plaza model (no nodes), standing at `feet`.
inline PlazaActor& add_figure(PlazaModel& m, const QString& name, QPointF feet, bool bot = false) {
    PlazaActor a;
    a.name = name;
    a.feet = feet;
    a.stand_at = feet;
    a.bot = bot;
    return m.actors.insert(name, a).value();
}
