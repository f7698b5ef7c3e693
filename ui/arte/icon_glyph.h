#pragma once

#include "engine/control.h"

#include <QColor>
#include <QImage>
#include <QString>

class QPainter;

// One of the game's small icons by name, tinted in any colour. A hand-drawn pixel icon from
// the packaged set is preferred and enlarged by whole factors only, so its pixels stay sharp;
// a name without a fitting picture gets a vector figure, and an unknown name a hooded figure.
// The control never takes the pointer. The static functions give the pixel icons as textures
// for buttons (which have no vector fallback).
class IconGlyph : public engine::Control {
    Q_OBJECT
public:
    static constexpr const char* PIXEL_DIR = "assets/arte/ui/iconos/";
    static constexpr const char* MINI_PREFIX = "mini_";
    static constexpr const char* FALLBACK = "capucha";

    explicit IconGlyph(const QString& icon = QString::fromLatin1(FALLBACK),
                       const QColor& color = Qt::white, const QString& name = {});

    void set_icon(const QString& icon);
    QString icon() const { return _icon; }
    void set_color(const QColor& color);
    QColor color() const { return _color; }

    // The packaged pixel icon of the name, or a null image; looked up once per name, misses
    // included, for the life of the process.
    static QImage pixel_texture(const QString& icon);
    // The pixel icon enlarged by a whole scale (nearest neighbour), built once per name and
    // scale; a null image when the icon has no pixel picture.
    static QImage button_icon(const QString& icon, int scale = 2);
    // The pixel picture a glyph of side `side` draws for the icon (the icon itself, or its
    // small variant when the icon is wider than the side), or a null image when it draws the
    // vector figure.
    static QImage picture_for(const QString& icon, double side);
    // Draws the vector figure of the icon (the hooded figure for unknown names) around
    // `centre`, every measure proportional to `side`.
    static void draw_figure(QPainter* painter, const QString& icon, const QPointF& centre,
                            double side, const QColor& color, const QColor& dark);
    // How many times the packaged files were looked at (each name once).
    static int file_lookups();

protected:
    QString _theme_type() const override { return QStringLiteral("IconGlyph"); }
    void _draw(QPainter* painter) override;

private:
    QString _icon;
    QColor _color;
};
