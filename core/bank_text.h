#pragma once

#include <QHash>
#include <QString>

// English forms of the question bank's Spanish texts. The English file maps bank ids to
// English texts, and under "nombres" the cards' Spanish names to their English names; the first English lookup of the process walks the bank file and the English
// file once and keeps a Spanish-to-English map for the life of the process. Never fails:
// missing or broken files leave every text in Spanish.
class BankText {
public:
    static inline const QString BANK = QStringLiteral(":/data/preguntas/banco_oficial.json");
    static inline const QString ENGLISH = QStringLiteral(":/data/preguntas/banco_oficial_en.json");

    // The English form of a bank text when the interface language is English, else the text.
    static QString localize(const QString& text);

    // The interface language as the client's translation service sets it ("es", "en_US").
    // Until it is set, the application's default locale is used.
    static void set_locale(const QString& locale);
    static QString locale();

    // The Spanish-to-English map built from a bank file and an English file (what localize
    // loads once from BANK and ENGLISH).
    static QHash<QString, QString> build_map(const QString& bank_path, const QString& english_path);
};
