#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>

// The still layers of the results backdrop worked out cell by cell: a veil, rays turning about a
// centre and a halo of rings, written straight into an image of one pixel per grid cell. Filled
// as polygons, the long thin rays cost the raster engine many times the few spans they cover.
struct BurstBackdrop {
    QPointF centre;    // in cells
    double turn = 0.0; // angle of the first ray, radians
    int rays = 0;
    double half_width = 0.0; // each ray's half angle, radians
    QList<double> rings;     // radii in cells
    QColor veil, ray, ring;  // each with its alpha; a ring lays over the rings inside it

    // Every pixel of `cells` (premultiplied ARGB32) is written: a cell takes the colour of the
    // shapes its centre lies in.
    void paint(QImage& cells) const;
};
