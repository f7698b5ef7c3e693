#pragma once

#include "net/chat_rules.h"
#include "net/lobby_rules.h"
#include "net/plaza_rules.h"

// The sizes a server message can really have, beside the keys of net/wire_keys.h. The client
// drops a message outside them at the one place where messages are routed, so no count, index
// or text from the network decides how much work a screen does. Every bound is above what the
// server sends, with room for growth; the ones a rule fixes name the rule.
struct WireLimits {
    // The largest server messages measured (the hostile-server test) are a ranking page of 51
    // rows (about 5 KB) and a profile that owns the whole catalogue (about 4 KB); a full friends
    // list (100 friends, 50 requests) comes to about 20 KB. The client's socket refuses a frame
    // or a message above this, so a fragmented message that never ends cannot fill its memory.
    static constexpr qint64 MAX_MESSAGE_BYTES = 1 << 20;

    // Any text anywhere in a message (questions, hints and descriptions are far shorter).
    static constexpr int MAX_TEXT = 2048;
    // Any list, and the keys of any object (the catalogue of cosmetics is 196 ids, the player
    // map at most one entry per country).
    static constexpr int MAX_LIST = 1000;
    static constexpr int MAX_KEYS = 1000;
    // Objects and lists inside each other.
    static constexpr int MAX_DEPTH = 16;

    // A player's name: NAME_MAX typed, or a default name ("Jugador " and six signs).
    static constexpr int NAME = 2 * LobbyRules::NAME_MAX;
    // Codes: error codes, room and institution codes, ids, scopes, kinds.
    static constexpr int CODE = 64;
    // A chat line as the server keeps it.
    static constexpr int CHAT_LINE = ChatRules::MAX_LENGTH;
    // The resume token of a welcome: 32 hexadecimal digits.
    static constexpr int TOKEN = 32;

    // Seats at a table: a trivia match holds 3 or 4, a duel 2.
    static constexpr int SEATS = 4;
    static constexpr int PVP_SEATS = LobbyRules::PVP_SIZE;
    // Cards of a duel's hand.
    static constexpr int HAND = 4;
    // Cards of a deck, a catalogue or a won pile (a bank holds 28 to 33 malware cards).
    static constexpr int DECK = 64;
    // Rounds of a duel (event rooms choose 5 to 25).
    static constexpr int ROUNDS = 99;
    // Options of a question.
    static constexpr int OPTIONS = 4;
    // People one plaza holds.
    static constexpr int PLAZA = PlazaRules::SIZE;
    // Viruses of one raid.
    static constexpr int VIRUSES = PlazaRules::VIRUS_MAX;
    // Rows of a ranking page: 50, and the viewer's own beyond them.
    static constexpr int RANKING_ROWS = 51;
    // Friends, waiting requests and blocked players of one account.
    static constexpr int FRIENDS = 100;
    static constexpr int REQUESTS = 50;
    static constexpr int BLOCKED = 200;
    // Items of the week's shop and its event section (12 and 6).
    static constexpr int SHOP_ITEMS = 18;
    // Matches of a career's history.
    static constexpr int HISTORY = 20;
    // Quick chat phrases are numbered 1 to QUICK_PHRASES.
    static constexpr int PHRASES = LobbyRules::QUICK_PHRASES;
    // Latest room stamps the server keeps.
    static constexpr int STAMPS = 8;
    // Event rooms a list shows; the client keeps the first ones of a longer list.
    static constexpr int EVENT_ROOMS = 10;
    // Seconds a plaza invitation may stay open.
    static constexpr double INVITE_SECONDS = 60.0;
};
