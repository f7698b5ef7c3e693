#pragma once

#include "engine/widget_host.h"

class QLineEdit;

namespace engine {

// A one-line text field (QLineEdit in a proxy) with placeholder, maximum length, secret mode,
// read-only mode and an upper-casing mode that keeps the caret where it was. text_changed
// fires for the player's edits only; text_submitted on Enter.
class LineEdit : public WidgetHost {
    Q_OBJECT
public:
    explicit LineEdit(const QString& name = {});

    QLineEdit* line_edit() const;
    void set_text(const QString& text); // no text_changed
    QString text() const;
    void set_placeholder(const QString& text);
    void set_max_length(int chars); // 0: no limit
    int max_length() const;
    void set_secret(bool on);
    void set_editable(bool on);
    void set_uppercase(bool on) { _upper = on; }
    void set_caret_column(int column);
    int caret_column() const;
    void grab_focus();

signals:
    void text_changed(const QString& text);
    void text_submitted(const QString& text);

protected:
    QString _theme_type() const override { return QStringLiteral("LineEdit"); }
    QString _style_sheet() const override;
    void _on_theme_changed() override;

private:
    void _on_edited(const QString& text);
    bool _upper = false;
};

} // namespace engine
