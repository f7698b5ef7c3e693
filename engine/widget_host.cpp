/*
 * Embeds a widget in the scene through a proxy and keeps its font, style sheet and geometry in
 * step with the control. Theme and tint changes go through _on_theme_changed(), which restyles the
 * widget first and then updates the minimum size and placement; a resize only places it again.
 */
#include "engine/widget_host.h"

#include <QGraphicsProxyWidget>
#include <QPainter>
#include <QWidget>

namespace engine {

WidgetHost::WidgetHost(QWidget* widget, const QString& name)
    : Control(name), _widget(widget), _proxy(new QGraphicsProxyWidget(this)) {
    _widget->setAttribute(Qt::WA_TranslucentBackground);
    _proxy->setWidget(_widget);
    _proxy->setMinimumSize(0, 0);
    // During construction this uses WidgetHost's own _style_sheet(), even when a subclass
    // overrides it.
    _on_theme_changed();
}

WidgetHost::~WidgetHost() = default;

QString WidgetHost::_style_sheet() const {
    const QColor c = effective_tint().apply(theme_color("font_color"));
    return QStringLiteral("background: transparent; border: none; color: %1;").arg(c.name());
}

void WidgetHost::_on_theme_changed() {
    const QFont font = theme_drawn_qfont();
    if (font != _widget->font())
        _widget->setFont(font);
    // Setting the same sheet again polishes the widget anew, which costs far more than the
    // check; a screen with a few fields joining the tree did it dozens of times.
    const QString sheet = _style_sheet();
    if (sheet != _widget->styleSheet())
        _widget->setStyleSheet(sheet);
    update_minimum_size();
    _place();
    update();
}

QSizeF WidgetHost::_content_minimum_size() const {
    QSizeF hint = _widget->minimumSizeHint();
    // Takes the width from the minimum hint but at least the preferred height; an invalid hint of
    // -1 rises to 0.
    hint = hint.expandedTo(QSizeF(0, _widget->sizeHint().height()));
    if (StyleRef box = theme_stylebox("normal"))
        hint += box->minimum_size();
    return hint;
}

void WidgetHost::_place() {
    QRectF r = local_rect();
    if (StyleRef box = theme_stylebox("normal"))
        r = r.marginsRemoved(box->content_margins);
    // Margins wider than the control leave a negative size, so it is raised to at least 1 x 1: a
    // width of 10 less 8 + 8 becomes 1.
    _proxy->setGeometry(QRectF(r.topLeft(), r.size().expandedTo(QSizeF(1, 1))));
}

void WidgetHost::_draw(QPainter* painter) {
    if (StyleRef box = theme_stylebox("normal"))
        box->draw(painter, local_rect(), effective_tint());
}

} // namespace engine
