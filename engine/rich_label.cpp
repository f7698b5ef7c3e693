/*
 * Turns a translated text into one HTML body, lets a QTextDocument lay it out, and uses that same
 * document for drawing, measuring and hit tests. Changes of text, link colour, theme or language
 * go through _rebuild(), while a resize only wraps the existing document again. The height depends
 * on the width, so a new width is followed by update_minimum_size().
 */
#include "engine/rich_label.h"

#include "engine/input_event.h"
#include "engine/tr.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextLayout>

namespace engine {

RichLabel::RichLabel(const QString& name) : Control(name) {
    // Without a margin, document coordinates equal the control's local ones, which drawing,
    // link_at() and link_rect() rely on.
    _doc.setDocumentMargin(0);
    _doc.setUndoRedoEnabled(false);
    connect(&Tr::instance(), &Tr::language_changed, this, [this] { _rebuild(); });
}

void RichLabel::set_text_key(const QString& key, const QList<Link>& links) {
    _key = key;
    _links = links;
    _rebuild();
}

void RichLabel::set_link_color(const QColor& color) {
    _link_color = color;
    _rebuild();
}

QString RichLabel::html() const {
    return _doc.toHtml();
}

void RichLabel::_rebuild() {
    // The text is split at its placeholders; each piece is escaped on its own, so the only
    // markup in the result is the one written here.
    QString text = Tr::t(_key);
    QString out;
    const QString color = theme_color("font_color").name();
    while (!text.isEmpty()) {
        int at = -1;
        const Link* found = nullptr;
        // Finds the leftmost placeholder, whatever the order of the links. In "See {b} or {a}"
        // with links a and b, a is found at 11, then b at 4 replaces it; "See " is written out and
        // the text goes on from 4 + 1 + 2 = 7. Placeholders without a link stay as plain text.
        for (const Link& link : _links) {
            const int i = text.indexOf(QLatin1Char('{') + link.placeholder + QLatin1Char('}'));
            if (i >= 0 && (at < 0 || i < at))
                at = i, found = &link;
        }
        if (!found) {
            out += text.toHtmlEscaped();
            break;
        }
        out += text.left(at).toHtmlEscaped();
        // One arg() call with all three values fills them in a single pass, so a "%1" inside a
        // label is not replaced again.
        out += QStringLiteral("<a href=\"%1\" style=\"color:%2; text-decoration:underline\">%3</a>")
                   .arg(QString(found->id).toHtmlEscaped(), _link_color.name(),
                        Tr::t(found->label_key).toHtmlEscaped());
        text = text.mid(at + found->placeholder.size() + 2);
    }
    _doc.setDefaultFont(theme_qfont());
    _doc.setDefaultStyleSheet(QStringLiteral("body { color: %1; }").arg(color));
    _doc.setHtml(QStringLiteral("<body style=\"color:%1\">%2</body>").arg(color, out));
    // No width equals -1, so _on_resized() cannot return early and the new text is measured.
    _laid_width = -1;
    _on_resized();
    update_minimum_size();
    update();
}

void RichLabel::_on_resized() {
    // With no width yet, 200 is used so that a height can still be worked out.
    const double w = size().width() > 0 ? size().width() : 200.0;
    if (w == _laid_width)
        return;
    _laid_width = w;
    _doc.setTextWidth(w);
    update_minimum_size();
}

void RichLabel::_on_theme_changed() {
    _rebuild();
}

QSizeF RichLabel::_content_minimum_size() const {
    // No minimum width, since the text wraps; the height is rounded up, 41.2 to 42, so the last
    // line fits.
    return QSizeF(0, std::ceil(_doc.size().height()));
}

void RichLabel::_draw(QPainter* painter) {
    painter->save();
    painter->setOpacity(painter->opacity() * effective_tint().a);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, theme_color("font_color"));
    _doc.documentLayout()->draw(painter, context);
    painter->restore();
}

QString RichLabel::link_at(const QPointF& local) const {
    return _doc.documentLayout()->anchorAt(local);
}

QRectF RichLabel::link_rect(const QString& id) const {
    QRectF out;
    for (QTextBlock block = _doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().anchorHref() != id)
                continue;
            const QTextLayout* layout = block.layout();
            const QPointF origin = _doc.documentLayout()->blockBoundingRect(block).topLeft();
            // Fragment positions count from the start of the document, line positions from the
            // start of the block: 57 in a block that starts at 50 becomes 7.
            const int from = fragment.position() - block.position();
            const QTextLine line = layout->lineForTextPosition(from);
            if (!line.isValid())
                continue;
            const double x0 = line.cursorToX(from);
            const double x1 = line.cursorToX(std::min(from + fragment.length(),
                                                      line.textStart() + line.textLength()));
            out |= QRectF(origin + QPointF(x0, line.y()), QSizeF(x1 - x0, line.height()));
        }
    }
    return out;
}

void RichLabel::_gui_input(const InputEvent& event) {
    if (!event.is_left_press())
        return;
    // Events carry scene positions, while the document is asked in local ones.
    const QString id = link_at(mapFromScene(event.position));
    if (!id.isEmpty())
        emit link_clicked(id);
}

} // namespace engine
