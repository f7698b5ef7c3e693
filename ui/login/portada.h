#pragma once

#include "ui/arte/netizen_world.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QPointer>

namespace engine {
class Sprite;
}

// The animated cover behind the sign-in form: a night sky with the moon and the logo over a
// small skyline, a tower and a group of netizens whose eyes glow; at Christmas the group wears
// santa hats and the logo carries snow. No floor and no garland; festive before any server
// message when the calendar says so. The layout rules are static so they can be checked alone.
class Portada : public NetizenWorld {
    Q_OBJECT
public:
    static constexpr double CENTER_X = 130.0;
    static constexpr double BOX_CENTER = 40.5;
    static constexpr double BOX_TOP = 10.0;
    static constexpr double GROUND_Y = 186.0;
    static constexpr double BOX_HOOD_TOP = 83.0;
    static constexpr int HAT_MARGIN = 16;
    static constexpr double TWINKLE_STEP = 0.3;
    static constexpr double GLOW_STEP = 0.35;
    // The least room between the logo and the sides of a view too narrow for the whole stage;
    // there the logo also stands lower, clear of the corner button over the cover's top.
    static constexpr double LOGO_MARGIN = 4;
    static constexpr double NARROW_LOGO_TOP = 20;
    static inline const QString LOGO = QStringLiteral("ui/logo_portada.png");
    static inline const QList<QPoint> PLANETS = {{71, 60}, {22, 66}};
    static inline const QList<QPoint> STARS = {{6, 54}, {48, 74}, {3, 84}};
    static inline const QList<QPoint> DOTS = {{78, 66}, {26, 83}};
    static inline const QList<double> TWINKLE_ALPHAS = {1.0, 0.75, 0.5, 0.25, 0.5, 0.75};
    static inline const QList<double> GLOW_ALPHAS = {0.6, 0.45, 0.3, 0.15, 0.0, 0.15, 0.3, 0.45};

    Portada();

    // Every picture the cover draws, as the resource loader names them, to decode ahead.
    static QStringList pictures();
    // Top-left corner of a grid cell in the sky and in the city layer, in backdrop pixels.
    static QPointF sky_cell(int column, int row);
    static QPointF city_cell(int column, int row);
    // The logo's top-left corner within its layer: its grid cell, unless that would cut it on a
    // view `view_width` wide whose layer starts at `layer_x`; then as near as fits (or centred)
    // and lower.
    static QPointF logo_at(double view_width, double layer_x, double logo_width);
    // The five santa hats for a group picture of `group` size: as wide, HAT_MARGIN taller.
    static QImage santa_hats(const QSize& group);
    // Snow lying on the top edges of the logo's bright opaque pixels.
    static QImage logo_snow(const QImage& logo);

protected:
    void _setup() override;
    void _build() override;
    QString _event() const override;
    void _refresh_festive() override;

private:
    void _twinkle(engine::Sprite* sprite, double delay);
    void _glow(engine::Sprite* eyes);
    void _fit_logo();

    QPointer<engine::Sprite> _logo;
    QPointer<engine::Sprite> _group;
    QPointer<engine::Sprite> _snow;
    QList<QPointer<engine::Sprite>> _decorations;
};
