#pragma once

#include "engine/control.h"

#include <QColor>
#include <QJsonObject>

namespace engine {
class Button;
class Label;
class PanelContainer;
} // namespace engine
class Session;

// The result of a match that ended while the player was away, or of an annulled match: a
// veil over the whole view that takes every touch, and a centred window with the mode, the
// outcome, the reason and the change of ranking points. "Entendido" hides it and reports
// `closed`; the owning screen then forgets the record.
class LastResultPopup : public engine::Control {
    Q_OBJECT
public:
    static const QColor& COLOR();
    static constexpr int WINDOW_MIN_WIDTH = 280;
    static constexpr int LINE_MIN_WIDTH = 250;
    static constexpr char16_t MINUS = u'\u2212';

    LastResultPopup();

    // Fills the window from a pending result record and shows it; a second call refills it.
    void show_result(const QJsonObject& result);

    // What the main lobby does: shows the session's pending result once the lobby has been
    // built (the next frame) and every newly received one, and forgets it on `closed`.
    void follow(Session* session);

    // "+30", "+0", "−20" (with U+2212).
    static QString signed_points(qint64 change);

    engine::PanelContainer* window() const { return _window; }
    engine::Label* line(const QString& name) const;
    engine::Button* ok_button() const { return _ok; }

signals:
    void closed();

protected:
    void _enter_tree() override;

private:
    void _on_ok();

    engine::PanelContainer* _window = nullptr;
    engine::Label* _mode = nullptr;
    engine::Label* _result = nullptr;
    engine::Label* _reason = nullptr;
    engine::Label* _points = nullptr;
    engine::Button* _ok = nullptr;
};
