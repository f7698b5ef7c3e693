#pragma once

#include <QFont>
#include <QStringList>

// The game's smallest legible font size and the settings of its two packaged fonts.
class CrispText {
public:
    static constexpr int MIN_SIZE = 10;
    // The regular and bold cut of the game's pixel font, as packaged resources.
    static const QStringList& FONT_FILES();

    // The size a text of `size` px is shown at: never below MIN_SIZE. The font does not matter
    // to the rule; it is taken so that callers can pass what they measure with.
    static int fit(int size, const QFont& font = QFont());
    // Registers the game fonts and lets their glyphs sit on fractional positions instead of
    // being snapped to whole pixels, so letters keep even gaps at every size.
    static void even_spacing();
};
