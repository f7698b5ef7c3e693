/*
 * Shows a short list of connected friends, or one status line when there are none. show_friends()
 * clears the rows, filters the record it is given, updates the title count and status text, and
 * builds up to ROWS rows with _row(). show_requests() separately sets the count badge that sits on
 * the link. Presses leave the panel as signals: all_friends_requested from the link and
 * invite_requested, with the friend's record, from a row.
 */
#include "ui/main_lobby/online_friends_panel.h"

#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/label.h"
#include "engine/tr.h"
#include "net/wire.h"
#include "ui/arte/avatar.h"
#include "ui/components/count_badge.h"
#include "ui/kit/marquee_label.h"
#include "ui/components/card_rows.h"
#include "ui/arte/icon_glyph.h"
#include "ui/kit/lobby_ui.h"
#include "ui/palette.h"

#include <QJsonArray>

// Built on the first call and shared from then on. The colour of a state is used in _row() for
// both the avatar and the state line.
const QHash<QString, QPair<QString, QColor>>& OnlineFriendsPanel::STATES() {
    static const QHash<QString, QPair<QString, QColor>> states{
        {"en_linea", {"LOBBY_FRIEND_ONLINE", QColor(0x6f, 0xbf, 0x4a)}},
        {"en_partida", {"LOBBY_FRIEND_IN_MATCH", QColor(0xf2, 0xd4, 0x3d)}},
        {"desconectado", {"LOBBY_FRIEND_OFFLINE", QColor(0x8a, 0x86, 0xa6)}}};
    return states;
}

OnlineFriendsPanel::OnlineFriendsPanel(const QString& name) : engine::PanelContainer(name) {
    LobbyUi::style_panel(this);
    auto* column = new engine::VBoxContainer(QStringLiteral("Columna"));
    column->set_separation(4);
    add_child(column);
    engine::HBoxContainer* head =
        LobbyUi::panel_title(QString(), QStringLiteral("LOBBY_SEE_ALL_FRIENDS"));
    column->add_child(head);
    // The title is taken as the first child of the head row, and the cast gives null if that child
    // is not a label; show_friends() checks for this before using it.
    _title = dynamic_cast<engine::Label*>(engine::NodeBase::of(head->childItems().value(0)));
    _link = head->find<engine::Button>(QString::fromLatin1(LobbyUi::LINK_NAME));
    if (_link) {
        connect(_link, &engine::Button::pressed, this, &OnlineFriendsPanel::all_friends_requested);
        _badge = new CountBadge(QStringLiteral("Solicitudes"));
        // Lets a press that lands on the badge go through to the link beneath it.
        _badge->set_mouse_filter(MouseFilter::Ignore);
        _badge->hide();
        _link->add_child(_badge); // on the link, over its top-left corner (see show_requests)
    }
    _rows = new engine::VBoxContainer(QStringLiteral("Filas"));
    _rows->set_separation(2);
    column->add_child(_rows);
    _status = LobbyUi::label(QString(), 10, Palette::TEXT_DIM, engine::Label::HAlign::Center);
    _status->set_name(QStringLiteral("EstadoAmigos"));
    _status->set_v_align(engine::Label::VAlign::Center);
    _status->set_autowrap(true);
    _status->set_v_size_flags(EXPAND_FILL);
    column->add_child(_status);
    LobbyUi::empty_netizen(_status);
    // Fills the panel at once with an empty record while not online, so it starts with the
    // LOBBY_RANKING_OFFLINE text until the host passes real data.
    show_friends({}, false);
}

void OnlineFriendsPanel::show_friends(const QJsonObject& friends, bool online) {
    CardRows::clear(_rows);
    const QJsonArray all = friends.value(wire::key::FRIENDS).toArray();
    // Just the exact state "desconectado" drops a friend here; the others keep the order of the
    // record.
    QList<QJsonObject> connected;
    for (const QJsonValue& v : all)
        if (v.toObject().value(wire::key::STATUS).toString() != QLatin1String("desconectado"))
            connected.append(v.toObject());
    // The title counts all connected friends, not the rows drawn: with 5 connected it gets n = 5
    // while 3 rows appear.
    if (_title)
        _title->set_text_key(QStringLiteral("LOBBY_FRIENDS_TITLE"),
                             {{"n", int(connected.size())}});
    _status->setVisible(connected.isEmpty());
    // Tested in this order: no record and not online gives the offline text; an empty friend list
    // gives LOBBY_FRIENDS_NONE; two friends who are both disconnected give
    // LOBBY_FRIENDS_NONE_ONLINE. A record that arrives while not online is still judged by its
    // friends.
    if (connected.isEmpty())
        _status->set_text_key(!online && friends.isEmpty() ? QStringLiteral("LOBBY_RANKING_OFFLINE")
                              : all.isEmpty()              ? QStringLiteral("LOBBY_FRIENDS_NONE")
                                              : QStringLiteral("LOBBY_FRIENDS_NONE_ONLINE"));
    for (int i = 0; i < connected.size() && i < ROWS; ++i)
        _rows->add_child(_row(connected.at(i)));
}

// Returns a row that has no parent yet; show_friends() adds it to the list. The player id in the
// node name tells the rows apart.
engine::Control* OnlineFriendsPanel::_row(const QJsonObject& f) {
    const QString state = f.value(wire::key::STATUS).toString();
    const auto shown = STATES().value(state, STATES().value("desconectado"));
    auto* row = new engine::HBoxContainer(QStringLiteral("Amigo_") +
                                          f.value(wire::key::PLAYER_ID).toString());
    row->set_separation(6);
    row->set_custom_minimum_size(QSizeF(0, 30));
    const QString player = f.value(wire::key::NAME).toString();
    CardRows::add_avatar(row, player, f.value(wire::key::NETIZEN).toString(), 26, shown.second);
    engine::VBoxContainer* texts = CardRows::add_texts(row);
    texts->add_child(CardRows::name_label(player, f.value(wire::key::STYLE).toString(), 11, Palette::TEXT));
    auto* line = LobbyUi::label(QString(), 10, shown.second);
    line->set_name(QStringLiteral("Estado"));
    // The text is handed over as a function because it joins a bullet to a translated word, which
    // a plain text key cannot express. The key is captured by value since the local it comes from
    // ends with this method.
    line->set_text_with(
        [key = shown.first] { return QStringLiteral("\u25CF ") + engine::Tr::t(key); });
    texts->add_child(line);

    // A friend in a match is listed but gets no invite button.
    if (state == QLatin1String("en_linea")) {
        auto* invite = new engine::Button(QString(), QStringLiteral("Invitar"));
        invite->set_text_key(QStringLiteral("LOBBY_INVITE"));
        invite->set_custom_minimum_size(QSizeF(58, 26));
        invite->set_v_size_flags(SHRINK_CENTER);
        invite->set_font_size(11);
        invite->setFocusPolicy(Qt::NoFocus);
        LobbyUi::neon_button(invite, Palette::NEON_CYAN);
        // The record is captured by value: the reference points into a list local to
        // show_friends(), which is gone by the time the button is pressed.
        connect(invite, &engine::Button::pressed, this, [this, f] { emit invite_requested(f); });
        row->add_child(invite);
    }
    return row;
}

void OnlineFriendsPanel::show_requests(int count) {
    if (!_badge || !_link)
        return;
    _badge->set_count(count);
    // The badge stands over the link's top-left corner, outside the row's layout.
    const QSizeF size = _badge->minimum_size();
    _badge->set_size(size);
    // Keeps the badge's right edge at x = BADGE_RIGHT and lets it grow to the left: a width of 12
    // gives x = -9, a width of 18 gives x = -15. The size is therefore taken after set_count().
    _badge->setPos(BADGE_RIGHT - size.width(), -2);
}
