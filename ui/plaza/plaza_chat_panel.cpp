/*
 * Builds a chat popup top to bottom in one pass: title, recent log lines, phrase buttons, writing
 * row and close button, all appended to the column that PlazaPopups::frame returns. The panel has
 * no way to add a line later, so new log content needs a new panel, with the unsent text handed
 * over through typed() and the constructor's kept argument. Presses and submitted text leave as
 * signals.
 */
#include "ui/plaza/plaza_chat_panel.h"

#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/grid_container.h"
#include "engine/label.h"
#include "engine/line_edit.h"
#include "engine/tr.h"
#include "net/chat_rules.h"
#include "net/lobby_rules.h"
#include "ui/kit/lobby_ui.h"
#include "ui/palette.h"
#include "ui/plaza/plaza_popups.h"

#include <QJsonObject>

using engine::Tr;

PlazaChatPanel::PlazaChatPanel(const QJsonArray& log, const QString& own_name,
                               const QString& kept, int columns)
    : engine::PanelContainer(QStringLiteral("Chat")) {
    // Must come first: the three _add_ helpers append to _column, and their call order is the
    // order on screen.
    _column = PlazaPopups::frame(this, Palette::NEON_CYAN);
    _column->add_child(LobbyUi::label(QStringLiteral("PLAZA_CHAT_TITLE"), 10, Palette::NEON_CYAN,
                                      engine::Label::HAlign::Center));
    _add_history(log, own_name);
    _add_phrases(columns);
    _add_writing(kept);
    engine::Button* close = PlazaPopups::close_button();
    connect(close, &engine::Button::pressed, this, &PlazaChatPanel::close_asked);
    _column->add_child(close);
}

QString PlazaChatPanel::line_text(const QJsonObject& entry) {
    // A free line carries "texto" and is shown as it is. Any other entry is a quick phrase stored
    // by number, so "frase" 3 reads the key CHAT_3 in the reader's language.
    const QString said = entry.contains(QStringLiteral("texto"))
                             ? entry.value(QStringLiteral("texto")).toString()
                             : Tr::t(QStringLiteral("CHAT_%1").arg(entry.value("frase").toInt()));
    // Both values go in through one arg call, which replaces the markers in a single pass: a name
    // that itself contains "%2" is not filled with the message.
    return QStringLiteral("%1:  %2").arg(entry.value(QStringLiteral("nombre")).toString(), said);
}

// _lines is created even for an empty log, so lines() then returns a box holding just the hint
// label.
void PlazaChatPanel::_add_history(const QJsonArray& log, const QString& own_name) {
    _lines = new engine::VBoxContainer(QStringLiteral("Mensajes"));
    _lines->set_separation(2);
    _column->add_child(_lines);
    if (log.isEmpty()) {
        _lines->add_child(LobbyUi::label(QStringLiteral("PLAZA_CHAT_EMPTY"), 8, Palette::TEXT_DIM,
                                         engine::Label::HAlign::Center));
        return;
    }
    // Starts LINES entries before the end: a log of 12 shows entries 7 to 11, and one of 3 starts
    // at 0 instead of -2.
    for (int i = std::max(0, int(log.size()) - LINES); i < log.size(); ++i) {
        const QJsonObject entry = log.at(i).toObject();
        const bool own = entry.value(QStringLiteral("nombre")).toString() == own_name;
        // Player text: never looked up as a key, never read as markup.
        engine::Label* line =
            LobbyUi::plain_label(line_text(entry), 8, own ? Palette::GREEN : Palette::TEXT);
        line->set_autowrap(true);
        line->set_custom_minimum_size(QSizeF(WRAP_WIDTH, 0));
        _lines->add_child(line);
    }
}

// The sum is 472 + 12 + 20 + 16 = 520, so a width of 520 gives four columns and 519 gives two.
int PlazaChatPanel::columns_for(double width) {
    // Four buttons of 118 px, their gaps and the frame's margins.
    return width >= 4 * 118 + 3 * 4 + 2 * 10 + 16 ? 4 : 2;
}

void PlazaChatPanel::_add_phrases(int columns) {
    auto* grid = new engine::GridContainer(columns, QStringLiteral("Frases"));
    grid->add_constant_override("h_separation", 4);
    grid->add_constant_override("v_separation", 4);
    // Phrases count from 1; the same number picks the text key, names the button for phrase() and
    // travels in phrase_chosen.
    for (int i = 1; i <= LobbyRules::QUICK_PHRASES; ++i) {
        engine::Button* b = PlazaPopups::button(Tr::t(QStringLiteral("CHAT_%1").arg(i)),
                                                Palette::NEON_CYAN, QSizeF(118, 20), 7);
        b->set_name(QStringLiteral("Frase%1").arg(i));
        connect(b, &engine::Button::pressed, this, [this, i] { emit phrase_chosen(i); });
        grid->add_child(b);
    }
    _column->add_child(grid);
}

void PlazaChatPanel::_add_writing(const QString& kept) {
    auto* row = new engine::HBoxContainer(QStringLiteral("Escribir"));
    row->set_separation(4);
    _field = new engine::LineEdit(QStringLiteral("TextoChat"));
    _field->set_placeholder(Tr::t(QStringLiteral("CHAT_PLACEHOLDER")));
    _field->set_max_length(ChatRules::MAX_LENGTH);
    _field->add_font_size_override("font_size", 9);
    _field->set_h_size_flags(EXPAND_FILL);
    _field->set_custom_minimum_size(QSizeF(0, 30));
    _field->set_text(kept);
    row->add_child(_field);
    _send = PlazaPopups::button(Tr::t(QStringLiteral("CHAT_SEND")), Palette::NEON_CYAN,
                                QSizeF(0, 20), 8, true);
    _send->set_name(QStringLiteral("EnviarChat"));
    connect(_send, &engine::Button::pressed, this, &PlazaChatPanel::_send_typed);
    connect(_field, &engine::LineEdit::text_submitted, this, &PlazaChatPanel::_send_typed);
    row->add_child(_send);
    row->set_h_size_flags(EXPAND_FILL);
    _column->add_child(row);
}

engine::Button* PlazaChatPanel::phrase(int number) const {
    return find<engine::Button>(QStringLiteral("Frase%1").arg(number));
}

QString PlazaChatPanel::typed() const {
    return _field->text();
}

// With an empty field the focus is left alone, so a rebuild takes the keyboard only when there is
// a line to go on with.
void PlazaChatPanel::focus_kept() {
    if (_field->text().isEmpty())
        return;
    _field->grab_focus();
    _field->set_caret_column(int(_field->text().size()));
}

// Reached from the send button and from submitting the field. Text of spaces alone is not sent and
// stays in the field.
void PlazaChatPanel::_send_typed() {
    const QString text = _field->text().trimmed();
    if (text.isEmpty())
        return;
    // Emptied before the signal, so a handler that reads typed() to rebuild the panel does not
    // carry the sent line over. The local copy keeps the text for the emit.
    _field->set_text(QString());
    emit text_sent(text);
}
