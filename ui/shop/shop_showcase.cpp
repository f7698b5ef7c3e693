/*
 * Layers a shop item over rays and a pedestal in a fixed 86 by 112 box. The constructor adds the
 * back layers first, since later siblings are drawn on top, then picks one way to show the item
 * from its kind. Figures are placed by hand from STAND_Y and the pixel size of their art. Only
 * colours and accessories get a FormsView, so forms() is null for other kinds.
 */
#include "ui/shop/shop_showcase.h"

#include "core/cosmetics.h"
#include "engine/animated_sprite.h"
#include "engine/texture_rect.h"
#include "ui/arte/cosmetic_art.h"
#include "ui/arte/netizen_art.h"
#include "ui/kit/cosmetic_ui.h"
#include "ui/kit/forms_view.h"
#include "ui/kit/rays_view.h"
#include "ui/kit/shop_art.h"
#include "ui/motion.h"

#include <cmath>

namespace {

constexpr int BODY_SCALE = 3;
constexpr int PORTRAIT_SCALE = 2;

} // namespace

ShopShowcase::ShopShowcase(const QString& id, const QColor& accent)
    : engine::Control(QStringLiteral("Vitrina")), _accent(accent) {
    set_custom_minimum_size(QSizeF(SIZE));
    set_clip_contents(true);
    set_mouse_filter(MouseFilter::Pass);

    auto* rays = new RaysView(ShopArt::rays(SIZE, accent));
    rays->setObjectName(QStringLiteral("Rayos"));
    add_child(rays);
    rays->set_rect(QRectF(QPointF(), QSizeF(SIZE)));
    auto* pedestal =
        new engine::TextureRect(ShopArt::pedestal(PEDESTAL_WIDTH, accent), QStringLiteral("Pedestal"));
    pedestal->set_mouse_filter(MouseFilter::Ignore);
    add_child(pedestal);
    // Centred at x (86 - 64) / 2 = 11 with its top at 112 - 14 = 98, four above STAND_Y, so
    // standing figures reach over its top.
    pedestal->set_rect(QRectF((SIZE.width() - PEDESTAL_WIDTH) / 2, SIZE.height() - 14,
                              PEDESTAL_WIDTH, ShopArt::PEDESTAL_HEIGHT));

    const QString kind = Cosmetics::kind(id);
    const QString value = Cosmetics::value(id);
    // An accessory or a pose needs a figure to show it, so its value is put on the "azul" look; a
    // colour's value is the whole look.
    if (kind == QLatin1String("color"))
        _add_netizen(value);
    else if (kind == QLatin1String("accesorio"))
        _add_netizen(QStringLiteral("azul:") + value);
    else if (kind == QLatin1String("pose"))
        _add_portrait(QStringLiteral("azul|pose=") + value);
    else if (kind == QLatin1String("mascota"))
        _add_pet(value);
    else
        _add_preview(id);
}

void ShopShowcase::_add_netizen(const QString& look) {
    engine::AnimatedSprite* body = NetizenArt::sprite(QStringLiteral("descansar"), look);
    body->setObjectName(QStringLiteral("CuerpoEntero"));
    body->setScale(BODY_SCALE);
    body->setPos(std::round((SIZE.width() - NetizenArt::SIZE.width() * BODY_SCALE) / 2.0),
                 STAND_Y - NetizenArt::SIZE.height() * BODY_SCALE + 3);
    add_child(body);
    _add_portrait(look);
    // _add_portrait returns nothing, so the portrait is found by the name set there; the two names
    // must stay equal.
    auto* portrait = find_node(QStringLiteral("Retrato"));
    _forms = new FormsView({body, portrait}, _accent);
    _forms->setObjectName(QStringLiteral("Formas"));
    add_child(_forms);
    _forms->set_rect(QRectF(QPointF(), QSizeF(SIZE)));
}

void ShopShowcase::_add_portrait(const QString& look) {
    engine::AnimatedSprite* portrait = NetizenArt::portrait(look);
    portrait->setObjectName(QStringLiteral("Retrato"));
    portrait->setScale(PORTRAIT_SCALE);
    portrait->setPos(
        std::round((SIZE.width() - NetizenArt::PORTRAIT_SIZE.width() * PORTRAIT_SCALE) / 2.0),
        STAND_Y - NetizenArt::PORTRAIT_SIZE.height() * PORTRAIT_SCALE + 2);
    add_child(portrait);
}

void ShopShowcase::_add_pet(const QString& pet) {
    engine::AnimatedSprite* sprite = CosmeticArt::mascot_sprite(pet, QStringLiteral("descansar"));
    sprite->setObjectName(QStringLiteral("Mascota"));
    const QImage first = sprite->sprite_frames().frame_texture(QStringLiteral("descansar"), 0);
    // Frames up to 28 high are tripled, taller ones doubled: 28 becomes 84 and starts at 102 - 84
    // + 2 = 20, while 29 becomes 58 and starts at 46. The first frame sets scale and place for the
    // whole animation.
    const int k = first.height() <= 28 ? 3 : 2;
    sprite->setScale(k);
    sprite->setPos(std::round((SIZE.width() - first.width() * k) / 2.0),
                   std::round(STAND_Y - first.height() * k + 2.0));
    if (Motion::reduced)
        sprite->stop();
    else
        sprite->play(QStringLiteral("descansar"));
    add_child(sprite);
}

void ShopShowcase::_add_preview(const QString& id) {
    const int scale = Cosmetics::kind(id) == QLatin1String("nombre") ? 3 : 2;
    engine::Control* preview = CosmeticUi::thumbnail(id, scale);
    preview->set_mouse_filter(MouseFilter::Ignore);
    add_child(preview);
    // Covers y 14 to 96, which ends 2 above the pedestal's top.
    preview->set_rect(QRectF(0, 14, SIZE.width(), 82));
}
