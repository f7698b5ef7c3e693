#include "engine/line_edit.h"

#include <QGraphicsProxyWidget>
#include <QLineEdit>
#include <QPalette>

namespace engine {

LineEdit::LineEdit(const QString& name) : WidgetHost(new QLineEdit, name) {
    QLineEdit* e = line_edit();
    e->setFrame(false);
    e->setMaxLength(32767);
    connect(e, &QLineEdit::textEdited, this, &LineEdit::_on_edited);
    connect(e, &QLineEdit::returnPressed, this, [this] { emit text_submitted(text()); });
    _on_theme_changed();
}

QLineEdit* LineEdit::line_edit() const {
    return static_cast<QLineEdit*>(widget());
}

QString LineEdit::_style_sheet() const {
    const Tint t = effective_tint();
    const QColor c = t.apply(theme_color("font_color"));
    return QStringLiteral("QLineEdit { background: transparent; border: none; color: %1; "
                          "selection-background-color: #2ac3de; }")
        .arg(c.name(QColor::HexArgb));
}

void LineEdit::_on_theme_changed() {
    WidgetHost::_on_theme_changed();
    QPalette pal = line_edit()->palette();
    pal.setColor(QPalette::PlaceholderText,
                 effective_tint().apply(theme_color("font_placeholder_color")));
    line_edit()->setPalette(pal);
}

void LineEdit::_on_edited(const QString& text) {
    QString shown = text;
    if (_upper && shown != shown.toUpper()) {
        const int caret = line_edit()->cursorPosition();
        shown = shown.toUpper();
        line_edit()->setText(shown);
        line_edit()->setCursorPosition(caret);
    }
    emit text_changed(shown);
}

void LineEdit::set_text(const QString& text) {
    line_edit()->setText(text);
}
QString LineEdit::text() const {
    return line_edit()->text();
}
void LineEdit::set_placeholder(const QString& text) {
    line_edit()->setPlaceholderText(text);
}

void LineEdit::set_max_length(int chars) {
    line_edit()->setMaxLength(chars > 0 ? chars : 32767);
}

int LineEdit::max_length() const {
    const int n = line_edit()->maxLength();
    return n >= 32767 ? 0 : n;
}

void LineEdit::set_secret(bool on) {
    line_edit()->setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal);
}

void LineEdit::set_editable(bool on) {
    line_edit()->setReadOnly(!on);
}
void LineEdit::set_caret_column(int column) {
    line_edit()->setCursorPosition(column);
}
int LineEdit::caret_column() const {
    return line_edit()->cursorPosition();
}

void LineEdit::grab_focus() {
    proxy()->setFocus();
    line_edit()->setFocus();
}

} // namespace engine
