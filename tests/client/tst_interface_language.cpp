/*
 * Starts sessions from a chosen settings file and system language, or calls the language functions
 * directly, and compares what every consumer reports with one expected code. The shared check
 * reads state that belongs to the whole process, such as the translation singleton and the default
 * QLocale, so a language applied in one case can still be in force when the next one begins. Cases
 * that use the check therefore set their own starting point first. Where a function has a twin
 * ending in _data, Qt Test runs the twin first and then calls the function once per row.
 */
#include "client/interface_language.h"
#include "client/support/session_harness.h"
#include "core/bank_text.h"
#include "engine/tr.h"

#include <QLocale>
#include <QTest>

// The interface language has one owner: whatever picks it (the first start, the settings file,
// a switch in the settings), the catalogue, the bank's English forms and the number formats
// all follow it together, and the system language only decides a first start.
class TestInterfaceLanguage : public QObject {
    Q_OBJECT

    static SessionHarness::Setup setup(const QString& settings, const QString& system) {
        SessionHarness::Setup s;
        s.system_language = system;
        // A null string means that no settings file exists, and that is what makes it a first
        // start. An empty but non-null string would still put a file in place.
        if (!settings.isNull())
            s.files.insert(Session::SETTINGS_FILE, settings);
        return s;
    }
    // Every reader of the language agrees on `code`.
    static void all_follow(const QString& code) {
        // A failing QCOMPARE returns from this helper only, so the calling case is marked as
        // failed but carries on with its next line.
        const bool english = code == "en";
        QCOMPARE(engine::Tr::instance().language(), code);
        QCOMPARE(InterfaceLanguage::code(), code);
        QCOMPARE(BankText::locale(), code);
        QCOMPARE(BankText::localize("Gusano"), QString(english ? "Worm" : "Gusano"));
        QCOMPARE(engine::Tr::t("VEC_EMAIL"), QString(english ? "Email" : "Correo electrónico"));
        QCOMPARE(QLocale().language(), english ? QLocale::English : QLocale::Spanish);
        QCOMPARE(InterfaceLanguage::decimal("0.6"), QString(english ? "0.6" : "0,6"));
    }

private slots:
    void start_picks_one_language_for_everything_data() {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("language");
        QTest::newRow("first start, English system") << QString() << "en" << "en";
        QTest::newRow("first start, Spanish system") << QString() << "es" << "es";
        // A system language that is not offered gives English on a first start, whereas an unknown
        // code given to set_language falls back to Spanish.
        QTest::newRow("first start, French system") << QString() << "fr" << "en";
        QTest::newRow("a stored English beats a Spanish system")
            << "[jugador]\nidioma = \"en\"\n" << "es" << "en";
        QTest::newRow("a stored Spanish beats an English system")
            << "[jugador]\nidioma = \"es\"\n" << "en" << "es";
        // The file exists but has no idioma key, so this is not a first start and the English
        // system is not consulted.
        QTest::newRow("no stored language: Spanish, not the system's")
            << "[jugador]\nnombre = \"Ana\"\n" << "en" << "es";
    }
    // The opposite language is applied first, so a start that changed nothing would fail: for a
    // row expecting "en", everything is in "es" when the session is built.
    void start_picks_one_language_for_everything() {
        QFETCH(QString, settings);
        QFETCH(QString, system);
        QFETCH(QString, language);
        // Whatever the previous session left behind, the new one decides.
        InterfaceLanguage::apply(language == "en" ? "es" : "en");
        SessionHarness h(setup(settings, system));
        QCOMPARE(h.session->settings().language, language);
        all_follow(language);
    }

    void a_switch_moves_everything_at_once() {
        SessionHarness h(setup(QString(), "es"));
        all_follow("es");
        h.session->set_language("en");
        all_follow("en");
        h.session->set_language("es");
        all_follow("es");
        // An unknown code falls back to the first language, everywhere.
        h.session->set_language("fr");
        all_follow("es");
    }

    void the_catalogue_switched_directly_still_moves_the_bank() {
        SessionHarness h(setup(QString(), "es"));
        QVERIFY(engine::Tr::instance().set_language("en"));
        all_follow("en");
        // A refused code returns false and leaves English in force, with no fallback to Spanish as
        // there is in Session::set_language.
        QVERIFY(!InterfaceLanguage::apply("xx"));
        all_follow("en");
        QVERIFY(engine::Tr::instance().set_language("es"));
        all_follow("es");
    }

    // Region and letter case do not matter: "es_MX" matches "es" and "EN" matches "en". With no
    // match, as for "pt_BR" or an empty name, the answer is "en".
    void first_language_follows_the_system_only_when_offered_data() {
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("language");
        QTest::newRow("es_MX") << "es_MX" << "es";
        QTest::newRow("EN") << "EN" << "en";
        QTest::newRow("pt_BR") << "pt_BR" << "en";
        QTest::newRow("empty") << "" << "en";
    }
    void first_language_follows_the_system_only_when_offered() {
        QFETCH(QString, system);
        QTEST(InterfaceLanguage::first_language(system, Session::LANGUAGES), "language");
    }
};

QTEST_MAIN(TestInterfaceLanguage)
#include "tst_interface_language.moc"
