#pragma once

#include "engine/button.h"

#include <QColor>
#include <QPointer>
#include <QString>

class IconGlyph;

// One item of the locker's grid: a toggle button that keeps its id and shows the item's picture,
// a stripe in its accent along the bottom, the league cup of a league reward and, while
// selected, a yellow tick and a yellow glowing border.
class LockerTile : public engine::Button {
    Q_OBJECT
public:
    static constexpr QSizeF SIZE{48, 52};
    static constexpr QSizeF NAME_SIZE{96, 40};

    // `picture` (owned from now on) is centred in the tile; the cup shows when `league` is set.
    LockerTile(const QString& id, const QColor& accent, engine::Control* picture,
               const QString& league, const QSizeF& size);

    QString id() const { return _id; }
    QColor accent() const { return _accent; }
    bool selected() const { return _selected; }
    void set_selected(bool on);
    engine::Control* picture() const { return _picture; }
    IconGlyph* tick() const { return _tick; }
    engine::Control* cup() const { return _cup; }

    // The fill of a tile: the panel violet moved `amount` of the way toward the accent.
    static QColor fill_toward(const QColor& accent, double amount);

private:
    void _restyle();

    QString _id;
    QColor _accent;
    bool _selected = false;
    engine::Control* _picture = nullptr;
    IconGlyph* _tick = nullptr;
    engine::Control* _cup = nullptr;
};
