#pragma once

#include <QString>
#include <functional>

namespace engine {
class Button;
class Control;
class LineEdit;
} // namespace engine

// Small copy and paste buttons beside a code, a player id or a text field. Copying uses the
// system clipboard of the platform services.
class ClipboardButtons {
public:
    ClipboardButtons() = delete;

    static constexpr double COPIED_SECONDS = 1.5;
    using TextSource = std::function<QString()>;

    // A button that puts the source's trimmed text on the clipboard (nothing when it is blank)
    // and reads "copied" for COPIED_SECONDS.
    static engine::Button* copy_button(TextSource source,
                                       const QString& name = QStringLiteral("Copiar"));
    // A copy button beside `target`: after it in its row, or in a new row "Fila" + name that
    // takes the target's place. The button is shown exactly while the target is.
    static engine::Button* add_copy(engine::Control* target, TextSource source,
                                    const QString& name = QStringLiteral("Copiar"));
    // A button right after the field that pastes the clipboard's text without blanks, cut to
    // the field's maximum length, as if the player had typed it.
    static engine::Button* add_paste(engine::LineEdit* field,
                                     const QString& name = QStringLiteral("Pegar"));
    // The paste step on its own (what the button does).
    static void paste_into(engine::LineEdit* field);
};
