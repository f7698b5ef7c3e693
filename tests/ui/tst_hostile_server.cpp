#include "hostile_stage.h"
#include "ui/motion.h"

#include <QTest>

// A hostile server against the real client (hostile_stage.h): every registered screen takes
// its table of altered messages and floods; no frame takes more than 50 ms of this thread's CPU
// beyond what the same real messages cost (ten times that in a debug build with the
// sanitizers: a frozen screen takes seconds), afterwards the process's memory has grown by less
// than MEMORY_MB, the screen's items are bounded and the screen still answers a click (or moves
// on at the next real message, where it takes no input). bench_hostile_server reports the
// frames' real cost in a Release build.
class TestHostileServer : public QObject {
    Q_OBJECT

public:
    // Growth of the heap over all of one screen's cases (the sanitizer build keeps freed
    // memory in quarantine for a while, which counts here); a few MB are measured.
    static constexpr qint64 MEMORY_MB = 300;
    // Items the screen may gain over its cases (popups, notices and chat lines of their own).
    static constexpr int ITEMS_GAINED = 1500;

private slots:
    void initTestCase();
    void largest_real_message_is_far_below_the_socket_bound();
    void every_screen_survives_its_table_data();
    void every_screen_survives_its_table();
    void floods_of_new_keys_keep_bounded_state();
    void cleanupTestCase() { Motion::reduced = false; }
};

using hostile::HostileStage;
using hostile::real_messages;

void TestHostileServer::initTestCase() {
    Motion::reduced = true;
    // One line for every dropped message: counted here, not printed thousands of times.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        static int dropped = 0;
        if (text.startsWith(QLatin1String("Session: mensaje")) && ++dropped > 5)
            return;
        if (type != QtDebugMsg)
            fprintf(stderr, "%s\n", qUtf8Printable(text.left(300)));
    });
    QVERIFY(real_messages().contains("estado_pvp"));
    QVERIFY(real_messages().contains("estado"));
    QVERIFY(real_messages().contains("plaza"));
}

// The socket's bound is far above what the server really sends: measured on the largest
// messages of a player who owns the whole catalogue, at a table, in a room and in the plaza.
void TestHostileServer::largest_real_message_is_far_below_the_socket_bound() {
    qsizetype largest = 0;
    QString which;
    const auto all = real_messages();
    for (auto it = all.begin(); it != all.end(); ++it) {
        const qsizetype size = QJsonDocument(it.value()).toJson(QJsonDocument::Compact).size();
        QVERIFY2(MessageBounds::check(it.value()).isEmpty(),
                 qPrintable(it.key() + ": " + MessageBounds::check(it.value())));
        if (size > largest) {
            largest = size;
            which = it.key();
        }
    }
    qInfo("largest real message: \"%s\", %lld bytes", qUtf8Printable(which), qint64(largest));
    QVERIFY(largest > 1000);
    QVERIFY2(largest * 16 < WireLimits::MAX_MESSAGE_BYTES, qPrintable(which));
}

void TestHostileServer::every_screen_survives_its_table_data() {
    QTest::addColumn<int>("index");
    const QList<hostile::ScreenCase> cases = hostile::screen_cases();
    for (int i = 0; i < cases.size(); ++i)
        QTest::newRow(qPrintable(cases.at(i).path)) << i;
}

void TestHostileServer::every_screen_survives_its_table() {
    QFETCH(int, index);
    const hostile::ScreenCase c = hostile::screen_cases().at(index);
    HostileStage s;
    s.budget_ms = HostileStage::FRAME_MS * BUILD_SLOWDOWN;
    s.show(c);
    QCOMPARE(s.host.current_path(), c.path);
    const qint64 memory_before = hostile::memory_mb();
    const int items_before = s.items();
    QVERIFY2(s.attack(c), "an attacked type without a real message");
    QCOMPARE(s.host.current_path(), c.path);
    QVERIFY2(s.slow.isEmpty(), qPrintable(s.slow.join("; ")));
    const qint64 grew = hostile::memory_mb() - memory_before;
    QVERIFY2(grew < MEMORY_MB, qPrintable(QStringLiteral("%1 MB").arg(grew)));
    QVERIFY2(s.items() - items_before < ITEMS_GAINED,
             qPrintable(QStringLiteral("%1 -> %2 items").arg(items_before).arg(s.items())));
    qInfo("%s: worst frame %.1f ms beyond the real ones (%s), heap %+lld MB, items %+d",
          qUtf8Printable(c.path), s.worst_ms, qUtf8Printable(s.worst_what), grew,
          s.items() - items_before);
    if (c.moves_on_at.isEmpty())
        QVERIFY2(s.answers_a_click(), qPrintable(c.path));
    else
        QVERIFY2(s.moves_on_at(c.moves_on_at), qPrintable(c.path));
}

// What grows by the server's keys keeps only what can be shown.
void TestHostileServer::floods_of_new_keys_keep_bounded_state() {
    HostileStage s;
    for (const hostile::Flood& flood : hostile::common_floods())
        for (int i = 0; i < flood.count; ++i)
            s.h.inject(flood.make(i));
    s.frame("floods");
    QVERIFY(s.h.session->social().rankings.size() <= 3);
    QCOMPARE(s.h.session->room().chat_log.size(), Session::CHAT_LOG_SIZE);
    QVERIFY(s.h.session->notices().texts.size() <= Session::NOTICES_KEPT);
    QCOMPARE(s.h.session->settings().player_name,
             real_messages().value("bienvenida").value("nombre").toString());
}

QTEST_MAIN(TestHostileServer)
#include "tst_hostile_server.moc"
