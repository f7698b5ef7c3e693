#pragma once

#include <QPointF>
#include <QString>

// One figure staged on the city backdrop (set_spots of NetizenWorld).
struct WorldSpot {
    QPointF at; // screen position (scene coordinates) of the feet
    QString anim = QStringLiteral("descansar");
    QString color; // look; empty takes the backdrop's cast for the index
    bool flip = false;
    int scale = 1; // whole art-pixel zoom of the figure and its ledge
    bool ledge = false;
    QString mascota;     // a pet's name: shows that pet instead of a netizen
    QString prop;        // "terminal", "holograma" or "reactor"
    double patrol = 0.0; // walk in screen px, the sign giving the first leg
};
