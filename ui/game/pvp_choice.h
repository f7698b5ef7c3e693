#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

// The move a duel player composes in one round, with the rules of composing it: which mode is
// chosen, the picked hand card, the special taken, the rival's face-down card and the Loader
// cards. It draws nothing; the duel table asks it what to send and what to prompt.
class PvpChoice {
public:
    static constexpr int LOADER_MAX = 2;

    QString mode; // "", "ataque", "av", "roba_rival", "especial", "comodin"
    QString card;
    bool special_picked = false;
    int position = -1;
    QStringList loader;

    void clear();
    // Chooses a mode (a second press of the same mode turns it off); keeps the picked card for
    // an attack or a swap. True when the rival-card pick should open.
    bool set_mode(const QString& new_mode);
    // A hand card pressed, given the special the player holds. True when the rival-card pick
    // should open.
    bool press_card(const QString& name, const QString& special);
    void take_special();
    void press_position(int index);
    // The record sent as "accion"; empty while the move is incomplete.
    QJsonObject record(const QString& special) const;
    // The text key of the prompt while the player can choose.
    QString prompt(const QString& special) const;

    // Whether an error code refuses the player's own move, which can then be changed and sent
    // again; any other error leaves a sent move as it was.
    static bool refuses_move(const QString& code);
    static const QStringList& REFUSALS();
};
