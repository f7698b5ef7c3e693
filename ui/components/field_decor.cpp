/*
 * Places an icon or a password toggle as a child of a text field and keeps the text clear of it.
 * Both are anchored to the field's edges, so they follow its size, and both call reserve() to
 * widen the margins. No state is kept here, and one field can take both decorations in either
 * order.
 */
#include "ui/components/field_decor.h"

#include "engine/button.h"
#include "engine/line_edit.h"
#include "engine/style_box.h"
#include "engine/style_box_flat.h"
#include "engine/texture_rect.h"
#include "engine/tr.h"
#include "ui/arte/icon_glyph.h"

#include <QPainter>

// Takes the larger of the old and new margin, so a second call never undoes the first: a 16 px
// icon makes the left at least 8 + 16 + 6 = 30, and a later reserve(field, 0, 28) leaves that
// alone. The boxes are copied because other fields may share them.
void FieldDecor::reserve(engine::LineEdit* field, int left, int right) {
    for (const char* state : {"normal", "focus", "read_only"}) {
        engine::StyleRef box = field->theme_stylebox(QString::fromLatin1(state));
        // Copying a flat box through the base type would slice off its own fields.
        auto flat = std::dynamic_pointer_cast<engine::StyleBoxFlat>(box);
        std::shared_ptr<engine::StyleBox> copy =
            flat  ? std::shared_ptr<engine::StyleBox>(std::make_shared<engine::StyleBoxFlat>(*flat))
            : box ? std::make_shared<engine::StyleBox>(*box)
                  : std::make_shared<engine::StyleBox>();
        copy->content_margins.setLeft(std::max<double>(copy->content_margins.left(), left));
        copy->content_margins.setRight(std::max<double>(copy->content_margins.right(), right));
        field->add_stylebox_override(QString::fromLatin1(state), copy);
    }
}

void FieldDecor::add_icon(engine::LineEdit* field, const QString& icon) {
    const QImage picture = IconGlyph::pixel_texture(icon);
    auto* rect = new engine::TextureRect(picture, QString::fromLatin1(ICON_NAME));
    rect->set_mouse_filter(engine::Control::MouseFilter::Ignore);
    rect->set_stretch(engine::TextureRect::Stretch::KeepCentered);
    field->add_child(rect);
    rect->set_anchors(0, 0, 0, 1);
    rect->set_offsets(ICON_LEFT, 0, ICON_LEFT + picture.width(), 0);
    reserve(field, ICON_LEFT + picture.width() + ICON_GAP, 0);
}

engine::Button* FieldDecor::add_eye(engine::LineEdit* field) {
    auto* eye = new engine::Button(QString(), QString::fromLatin1(EYE_NAME));
    eye->set_toggle_mode(true);
    eye->set_flat(true);
    eye->setFocusPolicy(Qt::NoFocus);
    for (const char* state : {"normal", "hover", "pressed", "hover_pressed", "disabled", "focus"})
        eye->add_stylebox_override(QString::fromLatin1(state), std::make_shared<engine::StyleBox>());
    field->add_child(eye);
    // Both side anchors lie on the right edge, so the toggle spans from 30 px to 2 px inside it.
    eye->set_anchors(1, 0, 1, 1);
    eye->set_offsets(-EYE_WIDTH - 2, 0, -2, 0);
    reserve(field, 0, EYE_WIDTH);
    show_eye(eye, false);
    // Masking changes only on a toggle, so the field should already be secret when the eye is
    // added.
    QObject::connect(eye, &engine::Button::toggled, field, [field, eye](bool on) {
        field->set_secret(!on);
        show_eye(eye, on);
    });
    return eye;
}

void FieldDecor::show_eye(engine::Button* eye, bool shown) {
    // The eye is a quiet white over the field.
    QImage icon = IconGlyph::button_icon(shown ? QStringLiteral("ojo_cerrado") : QStringLiteral("ojo"), 1);
    if (!icon.isNull()) {
        QImage faint(icon.size(), QImage::Format_ARGB32_Premultiplied);
        faint.fill(Qt::transparent);
        QPainter p(&faint);
        p.setOpacity(0.8);
        p.drawImage(0, 0, icon);
        p.end();
        icon = faint;
    }
    eye->set_icon(icon);
    eye->setToolTip(engine::Tr::t(shown ? QStringLiteral("LOGIN_HIDE_PASSWORD")
                                        : QStringLiteral("LOGIN_SHOW_PASSWORD")));
}
