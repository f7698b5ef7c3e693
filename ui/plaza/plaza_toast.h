#pragma once

#include "engine/label.h"

// The plaza's short message "Aviso": one outlined line centred on its parent, fully shown for
// most of SECONDS and fading out over the last half second. A new message replaces the
// current one. Its owner steps it each frame.
class PlazaToast : public engine::Label {
    Q_OBJECT
public:
    static constexpr double SECONDS = 2.2;

    PlazaToast();

    // Shows text as given: callers translate keys and fill in names.
    void show_text(const QString& text);
    void step(double dt);
    double left() const { return _left; }
    bool showing() const { return _left > 0.0; }

private:
    double _left = 0.0;
};
