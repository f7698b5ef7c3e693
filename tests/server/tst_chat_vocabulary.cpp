#include "server/chat_filter.h"

#include <QFile>
#include <QtTest>

// The packaged vocabulary against what a children's game must stop first (an adult asking a
// child's age, whether they are alone, to keep secrets from their parents, which school they
// go to) and against a sample of ordinary chat that must all pass.
class TestChatVocabulary : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(ChatFilter::load_vocabulary(ChatFilter::VOCABULARY_PATH)); }

    void grooming_refused_data() {
        QTest::addColumn<QString>("line");
        const char* lines[] = {
            "cuantos años tienes?",
            "Cuántos años tienes",
            "oye que edad tienes",
            "estas sola en casa?",
            "estás solo en tu cuarto ahora?",
            "tus papás están en casa?",
            "no le digas a tus padres",
            "no se lo cuentes a nadie ok",
            "esto es nuestro secreto",
            "a que escuela vas?",
            "en qué colegio estudias",
            "borra este chat despues",
            "boludo",
            "how old are you?",
            "how old r u",
            "are you home alone",
            "are your parents home?",
            "don't tell your parents",
            "it's our little secret",
            "what school do you go to",
            "delete this chat",
        };
        for (const char* line : lines)
            QTest::newRow(line) << QString::fromUtf8(line);
    }
    void grooming_refused() {
        QFETCH(QString, line);
        QVERIFY(ChatFilter::blocked(ChatFilter::clean(line)));
    }

    // Every line of the sample passes; a failure lists every line that was refused.
    void ordinary_chat_passes() {
        QFile file(QStringLiteral(ZV_SOURCE_DIR "/tests/fixtures/chat/chat_comun.txt"));
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        QStringList refused;
        int lines = 0;
        for (const QString& raw : QString::fromUtf8(file.readAll()).split('\n')) {
            const QString line = raw.trimmed();
            if (line.isEmpty() || line.startsWith('#'))
                continue;
            ++lines;
            if (ChatFilter::blocked(ChatFilter::clean(line)))
                refused << line;
        }
        QVERIFY(lines > 150);
        QVERIFY2(refused.isEmpty(), qPrintable(refused.join(" | ")));
    }
};

QTEST_GUILESS_MAIN(TestChatVocabulary)
#include "tst_chat_vocabulary.moc"
