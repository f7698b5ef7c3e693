/*
 * Keeps the text catalogue, the bank's locale and Qt's default locale on one language. The
 * catalogue holds the current code and code() asks it afresh; both apply() and the catalogue's
 * change signal end in sync(), which passes the language on to the other two.
 */
#include "client/interface_language.h"

#include "core/bank_text.h"
#include "engine/tr.h"

#include <QStringList>

void InterfaceLanguage::sync(const QString& code) {
    BankText::set_locale(code);
    // locale() reads the catalogue, not `code`, so the catalogue must already hold the new
    // language when this runs.
    QLocale::setDefault(locale());
}

void InterfaceLanguage::follow_catalogue() {
    // The initialiser of a static runs once, so repeated calls add no second connection.
    static const bool connected = [] {
        QObject::connect(&engine::Tr::instance(), &engine::Tr::language_changed,
                         &engine::Tr::instance(), [](const QString& code) { sync(code); });
        return true;
    }();
    (void)connected;
}

bool InterfaceLanguage::apply(const QString& code) {
    follow_catalogue();
    if (!engine::Tr::instance().set_language(code))
        return false;
    // The catalogue notices only a change; the bank may not have heard the first language.
    sync(engine::Tr::instance().language());
    return true;
}

QString InterfaceLanguage::code() {
    follow_catalogue();
    return engine::Tr::instance().language();
}

bool InterfaceLanguage::is_english() {
    return code().startsWith(QLatin1String("en"));
}

QLocale InterfaceLanguage::locale() {
    return is_english() ? QLocale(QLocale::English, QLocale::UnitedStates)
                        : QLocale(QLocale::Spanish, QLocale::Spain);
}

QString InterfaceLanguage::decimal(const QString& number) {
    QString text = number;
    if (!is_english())
        text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

QString InterfaceLanguage::first_language(const QString& system_language,
                                          const QStringList& offered) {
    // "es_ES" gives "es"; "pt-BR" has no '_' and stays whole as "pt-br".
    const QString system = system_language.section(QLatin1Char('_'), 0, 0).toLower();
    return offered.contains(system) ? system : QStringLiteral("en");
}
