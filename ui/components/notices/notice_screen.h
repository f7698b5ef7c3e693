#pragma once

#include "engine/control.h"

#include <QColor>

namespace engine {
class Button;
class Label;
class VBoxContainer;
} // namespace engine

// One full-screen notice of the server notices layer: a shade over the whole view that takes
// every press, and a centred panel in the notice's colour whose column the layer fills with
// the builders below, top to bottom.
class NoticeScreen : public engine::Control {
    Q_OBJECT
public:
    NoticeScreen(const QString& name, const QColor& color, double min_width, int margin);

    const QColor color;

    void add_icon(const QString& icon);
    void add_logo(const QString& path);
    engine::Label* add_title(const QString& key, int size, const QColor& tone);
    // A centred, word-wrapped text at least `min_width` wide; `key` may be empty.
    engine::Label* add_text(const QString& name, const QString& key, int size, const QColor& tone,
                            double min_width);
    engine::Button* add_button(const QString& name, const QString& key);

    engine::VBoxContainer* column() const { return _column; }

private:
    engine::VBoxContainer* _column = nullptr;
};
