#pragma once

#include "engine/control.h"

#include <QColor>
#include <QHash>
#include <QJsonObject>
#include <QPointer>
#include <QStringList>

namespace engine {
class Button;
class CheckBox;
class Label;
class LineEdit;
class VBoxContainer;
} // namespace engine
class Session;
class TouchButton;

// The modal window in which the player reports another player for one of the server's
// motives, with an optional short detail, or blocks that player. It sends "reportar" or
// "bloquear" through the tree's "Session" node, waits for the confirmation, shows a short
// thanks view and closes itself. The target is a plain record: `nombre`, and optionally
// `id_jugador` (which then identifies the player instead of the name), `color` (the look for
// the portrait) and `amigo` (offers to remove the friend).
class ReportDialog : public engine::Control {
    Q_OBJECT
public:
    static const QColor& ACCENT();
    static const QStringList& ERRORS();
    static constexpr double THANKS_SECONDS = 1.6;
    static constexpr double BLOCK_SECONDS = 4.5;
    static constexpr int WINDOW_MIN_WIDTH = 330;
    static constexpr int LAYER_ORDER = 60;
    static constexpr double FLAG_MARGIN = 5.0;
    static constexpr const char* LAYER_NAME = "CapaReporte";

    explicit ReportDialog(const QJsonObject& target = {});

    // A layer "CapaReporte" on the screen shown now (reached from `node`), holding a new
    // dialog "VentanaReporte" about the target. The dialog frees itself and its layer.
    static ReportDialog* open_on(engine::Control* node, const QJsonObject& target);
    // The small flag button put beside a player's name; the caller connects its press.
    static TouchButton* flag_button(const QString& name = QStringLiteral("Reportar"));

    void close();

    QJsonObject target() const { return _target; }
    QString motive() const { return _motive; }
    bool sent() const { return _sent; }
    double thanks_seconds() const { return _thanks_seconds; }
    engine::Button* motive_button(const QString& motive) const { return _motives.value(motive); }
    engine::Button* send_button() const { return _send; }
    engine::Button* block_button() const { return _block; }
    engine::Button* cancel_button() const { return _cancel; }
    engine::LineEdit* detail() const { return _detail; }
    engine::CheckBox* remove_friend() const { return _remove_friend; }
    engine::Label* error_label() const { return _error; }
    engine::Label* title_label() const { return _title; }
    engine::Label* thanks_label() const { return _thanks_text; }
    engine::Control* form() const;
    engine::Control* thanks() const;
    engine::Control* veil() const { return _veil; }

protected:
    void _enter_tree() override;

private:
    void _build();
    void _build_form(engine::VBoxContainer* form);
    void _choose(const QString& motive);
    void _on_send();
    void _on_block();
    void _on_report_sent(const QString& player_name);
    void _on_block_done(const QString& player_name);
    void _on_error(const QString& code);
    void _confirmed();
    QJsonObject _who() const;

    QJsonObject _target;
    QString _motive;
    bool _sent = false;
    bool _built = false;
    double _thanks_seconds = THANKS_SECONDS;
    QPointer<Session> _session;
    QHash<QString, engine::Button*> _motives;
    engine::Control* _veil = nullptr;
    engine::Control* _form = nullptr;
    engine::Control* _thanks = nullptr;
    engine::Label* _title = nullptr;
    engine::LineEdit* _detail = nullptr;
    engine::CheckBox* _remove_friend = nullptr;
    engine::Label* _error = nullptr;
    engine::Label* _thanks_text = nullptr;
    engine::Button* _cancel = nullptr;
    engine::Button* _block = nullptr;
    engine::Button* _send = nullptr;
};
