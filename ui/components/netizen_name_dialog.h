#pragma once

#include "engine/control.h"

#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QStringList>

namespace engine {
class Button;
class Label;
class LineEdit;
class NodeBase;
} // namespace engine
class Session;

// The modal dialog that asks for a new player name and sends it: in choose mode for a player
// who still has to pick a first name, otherwise to rename later. It shows the price, checks the
// name with the lobby's own rule before sending, shows the server's refusals and closes itself
// once the server confirms a name. It covers its parent with a veil that takes every press.
class NetizenNameDialog : public engine::Control {
    Q_OBJECT
public:
    static inline const QString NODE_NAME = QStringLiteral("DialogoNombre");
    // The error codes the status line shows, whatever request they answer.
    static inline const QStringList ERRORS = {"nombre_invalido",    "nombre_no_permitido",
                                              "nombre_en_uso",      "ocupado",
                                              "bits_insuficientes", "mantenimiento_tienda"};
    static constexpr int FIELD_WIDTH = 230;
    static constexpr int FIELD_HEIGHT = 24;
    static constexpr int COUNTER_ROOM = 40; // right margin kept free for the length counter
    static constexpr int COUNTER_INSET = 6;

    // A dialog named "DialogoNombre" added to `parent` and covering it.
    static NetizenNameDialog* open_on(engine::NodeBase* parent, bool choose = false);
    // Puts a "n/12" counter inside a name field, right-aligned, and keeps the field's text
    // clear of it. Returns the counter label.
    static engine::Label* add_counter(engine::LineEdit* field);

    NetizenNameDialog();

    bool choosing = false;

    engine::LineEdit* field() const { return _field; }
    engine::Label* status() const { return _status; }
    engine::Button* save_button() const { return _save; }
    engine::Button* cancel_button() const { return _cancel; }
    engine::Control* price_line() const { return _price; }

signals:
    void name_saved(const QString& name);

protected:
    void _enter_tree() override;
    void _exit_tree() override;

private:
    void _build();
    engine::Control* _make_price_line(Session* session);
    void _submit();
    void _on_error(const QString& code);
    void _show_error(const QString& code);
    void _on_renamed(const QString& name);
    void _fit_parent();
    Session* _session() const;

    bool _built = false;
    engine::LineEdit* _field = nullptr;
    engine::Label* _status = nullptr;
    engine::Button* _save = nullptr;
    engine::Button* _cancel = nullptr;
    engine::Control* _price = nullptr;
    QMetaObject::Connection _error_link;
    QMetaObject::Connection _name_link;
    bool _done = false;
};
