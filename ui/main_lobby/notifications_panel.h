#pragma once

#include "engine/control.h"

#include <QColor>

class Session;
namespace engine {
class Button;
class Label;
class VBoxContainer;
} // namespace engine

// The modal list of the player's notices: the seasonal events on now (yellow, always new),
// then the stored history. open() rebuilds the list from the file and marks everything read,
// so the rows show what was new before this opening; the host refreshes its counts on closed.
// A press on the veil or the close button closes it.
class NotificationsPanel : public engine::Control {
    Q_OBJECT
public:
    static constexpr int WIDTH = 320;
    static constexpr int LIST_HEIGHT = 190;
    static const QColor& COLOR();

    explicit NotificationsPanel(Session* session);

    void open();
    void close();
    engine::VBoxContainer* list() const { return _list; }
    engine::Button* close_button() const { return _close; }

signals:
    void closed();

private:
    void _add_row(const QString& text, const QColor& color, bool is_new);

    Session* _session;
    engine::VBoxContainer* _list = nullptr;
    engine::Button* _close = nullptr;
};
