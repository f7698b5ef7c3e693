#pragma once

#include "engine/control.h"

class QGraphicsProxyWidget;
class QWidget;

namespace engine {

// A control that shows a QtWidgets widget through a QGraphicsProxyWidget, sized to the control
// less the content margins of its "normal" box, which it draws behind the widget. The widget's
// colours and font follow the control's theme.
class WidgetHost : public Control {
    Q_OBJECT
public:
    WidgetHost(QWidget* widget, const QString& name);
    ~WidgetHost() override;

    QWidget* widget() const { return _widget; }
    QGraphicsProxyWidget* proxy() const { return _proxy; }

protected:
    QSizeF _content_minimum_size() const override;
    void _draw(QPainter* painter) override;
    QStringList _drawn_boxes() const override { return {QStringLiteral("normal")}; }
    void _on_resized() override { _place(); }
    void _on_theme_changed() override;
    void _tint_changed() override { _on_theme_changed(); }
    // The style sheet for the widget; the default sets font colour and a clear background.
    virtual QString _style_sheet() const;

private:
    void _place();

    QWidget* _widget;
    QGraphicsProxyWidget* _proxy;
};

} // namespace engine
