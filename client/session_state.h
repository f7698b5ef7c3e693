#pragma once

#include "client/net_client.h"
#include "net/wire_keys.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// Everything Session knows, grouped by concern. Plain data: Session fills it from the server's
// messages and the settings file and announces each change by a signal; screens read it
// through Session's getters (`session->room().code()`).

// The player's settings, saved in "ajustes.cfg".
struct SessionSettings {
    QString player_name;
    QString language = QStringLiteral("es");
    QString server_url = NetClient::DEFAULT_URL;
    int master_volume = 100;
    int music_volume = 80;
    int sfx_volume = 100;
    bool muted = false;
    QString graphics_quality = QStringLiteral("media");
    int effects_intensity = 100;
    bool reduce_motion = false;
    bool mute_emotes = false;
    QStringList favorite_emotes;
    QSet<QString> tutorials_seen;
    QString last_netizen;
};

// The link to the server and what the server says about the service itself.
struct ConnectionState {
    static constexpr double RECONNECT_WINDOW = 120.0;

    bool online = false;
    bool in_background = false;
    double reconnect_window = RECONNECT_WINDOW;
    bool update_required = false;
    double maintenance_deadline = -1.0; // clock seconds, -1 when none is announced
};

// Who the player is to the server.
struct AccountState {
    QString player_id;
    QJsonObject profile;
    int pr_change = 0;
    bool has_pr_change = false;
    QJsonObject career;
    QJsonObject suspension; // "motivo" and "hasta" while the account is suspended
};

// The room the player is in, the search for one and the loading screen before a match.
struct RoomState {
    QJsonObject info; // the last "sala" message, {} outside a room
    QJsonArray chat_log;
    QJsonObject queue;
    int search_size = 0; // 0 when not searching
    QString search_event;
    QJsonObject loading;
    QJsonArray salas; // the event rooms on offer

    QString code() const { return info.value(wire::key::CODE).toString(); }
    bool in_room() const { return !info.isEmpty(); }
    bool searching() const { return search_size != 0; }
};

// The trivia match and the duel.
struct MatchState {
    QJsonObject state; // the last trivia "estado"
    QJsonObject final_result;
    QJsonObject pvp_state;
    QJsonObject pvp_result;
    QJsonObject pending_result; // a result kept for the next visit to the lobby
};

// The plaza and its minigames.
struct PlazaState {
    QJsonObject info; // {} outside the plaza
    QJsonArray chat_log;
    QJsonObject minigame_tables;
};

// The shop, the season pass and the calendar events.
struct EconomyState {
    QJsonObject shop;
    double shop_received_at = 0.0;
    QJsonObject battle_pass;
    double pass_received_at = 0.0;
    QStringList events;
};

// Rankings and friends.
struct SocialState {
    QJsonObject ranking;
    QJsonObject rankings;
    QJsonObject friends;
};

// Notices waiting for the lobby to show them: a text each, with the items it names.
struct NoticeQueue {
    QStringList texts;
    QList<QStringList> items;
};

struct SessionState {
    SessionSettings settings;
    ConnectionState connection;
    AccountState account;
    RoomState room;
    MatchState match;
    PlazaState plaza;
    EconomyState economy;
    SocialState social;
    NoticeQueue notices;
};
