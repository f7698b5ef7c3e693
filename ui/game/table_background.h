#pragma once

#include "engine/control.h"

#include <QColor>
#include <QImage>
#include <QString>

// A drawn room with an octagonal table, for a scene to place behind the trivia table.
class TableBackground : public engine::Control {
    Q_OBJECT
public:
    static inline const QColor ACCENT{0xe0, 0x36, 0x9e};
    static inline const QColor DEEP{0x1a, 0x08, 0x20};

    explicit TableBackground(const QString& name = QStringLiteral("FondoMesa"));

    double table_top = 0.12;
    double table_bottom = 0.98;
    bool show_table = true;
    bool show_room = true;

protected:
    void _on_resized() override { update(); }
    void _draw(QPainter* painter) override;

private:
    void _paint(QPainter* painter, const engine::Tint& tint);
    QImage _cache;
    QString _cached_for;
};
