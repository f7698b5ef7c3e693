/*
 * Shows a hint as text, a picture or both, with a short pop as it appears. The constructor builds
 * the children once and hides the panel; show_hint() then only swaps their contents, so it can be
 * called again for the next hint. A call with nothing to show closes the panel.
 */
#include "ui/components/hint_panel.h"

#include "core/bank_text.h"
#include "engine/box_container.h"
#include "engine/label.h"
#include "engine/texture_rect.h"
#include "engine/tween.h"
#include "ui/arte/icon_glyph.h"
#include "ui/components/card_view.h"
#include "ui/motion.h"
#include "ui/palette.h"

#include <QFile>

using namespace engine;

HintPanel::HintPanel(const QString& name) : PanelContainer(name) {
    set_mouse_filter(MouseFilter::Ignore);
    // Draws above siblings at the default z of 0, whatever order they were added in.
    setZValue(1);
    set_grow(Grow::Begin, Grow::End);
    auto box =
        Palette::neon_box(Palette::YELLOW, QColor::fromRgbF(0.12f, 0.1f, 0.05f, 0.94f), 2, 8);
    box->set_content_margins(3);
    add_stylebox_override("panel", box);

    auto* column = new VBoxContainer("Columna");
    column->set_separation(4);
    column->set_mouse_filter(MouseFilter::Ignore);
    auto* header = new HBoxContainer("Cabecera");
    header->set_separation(4);
    header->set_mouse_filter(MouseFilter::Ignore);
    auto* bulb = new IconGlyph("ayuda", Palette::YELLOW, "Foco");
    bulb->set_custom_minimum_size(QSizeF(14, 14));
    header->add_child(bulb);
    auto* title = new Label(QString(), "Titulo");
    title->set_text_key(QStringLiteral("GAME_HINT"));
    title->set_theme_type_variation("Titulo");
    title->set_font_size(10);
    title->set_font_color(Palette::YELLOW);
    title->set_v_align(Label::VAlign::Center);
    title->set_mouse_filter(MouseFilter::Ignore);
    header->add_child(title);
    column->add_child(header);

    _text = new Label(QString(), "TextoPista");
    _text->set_font_size(10);
    _text->set_font_color(Palette::lightened(Palette::YELLOW, 0.4));
    _text->set_autowrap(true);
    _text->set_mouse_filter(MouseFilter::Ignore);
    column->add_child(_text);

    _picture = new TextureRect(QImage(), "ImagenPista");
    _picture->set_custom_minimum_size(IMAGE_SIZE);
    _picture->set_expand(true);
    _picture->set_stretch(TextureRect::Stretch::KeepAspectCentered);
    _picture->set_mouse_filter(MouseFilter::Ignore);
    _picture->hide();
    column->add_child(_picture);
    add_child(column);
    hide();
    // The pop scales about the centre, wherever the layout puts the panel.
    connect(this, &Control::resized, this,
            [this] { set_pivot(QPointF(size().width() / 2, size().height() / 2)); });
}

void HintPanel::show_hint(const QString& text, const QString& picture) {
    QImage image;
    // Only packaged pictures: a hint from the server never makes the client open a local file.
    if (picture.startsWith(QStringLiteral(":/")) && QFile::exists(picture))
        image = QImage(picture);
    // The image is null when the path is not packaged, does not exist or cannot be decoded. With
    // no text either, the panel closes; with text, the hint shows without its picture.
    if (text.isEmpty() && image.isNull()) {
        hide();
        return;
    }
    // Set even when null, so the previous hint's picture does not stay behind.
    _picture->set_texture(image);
    _picture->setVisible(!image.isNull());
    _text->setVisible(!text.isEmpty());
    // A picture-only hint clears the last text. Otherwise the function passed on holds its own
    // copy of the text, so it stays valid after this call returns.
    if (text.isEmpty())
        _text->set_text(QString());
    else
        _text->set_text_with([text] { return BankText::localize(text); });
    show();
    // Set here as well, so the pop is centred even if show() brought no resize.
    set_pivot(QPointF(size().width() / 2, size().height() / 2));
    set_scale_xy(QPointF(0.8, 0.8));
    Tween* pop = Motion::tween(this);
    // Grows from 0.8 to 1 in 0.25 s; Back with Ease::Out runs a little past full size before it
    // settles.
    pop->tween_property(this, "scale_xy", QPointF(1, 1), 0.25)
        .set_trans(Trans::Back)
        .set_ease(Ease::Out);
}
