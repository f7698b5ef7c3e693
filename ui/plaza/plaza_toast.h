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

    // Shows text as given (a name inside stays as typed).
    void show_text(const QString& text);
    // Shows a text key translated with `args` filled in; text_key() tells which.
    void show_key(const QString& key, const QVariantMap& args = {});
    void hide_now();
    void step(double dt);
    double left() const { return _left; }
    bool showing() const { return _left > 0.0; }

private:
    void _show();

    double _left = 0.0;
};
