/*
 * Puts a row of size buttons into the confirm dialog and keeps one choice, _players, from which
 * the buttons are styled. ask_invite() resets the choice and builds a fresh row, and a press goes
 * through select(). The confirm handler is connected once, in the constructor, and reads the
 * choice and the friend's id at the moment of confirming.
 */
#include "ui/components/friend_invite_dialog.h"

#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/tr.h"
#include "net/lobby_rules.h"
#include "net/wire.h"
#include "ui/kit/lobby_ui.h"

QList<int> FriendInviteDialog::sizes() {
    return QList<int>{LobbyRules::PVP_SIZE} + LobbyRules::PUBLIC_SIZES;
}

FriendInviteDialog::FriendInviteDialog(const QString& name) : ConfirmDialog(name) {
    connect(this, &ConfirmDialog::confirmed, this,
            [this] { emit invite_confirmed(_players, _player_id); });
}

void FriendInviteDialog::ask_invite(const QJsonObject& friend_record) {
    _player_id = friend_record.value(wire::key::PLAYER_ID).toString();
    _players = DEFAULT_PLAYERS;

    auto* row = new engine::HBoxContainer(QStringLiteral("TamanosInvitar"));
    row->set_separation(6);
    // The last row's buttons must leave the list, because _restyle_sizes() pairs buttons with
    // sizes by index.
    _size_buttons.clear();
    for (int size : sizes()) {
        auto* b = new engine::Button(QString(), QStringLiteral("Jugadores%1").arg(size));
        if (size == LobbyRules::PVP_SIZE)
            b->set_text_key(QStringLiteral("PVP_MODE"));
        else
            b->set_text_key(QStringLiteral("LOBBY_PLAYERS_N"), {{QStringLiteral("n"), size}});
        b->set_toggle_mode(true);
        b->set_custom_minimum_size(QSizeF(0, SIZE_BUTTON_HEIGHT));
        b->set_h_size_flags(engine::Control::EXPAND_FILL);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &engine::Button::pressed, this, [this, size] { select(size); });
        row->add_child(b);
        _size_buttons << b;
    }
    // Runs after the loop, so that the default size shows as pressed from the start.
    _restyle_sizes();

    const QString title = engine::Tr::t(
        QStringLiteral("FRIENDS_INVITE_TITLE"),
        {{QStringLiteral("nombre"), friend_record.value(wire::key::NAME).toString()}});
    ask(title, QStringLiteral("FRIENDS_INVITE_MSG"), QStringLiteral("FRIENDS_INVITE_CONFIRM"), row);
}

void FriendInviteDialog::select(int players) {
    // A size that is not offered leaves the choice as it was.
    if (!sizes().contains(players))
        return;
    _players = players;
    _restyle_sizes();
}

void FriendInviteDialog::_restyle_sizes() {
    const QList<int> all = sizes();
    QColor faint = COLOR();
    faint.setAlphaF(0.45f);
    // The label colour is kept opaque, so the text of an unselected size stays readable beside the
    // 45% accent.
    QColor font = Palette::lightened(COLOR(), 0.3);
    font.setAlphaF(1.0f);
    for (int i = 0; i < _size_buttons.size() && i < all.size(); ++i) {
        engine::Button* b = _size_buttons[i];
        if (!b)
            continue;
        const bool on = all[i] == _players;
        // Set on the chosen button too: pressing it again would otherwise toggle it off while it
        // is still the choice.
        b->set_pressed_no_signal(on);
        if (on) {
            LobbyUi::neon_button(b, COLOR(), true);
        } else {
            LobbyUi::neon_button(b, faint, false);
            b->add_color_override("font_color", font);
        }
        LobbyUi::pad_sides(b);
    }
}
