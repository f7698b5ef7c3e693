#pragma once

#include "engine/panel_container.h"

#include <QColor>

namespace engine {
class Button;
class Label;
} // namespace engine

// The main lobby's private room card: a picture, a title, a line of text and the button that
// opens the private rooms screen (open_requested; the lobby changes screen).
class PrivateRoomEntry : public engine::PanelContainer {
    Q_OBJECT
public:
    static inline const QColor COLOR = QColor(0xc1, 0x3c, 0xff);

    explicit PrivateRoomEntry(const QString& name = QStringLiteral("SalaPrivada"));

    void set_compact(bool on);
    engine::Button* open_button() const { return _open; }
    engine::Label* title() const { return _title; }

signals:
    void open_requested();

private:
    engine::Button* _open = nullptr;
    engine::Label* _title = nullptr;
};
