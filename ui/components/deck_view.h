#pragma once

#include "engine/box_container.h"

#include <QRectF>
#include <QSizeF>

namespace engine {
class Label;
class TextureRect;
} // namespace engine

// The draw pile of the trivia table: three stacked card backs with a title above and the number
// of cards left below. The card flights start and end on its front back. Takes no input.
class DeckView : public engine::VBoxContainer {
    Q_OBJECT
public:
    static constexpr const char* BACK = "assets/arte/cartas/carta_dorso.png";
    static constexpr QSizeF CARD_SIZE{44, 60};
    static constexpr int STACK_STEP = 2;
    static constexpr int STACK = 3;

    explicit DeckView(const QString& name = {});

    void set_count(int cards);
    // The front back's rectangle in scene coordinates.
    QRectF top_rect() const;

private:
    engine::Label* _count = nullptr;
    engine::TextureRect* _front = nullptr;
};
