#pragma once

#include <QString>
#include <QStringList>

// The public summary of one card of the question bank; both match engines build their
// decks from it and the rules manual draws its card pictures from it.
struct CardSpec {
    QString malware;
    QString vector;       // principal attack vector
    QStringList vectores; // every vector of the card, the principal one included
    int puntos = 0;
};
