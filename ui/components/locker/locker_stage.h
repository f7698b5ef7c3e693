#pragma once

#include "engine/animated_sprite.h"
#include "engine/control.h"
#include "ui/kit/forms_view.h"

#include <QColor>
#include <QPointer>
#include <QString>

class RaysView;
namespace engine {
class TextureRect;
}

// The locker's live preview: turning rays in the netizen's colour, a pedestal, the netizen as
// a full body and as a bust in a two-form viewer (a tap shows the other form), and the worn pet
// beside them. Each paint replaces the preview and the pet; the rays change only with the
// colour.
class LockerStage : public engine::Control {
    Q_OBJECT
public:
    static constexpr QSize SIZE{204, 192};
    static constexpr int PEDESTAL_WIDTH = 120;
    static constexpr int PEDESTAL_TOP = 14; // above the stage's bottom
    static constexpr int FLOOR = 10;        // the floor line, above the stage's bottom
    static constexpr int PET_SHIFT = 36;    // the body's move left while a pet is worn
    static constexpr int BUST_SHIFT = 24;   // the bust's
    static constexpr int PET_RIGHT = 50;    // the pet's centre, right of the middle
    static constexpr int BODY_SCALE = 5;
    static constexpr int BUST_SCALE = 3;
    // A phone's stage keeps the floor and the figures and loses the empty sky above them.
    static constexpr int COMPACT_HEIGHT = 136;
    static const QColor& RIM();

    // What one paint shows.
    struct Look {
        QString color;       // base colour or skin
        QString body;        // colour[:accessory]
        QString bust;        // the body look with the worn pose (and frame and background)
        bool framed = false; // the bust in its framed portrait box
        QString pet;         // the pet's value, "" for none
    };

    LockerStage();

    // Shows `form` (0 body, 1 bust); `sparkle` also flashes a body shown after a choice.
    void paint(const Look& look, int form, bool sparkle);
    // The short stage of a phone, or the full one; the next paint fills it.
    void set_compact(bool compact);
    bool compact() const { return _size.height() < SIZE.height(); }
    // The form the viewer shows now (the player may have tapped it), 0 before the first paint.
    int shown_form() const;

    FormsView* forms() const { return _forms; }
    engine::AnimatedSprite* body() const { return _body; }
    engine::Control* bust() const { return _bust; }
    engine::AnimatedSprite* bust_sprite() const { return _bust_sprite; }
    engine::AnimatedSprite* pet() const { return _pet; }
    RaysView* rays() const { return _rays; }
    QString rays_color() const { return _rays_color; }
    double floor_y() const { return _size.height() - FLOOR; }

private:
    void _place_base();

    QSize _size = SIZE;
    RaysView* _rays = nullptr;
    engine::TextureRect* _pedestal = nullptr;
    QString _rays_color;
    QPointer<engine::Control> _holder;
    QPointer<FormsView> _forms;
    QPointer<engine::AnimatedSprite> _body;
    QPointer<engine::Control> _bust;
    QPointer<engine::AnimatedSprite> _bust_sprite;
    QPointer<engine::AnimatedSprite> _pet;
};
