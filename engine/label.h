#pragma once

#include "engine/control.h"

#include <QFontMetricsF>
#include <QImage>
#include <QVariantMap>

#include <functional>

namespace engine {

// A text control. The text is always plain (player names and chat are never parsed as markup).
// It draws in its theme font with optional outline and shadow, wraps at its width, shows at most
// max_lines lines, ends clipped text with an ellipsis, and aligns within its rect. A label given
// a text key re-translates itself when the language changes. The rendered text is cached and
// redrawn only when something that shows changes.
class Label : public Control {
    Q_OBJECT
public:
    enum class HAlign { Left, Center, Right };
    enum class VAlign { Top, Center, Bottom };

    // Characters of a text that are laid out and drawn (twice the longest packaged text); the
    // rest is never looked at, so a text of any length costs no more than this.
    static constexpr int MAX_SHOWN = 1000;
    // The largest side of a label's picture; a label larger than any screen draws nothing.
    static constexpr int MAX_PICTURE = 16384;

    explicit Label(const QString& text = {}, const QString& name = {});

    void set_text(const QString& text);
    QString text() const { return _text; }
    // Shows the translation of `key` (with {name} placeholders filled from `args`) and keeps it
    // translated across language changes; set_text() ends that.
    void set_text_key(const QString& key, const QVariantMap& args = {});
    QString text_key() const { return _key; }
    // Shows what `compose` gives and asks it again after every language change: for a text put
    // together from translated parts. set_text() and set_text_key() end it.
    void set_text_with(std::function<QString()> compose);

    void set_autowrap(bool on);
    void set_max_lines(int lines); // -1: no limit
    void set_ellipsis(bool on);    // clip overflowing text and end it with "…"
    void set_clip_text(bool on);   // clip without ellipsis
    void set_uppercase(bool on);
    void set_h_align(HAlign a);
    void set_v_align(VAlign a);
    HAlign h_align() const { return _h; }
    VAlign v_align() const { return _v; }

    // Convenience overrides.
    void set_font_size(int px) { add_font_size_override("font_size", px); }
    void set_font_color(const QColor& c) { add_color_override("font_color", c); }
    void set_outline(int px, const QColor& c) {
        add_constant_override("outline_size", px);
        add_color_override("font_outline_color", c);
    }
    void set_shadow(const QColor& c, int dx = 1, int dy = 1) {
        add_color_override("font_shadow_color", c);
        add_constant_override("shadow_offset_x", dx);
        add_constant_override("shadow_offset_y", dy);
    }
    void set_line_spacing(int px) { add_constant_override("line_spacing", px); }

    int font_size() const { return theme_font_size("font_size"); }
    // The lines as laid out at the current width (after wrap, max lines and ellipsis).
    QStringList visible_lines() const;
    int line_count() const;
    // The width of the text on one line in this label's font.
    double text_width() const;
    // The largest size from `start` down to `floor` at which `text` fits `width` on one line.
    static int fit_font_size(const QString& text, const QString& family, int start, int floor,
                             double width);
    // Shrinks this label's font (never below `floor`) until its text fits its width.
    void fit_to_width(int floor = 10);
    // The box plus the room its outline and shadow take, so a move repaints all it drew.
    QRectF boundingRect() const override;

protected:
    QString _theme_type() const override { return QStringLiteral("Label"); }
    QSizeF _content_minimum_size() const override;
    void _draw(QPainter* painter) override;
    void _on_resized() override;
    void _on_theme_changed() override;
    void _tint_changed() override;

private:
    QString _shown() const;
    // The part of a line that can reach the cache `room` pixels wide.
    static QString _visible_part(const QString& line, const QFontMetricsF& ink, double room);
    QStringList _layout(double width, bool* truncated) const;
    void _changed();
    void _render();
    int _ink_pad() const;

    QString _text;
    void _follow_language(bool on);

    QString _key;
    QVariantMap _args;
    std::function<QString()> _compose;
    bool _wrap = false;
    int _max_lines = -1;
    bool _ellipsis = false;
    bool _clip = false;
    bool _upper = false;
    HAlign _h = HAlign::Left;
    VAlign _v = VAlign::Top;
    bool _dirty = true;
    QImage _cache;
    QPointF _cache_at;
    double _last_min_h = -1;
    // The minimum size for the width it was measured at; laying out text is not cheap and
    // containers ask often.
    mutable double _min_for_width = -1;
    // The ink pad as last looked up, and the theme's revision then: the scene asks for the
    // bounds of every label several times a frame and each lookup built theme keys.
    mutable int _pad = -1;
    mutable int _pad_revision = -1;
    mutable QSizeF _min_cache;
};

} // namespace engine
