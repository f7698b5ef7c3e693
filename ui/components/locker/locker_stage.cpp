/*
 * Draws the locker's preview in two parts. The rays and the pedestal are made once and only placed
 * again when the stage changes size, while everything that depends on the worn items hangs under
 * one holder that each paint replaces. paint sets the body, the bust and the pet against the
 * stage's middle and its floor line, then hands body and bust to the viewer. After a real size
 * change the owner has to paint again, because the figures keep their old positions until then.
 */
#include "ui/components/locker/locker_stage.h"

#include "engine/animated_sprite.h"
#include "engine/texture_rect.h"
#include "ui/arte/cosmetic_art.h"
#include "ui/arte/netizen_art.h"
#include "ui/kit/forms_view.h"
#include "ui/kit/lobby_ui.h"
#include "ui/kit/rays_view.h"
#include "ui/kit/shop_art.h"
#include "ui/palette.h"

const QColor& LockerStage::RIM() {
    static const QColor c(0xaa, 0x50, 0xf0);
    return c;
}

LockerStage::LockerStage() : engine::Control(QStringLiteral("Escenario")) {
    set_clip_contents(true);
    set_mouse_filter(MouseFilter::Pass);

    _rays = new RaysView;
    _rays->setObjectName(QStringLiteral("Rayos"));
    add_child(_rays);

    _pedestal = new engine::TextureRect(ShopArt::pedestal(PEDESTAL_WIDTH, RIM()),
                                        QStringLiteral("Pedestal"));
    _pedestal->set_mouse_filter(MouseFilter::Ignore);
    add_child(_pedestal);
    _place_base();
}

void LockerStage::set_compact(bool compact) {
    const QSize size(SIZE.width(), compact ? COMPACT_HEIGHT : SIZE.height());
    // Asking for the present size again costs nothing and keeps the rays.
    if (size == _size)
        return;
    _size = size;
    _rays_color.clear(); // rays of the new size at the next paint
    _place_base();
}

void LockerStage::_place_base() {
    set_custom_minimum_size(QSizeF(_size));
    _rays->set_rect(QRectF(QPointF(), QSizeF(_size)));
    // Centred, the pedestal starts at x = (204 - 120) / 2 = 42. Its top is at y = 178 on the full
    // stage and at 122 on the compact one.
    _pedestal->set_rect(QRectF((_size.width() - PEDESTAL_WIDTH) / 2, _size.height() - PEDESTAL_TOP,
                               PEDESTAL_WIDTH, ShopArt::PEDESTAL_HEIGHT));
}

// Read before a paint and passed back as `form`, this keeps the player on the form they had turned
// to.
int LockerStage::shown_form() const {
    return _forms ? _forms->index() : 0;
}

void LockerStage::paint(const Look& look, int form, bool sparkle) {
    // The frames are made for one size and one colour, so they are rebuilt only when the colour
    // differs or set_compact has cleared the stored one.
    if (look.color != _rays_color) {
        _rays_color = look.color;
        _rays->set_frames(ShopArt::rays(_size, Palette::netizen_color(look.color)));
    }
    if (_holder)
        _holder->release(); // the preview, its viewer and the pet go together
    _holder = new engine::Control(QStringLiteral("Vista"));
    _holder->set_mouse_filter(MouseFilter::Ignore);
    add_child(_holder);
    _holder->set_rect(QRectF(QPointF(), QSizeF(_size)));

    const double middle = _size.width() / 2.0;
    const bool with_pet = !look.pet.isEmpty();
    const double floor = floor_y();

    // The full body, resting, its feet 5 px below the floor line.
    _body = NetizenArt::sprite(QStringLiteral("descansar"), look.body);
    _body->setObjectName(QStringLiteral("Cuerpo"));
    _body->setScale(BODY_SCALE);
    const double body_w = NetizenArt::SIZE.width() * BODY_SCALE;
    const double body_h = NetizenArt::SIZE.height() * BODY_SCALE;
    // The position is the top left corner, hence the half width and the full height taken off. The
    // body's centre is at x = 102, or 66 beside a pet; on the full stage the floor is at 182 and
    // the feet reach 187. Rounding keeps the pixel art on whole pixels across.
    _body->setPos(std::round(middle - (with_pet ? PET_SHIFT : 0) - body_w / 2), floor + 5 - body_h);
    _holder->add_child(_body);

    // The bust: framed with background while frames or backgrounds are on show, else bare.
    const double bust_mid = middle - (with_pet ? BUST_SHIFT : 0);
    // Stays null for a framed bust, which is reached only through its box; the pointer must not go
    // on naming the sprite of the replaced preview.
    _bust_sprite = nullptr;
    if (look.framed) {
        engine::Control* box = NetizenArt::portrait_box(look.bust, BUST_SCALE);
        const QSizeF s(NetizenArt::PORTRAIT_SIZE.width() * BUST_SCALE + 4,
                       NetizenArt::PORTRAIT_SIZE.height() * BUST_SCALE + 4);
        box->set_mouse_filter(MouseFilter::Ignore);
        _holder->add_child(box);
        // The framed box ends 6 px above the floor line, while the bare bust below reaches 3 px
        // under it: 176 against 185 on the full stage.
        box->set_rect(
            QRectF(QPointF(std::round(bust_mid - s.width() / 2), floor - 6 - s.height()), s));
        _bust = box;
    } else {
        // The wrapper gives the bare sprite a control with a rectangle of its own, so `_bust` is a
        // control in both cases.
        auto* wrap = new engine::Control(QStringLiteral("Busto"));
        wrap->set_mouse_filter(MouseFilter::Ignore);
        const QSizeF s(NetizenArt::PORTRAIT_SIZE.width() * BUST_SCALE,
                       NetizenArt::PORTRAIT_SIZE.height() * BUST_SCALE);
        _bust_sprite = NetizenArt::portrait(look.bust);
        _bust_sprite->setScale(BUST_SCALE);
        wrap->add_child(_bust_sprite);
        _holder->add_child(wrap);
        wrap->set_rect(
            QRectF(QPointF(std::round(bust_mid - s.width() / 2), floor + 3 - s.height()), s));
        _bust = wrap;
    }

    QColor accent = Palette::lightened(Palette::netizen_color(look.color), 0.2);
    // The order gives the form numbers their meaning: body 0, bust 1.
    _forms = new FormsView({_body, _bust}, accent);
    _forms->auto_advance = false;
    _holder->add_child(_forms);
    _forms->set_rect(QRectF(QPointF(), QSizeF(_size)));
    _forms->show_form(form); // a fresh viewer sparkles when it turns to the bust
    // Turning to the bust has already sparkled, so only the body needs a flash of its own.
    if (sparkle && _forms->index() == 0)
        _forms->flash();

    _pet = nullptr;
    if (with_pet) {
        _pet = CosmeticArt::mascot_sprite(look.pet);
        const QImage first = _pet->sprite_frames().frame_texture(QStringLiteral("descansar"), 0);
        // Small pets are enlarged more, to bring their sizes closer: a frame 16 px high is tripled
        // to 48, and one of 24 px is doubled to 48 as well.
        const int k = first.height() > 20 ? 2 : 3;
        _pet->setScale(k);
        // Places the pet by its first resting frame, centred on x = 152 with its lower edge 2 px
        // below the floor line. A 16 by 16 frame at scale 3 lands at x = 128, y = 136 on the full
        // stage.
        _pet->setPos(std::round(middle + PET_RIGHT - first.width() * k / 2.0),
                     floor + 2 - first.height() * k);
        _holder->add_child(_pet);
    }
}
