#include "core/bank_text.h"
#include "core/question_bank.h"
#include "core/question_generator.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>
#include <cmath>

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

// How far the wording may tell the answer. With a quarter of the options right, the right one
// is strictly the longest about a quarter of the time when length tells nothing; a hedge
// ("can", "often"), a "you" or a family noun opening the option ("Worm that...") must be about
// as common among right options as among wrong ones, or players learn to pick by it.
constexpr double LONGEST_MIN = 0.20;
constexpr double LONGEST_MAX = 0.35;
constexpr double GAP_MAX = 0.05;

// The words of a text, lower-case, apostrophes kept inside words ("you're", "can't").
QStringList words_of(const QString& text) {
    static const QRegularExpression word(QStringLiteral("[\\w']+"));
    static const QRegularExpression edge_apostrophes(QStringLiteral("^'+|'+$"));
    QStringList words;
    QString lowered = text.toLower();
    lowered.replace(QChar(0x2019), QLatin1Char('\''));
    for (const QRegularExpressionMatch& m : word.globalMatch(lowered))
        words << m.captured().remove(edge_apostrophes);
    return words;
}

// Whether the text holds one of the phrases, as whole words.
bool holds_phrase(const QStringList& words, const QStringList& phrases) {
    const QString joined = QLatin1Char(' ') + words.join(QLatin1Char(' ')) + QLatin1Char(' ');
    for (const QString& p : phrases)
        if (joined.contains(QLatin1Char(' ') + p + QLatin1Char(' ')))
            return true;
    return false;
}

bool hedged(const QString& text, const QString& lang) {
    static const QStringList es{"puede",   "pueden",   "podría",   "podrían",      "suele",
                                "suelen",  "a veces",  "a menudo", "algunos",      "algunas",
                                "algún",   "alguna",   "muchos",   "muchas",       "casi",
                                "normalmente", "generalmente", "en ocasiones", "por lo general"};
    static const QStringList en{"can",     "could", "may",  "might",     "often",
                                "usually", "sometimes", "some", "many",  "almost",
                                "typically", "generally", "tend", "tends", "likely"};
    return holds_phrase(words_of(text), lang == QLatin1String("es") ? es : en);
}

bool second_person(const QString& text, const QString& lang) {
    static const QStringList es{"tu", "tus", "tú", "te", "ti", "contigo",
                                "tuyo", "tuya", "tuyos", "tuyas"};
    static const QStringList en{"you", "your", "yours", "yourself",
                                "you're", "you'll", "you've", "you'd"};
    // "venderte", "seguirte", "devolvértelos", "mostrándote": the pronoun joined to the verb
    // ("convierte" and "fuerte" are no infinitive; a few words only look like one).
    static const QRegularExpression joined(QStringLiteral(
        "^(\\w+([^aeiouáéíóú\\W](ar|er|ir|ár|ér|ír)|u(ir|ír))|\\w+(ándo|iéndo|yéndo))"
        "te(lo|la|los|las)?$"));
    static const QStringList look_alike{"comparte", "reparte", "descarte", "estandarte"};
    const QStringList words = words_of(text);
    const bool spanish = lang == QLatin1String("es");
    for (const QString& w : words)
        if ((spanish ? es : en).contains(w) ||
            (spanish && joined.match(w).hasMatch() && !look_alike.contains(w)))
            return true;
    return false;
}

// A malware family named first, past an article or a year: "Gusano que...", "2017 ransomware".
bool family_first(const QString& text, const QString& lang) {
    static const QStringList es{"malware", "virus", "gusano", "troyano", "ransomware",
                                "spyware", "adware", "rootkit", "bootkit", "keylogger",
                                "botnet", "stalkerware", "scareware", "wiper",
                                "programa espía", "app espía", "aplicación espía"};
    static const QStringList en{"malware", "virus", "worm", "trojan", "ransomware",
                                "spyware", "adware", "rootkit", "bootkit", "keylogger",
                                "botnet", "stalkerware", "scareware", "wiper",
                                "spy program", "spy app"};
    static const QStringList es_skip{"un", "una", "el", "la", "los", "las"};
    static const QStringList en_skip{"a", "an", "the"};
    const bool spanish = lang == QLatin1String("es");
    const QStringList words = words_of(text);
    qsizetype i = 0;
    bool number = false;
    while (i < words.size() && ((spanish ? es_skip : en_skip).contains(words.at(i)) ||
                                (words.at(i).toInt(&number), number)))
        ++i;
    if (i >= words.size())
        return false;
    const QStringList& families = spanish ? es : en;
    return families.contains(words.at(i)) ||
           (i + 1 < words.size() && families.contains(words.at(i) + ' ' + words.at(i + 1)));
}

// Questions as matches ask them: one generator per seed, every card and legendary asked
// several times, so each card's definitions and distractors all come up.
QList<Question> generated_questions(const QuestionBank& bank) {
    QList<Question> questions;
    for (int seed = 1; seed <= 40; ++seed) {
        QuestionGenerator generator(bank, seed);
        for (int round = 0; round < 5; ++round)
            for (const BankEntry& e : all_entries(bank))
                questions << generator.generate(e.malware);
    }
    return questions;
}

// The shares, among the questions asked, of right options and of wrong options with a trait.
struct TraitShares {
    double right = 0.0;
    double wrong = 0.0;
    double gap() const { return std::abs(right - wrong); }
    QString describe(const char* trait) const {
        return QStringLiteral("%1: right %2 %, wrong %3 %")
            .arg(QLatin1String(trait))
            .arg(right * 100.0, 0, 'f', 1)
            .arg(wrong * 100.0, 0, 'f', 1);
    }
};

} // namespace

class TstBankContent : public QObject {
    Q_OBJECT
private slots:
    void languages_data() {
        QTest::addColumn<QString>("lang");
        QTest::newRow("es") << "es";
        QTest::newRow("en") << "en";
    }

    void initTestCase() {
        _bank = QuestionBank::load_from_file();
        QVERIFY(_bank.is_valid());
        _english = english_texts();
        for (const BankEntry& e : all_entries(_bank)) {
            for (const BankDefinition& d : e.correctas)
                _spanish.insert(d.id, d.texto);
            for (const BankDistractor& d : e.distractores)
                _spanish.insert(d.id, d.texto);
        }
        _questions = generated_questions(_bank);
        for (const Question& q : std::as_const(_questions))
            QCOMPARE(q.opciones.size(), 4);
    }

    void longest_option_is_not_a_tell_data() { languages_data(); }
    void longest_option_is_not_a_tell() {
        QFETCH(QString, lang);
        int longest = 0;
        for (const Question& q : std::as_const(_questions)) {
            const qsizetype right = option_text(q, q.correcta, lang).size();
            bool strictly = true;
            for (int i = 0; i < 4; ++i)
                if (i != q.correcta && option_text(q, i, lang).size() >= right)
                    strictly = false;
            longest += strictly ? 1 : 0;
        }
        const double share = double(longest) / double(_questions.size());
        const QString figure =
            QStringLiteral("%1: right option strictly longest in %2 % of questions")
                .arg(lang)
                .arg(share * 100.0, 0, 'f', 1);
        qInfo().noquote() << figure;
        QVERIFY2(share >= LONGEST_MIN && share <= LONGEST_MAX, qPrintable(figure));
    }

    void wording_is_not_a_tell_data() {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("trait");
        for (const char* lang : {"es", "en"})
            for (const char* trait : {"hedge", "second person", "family first"})
                QTest::addRow("%s %s", lang, trait) << QString(lang) << QString(trait);
    }
    void wording_is_not_a_tell() {
        QFETCH(QString, lang);
        QFETCH(QString, trait);
        // Each text is read once; the questions only count.
        QHash<QString, bool> has;
        for (auto it = _spanish.cbegin(); it != _spanish.cend(); ++it) {
            const QString text = text_of(_english, lang, it.key(), it.value());
            has.insert(it.key(), trait == QLatin1String("hedge")           ? hedged(text, lang)
                                 : trait == QLatin1String("second person") ? second_person(text, lang)
                                                                           : family_first(text, lang));
        }
        int right = 0;
        int wrong = 0;
        for (const Question& q : std::as_const(_questions))
            for (int i = 0; i < 4; ++i)
                if (has.value(q.opciones.at(i).id))
                    ++(i == q.correcta ? right : wrong);
        TraitShares shares;
        shares.right = double(right) / double(_questions.size());
        shares.wrong = double(wrong) / double(3 * _questions.size());
        const QString figure = lang + QStringLiteral(" ") + shares.describe(qPrintable(trait));
        qInfo().noquote() << figure;
        QVERIFY2(shares.gap() <= GAP_MAX, qPrintable(figure));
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

private:
    QString option_text(const Question& q, int i, const QString& lang) const {
        const QString& id = q.opciones.at(i).id;
        return text_of(_english, lang, id, _spanish.value(id));
    }

    QuestionBank _bank;
    QJsonObject _english;
    QHash<QString, QString> _spanish;
    QList<Question> _questions;
};

QTEST_GUILESS_MAIN(TstBankContent)
#include "tst_bank_content.moc"
