#pragma once

#include "engine/control.h"

#include <QImage>
#include <QList>
#include <functional>

// Plays a set of ray frames (ShopArt::rays) behind a showcase. Every ray view on screen shows
// the same frame at the same moment, taken from one monotonic clock; a view redraws only when
// that frame changes. It ignores the mouse.
class RaysView : public engine::Control {
    Q_OBJECT
public:
    explicit RaysView(const QList<QImage>& frames = {});

    // May be replaced at any time; an empty list stops the view.
    void set_frames(const QList<QImage>& frames);
    const QList<QImage>& frames() const { return _frames; }
    // The frame shown, -1 before the first.
    int index() const { return _index; }

    // The shared clock in monotonic milliseconds; tests put their own in place (nullptr goes
    // back to the process clock).
    static void set_clock(std::function<qint64()> msec);
    static qint64 now_msec();

protected:
    void _enter_tree() override;
    void _process(double delta) override;
    void _draw(QPainter* painter) override;

private:
    void _pick();

    QList<QImage> _frames;
    int _index = -1;
};
