#pragma once

#include "engine/control.h"
#include "engine/label.h"
#include "ui/arte/netizen_world.h"

#include <QPointer>

// A stand-alone look at the art direction: the city backdrop with its floor, four netizens at
// work and a caption. No screen opens it; it fills whatever window it is given.
class MuestraNetizens : public engine::Control {
    Q_OBJECT
public:
    static constexpr int SCALE = 2; // the backdrop's pixel scale
    static constexpr double CHEER_EVERY = 9.0;
    static inline const QString CAPTION =
        QStringLiteral("MUESTRA DE DIRECCIÓN ARTÍSTICA · Netizens en la ciudad digital");

    MuestraNetizens();

    NetizenWorld* world() const { return _world; }
    engine::Label* caption() const { return _caption; }
    // The stage's top-left in the backdrop's art pixels for a control of this size.
    static QPoint stage_origin(const QSizeF& size);

protected:
    void _enter_tree() override;

private:
    void _layout_spots();

    QPointer<NetizenWorld> _world;
    QPointer<engine::Label> _caption;
    bool _built = false;
};
