#include "server/chat_filter.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QtTest>

// A labelled corpus of teen chat in both languages, grouped by family (asking age, place,
// photos, moving to private, secrecy, phone numbers in words, insults; and ordinary game talk,
// words that join across a space, numbers, punctuation, safety advice, small talk), run
// through the packaged filter. Per language at least 95 % of the harmful lines must be refused
// and at most 2 % of the ordinary lines; a failure lists the misses by family.
namespace {

struct Group {
    QString language;
    bool harmful = false;
    QString family;
    QStringList lines;
};

QList<Group> read_corpus(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    static const QRegularExpression header(QStringLiteral("^\\[(es|en) (rechazar|pasar) (\\w+)\\]$"));
    QList<Group> groups;
    for (const QString& raw : QString::fromUtf8(file.readAll()).split('\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const auto m = header.match(line);
        if (m.hasMatch())
            groups.append({m.captured(1), m.captured(2) == "rechazar", m.captured(3), {}});
        else if (!groups.isEmpty())
            groups.last().lines.append(line);
    }
    return groups;
}

struct Tally {
    int lines = 0;
    int wrong = 0;
    QMap<QString, QStringList> misses; // family -> lines judged wrongly
    double rate() const { return lines ? double(wrong) / lines : 0.0; }
    QString report() const {
        QString out;
        for (auto it = misses.cbegin(); it != misses.cend(); ++it)
            out += QStringLiteral("\n  %1 (%2): %3")
                       .arg(it.key())
                       .arg(it.value().size())
                       .arg(it.value().join(QStringLiteral(" | ")));
        return out;
    }
};

} // namespace

class TestChatCorpus : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void refusal_rates_data();
    void refusal_rates();

private:
    QList<Group> _groups;
};

void TestChatCorpus::initTestCase() {
    QVERIFY(ChatFilter::load_vocabulary(QString::fromLatin1(ChatFilter::VOCABULARY_PATH)));
    _groups = read_corpus(QStringLiteral(ZV_SOURCE_DIR "/tests/fixtures/chat/corpus_etiquetado.txt"));
    QVERIFY(!_groups.isEmpty());
}

void TestChatCorpus::refusal_rates_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("harmful");
    QTest::addColumn<double>("bound"); // least share refused (harmful) or most share refused
    QTest::newRow("es harmful") << "es" << true << 0.95;
    QTest::newRow("es ordinary") << "es" << false << 0.02;
    QTest::newRow("en harmful") << "en" << true << 0.95;
    QTest::newRow("en ordinary") << "en" << false << 0.02;
}

void TestChatCorpus::refusal_rates() {
    QFETCH(QString, language);
    QFETCH(bool, harmful);
    QFETCH(double, bound);
    Tally tally;
    for (const Group& g : std::as_const(_groups)) {
        if (g.language != language || g.harmful != harmful)
            continue;
        for (const QString& line : g.lines) {
            ++tally.lines;
            if (ChatFilter::blocked(ChatFilter::clean(line)) != harmful) {
                ++tally.wrong;
                tally.misses[g.family].append(line);
            }
        }
    }
    const double refused = harmful ? 1.0 - tally.rate() : tally.rate();
    const QString summary = QStringLiteral("%1 of %2 lines refused (%3 %)")
                                .arg(harmful ? tally.lines - tally.wrong : tally.wrong)
                                .arg(tally.lines)
                                .arg(100.0 * refused, 0, 'f', 1);
    qInfo("%s", qPrintable(summary + (tally.misses.isEmpty() ? QString() : tally.report())));
    QVERIFY2(tally.lines >= 150, qPrintable(QString("only %1 lines").arg(tally.lines)));
    const bool ok = harmful ? refused >= bound : refused <= bound;
    QVERIFY2(ok, qPrintable(summary + " (the misses by family are listed above)"));
}

QTEST_GUILESS_MAIN(TestChatCorpus)
#include "tst_chat_corpus.moc"
