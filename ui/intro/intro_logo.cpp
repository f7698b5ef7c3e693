/*
 * Draws a logo in one of several states set from outside: partly revealed, cut into shifted bands,
 * or swept by a shine. The setters store state and ask for a repaint, and _draw picks what to
 * paint; while there are slices, they replace everything else.
 */
#include "ui/intro/intro_logo.h"

#include "ui/art_palette.h"

#include <QPainter>
#include <QPolygonF>

#include <cmath>

IntroLogo::IntroLogo(const QImage& logo)
    : engine::Control(QStringLiteral("Logo")),
      _logo(logo.convertToFormat(QImage::Format_ARGB32_Premultiplied)) {
    set_mouse_filter(MouseFilter::Ignore);
    set_size(_logo.size());
    _white = _logo;
    // Source-in fills with white through the logo's own alpha, leaving a white silhouette. Opening
    // the painter detaches _white, so _logo keeps its colours.
    QPainter p(&_white);
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(_white.rect(), Qt::white);
}

void IntroLogo::set_rows(int rows) {
    rows = std::clamp(rows, 0, _logo.height());
    if (rows != _rows)
        _rows = rows, update();
}

void IntroLogo::set_scan(bool on) {
    if (on != _scan)
        _scan = on, update();
}

void IntroLogo::set_slices(const QList<int>& offsets) {
    _slices = offsets;
    update();
}

void IntroLogo::set_shine(bool on, double head) {
    _shine = on;
    _head = head;
    update();
}

void IntroLogo::_draw(QPainter* painter) {
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    // The tint's alpha is applied by hand here; without it the intro's fade would not show on the
    // logo.
    painter->setOpacity(painter->opacity() * effective_tint().a);
    if (!_slices.isEmpty())
        return _draw_slices(painter);
    if (_rows == 0)
        return;
    const int w = _logo.width();
    painter->drawImage(QPoint(0, 0), _logo, QRect(0, 0, w, _rows));
    if (_shine)
        _draw_shine(painter);
    if (_scan && _rows < _logo.height()) {
        const QColor line = ArtPalette::c(QStringLiteral("cian_2"));
        painter->fillRect(QRect(-SCAN_REACH, _rows, w + 2 * SCAN_REACH, 1), line);
        QColor faint = line;
        faint.setAlphaF(0.4);
        painter->fillRect(QRect(-SCAN_REACH, _rows + 1, w + 2 * SCAN_REACH, 1), faint);
    }
}

void IntroLogo::_draw_slices(QPainter* painter) const {
    const int n = int(_slices.size());
    const int h = _logo.height();
    // Rounds up so that n bands cover every row: 62 rows in 5 bands gives 13 each, with 10 left
    // for the last.
    const int band = (h + n - 1) / n;
    for (int i = 0; i < n; ++i) {
        const int top = i * band;
        if (top >= h)
            break;
        const int rows = std::min(band, h - top);
        painter->drawImage(QPoint(_slices[i], top), _logo, QRect(0, top, _logo.width(), rows));
    }
}

void IntroLogo::_draw_shine(QPainter* painter) const {
    // The band of points with x + y near the head, over the logo's own pixels only.
    const double a = _head - SHINE_HALF, b = _head + SHINE_HALF;
    // Slanted edges keep x + y constant: with the head at 50 and 30 rows, the band spans 41 to 59
    // at the top and 11 to 29 at the bottom.
    const QPolygonF band({QPointF(a, 0), QPointF(b, 0), QPointF(b - _rows, _rows),
                          QPointF(a - _rows, _rows)});
    painter->save();
    painter->setClipRegion(QRegion(band.toPolygon()));
    painter->setOpacity(painter->opacity() * 0.7);
    painter->drawImage(QPoint(0, 0), _white, QRect(0, 0, _white.width(), _rows));
    painter->restore();
}
