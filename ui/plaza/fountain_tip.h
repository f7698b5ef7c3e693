#pragma once

#include "ui/plaza/plaza_plan.h"
#include "ui/plaza/plaza_popup.h"

namespace engine {
class Label;
}

// The security tip a coin in the fountain brings: the title, tip `number` (1..TIPS) wrapped at
// 300 px, and the close button. The screen draws the number; the tip never asks the server.
class FountainTip : public PlazaPopup {
    Q_OBJECT
public:
    static constexpr int TIPS = PlazaPlan::TIPS;
    static constexpr double WRAP = 300.0;

    explicit FountainTip(int number);

    static QString key_of(int number);
    engine::Label* text_label() const { return _text; }

private:
    engine::Label* _text = nullptr;
};
