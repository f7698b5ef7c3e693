/*
 * Draws a ring and a knob as pixel pictures and turns drags on them into a direction vector of
 * length 0 to 1. _gui_input() starts, follows and ends the drag; _aim() converts each position,
 * moves the knob and emits direction_changed, and release_drag() returns both to the centre.
 */
#include "ui/kit/wait_joystick.h"

#include "engine/texture_rect.h"
#include "ui/art_palette.h"

#include <cmath>

namespace {

QColor with_alpha(const QString& name, double alpha) {
    QColor c = ArtPalette::c(name);
    c.setAlphaF(float(alpha));
    return c;
}

engine::TextureRect* pixel_picture(const QImage& image, double side, const QString& name) {
    auto* rect = new engine::TextureRect(image, name);
    rect->set_expand(true);
    rect->set_stretch(engine::TextureRect::Stretch::Scale);
    rect->set_smooth(false);
    rect->set_size(QSizeF(side, side));
    rect->set_mouse_filter(engine::Control::MouseFilter::Ignore);
    return rect;
}

} // namespace

WaitJoystick::WaitJoystick(const QString& name) : engine::Control(name) {
    set_custom_minimum_size(QSizeF(STICK, STICK));
    set_mouse_filter(MouseFilter::Stop);
    add_child(pixel_picture(ring_picture(), STICK, QStringLiteral("Aro")));
    _knob = pixel_picture(knob_picture(), KNOB, QStringLiteral("Perilla"));
    _knob->setPos((STICK - KNOB) / 2, (STICK - KNOB) / 2);
    add_child(_knob);
}

QImage WaitJoystick::ring_picture() {
    QImage img(56, 56, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    for (int y = 0; y < 56; ++y)
        for (int x = 0; x < 56; ++x) {
            // The centre of a 56 px picture lies between pixels 27 and 28, hence the half-pixel
            // shift; the rim is 3 px wide, from radius 24 to 27.
            const double d = std::hypot(x + 0.5 - 28, y + 0.5 - 28);
            if (d > 24 && d <= 27)
                img.setPixelColor(x, y, with_alpha("cian_1", 0.8));
            else if (d <= 24)
                img.setPixelColor(x, y, with_alpha("noche", 0.45));
        }
    return img;
}

QImage WaitJoystick::knob_picture() {
    QImage img(24, 24, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            const double d = std::hypot(x + 0.5 - 12, y + 0.5 - 12);
            if (d > 11.5)
                continue;
            if (d > 10.5)
                img.setPixelColor(x, y, ArtPalette::c("noche"));
            else if (std::hypot(x + 0.5 - 9, y + 0.5 - 9) <= 3)
                img.setPixelColor(x, y, ArtPalette::c("cian_2"));
            else
                img.setPixelColor(x, y, ArtPalette::c("cian_1"));
        }
    return img;
}

void WaitJoystick::_gui_input(const engine::InputEvent& event) {
    using Kind = engine::InputEvent::Kind;
    const bool press = event.is_left_press() || event.kind == Kind::TouchDown;
    const bool release = event.is_left_release() || event.kind == Kind::TouchUp;
    const bool motion = event.kind == Kind::MouseMotion || event.kind == Kind::TouchDrag;
    if (press) {
        _dragging = true;
        _aim(event.position);
    } else if (release && _dragging) {
        release_drag();
    } else if (motion && _dragging) {
        _aim(event.position);
    } else {
        // Leaves the event unaccepted, as for motion or a release without a drag begun here.
        return;
    }
    accept_event();
}

void WaitJoystick::_aim(const QPointF& scene_pos) {
    const QPointF d = mapFromScene(scene_pos) - QPointF(STICK / 2, STICK / 2);
    // Full strength is reached at FULL_AT of the side from the centre; half that distance gives
    // length 0.5.
    QPointF dir = d / (STICK * FULL_AT);
    const double n = std::hypot(dir.x(), dir.y());
    // Beyond that the angle stays and the length is cut to 1: (3, 4) becomes (0.6, 0.8).
    if (n > 1.0)
        dir /= n;
    _dir = dir;
    // This is the knob's top-left corner, not its centre: dir (1, 0) gives (64, 32). Rounding then
    // keeps the knob on whole pixels.
    const QPointF corner = QPointF(32, 32) + dir * 32;
    _knob->setPos(std::round(corner.x()), std::round(corner.y()));
    emit direction_changed(_dir);
}

void WaitJoystick::release_drag() {
    // The state is reset before the signal, so a listener finds the drag already over and the
    // direction zero.
    _dragging = false;
    _dir = {};
    _knob->setPos((STICK - KNOB) / 2, (STICK - KNOB) / 2);
    emit direction_changed(_dir);
}
