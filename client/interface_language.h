#pragma once

#include <QLocale>
#include <QString>

// The one interface language of the client. Session keeps the player's choice in its settings
// and switches through apply(); everything that shows language-dependent text reads it here:
// the text catalogue, the bank's English forms and the number formats. Whoever switches the
// catalogue directly (tests, tools) still moves the bank and the formats along, because they
// follow the catalogue's change notice. Main thread only.
class InterfaceLanguage {
public:
    InterfaceLanguage() = delete;

    // Makes `code` ("es", "en") the interface language: catalogue, bank texts, number locale.
    // False, and nothing changes, when there is no catalogue for it.
    static bool apply(const QString& code);
    // The language in force ("es" until one is applied).
    static QString code();
    static bool is_english();
    // The locale that numbers and dates are written in.
    static QLocale locale();
    // `number` (written with a '.') with the decimal mark of the interface language.
    static QString decimal(const QString& number);

    // The language a first start takes: the system's when it is one of `offered`, else "en".
    static QString first_language(const QString& system_language, const QStringList& offered);

private:
    // Connects the bank and the number locale to the catalogue's changes, once.
    static void follow_catalogue();
    static void sync(const QString& code);
};
