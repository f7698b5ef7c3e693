/*
 * Runs a whole lobby server inside the client, with the player as its one connection, PEER. send()
 * feeds it messages, advance() moves its time, and what it answers comes back through _sink(),
 * which filters by type and passes the rest to the delivery callback.
 */
#include "client/practice_match.h"

#include "core/question_bank.h"
#include "net/protocol.h"
#include "net/wire.h"
#include "server/lobby_server.h"

#include <QJsonArray>

const QStringList PracticeMatch::ROUTED = {
    wire::type::HELP,          wire::type::STOP,       wire::type::ANSWER,
    wire::type::CONFIRM,       wire::type::STEAL,      wire::type::CANCEL_ACTION,
    wire::type::PVP_ACTION,    wire::type::LEAVE_ROOM, wire::type::LOADED,
    wire::type::EMOTE,         wire::type::REQUEST_STATE};
// Types not listed here, such as WELCOME or ROOM, stop in _sink().
const QStringList PracticeMatch::FORWARDED = {
    wire::type::LOADING,   wire::type::STATE, wire::type::PVP_STATE, wire::type::EVENT,
    wire::type::PVP_EVENT, wire::type::HINT,  wire::type::LEFT_ROOM, wire::type::ERROR};

namespace {
// The lobby's computer fill is reached in steps this long, so the match formed inside the
// last one does not lose the rest of the wait from its first turn.
constexpr double FILL_STEP = 0.25;
} // namespace

PracticeMatch::PracticeMatch(const QString& mode, const QString& player_name, Delivery delivery,
                             const QJsonObject& look, const QString& bank_path)
    : engine::Node(QStringLiteral("Practica")), _mode(mode), _delivery(std::move(delivery)) {
    // The practice coach pauses the game to explain; the match waits meanwhile.
    set_process_mode(engine::ProcessMode::Pausable);
    const QuestionBank bank = QuestionBank::load_from_file(bank_path);
    // After this exit `_lobby` stays null, which begin(), send() and advance() test before they do
    // anything.
    if (!bank.is_valid()) {
        _error = ERROR_BANK;
        qWarning("PracticeMatch: banco de preguntas inválido (%s): %s", qUtf8Printable(bank_path),
                 qUtf8Printable(bank.errors().value(0)));
        return;
    }
    _lobby = std::make_unique<LobbyServer>(
        bank, [this](int connection, const QJsonObject& message) { _sink(connection, message); });
    // This clock grows by the seconds given to advance(), not with the system's time.
    _lobby->real_clock = [this] { return _clock; };
    _lobby->on_connect(PEER);
    // A name of spaces alone trims to empty and becomes DEFAULT_NAME.
    const QString name = player_name.trimmed();
    _lobby->on_message(PEER, QJsonObject{{wire::TYPE, wire::type::HELLO},
                                         {wire::key::NAME, name.isEmpty() ? DEFAULT_NAME : name},
                                         {wire::key::PROTOCOL, Protocol::VERSION}});
    _lobby->wear_own_look(PEER, look);
    set_process(true);
}

PracticeMatch::~PracticeMatch() {
    // The lobby's callbacks point here; it goes first.
    _lobby.reset();
}

bool PracticeMatch::begin() {
    if (!_lobby)
        return false;
    // Any mode other than "pvp" asks for a table of three.
    send(wire::type::FIND_MATCH, _mode == QLatin1String("pvp")
                                     ? QJsonObject{{wire::key::MODE, "pvp"}}
                                     : QJsonObject{{wire::key::PLAYERS, 3}});
    const double wait = LobbyServer::BOT_FILL_WAIT + 1.0;
    // The last step is cut to what remains: with 0.6 seconds left the steps are 0.25, 0.25 and
    // 0.1. The loop stops early once the player's room has a match.
    for (double waited = 0.0; waited < wait;) {
        const double step = std::min(FILL_STEP, wait - waited);
        advance(step);
        waited += step;
        const LobbyServer::Room* room = _lobby->room_of(PEER);
        if (room != nullptr && room->has_match())
            break;
    }
    // True also when the wait ran out without a match; false is kept for a missing lobby.
    return true;
}

void PracticeMatch::send(const QString& type, const QJsonObject& data) {
    if (!_lobby)
        return;
    QJsonObject message = data;
    // Inserted last, so `type` wins over a type already present in `data`.
    message.insert(wire::TYPE, type);
    _lobby->on_message(PEER, message);
}

void PracticeMatch::advance(double seconds) {
    if (!_lobby)
        return;
    // The clock moves before the tick, so a reading taken during the tick already includes these
    // seconds.
    _clock += seconds;
    _lobby->tick(seconds);
}

void PracticeMatch::_sink(int connection, const QJsonObject& message) {
    if (connection != PEER || !FORWARDED.contains(message.value(wire::TYPE).toString()) ||
        !_delivery)
        return;
    // Without a tree there is no frame end to wait for, so the delivery runs inside the lobby's
    // own call.
    if (!tree()) {
        _delivery(this, message);
        return;
    }
    // At the end of the frame, and only while this node lives.
    call_deferred([this, message] { _delivery(this, message); });
}
