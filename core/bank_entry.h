#pragma once

#include <QJsonArray>
#include <QList>
#include <QString>
#include <QStringList>

// The parsed records of one accepted card or legendary card of the question bank. Every text
// is trimmed; the order of every list is the document's.

struct BankHelpText {
    QString id;
    QString texto;
};

struct BankDefinition {
    QString id;
    QString texto;
    QList<BankHelpText> ayudas; // help texts for this very definition; may be empty
};

struct BankDistractor {
    QString id;
    QString texto;
    QString concepto_descrito; // the concept this wrong definition really describes
};

struct BankHint {
    QString id;
    QString tipo;
    QString modalidad; // "texto" or "imagen"
    QString texto;
    QString asset; // packaged picture path of an image hint
};

struct BankEntry {
    QString malware;
    QString vector;       // "" for a legendary
    QStringList vectores; // empty for a legendary
    int puntos_iniciales = 0;
    QList<BankDefinition> correctas;
    QList<BankDistractor> distractores;
    QList<BankHint> pistas;
    QJsonArray distractores_excluidos; // as read: objects with an "id"

    // The record lookups answer when nothing has the name asked for.
    bool is_empty() const { return malware.isEmpty(); }
};
