/*
 * Checks how Spanish question-bank texts are turned into English ones by pairing two JSON files on
 * the ids of the texts. build_map is tried on small fixture files, then localize on the packaged
 * bank, where the expected English is read straight from the JSON through read_object and not
 * through the code under test. The current locale is state that outlives a single test, so the
 * tests that call localize set it first.
 */
#include "core/bank_text.h"
#include "core/question_bank.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

const QString FIXTURES = QStringLiteral(ZV_SOURCE_DIR "/tests/fixtures/bank/");

// Gives an empty object when the file cannot be opened, does not parse or holds something other
// than an object. A caller then sees a missing text as an empty string and has to test for that.
QJsonObject read_object(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

} // namespace

class TstBankText : public QObject {
    Q_OBJECT
private slots:
    void map_from_files() {
        const QHash<QString, QString> map =
            BankText::build_map(FIXTURES + "textos_banco.json", FIXTURES + "textos_en.json");
        const QHash<QString, QString> expected = {
            {"Texto de la raíz", "Root text"},
            // "x" was recorded twice: the later Spanish text wins.
            {"Segundo", "Second"},
            // Two ids with the same Spanish text: the English of the last one.
            {"Compartido", "Shared B"},
            {"Con blancos", "With blanks"},
            // Card names, which have no id, come from "nombres".
            {"Gusano de prueba", "Test worm"},
        };
        QCOMPARE(map, expected);
    }

    void broken_files_map_nothing_data() {
        QTest::addColumn<QString>("bank");
        QTest::addColumn<QString>("english");
        QTest::newRow("english not an object") << "textos_banco.json"
                                               << "textos_en_lista.json";
        QTest::newRow("english missing") << "textos_banco.json"
                                         << "no_existe.json";
        QTest::newRow("english broken") << "textos_banco.json"
                                        << "sintaxis_rota.json";
        QTest::newRow("bank missing") << "no_existe.json"
                                      << "textos_en.json";
    }

    void broken_files_map_nothing() {
        QFETCH(QString, bank);
        QFETCH(QString, english);
        QVERIFY(BankText::build_map(FIXTURES + bank, FIXTURES + english).isEmpty());
    }

    void localize_follows_the_language() {
        const QString spanish =
            QuestionBank::load_from_file().concept_entry("Gusano").correctas.at(0).texto;
        const QString english = read_object(BankText::ENGLISH).value("gusano-c1").toString();
        // Without this check a missing id would leave an empty expected text, and the comparisons
        // below would no longer show a translation.
        QVERIFY(!english.isEmpty());

        BankText::set_locale("es_MX");
        QCOMPARE(BankText::localize(spanish), spanish);
        BankText::set_locale("en_US");
        QCOMPARE(BankText::locale(), QString("en_US"));
        QCOMPARE(BankText::localize(spanish), english);
        // Blanks around the text do not stop it from matching. A text with no entry, such as
        // "Jugar" below, comes back unchanged.
        QCOMPARE(BankText::localize("  " + spanish + " "), english);
        QCOMPARE(BankText::localize(QString()), QString());
        QCOMPARE(BankText::localize("Jugar"), QString("Jugar"));
        BankText::set_locale("en");
        QCOMPARE(BankText::localize(spanish), english);
    }

    // Every text a player can be shown has its English form, and a Spanish text used twice
    // is translated the same way both times.
    void packaged_bank_fully_translated() {
        const QuestionBank bank = QuestionBank::load_from_file();
        QVERIFY(bank.is_valid());
        const QJsonObject english = read_object(BankText::ENGLISH);
        QList<BankEntry> entries = bank.concepts() + bank.legendaries();
        QSet<QString> ids;
        BankText::set_locale("en_GB");
        // A failing QVERIFY2 returns from the lambda only, so the loops go on to the next id. The
        // id is recorded first, which keeps a failed text from also being reported as unknown at
        // the end.
        auto check = [&](const QString& id, const QString& spanish) {
            ids.insert(id);
            const QString translated = english.value(id).toString().trimmed();
            QVERIFY2(!translated.isEmpty(), qPrintable(id));
            QVERIFY2(translated != spanish, qPrintable(id));
            // The map is keyed by the Spanish text, so when two ids share one text but have
            // different English forms, one of them fails here.
            QCOMPARE(BankText::localize(spanish), translated);
        };
        for (const BankEntry& e : entries) {
            for (const BankDefinition& d : e.correctas)
                check(d.id, d.texto);
            for (const BankDistractor& d : e.distractores)
                check(d.id, d.texto);
            for (const BankHint& h : e.pistas)
                check(h.id, h.texto);
        }
        // No English text for an id the bank does not have ("nombres" holds the card names).
        for (const QString& key : english.keys())
            QVERIFY2(key == QLatin1String("nombres") || ids.contains(key), qPrintable(key));
    }
};

QTEST_GUILESS_MAIN(TstBankText)
#include "tst_bank_text.moc"
