#pragma once

#include "engine/control.h"

#include <QImage>
#include <QList>

// The intro's logo as it is being revealed: the top rows under a scan line, the picture cut
// into shifted bands for a glitch, or whole with a diagonal shine sweeping over it. The shine
// is drawn from a white copy of the logo clipped to a band around the head, built once.
class IntroLogo : public engine::Control {
    Q_OBJECT
public:
    static constexpr int SCAN_REACH = 8;      // the scan line's overhang on each side
    static constexpr double SHINE_HALF = 9.0; // half the band's width, in logo pixels

    explicit IntroLogo(const QImage& logo);

    const QImage& picture() const { return _logo; }
    int rows() const { return _rows; }
    void set_rows(int rows);
    void set_scan(bool on);
    bool scan() const { return _scan; }
    void set_slices(const QList<int>& offsets);
    QList<int> slices() const { return _slices; }
    // The shine's head along x + y, in logo pixels; no shine while it is off.
    void set_shine(bool on, double head = 0.0);
    bool shine() const { return _shine; }

protected:
    void _draw(QPainter* painter) override;

private:
    void _draw_slices(QPainter* painter) const;
    void _draw_shine(QPainter* painter) const;

    QImage _logo;
    QImage _white;
    int _rows = 0;
    bool _scan = false;
    QList<int> _slices;
    bool _shine = false;
    double _head = 0.0;
};
