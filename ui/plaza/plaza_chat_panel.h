#pragma once

#include "engine/panel_container.h"

#include <QJsonArray>
#include <QString>

namespace engine {
class BoxContainer;
class Button;
class LineEdit;
} // namespace engine

// The plaza's chat popup "Chat": the last lines of the plaza's chat log (names and free texts
// shown exactly as typed; quick phrases in the reader's language), the quick phrases and a
// field for a free line. It sends nothing itself: a phrase raises phrase_chosen, a free line
// (trimmed, never empty) raises text_sent and empties the field, and "Cerrar" close_asked.
// The screen rebuilds it when a line arrives, passing on what was being typed.
class PlazaChatPanel : public engine::PanelContainer {
    Q_OBJECT
public:
    static constexpr int LINES = 5;
    static constexpr double WRAP_WIDTH = 300.0;

    // `columns` of quick phrases: four, or two where the screen is too narrow for four.
    PlazaChatPanel(const QJsonArray& log, const QString& own_name, const QString& kept = {},
                   int columns = 4);
    // The phrase columns that fit a screen `width` px wide.
    static int columns_for(double width);

    engine::BoxContainer* lines() const { return _lines; }
    engine::LineEdit* field() const { return _field; }
    engine::Button* send_button() const { return _send; }
    engine::Button* phrase(int number) const;
    // What the field holds now (kept across a rebuild).
    QString typed() const;
    // Gives the field the keyboard with the caret after the text, when it holds any.
    void focus_kept();

    // The line shown for one log entry: "name:  text".
    static QString line_text(const QJsonObject& entry);

signals:
    void phrase_chosen(int number);
    void text_sent(const QString& text);
    void close_asked();

private:
    void _add_history(const QJsonArray& log, const QString& own_name);
    void _add_phrases(int columns);
    void _add_writing(const QString& kept);
    void _send_typed();

    engine::BoxContainer* _column = nullptr;
    engine::BoxContainer* _lines = nullptr;
    engine::LineEdit* _field = nullptr;
    engine::Button* _send = nullptr;
};
