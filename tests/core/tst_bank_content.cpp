#include "core/bank_text.h"
#include "core/question_bank.h"
#include "core/question_generator.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

// The packaged bank as players read it: the options must not give the answer away.
namespace {

QJsonObject english_texts() {
    QFile file(BankText::ENGLISH);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

QList<BankEntry> all_entries(const QuestionBank& bank) {
    return bank.concepts() + bank.legendaries();
}

// The text of a bank id in the given language ("es" reads the bank itself).
QString text_of(const QJsonObject& english, const QString& lang, const QString& id,
                const QString& spanish) {
    return lang == QLatin1String("es") ? spanish : english.value(id).toString();
}

} // namespace

class TstBankContent : public QObject {
    Q_OBJECT
private slots:
    void languages_data() {
        QTest::addColumn<QString>("lang");
        QTest::newRow("es") << "es";
        QTest::newRow("en") << "en";
    }

    // With a quarter of the options right, the right one being strictly the longest should
    // happen about a quarter of the time; a bank that makes it much more often teaches
    // players to pick the longest option instead of reading.
    void longest_option_is_not_a_tell_data() { languages_data(); }
    void longest_option_is_not_a_tell() {
        QFETCH(QString, lang);
        const QuestionBank bank = QuestionBank::load_from_file();
        QVERIFY(bank.is_valid());
        const QJsonObject english = english_texts();
        QHash<QString, QString> spanish_of_id;
        for (const BankEntry& e : all_entries(bank)) {
            for (const BankDefinition& d : e.correctas)
                spanish_of_id.insert(d.id, d.texto);
            for (const BankDistractor& d : e.distractores)
                spanish_of_id.insert(d.id, d.texto);
        }
        int asked = 0;
        int longest = 0;
        for (int seed = 1; seed <= 40; ++seed) {
            QuestionGenerator generator(bank, seed);
            for (const BankEntry& e : all_entries(bank)) {
                const Question q = generator.generate(e.malware);
                QCOMPARE(q.opciones.size(), 4);
                auto length = [&](int i) {
                    const QString id = q.opciones.at(i).id;
                    return text_of(english, lang, id, spanish_of_id.value(id)).size();
                };
                bool strictly = true;
                for (int i = 0; i < 4; ++i)
                    if (i != q.correcta && length(i) >= length(q.correcta))
                        strictly = false;
                longest += strictly ? 1 : 0;
                ++asked;
            }
        }
        const double share = double(longest) / asked;
        QVERIFY2(share <= 0.35, qPrintable(QStringLiteral("%1 of questions").arg(share)));
    }

    // An option of four lines or more does not fit a phone's answer button.
    void options_fit_a_phone_data() { languages_data(); }
    void options_fit_a_phone() {
        QFETCH(QString, lang);
        const QJsonObject english = english_texts();
        for (const BankEntry& e : all_entries(QuestionBank::load_from_file())) {
            QStringList texts;
            for (const BankDefinition& d : e.correctas)
                texts << text_of(english, lang, d.id, d.texto);
            for (const BankDistractor& d : e.distractores)
                texts << text_of(english, lang, d.id, d.texto);
            for (const QString& t : texts)
                QVERIFY2(t.size() <= 90, qPrintable(e.malware + ": " + t));
        }
    }

    // A right option that names its own card answers the question by itself.
    void right_options_do_not_name_their_card_data() { languages_data(); }
    void right_options_do_not_name_their_card() {
        QFETCH(QString, lang);
        const QJsonObject english = english_texts();
        const QJsonObject names = english.value("nombres").toObject();
        for (const BankEntry& e : all_entries(QuestionBank::load_from_file())) {
            const QString name =
                (lang == QLatin1String("es") ? e.malware : names.value(e.malware).toString())
                    .toLower();
            QStringList words{name};
            const QStringList parts = name.split(' ');
            // "Virus de macro", "Macro virus": the word that tells it apart from other viruses.
            if (parts.size() > 2 && parts.at(1) == QLatin1String("de"))
                words << parts.mid(2).join(' ');
            if (parts.size() == 2 && parts.at(1) == QLatin1String("virus"))
                words << parts.at(0);
            for (const BankDefinition& d : e.correctas) {
                const QString text = text_of(english, lang, d.id, d.texto).toLower();
                for (const QString& w : words)
                    QVERIFY2(!text.contains(w), qPrintable(d.id + ": " + w));
            }
        }
    }

    // Every card has an English name, and a card's name reaches English players in it.
    void card_names_in_english() {
        const QJsonObject names = english_texts().value("nombres").toObject();
        BankText::set_locale("en_US");
        for (const BankEntry& e : all_entries(QuestionBank::load_from_file())) {
            const QString english = names.value(e.malware).toString();
            QVERIFY2(!english.isEmpty(), qPrintable(e.malware));
            QCOMPARE(BankText::localize(e.malware), english);
        }
        QCOMPARE(BankText::localize("Gusano"), QString("Worm"));
        BankText::set_locale("es");
        QCOMPARE(BankText::localize("Gusano"), QString("Gusano"));
    }
};

QTEST_GUILESS_MAIN(TstBankContent)
#include "tst_bank_content.moc"
