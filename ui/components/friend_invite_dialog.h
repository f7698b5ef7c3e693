#pragma once

#include "ui/components/confirm_dialog.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>

namespace engine {
class Button;
class HBoxContainer;
} // namespace engine

// A confirm dialog that asks which kind of match to invite a friend to (duel, 3 or 4 players)
// and answers with the chosen size and the friend's player id.
class FriendInviteDialog : public ConfirmDialog {
    Q_OBJECT
public:
    static constexpr int DEFAULT_PLAYERS = 4;
    static constexpr int SIZE_BUTTON_HEIGHT = 26;
    // The sizes offered, in order: the duel, then the public trivia sizes.
    static QList<int> sizes();

    explicit FriendInviteDialog(const QString& name = QStringLiteral("FriendInviteDialog"));

    // Opens the invitation for a friend record with "id_jugador" and "nombre".
    void ask_invite(const QJsonObject& friend_record);
    void select(int players);
    int selected() const { return _players; }
    QString player_id() const { return _player_id; }

signals:
    void invite_confirmed(int players, const QString& player_id);

private:
    void _restyle_sizes();

    QString _player_id;
    int _players = DEFAULT_PLAYERS;
    QList<QPointer<engine::Button>> _size_buttons; // of the latest invitation
};
