#include "ui/login/portada.h"

#include "ui/arte/netizen_art.h"

Portada::Portada() {
    set_name(QStringLiteral("Portada"));
}

void Portada::_setup() {
    set_show_floor(false);
    set_festive_lights(false);
    NetizenWorld::_setup();
}

QString Portada::_event() const {
    return NetizenArt::festive_now();
}
