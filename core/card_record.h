#pragma once

#include "core/card_spec.h"

#include <QJsonObject>
#include <QString>

// One card in a deck, a hand or a list of won cards; shared by both match engines and the
// server's views.
struct CardRecord {
    QString malware; // the card's name
    QString vector;  // the card's principal attack vector
    int valor = 0;   // the card's points

    bool is_empty() const { return malware.isEmpty(); }
    bool operator==(const CardRecord&) const = default;

    static CardRecord from_spec(const CardSpec& spec) {
        return CardRecord{spec.malware, spec.vector, spec.puntos};
    }
    QJsonObject to_json() const {
        // Static keys in the object's sorted order: cheap, as views build these by the dozen.
        QJsonObject out;
        out.insert(QStringLiteral("malware"), malware);
        out.insert(QStringLiteral("valor"), valor);
        out.insert(QStringLiteral("vector"), vector);
        return out;
    }
};
