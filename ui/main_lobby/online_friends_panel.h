#pragma once

#include "engine/panel_container.h"

#include <QColor>
#include <QHash>
#include <QJsonObject>
#include <QPair>

class CountBadge;
namespace engine {
class Button;
class Label;
class VBoxContainer;
} // namespace engine

// The main lobby's card of friends on line: the first three connected friends with their
// state and, for those on line, an invite button; a link to the friends screen carrying the
// count of pending requests. STATES is the client's one table of friend states.
class OnlineFriendsPanel : public engine::PanelContainer {
    Q_OBJECT
public:
    static constexpr int ROWS = 3;
    static constexpr int BADGE_RIGHT = 3;
    // state -> (text key, colour); any other state is shown as "desconectado".
    static const QHash<QString, QPair<QString, QColor>>& STATES();

    explicit OnlineFriendsPanel(const QString& name = QStringLiteral("Amigos"));

    void show_friends(const QJsonObject& friends, bool online);
    void show_requests(int count);

    engine::VBoxContainer* rows() const { return _rows; }
    engine::Label* status() const { return _status; }
    engine::Label* title() const { return _title; }
    CountBadge* requests_badge() const { return _badge; }

signals:
    void invite_requested(const QJsonObject& friend_record);
    void all_friends_requested();

private:
    engine::Control* _row(const QJsonObject& friend_record);

    engine::Label* _title = nullptr;
    engine::Button* _link = nullptr;
    CountBadge* _badge = nullptr;
    engine::VBoxContainer* _rows = nullptr;
    engine::Label* _status = nullptr;
};
