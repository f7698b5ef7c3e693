#pragma once

#include <QColor>
#include <QString>

class Avatar;
class MarqueeLabel;
namespace engine {
class Control;
class HBoxContainer;
class VBoxContainer;
} // namespace engine

// What the ranking and friends cards share: freeing a list's rows, a row's portrait and its
// stack of texts, and a player's name in a scrolling label, shown exactly as typed and
// decorated by the name style.
namespace CardRows {
void clear(engine::Control* list);
// A `side` x `side` portrait of the player, ringed in `ring`, added to the row.
Avatar* add_avatar(engine::HBoxContainer* row, const QString& player_name, const QString& look,
                   int side, const QColor& ring);
// The tight column of texts right of the portrait, added to the row.
engine::VBoxContainer* add_texts(engine::HBoxContainer* row);
MarqueeLabel* name_label(const QString& player_name, const QString& style, int size,
                         const QColor& color);
} // namespace CardRows
