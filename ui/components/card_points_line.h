#pragma once

#include "engine/label.h"

// The points line of a card: a right-aligned label that also draws the damage minus before its
// text while it holds exactly the remembered minus text.
class CardPointsLine : public engine::Label {
    Q_OBJECT
public:
    explicit CardPointsLine(const QString& name = {});

    void set_minus_text(const QString& text) {
        _minus_text = text;
        update();
    }
    QString minus_text() const { return _minus_text; }
    bool shows_minus() const { return !_minus_text.isEmpty() && text() == _minus_text; }
    // Where the minus is drawn, in the line's coordinates (empty while it is not).
    QRectF minus_rect() const;

protected:
    void _draw(QPainter* painter) override;

private:
    QString _minus_text;
};
