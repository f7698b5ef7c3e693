#pragma once

#include "ui/arte/netizen_world.h"

// The animated cover behind the sign-in form: the night city backdrop without its floor and
// garland, festive before any server message when the calendar says so.
class Portada : public NetizenWorld {
    Q_OBJECT
public:
    Portada();

protected:
    void _setup() override;
    QString _event() const override;
};
