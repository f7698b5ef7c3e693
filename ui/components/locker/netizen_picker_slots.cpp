/*
 * Fills each tab's slot button in the picker with a small picture and a matching border.
 * _paint_slots walks the tabs, removes the picture left by an earlier pass, asks _slot_picture for
 * a new one and centres it by hand in a clipping box. The border then follows from the open tab,
 * the tab's kind and the chosen cosmetic. _color and _accessory feed the pictures as well as the
 * chosen ids, so a change to either calls for a new pass.
 */
#include "ui/components/locker/netizen_picker.h"

#include "core/cosmetics.h"
#include "engine/animated_sprite.h"
#include "engine/button.h"
#include "engine/center_container.h"
#include "engine/label.h"
#include "engine/style_box_flat.h"
#include "engine/texture_rect.h"
#include "ui/arte/cosmetic_art.h"
#include "ui/arte/icon_glyph.h"
#include "ui/arte/netizen_art.h"
#include "ui/components/locker/locker_choices.h"
#include "ui/palette.h"

#include <cmath>

namespace {
const QColor SLOT_FILL = QColor::fromRgbF(0.08f, 0.06f, 0.2f, 0.92f);
constexpr QSize EMPTY_FRAME{20, 22};
constexpr QSize PORTRAIT_CLIP{22, 26};

// The minimum size is the image's own pixel size, because _paint_slots reads minimum_size() to
// place the picture.
engine::TextureRect* still(const QImage& image) {
    auto* t = new engine::TextureRect(image);
    t->set_custom_minimum_size(QSizeF(image.size()));
    t->set_mouse_filter(engine::Control::MouseFilter::Ignore);
    return t;
}
} // namespace

engine::Control* NetizenPicker::_slot_picture(const QString& tab, const QString& id) const {
    // An empty id is handled before the value lookup, so the tab branches below work with a real
    // choice.
    if (id.isEmpty()) {
        QColor faint = Palette::NEON_CYAN;
        faint.setAlphaF(0.45f);
        auto* plus = new IconGlyph(QStringLiteral("mas"), faint);
        plus->set_custom_minimum_size(QSizeF(10, 10));
        return plus;
    }
    const QString value = Cosmetics::value(id);
    // One frame is enough here: the slot shows a still image and runs no animation.
    if (tab == QLatin1String("color"))
        return still(NetizenArt::frames(value).frame_texture(QStringLiteral("descansar"), 0));
    if (tab == QLatin1String("marco")) {
        // The frame surrounds an empty box of 20 x 22, so the slot shows the frame alone, without
        // a netizen in it.
        auto* box = new engine::Control(QStringLiteral("MarcoVacio"));
        box->set_custom_minimum_size(QSizeF(EMPTY_FRAME));
        CosmeticArt::add_frame(box, value, 1);
        return box;
    }
    if (tab == QLatin1String("fondo"))
        return still(CosmeticArt::background_frames(value).frame_texture(
            CosmeticArt::BACKGROUND_ANIMATION, 0));
    if (tab == QLatin1String("accesorio") || tab == QLatin1String("pose")) {
        // The accessory tab previews its own value on the current colour. The pose tab keeps the
        // current accessory and appends the pose: a value "x" adds "|pose=x" to the look.
        QString look =
            NetizenArt::netizen(_color, tab == QLatin1String("accesorio") ? value : _accessory);
        if (tab == QLatin1String("pose"))
            look += QStringLiteral("|pose=") + value;
        auto* clip = new engine::Control(QStringLiteral("Recorte"));
        clip->set_custom_minimum_size(QSizeF(PORTRAIT_CLIP));
        clip->set_clip_contents(true);
        engine::AnimatedSprite* bust = NetizenArt::portrait(look);
        // A portrait larger than the clip gets a negative offset here and loses its outer parts on
        // both sides; the extra 1 moves it down a little.
        bust->setPos((PORTRAIT_CLIP.width() - NetizenArt::PORTRAIT_SIZE.width()) / 2,
                     (PORTRAIT_CLIP.height() - NetizenArt::PORTRAIT_SIZE.height()) / 2 + 1);
        clip->add_child(bust);
        return clip;
    }
    if (tab == QLatin1String("nombre")) {
        auto* label = new engine::Label(QStringLiteral("Aa"));
        label->set_font_size(12);
        label->set_theme_type_variation(QStringLiteral("Titulo"));
        CosmeticArt::decorate_name(label, value);
        return label;
    }
    // Tabs without a branch of their own end here, and the thumbnail takes the id, not the value.
    return CosmeticArt::thumbnail(id);
}

void NetizenPicker::_paint_slots() {
    for (const QString& tab : TABS()) {
        engine::Button* b = _slot_buttons.value(tab);
        if (!b)
            continue;
        // Detached before release, so the button stops holding the old drawing at once and a later
        // search for "Dibujo" finds the new one, whenever release() frees the item.
        if (auto* old = b->find<engine::Control>(QStringLiteral("Dibujo"))) {
            old->hide();
            old->setParentItem(nullptr);
            old->release();
        }
        const QString id = _chosen(tab);
        // A clipping box inside the border; the picture is centred in it by hand, so a
        // picture larger than the button (a background's 30 x 33) is cut, not grown.
        auto* holder = new engine::Control(QStringLiteral("Dibujo"));
        holder->set_mouse_filter(MouseFilter::Ignore);
        holder->set_clip_contents(true);
        b->add_child(holder);
        holder->set_rect(QRectF(1, 1, SLOT.width() - 2, SLOT.height() - 2));
        engine::Control* picture = _slot_picture(tab, id);
        picture->set_mouse_filter(MouseFilter::Ignore);
        holder->add_child(picture);
        // Rounding down keeps the picture on whole units, also when it is larger than the holder.
        // One that is 5 wider gives -2.5, placed at -3: 3 units are cut on the left and 2 on the
        // right.
        const QSizeF need = picture->minimum_size();
        picture->set_rect(QRectF(std::floor((holder->size().width() - need.width()) / 2),
                                 std::floor((holder->size().height() - need.height()) / 2),
                                 need.width(), need.height()));

        // The colour tab shows the netizen's colour itself. Elsewhere an empty or free choice is
        // cyan, and the rest take the colour of their rarity.
        QColor accent;
        if (tab == QLatin1String("color"))
            accent = Palette::netizen_color(_color);
        else if (id.isEmpty() || Cosmetics::is_free(id))
            accent = Palette::NEON_CYAN;
        else
            accent = CosmeticArt::rarity_color(id);
        std::shared_ptr<engine::StyleBoxFlat> box;
        if (tab == _tab) {
            box = Palette::neon_box(Palette::YELLOW, SLOT_FILL, 2, 5);
        } else {
            // Faded only for the tabs that are not open, and before the box is made, so the border
            // and the "acento" value stored below both carry the fade.
            accent.setAlphaF(0.6f);
            box = Palette::neon_box(accent, SLOT_FILL, 1, 0);
        }
        box->set_content_margins(0);
        // The same box serves all four states, so hovering or pressing does not change the border.
        for (const char* state : {"normal", "hover", "pressed", "hover_pressed"})
            b->add_stylebox_override(QString::fromLatin1(state), box);
        b->set_meta("acento", accent);
    }
}
