// The name bands of the duel intro.
#include "ui/game/pvp_battle.h"

#include "engine/animated_sprite.h"
#include "engine/label.h"
#include "engine/panel.h"
#include "engine/style_box_flat.h"
#include "ui/arte/cosmetic_art.h"
#include "ui/arte/netizen_art.h"
#include "ui/components/card_view.h"
#include "ui/kit/crisp_text.h"
#include "ui/motion.h"
#include "ui/palette.h"

#include <cmath>

using engine::Control;

// Each try sets the font on the label itself, so the label leaves here already at the returned
// size. At CrispText::MIN_SIZE the loop stops even if the name is still wider than the room.
int PvpBattle::intro_name_size(engine::Label* label) {
    int size = 22;
    label->set_font_size(size);
    while (size > CrispText::MIN_SIZE && label->minimum_size().width() > INTRO_NAME_ROOM) {
        --size;
        label->set_font_size(size);
    }
    return size;
}

// Builds one side's band and adds it to the layer without giving it a position, so the caller has
// to place it.
Control* PvpBattle::_intro_band(const IntroSide& side, bool left) {
    const QSizeF area = layer()->size();
    const QSizeF size(std::round(area.width() / 2) + 60, 112);
    auto* band = new engine::Panel(left ? QStringLiteral("BandaIzquierda")
                                        : QStringLiteral("BandaDerecha"));
    auto box = engine::StyleBoxFlat::make(Palette::darkened(side.color, 0.7));
    box->border = {0, 3, 0, 3};
    box->border_color = side.color;
    box->anti_aliased = false;
    band->add_stylebox_override(QStringLiteral("panel"), box);
    band->set_mouse_filter(Control::MouseFilter::Ignore);
    band->set_size(size);

    engine::AnimatedSprite* sprite = NetizenArt::sprite(QStringLiteral("celebrar"), side.netizen);
    sprite->set_scale_xy(QPointF(3, 3));
    sprite->set_flip_h(!left);
    // The factor 3 repeats the scale set on the sprite, because the positions below need its drawn
    // size. On a layer 800 wide the band is 460 wide, and the left sprite ends at 340.
    const double fw = NetizenArt::SIZE.width() * 3, fh = NetizenArt::SIZE.height() * 3;
    // The inner end faces the middle of the screen.
    const double fx = left ? size.width() - 120 - fw : 120;
    sprite->setPos(fx, size.height() - 6 - fh);
    band->add_child(sprite);
    if (!Motion::reduced) {
        QPointer<engine::AnimatedSprite> sp(sprite);
        connect(sprite, &engine::AnimatedSprite::animation_finished, sprite, [sp] {
            if (sp)
                sp->play(QStringLiteral("celebrar"));
        });
    }
    auto* name = new engine::Label(side.name, QStringLiteral("Nombre"));
    name->set_theme_type_variation(QStringLiteral("Titulo"));
    name->set_font_color(Palette::TEXT);
    name->set_outline(6, Palette::BG_DEEP);
    intro_name_size(name);
    CosmeticArt::decorate_name(name, NetizenArt::style(side.netizen).value(QStringLiteral("nombre")));
    band->add_child(name);
    // Measured after the font size and the decoration are set, so the rect fits the final name.
    // The name sits 12 px from the sprite on its outer side: it ends there on the left band and
    // starts there on the right one.
    const QSizeF ns = name->minimum_size();
    const double nx = left ? fx - 12 - ns.width() : fx + fw + 12;
    name->set_rect(QRectF(QPointF(std::round(nx), std::round((size.height() - ns.height()) / 2)), ns));
    layer()->add_child(band);
    return _own(band);
}
