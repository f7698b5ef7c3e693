#pragma once

#include "engine/control.h"

#include <QColor>
#include <QImage>
#include <QString>

// A small disc with a short text in the pixel font: the result letter of a duel or the place
// of a trivia match. A text the pixel font cannot draw shows "?". Ignores the pointer.
class ResultBadge : public engine::Control {
    Q_OBJECT
public:
    static constexpr int SIZE = 15;

    explicit ResultBadge(const QString& text = QStringLiteral("1"),
                         const QColor& color = Qt::white);

    QString text() const { return _text; }
    // What is drawn: the text, or "?" when the pixel font lacks one of its characters.
    QString shown_text() const;
    QColor color() const { return _color; }

protected:
    void _draw(QPainter* painter) override;

private:
    QImage _paint_picture() const;

    QString _text;
    QColor _color;
    QImage _picture;
};
