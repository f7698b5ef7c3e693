#pragma once

#include "engine/control.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

namespace engine {
class AnimatedSprite;
}

// The small illustration at the top of the lobby's match and room cards: two to four resting
// netizens side by side over a night skyline tinted with the card's accent, with an emblem (a
// warning triangle, a padlock or "VS"). The card sets the properties before the control enters
// the tree; the cast is drawn once then, and only `accent` changes anything afterwards (it
// redraws the sky, skyline and ground). Lays itself out on every resize; ignores the mouse.
class NetizenGroup : public engine::Control {
    Q_OBJECT
public:
    static constexpr int SCALE = 2;
    static inline const QColor DEFAULT_ACCENT = QColor(0x1e, 0x9b, 0xff);

    explicit NetizenGroup(const QString& name = {});

    void set_accent(const QColor& accent);
    QColor accent() const { return _accent; }
    // "triangulo", "candado" or "vs"; "vs" forces two netizens. Anything else is a triangle.
    void set_emblem(const QString& emblem) { _emblem = emblem; }
    QString emblem() const { return _emblem; }
    void set_count(int count) { _count = count; }
    // Before entering the tree, the count asked for; after, the netizens shown (2 to 4).
    int count() const { return _count; }
    // -1 draws a new random cast each time; otherwise the same seed gives the same cast.
    void set_color_seed(qint64 seed) { _color_seed = seed; }
    qint64 color_seed() const { return _color_seed; }

    // The looks of the cast, in cast order (empty before entering the tree).
    QStringList cast() const { return _cast; }
    QList<engine::AnimatedSprite*> sprites() const { return _sprites; }

    // The 15 x 14 warning triangle in the light colour around a mark in the dark one.
    static QImage triangle(const QColor& light, const QColor& dark);

protected:
    void _enter_tree() override;
    void _on_resized() override;
    void _draw(QPainter* painter) override;

private:
    void _build();
    void _layout();

    QColor _accent = DEFAULT_ACCENT;
    QString _emblem = QStringLiteral("triangulo");
    int _count = 3;
    qint64 _color_seed = -1;
    bool _built = false;
    QStringList _cast;
    QList<engine::AnimatedSprite*> _sprites;
    QGraphicsItem* _emblem_item = nullptr;
};
