/*
 * Builds labels, icons, cups and the panel box, groups digits, and shrinks label text to a width.
 * label() and plain_label() differ only in how the text is set and share _style() for the rest.
 * fit_text() prepares a label once and leaves the measuring to refit(), which runs on each resize
 * and on entering a tree. The first font size is kept in the label's meta, so a label that shrank
 * can grow again.
 */
#include "ui/kit/lobby_ui.h"

#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/node.h"
#include "engine/texture_rect.h"
#include "engine/tr.h"
#include "ui/arte/icon_glyph.h"

#include <QImage>
#include <QPointer>

void LobbyUi::set_label_text(engine::Label* label, const QString& text) {
    // Text that is not a known key is shown as it stands; empty text is not looked up at all.
    if (!text.isEmpty() && engine::Tr::instance().has(text))
        label->set_text_key(text);
    else
        label->set_text(text);
}

void LobbyUi::set_plain_text(engine::Label* label, const QString& text) {
    label->set_text(text);
}

QString LobbyUi::thousands(qint64 value) {
    // The magnitude as unsigned, so that the most negative number keeps its digits.
    const quint64 magnitude = value < 0 ? quint64(0) - quint64(value) : quint64(value);
    const QString digits = QString::number(magnitude);
    QString out;
    // A dot goes before a digit when a multiple of three digits remains: in 1234567 that is at i =
    // 1 (six left) and i = 4 (three left). The test i > 0 keeps 123456 from starting with a dot.
    for (int i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += QLatin1Char('.');
        out += digits[i];
    }
    return value < 0 ? QLatin1Char('-') + out : out;
}

void LobbyUi::_style(engine::Label* l, int size, const QColor& color, engine::Label::HAlign align) {
    l->set_h_align(align);
    l->set_v_align(engine::Label::VAlign::Center);
    l->set_font_size(size);
    l->set_font_color(color);
    l->set_mouse_filter(engine::Control::MouseFilter::Ignore);
    // Smaller labels that should look like titles must set the variation themselves, as
    // panel_title() does.
    if (size >= TITLE_SIZE)
        l->set_theme_type_variation(TITLE_VARIATION);
}

engine::Label* LobbyUi::label(const QString& text, int size, const QColor& color,
                              engine::Label::HAlign align) {
    auto* l = new engine::Label;
    set_label_text(l, text);
    _style(l, size, color, align);
    return l;
}

engine::Label* LobbyUi::plain_label(const QString& text, int size, const QColor& color,
                                    engine::Label::HAlign align) {
    auto* l = new engine::Label;
    set_plain_text(l, text);
    _style(l, size, color, align);
    return l;
}

// A child without size or drawing whose only job is to notice that its label entered a tree
// (enter hooks of children run as their parent joins a scene).
namespace {
class EnterWatch : public engine::Node {
public:
    explicit EnterWatch(std::function<void()> fn) : engine::Node("_Ajuste"), _fn(std::move(fn)) {}

protected:
    void _enter_tree() override {
        if (_fn)
            _fn();
    }

private:
    std::function<void()> _fn;
};
} // namespace

// Nothing happens to the font until there is both a positive width and a scene to measure in, so
// calling this early is harmless; the first size is still recorded.
void LobbyUi::refit(engine::Label* label, double width, int min_size) {
    if (!label)
        return;
    const int floor = std::max(min_size, int(CrispText::MIN_SIZE));
    // Recorded only once. Every later fit starts from this size and not from the shrunk one, so a
    // font size set on the label afterwards lasts only until the next refit.
    if (!label->has_meta(FIT_META))
        label->set_meta(FIT_META, label->font_size());
    const double room = width > 0 ? width : label->size().width();
    // In a tree once the scene is set: a child's enter hook runs before its parent's.
    if (room <= 0 || !label->scene())
        return;
    const int start = label->meta(FIT_META).toInt();
    const int size =
        engine::Label::fit_font_size(label->text(), label->theme_font("font"), start, floor, room);
    // Setting the font only when it differs means that a resize needing no new size leaves the
    // label untouched.
    if (size != label->font_size())
        label->set_font_size(size);
}

// Each call adds its own resize connection, holding the width and the minimum given in that call.
void LobbyUi::fit_text(engine::Label* label, double width, int min_size) {
    if (!label)
        return;
    min_size = std::max(min_size, int(CrispText::MIN_SIZE));
    label->set_autowrap(false);
    label->set_max_lines(1);
    label->set_ellipsis(true);
    // A given width is also reserved as the label's minimum, keeping its minimum height; with 0
    // the layout alone decides the width.
    if (width > 0)
        label->set_custom_minimum_size(QSizeF(width, label->custom_minimum_size().height()));
    // The step holds the label weakly, and refit() returns at once on null.
    QPointer<engine::Label> guard(label);
    auto step = [guard, width, min_size] { refit(guard, width, min_size); };
    QObject::connect(label, &engine::Control::resized, label, step);
    // A label already in a scene is fitted now; any other gets a child that runs the step when the
    // label joins a tree.
    if (label->scene())
        step();
    else
        label->add_child(new EnterWatch(step));
}

IconGlyph* LobbyUi::glyph(const QString& name, const QColor& color, int side) {
    auto* icon = new IconGlyph(name, color);
    icon->set_custom_minimum_size(QSizeF(side, side));
    icon->set_v_size_flags(engine::Control::SHRINK_CENTER);
    icon->set_h_size_flags(engine::Control::FILL);
    return icon;
}

// An image that fails to load stays null and is passed on as it is, so callers get a valid control
// for an unknown name too. Smoothing is off so that enlarged pixels keep hard edges.
static engine::TextureRect* picture(const QString& path, const QString& name) {
    QImage image(path);
    if (!image.isNull())
        image = image.convertToFormat(QImage::Format_RGBA8888);
    auto* rect = new engine::TextureRect(image, name);
    rect->set_smooth(false);
    rect->set_v_size_flags(engine::Control::SHRINK_CENTER);
    rect->set_mouse_filter(engine::Control::MouseFilter::Ignore);
    return rect;
}

engine::TextureRect* LobbyUi::league_cup(const QString& league, int scale) {
    // A scale below 1 counts as 1; a scale of 2 reserves 24 x 24 px.
    scale = std::max(1, scale);
    auto* cup = picture(QString::fromLatin1(CUP_PATH).arg(league), CUP_NAME);
    cup->set_expand(true); // the box decides the size, not the picture
    cup->set_stretch(engine::TextureRect::Stretch::KeepAspectCentered);
    cup->set_custom_minimum_size(QSizeF(CUP_SIDE * scale, CUP_SIDE * scale));
    return cup;
}

engine::TextureRect* LobbyUi::color_icon(const QString& name) {
    auto* icon = picture(QString::fromLatin1(ICON_PATH).arg(name), ICON_PREFIX + name);
    // Unlike the cup, this icon is not set to expand, so its picture decides the size.
    icon->set_stretch(engine::TextureRect::Stretch::KeepCentered);
    return icon;
}

void LobbyUi::style_panel(engine::Control* panel, const QColor& color) {
    if (!panel)
        return;
    QColor border = color;
    // The border's alpha replaces whatever alpha the given colour had.
    border.setAlphaF(0.6f);
    auto box = Palette::neon_box(border, QColor::fromRgbF(0.04f, 0.04f, 0.13f, 0.82f), 1, 3);
    box->set_content_margins(4);
    panel->add_stylebox_override("panel", box);
}
