#pragma once

#include "engine/panel_container.h"

#include <QColor>
#include <QString>

namespace engine {
class Button;
class Label;
class VBoxContainer;
} // namespace engine

// The frame every plaza popup shares: a neon box in the popup's tone with a centred column
// for the content, and the close button "Cerrar" that reports `closed`. The plaza screen puts
// the panel over its shade and frees it; the popup never frees itself.
class PlazaPopup : public engine::PanelContainer {
    Q_OBJECT
public:
    PlazaPopup(const QString& name, const QColor& tone);

    QColor tone() const { return _tone; }
    engine::VBoxContainer* column() const { return _column; }
    engine::Button* close_button() const { return _close; }

    // A centred label of a text key (translated) or, with `plain`, of player text as it is.
    engine::Label* add_line(const QString& name, const QString& text, int size,
                            const QColor& color, bool plain = false, double wrap = 0);
    // The close button, appended to the column (or to `row` when given).
    engine::Button* add_close_button(engine::Control* row = nullptr);

signals:
    void closed();

private:
    QColor _tone;
    engine::VBoxContainer* _column = nullptr;
    engine::Button* _close = nullptr;
};
