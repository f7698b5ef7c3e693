#pragma once

#include <QColor>
#include <QString>

class MarqueeLabel;
namespace engine {
class Control;
}

// What the ranking and friends cards share: freeing a list's rows, and a player's name in a
// scrolling label, shown exactly as typed and decorated by the name style.
namespace CardRows {
void clear(engine::Control* list);
MarqueeLabel* name_label(const QString& player_name, const QString& style, int size,
                         const QColor& color);
} // namespace CardRows
