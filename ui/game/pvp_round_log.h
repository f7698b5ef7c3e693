#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>

// The duel table's record of one resolved round, filled from the round's events between
// "revelacion" and "ronda" (or "fin"). Seats are 0 and 1.
struct RoundLog {
    bool open = false; // a log exists (the table's open log, or the last revealed round)
    int ronda = 0;
    QJsonArray acciones; // by seat: the own action in full, the rival's public part
    QHash<int, QJsonObject> ataques;
    QHash<int, QJsonObject> interceptado; // by attacker
    QHash<int, QJsonObject> roba;
    QHash<int, QJsonObject> av_anulado;
    QHash<int, QJsonObject> comodin;

    QJsonObject action(int seat) const { return acciones.at(seat).toObject(); }
    // The damage a seat took: the "dano" of the other seat's attack.
    int damage_to(int seat) const { return ataques.value(1 - seat).value("dano").toInt(); }
};
