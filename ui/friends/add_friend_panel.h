#pragma once

#include "engine/panel_container.h"

#include <QPointer>

namespace engine {
class Button;
class Label;
class LineEdit;
class Tween;
} // namespace engine

// The side panel "Agregar": the player's own id "MiID" with its copy button "CopiarMiID", a
// hint, and the id field "IdAmigo" (upper-cased as typed, at most 9 characters) with its paste
// button "PegarIdAmigo" and the button "AgregarAmigo". Adding (the button or Enter) answers by
// add_requested with the field's text trimmed and upper-cased and empties the field; an empty
// field answers nothing. Ids of the wrong form are the server's to refuse.
class AddFriendPanel : public engine::PanelContainer {
    Q_OBJECT
public:
    static constexpr double FLASH_SECONDS = 0.5;

    explicit AddFriendPanel(const QString& name = QStringLiteral("Agregar"));

    // The own id line shows only when the id is known.
    void set_player_id(const QString& id);
    void submit();
    // Gives the field the keyboard focus and flashes the panel.
    void call_attention();

    engine::Label* my_id() const { return _my_id; }
    engine::LineEdit* field() const { return _field; }
    engine::Button* add_button() const { return _add; }

signals:
    void add_requested(const QString& player_id);

private:
    QString _player_id;
    engine::Control* _my_id_row = nullptr;
    engine::Label* _my_id = nullptr;
    engine::LineEdit* _field = nullptr;
    engine::Button* _add = nullptr;
    QPointer<engine::Tween> _flash;
};
