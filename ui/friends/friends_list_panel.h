#pragma once

#include "engine/panel_container.h"

#include <QJsonObject>

namespace engine {
class Button;
class Label;
class ScrollContainer;
class VBoxContainer;
} // namespace engine
class FriendsPlaza;

// The friends list "Lista": a title with the count, the scrolling rows "Filas" (one panel
// "Amigo_<id>" per friend, in the record's order) followed by "MasAmigos", the night plaza
// "Plaza" under the list while there are one to four friends, and the status "EstadoAmigos"
// over the own netizen when there are none. It sends nothing: a row's buttons and
// "MasAmigos" answer by signals, with the friend's entry as the record gives it.
class FriendsListPanel : public engine::PanelContainer {
    Q_OBJECT
public:
    static constexpr int MORE_HINT_BELOW = 6;
    static constexpr int PLAZA_UP_TO = 4;
    static constexpr int PLAZA_MIN_HEIGHT = 84;
    static constexpr int ROW_MIN_HEIGHT = 36;

    explicit FriendsListPanel(const QString& name = QStringLiteral("Lista"));

    // Rebuilds from the friends record; `online` tells an empty list from one not yet known.
    void show_friends(const QJsonObject& record, bool online);

    engine::Label* title() const { return _title; }
    engine::ScrollContainer* scroll() const { return _scroll; }
    engine::VBoxContainer* rows() const { return _rows; }
    engine::Button* more_button() const { return _more; }
    FriendsPlaza* plaza() const { return _plaza; }
    engine::Label* status() const { return _status; }

signals:
    void invite_requested(const QJsonObject& friend_entry);
    void report_requested(const QJsonObject& friend_entry);
    void remove_requested(const QJsonObject& friend_entry);
    void more_requested();

private:
    engine::Button* _build_more();
    engine::Control* _row(const QJsonObject& entry);
    void _fit_more();

    engine::Label* _title = nullptr;
    engine::ScrollContainer* _scroll = nullptr;
    engine::VBoxContainer* _rows = nullptr;
    engine::Button* _more = nullptr;
    engine::Control* _more_face = nullptr;
    FriendsPlaza* _plaza = nullptr;
    engine::Label* _status = nullptr;
};
