/*
 * Builds a small preview of a cosmetic item in a centring container. The item's kind chooses the
 * builder: a portrait box for what is shown on or around a netizen, a scaled picture for emotes
 * and pets, and a sample label for name styles. A kind outside these gives an empty container, not
 * null, so callers can always add the result.
 */
#include "ui/arte/cosmetic_art.h"

#include "core/cosmetics.h"
#include "engine/center_container.h"
#include "engine/label.h"
#include "engine/texture_rect.h"
#include "ui/arte/netizen_art.h"

namespace {

// The sample name of a name style's preview: styled once it is in a tree and laid out, since
// the style is placed across the label's size.
class SampleName : public engine::Label {
public:
    SampleName(const QString& style, const QString& name) : Label({}, name), _style(style) {}

protected:
    void _enter_tree() override {
        Label::_enter_tree();
        call_deferred([this] { CosmeticArt::decorate_name(this, _style); });
    }

private:
    QString _style;
};

} // namespace

engine::CenterContainer* CosmeticArt::thumbnail(const QString& id, int pixel_scale) {
    // Scales below 1 count as 1, which keeps the sizes computed below positive.
    const int k = std::max(1, pixel_scale);
    auto* box = new engine::CenterContainer(QStringLiteral("Miniatura"));
    box->set_mouse_filter(engine::Control::MouseFilter::Ignore);
    const QString kind = Cosmetics::kind(id), value = Cosmetics::value(id);

    engine::Control* preview = nullptr;
    if (kind == "color") {
        preview = NetizenArt::portrait_box(value, k);
    } else if (kind == "accesorio") {
        preview = NetizenArt::portrait_box("azul:" + value, k);
    } else if (kind == "marco" || kind == "pose" || kind == "fondo") {
        // The blue netizen models the item: a "marco" with value "x" becomes "azul|marco=x".
        preview = NetizenArt::portrait_box("azul|" + kind + "=" + value, k);
    } else if (kind == "emote") {
        auto* picture = new engine::TextureRect(emote_texture(value), QStringLiteral("Imagen"));
        picture->set_stretch(engine::TextureRect::Stretch::Scale);
        // Emotes fill a fixed square whatever their picture's size, 56x56 at k = 2.
        picture->set_custom_minimum_size(QSizeF(28 * k, 28 * k));
        preview = picture;
    } else if (kind == "mascota") {
        const QImage first = mascot_frames(value).frame_texture("descansar", 0);
        auto* picture = new engine::TextureRect(first, QStringLiteral("Imagen"));
        picture->set_stretch(engine::TextureRect::Stretch::Scale);
        // Pets scale from their own first frame instead: 16x16 at k = 3 takes 48x48.
        picture->set_custom_minimum_size(QSizeF(first.size() * k));
        preview = picture;
    } else if (kind == "nombre") {
        auto* label = new SampleName(value, QStringLiteral("Nombre"));
        label->set_text_key(QStringLiteral("COSM_SAMPLE_NAME"));
        label->set_theme_type_variation(QStringLiteral("Titulo"));
        // The text grows more slowly than the pictures: 12 at k = 1 and 15 at k = 2.
        label->set_font_size(9 + 3 * k);
        label->set_h_align(engine::Label::HAlign::Center);
        label->set_v_align(engine::Label::VAlign::Center);
        preview = label;
    }
    if (preview) {
        // Every part of the preview lets taps through to the card that holds it.
        preview->set_mouse_filter(engine::Control::MouseFilter::Ignore);
        box->add_child(preview);
    }
    return box;
}
