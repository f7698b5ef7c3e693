#pragma once

#include "engine/control.h"

#include <QList>
#include <QTextDocument>

namespace engine {

// A word-wrapped text with links, as tall as its content. The text is a catalogue text whose
// {placeholders} become links labelled with other catalogue texts; every part is escaped
// before it is laid out, so no markup ever comes from the texts themselves, and player text has
// no way in. A press on a link emits link_clicked with the link's id, never an address: the
// owner decides what an id opens.
class RichLabel : public Control {
    Q_OBJECT
public:
    struct Link {
        QString placeholder; // "terminos" stands for {terminos}
        QString label_key;   // the link's text, translated
        QString id;          // what link_clicked carries
    };

    explicit RichLabel(const QString& name = {});

    // Shows the translation of `key` with its links, and keeps it translated.
    void set_text_key(const QString& key, const QList<Link>& links);
    void set_link_color(const QColor& color);
    // The laid-out document in HTML (what is drawn).
    QString html() const;
    // The id of the link under a local point, or "".
    QString link_at(const QPointF& local) const;
    // Where a link's text lies, in local coordinates (empty when it is not shown).
    QRectF link_rect(const QString& id) const;

signals:
    void link_clicked(const QString& id);

protected:
    QString _theme_type() const override { return QStringLiteral("Label"); }
    QSizeF _content_minimum_size() const override;
    void _draw(QPainter* painter) override;
    void _gui_input(const InputEvent& event) override;
    void _on_resized() override;
    void _on_theme_changed() override;

private:
    void _rebuild();

    QString _key;
    QList<Link> _links;
    QColor _link_color{0x36, 0xe0, 0xff};
    QTextDocument _doc;
    double _laid_width = -1;
};

} // namespace engine
