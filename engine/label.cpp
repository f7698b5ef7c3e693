/*
 * Shows text through a cached picture. The text is a plain string, a translation or the result of
 * a function, and the last two are worked out again when the language changes. Setters mark the
 * picture stale and, where the size may differ, drop the measured minimum too; the next paint then
 * draws the picture anew. Measuring, drawing and the line queries all break the text with the same
 * _layout() inside the same box margins, so the height asked for fits the lines drawn.
 */
#include "engine/label.h"

#include "engine/font_bank.h"
#include "engine/theme.h"
#include "engine/tr.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <cmath>

namespace engine {

static const QString ELLIPSIS = QStringLiteral("…");

Label::Label(const QString& text, const QString& name) : Control(name), _text(text) {
    set_mouse_filter(MouseFilter::Ignore);
}

// Takes the present _key and _compose as the sign that a connection exists, so callers must call
// it before they change either. Were set_text() to clear them first, the disconnect would be
// skipped and a language change would overwrite the plain text.
void Label::_follow_language(bool on) {
    const bool following = !_key.isEmpty() || _compose;
    if (on && !following)
        connect(&Tr::instance(), &Tr::language_changed, this, [this] {
            _text = _compose ? _compose() : Tr::t(_key, _args);
            _changed();
        });
    else if (!on && following)
        disconnect(&Tr::instance(), &Tr::language_changed, this, nullptr);
}

void Label::set_text(const QString& text) {
    _follow_language(false);
    _key.clear();
    _compose = nullptr;
    // Checked only after the key and function are dropped: setting the same words as plain text
    // still ends the translation.
    if (text == _text)
        return;
    _text = text;
    _changed();
}

void Label::set_text_key(const QString& key, const QVariantMap& args) {
    _follow_language(true);
    _compose = nullptr;
    _key = key;
    _args = args;
    _text = Tr::t(key, args);
    _changed();
}

void Label::set_text_with(std::function<QString()> compose) {
    if (!compose) {
        set_text(QString());
        return;
    }
    _follow_language(true);
    _key.clear();
    _compose = std::move(compose);
    const QString text = _compose();
    if (text == _text)
        return;
    _text = text;
    _changed();
}

void Label::set_autowrap(bool on) {
    _wrap = on, _changed();
}
void Label::set_max_lines(int lines) {
    _max_lines = lines, _changed();
}
void Label::set_ellipsis(bool on) {
    _ellipsis = on, _changed();
}
void Label::set_clip_text(bool on) {
    _clip = on, _changed();
}
void Label::set_uppercase(bool on) {
    _upper = on, _changed();
}
void Label::set_h_align(HAlign a) {
    // Alignment moves the lines but not their breaks or height, so a redraw is enough and the
    // measured minimum stays.
    _h = a, _dirty = true, update();
}
void Label::set_v_align(VAlign a) {
    _v = a, _dirty = true, update();
}

void Label::_changed() {
    _dirty = true;
    // No width is negative, so this value makes the next _content_minimum_size() measure again.
    _min_for_width = -1;
    update_minimum_size();
    update();
}

void Label::_on_resized() {
    _dirty = true;
    // A wrapped text needs more or fewer lines at a new width: its container must know.
    if (_wrap) {
        const QSizeF need = _content_minimum_size();
        if (need.height() != _last_min_h) {
            _last_min_h = need.height();
            update_minimum_size();
        } else {
            // The height last told may not be the one kept, measured at another width since.
            _content_minimum_is(need);
        }
    }
}

void Label::_on_theme_changed() {
    // An outline or shadow of another width changes the bounds.
    prepareGeometryChange();
    _dirty = true;
    _min_for_width = -1;
    _pad = -1;
    update();
}

// The tint is baked into the picture's colours, so a new one needs a full redraw, though no new
// layout size.
void Label::_tint_changed() {
    _dirty = true;
    update();
}

QString Label::_shown() const {
    // Cut before the change to upper case, which can lengthen a text ("ß" becomes "SS"); the
    // result may thus slightly exceed MAX_SHOWN.
    const QString text = _text.size() > MAX_SHOWN ? _text.left(MAX_SHOWN) : _text;
    return _upper ? text.toUpper() : text;
}

QString Label::_visible_part(const QString& line, const QFontMetricsF& ink, double room) {
    if (ink.horizontalAdvance(line) <= room)
        return line;
    // The longest prefix that still fits, and one character more so a clipped glyph shows.
    qsizetype low = 0, high = line.size();
    while (low < high) {
        // Rounds up so that the search always advances: with low 0 and high 1, mid is 1, while
        // rounding down would give 0 and a fitting prefix would leave low where it was for ever.
        const qsizetype mid = (low + high + 1) / 2;
        if (ink.horizontalAdvance(line.left(mid)) <= room)
            low = mid;
        else
            high = mid - 1;
    }
    return line.left(low + 1);
}

// Breaks at the text's own line breaks first, then wraps each paragraph if wrapping is on and the
// width is positive. Blank paragraphs stay as blank lines. The line limit applies to the lines
// after wrapping, and ellipses come last, as only then is it known which line ends the text.
QStringList Label::_layout(double width, bool* truncated) const {
    const QFont font = theme_qfont();
    const QFontMetricsF fm(font);
    QStringList lines;
    const QStringList paragraphs = _shown().split('\n');
    for (const QString& para : paragraphs) {
        if (!_wrap || width <= 0 || para.isEmpty()) {
            lines << para;
            continue;
        }
        QTextLayout layout(para, font);
        QTextOption opt;
        opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(opt);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            lines << para.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
    }
    bool cut = false;
    if (_max_lines > 0 && lines.size() > _max_lines) {
        lines = lines.mid(0, _max_lines);
        cut = true;
    }
    if (_ellipsis && width > 0) {
        for (int i = 0; i < lines.size(); ++i) {
            const bool last = i == lines.size() - 1;
            QString line = lines[i];
            // When lines were dropped, the last one kept gets an ellipsis even if it fits, to show
            // that more follows. Characters go until both fit; in a very narrow box only the
            // ellipsis is left.
            if (last && cut && fm.horizontalAdvance(line + ELLIPSIS) > width) {
                while (!line.isEmpty() && fm.horizontalAdvance(line + ELLIPSIS) > width)
                    line.chop(1);
                lines[i] = line.trimmed() + ELLIPSIS;
            } else if (last && cut) {
                lines[i] = line + ELLIPSIS;
            } else if (fm.horizontalAdvance(line) > width) {
                // Any other line that is too wide is shortened by itself, including one that is
                // not the last.
                lines[i] = fm.elidedText(line, Qt::ElideRight, width);
            }
        }
    }
    if (truncated)
        *truncated = cut;
    return lines;
}

static QMarginsF box_margins(const Label* label);

QStringList Label::visible_lines() const {
    const QMarginsF m = box_margins(this);
    return _layout(size().width() - m.left() - m.right(), nullptr);
}
int Label::line_count() const {
    return int(visible_lines().size());
}

double Label::text_width() const {
    const QFontMetricsF fm(theme_qfont());
    double w = 0;
    for (const QString& line : _shown().split('\n'))
        w = std::max(w, fm.horizontalAdvance(line));
    return w;
}

// The content margins of the "normal" box, when the label has one: the text keeps inside them.
static QMarginsF box_margins(const Label* label) {
    const StyleRef box = label->theme_stylebox("normal");
    return box ? box->content_margins : QMarginsF();
}

QSizeF Label::_content_minimum_size() const {
    // Valid for one width only, since the width decides the line breaks and so the height.
    if (_min_for_width == size().width())
        return _min_cache;
    const QFontMetricsF fm(theme_qfont());
    const int spacing = theme_constant("line_spacing");
    const QMarginsF m = box_margins(this);
    const QStringList lines = _layout(size().width() - m.left() - m.right(), nullptr);
    const double n = std::max<double>(1, lines.size());
    // Spacing lies between lines only: 3 lines of height 20 with spacing 4 need 3 * 20 + 2 * 4 =
    // 68, plus the margins.
    const double h = std::ceil(n * fm.height() + (n - 1) * spacing) + m.top() + m.bottom();
    _min_for_width = size().width();
    // A text that can wrap or be cut asks for no width beyond its margins, so its container may
    // make it narrow; otherwise the widest paragraph sets the width.
    _min_cache = (_wrap || _ellipsis || _clip)
                     ? QSizeF(m.left() + m.right(), h)
                     : QSizeF(std::ceil(text_width()) + m.left() + m.right(), h);
    return _min_cache;
}

// Tries one size after another downwards. The result is `floor` if even that is too wide, and
// `start` unchanged if it is already at or below `floor`.
int Label::fit_font_size(const QString& text, const QString& family, int start, int floor,
                         double width) {
    int size = start;
    while (size > floor &&
           QFontMetricsF(FontBank::font(family, size)).horizontalAdvance(text) > width)
        --size;
    return size;
}

void Label::fit_to_width(int floor) {
    // Starts from the present size, so repeated calls only shrink: a label made wider later does
    // not grow back.
    const int fitted =
        fit_font_size(_shown(), theme_font("font"), font_size(), floor, size().width());
    if (fitted != font_size())
        set_font_size(fitted);
}

int Label::_ink_pad() const {
    const int revision = Theme::global().revision();
    if (_pad >= 0 && _pad_revision == revision)
        return _pad;
    const int outline = std::max(0, theme_constant("outline_size"));
    const int shadow = std::max(std::abs(theme_constant("shadow_offset_x")),
                                std::abs(theme_constant("shadow_offset_y")));
    // The outline spreads to all sides and the shadow is a shifted copy of it, so their reaches
    // add up: outline 2 with shadow offsets 1 and -3 gives 2 + 3 + 1 = 6.
    _pad = outline + shadow + 1;
    _pad_revision = revision;
    return _pad;
}

QRectF Label::boundingRect() const {
    const double pad = _ink_pad();
    return local_rect().adjusted(-pad, -pad, pad, pad);
}

void Label::_render() {
    // Cleared before the early returns, so an empty, oversized or failed picture is not tried
    // again at every paint, only after the next change.
    _dirty = false;
    const QSizeF sz = size();
    const int outline = std::max(0, theme_constant("outline_size"));
    const QColor shadow = theme_color("font_shadow_color");
    const QPointF shadow_off(theme_constant("shadow_offset_x"), theme_constant("shadow_offset_y"));
    const int pad = _ink_pad();
    const QMarginsF m = box_margins(this);
    const QStringList lines = _layout(sz.width() - m.left() - m.right(), nullptr);
    if (sz.isEmpty() || (lines.size() == 1 && lines[0].isEmpty())) {
        _cache = QImage();
        return;
    }
    // Laid out in the layout font, drawn in the drawn font (see FontBank): each line's ink sits
    // centred in the line box laid out for it.
    const QFontMetricsF fm(theme_qfont());
    const QFont font = theme_drawn_qfont();
    const QFontMetricsF ink(font);
    // The baseline, measured from the top of the line: a layout height of 20, an ink height of 16
    // and an ascent of 12 give 2 + 12 = 14.
    const double ink_top = std::floor((fm.height() - ink.height()) / 2) + ink.ascent();
    const bool pixel = font.styleStrategy() & QFont::NoAntialias;
    const int spacing = theme_constant("line_spacing");
    const double line_h = fm.height() + spacing;
    const double total = lines.size() * fm.height() + (lines.size() - 1) * spacing;
    const double inner_h = sz.height() - m.top() - m.bottom();
    // Text taller than the box makes `top` negative when centred or at the bottom, so its first
    // lines start above the box.
    double top = m.top();
    if (_v == VAlign::Center)
        top += std::floor((inner_h - total) / 2);
    else if (_v == VAlign::Bottom)
        top += inner_h - total;

    const Tint tint = effective_tint();
    const QColor color = tint.apply(theme_color("font_color"));
    const QColor outline_color = tint.apply(theme_color("font_outline_color"));
    const QColor shadow_color = tint.apply(shadow);

    const QSize need(int(std::ceil(sz.width())) + 2 * pad, int(std::ceil(sz.height())) + 2 * pad);
    if (need.width() > MAX_PICTURE || need.height() > MAX_PICTURE) {
        _cache = QImage();
        qWarning("Label: sin memoria para %dx%d", need.width(), need.height());
        return;
    }
    // A picture still shared with another holder would be copied on the first write, only to be
    // cleared; a new one avoids that.
    if (_cache.size() != need || !_cache.isDetached())
        _cache = QImage(need, QImage::Format_ARGB32_Premultiplied);
    if (_cache.isNull()) {
        // Out of memory for this size: nothing is drawn rather than painting through nothing.
        qWarning("Label: sin memoria para %dx%d", need.width(), need.height());
        return;
    }
    // Needed for a new image as well, whose pixels start out undefined.
    _cache.fill(Qt::transparent);
    _cache_at = QPointF(-pad, -pad);
    QPainter p(&_cache);
    p.setRenderHint(QPainter::Antialiasing, !pixel);
    p.setRenderHint(QPainter::TextAntialiasing, !pixel);
    // Undoes the shift in _cache_at, so everything below is in the label's own coordinates.
    p.translate(pad, pad);
    // Leaves room for the outline around the box, but cuts whatever part of the shadow reaches
    // further.
    if (_clip || _ellipsis)
        p.setClipRect(QRectF(QPointF(-outline, -outline), sz + QSizeF(2 * outline, 2 * outline)));
    p.setFont(font);
    const double inner_w = sz.width() - m.left() - m.right();
    for (int i = 0; i < lines.size(); ++i) {
        const double line_top = top + i * line_h;
        if (line_top > need.height())
            break; // below the cache: no later line shows either
        if (line_top + line_h < -pad)
            continue;
        // Measured in the font that is drawn, not the layout font, so the visible ink is what gets
        // centred or right-aligned.
        const double w = ink.horizontalAdvance(lines[i]);
        double x = m.left();
        if (_h == HAlign::Center)
            x += std::floor((inner_w - w) / 2);
        else if (_h == HAlign::Right)
            x += inner_w - w;
        // Whole pixels keep the glyphs of a pixel font on the grid.
        const QPointF base(std::round(x), std::round(line_top + ink_top));
        // Only what can reach the cache is outlined and drawn.
        const QString line = x >= 0 ? _visible_part(lines[i], ink, need.width() - x) : lines[i];
        QPainterPath path;
        if (outline > 0)
            path.addText(base, font, line);
        // Painted from back to front: shadow, outline, then the text, which covers the inner half
        // of the outline.
        if (shadow_color.alpha() > 0) {
            if (outline > 0) {
                p.strokePath(
                    path.translated(shadow_off),
                    QPen(shadow_color, 2 * outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            }
            p.setPen(shadow_color);
            p.drawText(base + shadow_off, line);
        }
        if (outline > 0 && outline_color.alpha() > 0) {
            // A stroke is centred on the glyph's edge, so the pen is twice as wide: outline 3
            // takes a pen of 6, of which 3 show outside.
            p.strokePath(path, QPen(outline_color, 2 * outline, Qt::SolidLine, Qt::RoundCap,
                                    pixel ? Qt::MiterJoin : Qt::RoundJoin));
        }
        p.setPen(color);
        p.drawText(base, line);
    }
}

void Label::_draw(QPainter* painter) {
    // Drawing waits until here, so several setters called between two paints cost one rendering.
    if (_dirty)
        _render();
    if (!_cache.isNull())
        painter->drawImage(_cache_at, _cache);
}

} // namespace engine
