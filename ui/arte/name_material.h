#pragma once

#include "engine/node.h"

#include <QColor>
#include <QImage>
#include <QSizeF>

namespace engine {
class Label;
}

// The decorated-name "shader" of a label, done on the CPU: a node inside the label that draws
// the label's own rendering again with every text pixel recoloured by the style's animated
// colouring. Its three uniforms are the style index (`estilo`), the label's size (`tamano`)
// and the name clock's seconds (`tiempo`). Outline, shadow and see-through pixels keep their
// colour.
class NameMaterial : public engine::Node {
    Q_OBJECT
public:
    explicit NameMaterial(int estilo, const QString& name = QStringLiteral("MaterialNombre"));

    int estilo() const { return _estilo; }
    QSizeF tamano() const { return _tamano; }
    double tiempo() const { return _tiempo; }
    void set_tamano(const QSizeF& size);
    void set_tiempo(double seconds);

    // The colour of the text at (x, y) px of a label of `size`, at `time` seconds, for a
    // style index; any index outside 0..19 is drawn as plain white.
    static QColor style_color(int estilo, double x, double y, const QSizeF& size, double time);
    // The label's rendering with its text pixels (those of `text_colour`) recoloured.
    static QImage recolour(const QImage& rendered, const QColor& text_colour, int estilo,
                           const QSizeF& size, double time);

    QRectF boundingRect() const override;

protected:
    void _draw(QPainter* painter) override;

private:
    int _estilo;
    QSizeF _tamano;
    double _tiempo = 0.0;
};
