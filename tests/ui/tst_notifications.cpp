// The per-account notice history in avisos.cfg: order and length, read marks and the seasonal
// event notices across the new year, the "new items" check, accounts kept apart, a restart of
// the client, a file that cannot be read (kept aside, never emptied), and the window.
#include "client/session.h"
#include "client/support/session_harness.h"
#include "engine/label.h"
#include "engine/box_container.h"
#include "engine/style_box_flat.h"
#include "ui/palette.h"
#include "ui/main_lobby/notifications.h"
#include "ui/main_lobby/notifications_panel.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

namespace {

// Unix seconds of a date at noon on the calendar's UTC-6.
double at(int year, int month, int day) {
    // Noon stays twelve hours away from either end of the calendar day. at(2026, 3, 10) is 18:00
    // UTC on 10 March.
    return double(QDateTime(QDate(year, month, day), QTime(12, 0), QTimeZone(-6 * 3600))
                      .toSecsSinceEpoch());
}

// Default date for the tests. A running event counts as one unread notice, so the plain unread
// counts below hold only on a day without events.
const double OUTSIDE_EVENTS = at(2026, 3, 10);

// Keeps the stored order and length: an entry without "texto" yields an empty string and is not
// dropped, so sizes can be compared too.
QStringList texts(const QJsonArray& history) {
    QStringList out;
    for (const QJsonValue& v : history)
        out << v.toObject().value("texto").toString();
    return out;
}

// The inventory travels inside the profile, as in the later "perfil" message; left out, the
// account owns nothing.
QJsonObject welcome_as(const QString& id, const QJsonArray& inventory = {}) {
    return {{"id_jugador", id},
            {"nombre", "Tester"},
            {"perfil", QJsonObject{{"nombre", "Tester"}, {"inventario", inventory}}}};
}

// A signed-in client; `files` seeds its data folder (a restart carries the old files over).
struct Client {
    SessionHarness h;
    explicit Client(const QString& id, const QJsonArray& inventory = {},
                    const QHash<QString, QString>& files = {})
        : h(setup(files)) {
        h.session->go_online();
        h.connect_and_welcome(welcome_as(id, inventory));
    }
    // Static because it runs in the initializer list, before `h` exists. The files must be in the
    // setup by then, since the harness is built from it.
    static SessionHarness::Setup setup(const QHash<QString, QString>& files) {
        SessionHarness::Setup s;
        s.files = files;
        return s;
    }
    Session* s() const { return h.session; }
    // Raw text of the notice file, used both to check what was written and to seed the next
    // client.
    QString file() const { return h.read_file(Notifications::PATH); }
};

} // namespace

class TestNotifications : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before every test function and every data row, so a date set inside one
    // test does not leak into the next.
    void init() { Notifications::unix_clock = [] { return OUTSIDE_EVENTS; }; }
    void cleanup() { Notifications::unix_clock = nullptr; }

    void the_history_keeps_the_newest_twenty_newest_first() {
        Client c("ZV-AAAAAA");
        for (int i = 1; i <= 25; ++i)
            Notifications::add(c.s(), {QString("aviso %1").arg(i)});
        const QStringList kept = texts(Notifications::history(c.s()));
        QCOMPARE(kept.size(), Notifications::HISTORY_MAX);
        QCOMPARE(kept.first(), QString("aviso 25"));
        // Twenty of 25 are kept, so numbers 25 down to 6 remain and 1 to 5 fall off the old end.
        QCOMPARE(kept.last(), QString("aviso 6"));
        Notifications::add(c.s(), {"a", "b", "c"});
        // Within one call the last text counts as the newest, just as if the three had been added
        // one by one.
        QCOMPARE(texts(Notifications::history(c.s())).mid(0, 4),
                 (QStringList{"c", "b", "a", "aviso 25"}));
        // An empty list is accepted and leaves the history at its full length.
        Notifications::add(c.s(), {});
        QCOMPARE(Notifications::history(c.s()).size(), Notifications::HISTORY_MAX);
    }

    void opening_marks_everything_read_until_something_new() {
        Client c("ZV-AAAAAA");
        Notifications::add(c.s(), {"uno", "dos"});
        QCOMPARE(Notifications::unread(c.s()), 2);
        Notifications::mark_read(c.s());
        QCOMPARE(Notifications::unread(c.s()), 0);
        Notifications::add(c.s(), {"tres"});
        // Marking covers what was there at that moment: the two older notices stay read and the
        // new one counts alone.
        QCOMPARE(Notifications::unread(c.s()), 1);
    }

    void a_seen_christmas_stays_seen_across_the_new_year() {
        Client c("ZV-AAAAAA");
        Notifications::unix_clock = [] { return at(2026, 12, 20); };
        const QJsonArray on = Notifications::events(c.s());
        QCOMPARE(on.size(), 1);
        QCOMPARE(on.at(0).toObject().value("id").toString(), QString("navidad_2026"));
        QCOMPARE(Notifications::unread(c.s()), 1);
        Notifications::mark_read(c.s());
        QCOMPARE(Notifications::unread(c.s()), 0);
        Notifications::unix_clock = [] { return at(2027, 1, 3); };
        // The id keeps the year in which the season began, so 3 January 2027 still belongs to
        // navidad_2026 and the read mark applies. An id built from the current year would bring
        // the notice back at New Year.
        QCOMPARE(Notifications::events(c.s()).at(0).toObject().value("id").toString(),
                 QString("navidad_2026"));
        QCOMPARE(Notifications::unread(c.s()), 0);
        Notifications::unix_clock = [] { return at(2027, 12, 16); };
        // The next season counts as unread again; last year's mark does not cover it.
        QCOMPARE(Notifications::unread(c.s()), 1);
    }

    void new_items_are_told_against_the_inventory_last_seen() {
        Client c("ZV-AAAAAA", {"color:lunares"});
        // The first look records what the account owns.
        QVERIFY(!Notifications::has_new_items(c.s()));
        QVERIFY(c.file().contains("vistos"));
        c.h.handle({{"t", "perfil"},
                    {"perfil", QJsonObject{{"inventario", QJsonArray{"color:lunares", "pose:enamorado"}}}}});
        QVERIFY(Notifications::has_new_items(c.s()));
        // Asked twice on purpose: looking must not mark the items as seen. That takes
        // mark_items_seen().
        QVERIFY(Notifications::has_new_items(c.s()));
        Notifications::mark_items_seen(c.s());
        QVERIFY(!Notifications::has_new_items(c.s()));

        Client empty("ZV-BBBBBB");
        QVERIFY(!Notifications::has_new_items(empty.s()));
        // With nothing owned, the first look writes no record of seen items.
        QVERIFY(!empty.file().contains("vistos"));
    }

    void accounts_are_kept_apart_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("section");
        // The id wins over the name, the name is used without an id, and with neither the guest
        // section serves.
        QTest::newRow("player id") << "ZV-CCCCCC" << "Ana" << "cuenta_ZV-CCCCCC";
        QTest::newRow("name only") << "" << "Ana" << "cuenta_Ana";
        QTest::newRow("neither") << "" << "" << "cuenta_invitado";
    }
    void accounts_are_kept_apart() {
        QFETCH(QString, id);
        QFETCH(QString, name);
        QFETCH(QString, section);
        SessionHarness::Setup setup;
        if (!name.isEmpty())
            setup.files.insert(Session::SETTINGS_FILE, QString("[jugador]\nnombre = \"%1\"\n").arg(name));
        SessionHarness h(setup);
        // Without an id the client stays offline, so the name can come only from the settings file
        // seeded above.
        if (!id.isEmpty()) {
            h.session->go_online();
            h.connect_and_welcome({{"id_jugador", id}, {"nombre", name}});
        }
        QCOMPARE(Notifications::section(h.session), section);
        QCOMPARE(Notifications::section(nullptr), QString("cuenta_invitado"));
    }

    void notices_survive_a_restart_per_account_with_their_marks() {
        QHash<QString, QString> files;
        {
            // The inner scope ends the first client before the second starts; just the file's text
            // crosses over, as in a real restart.
            Client first("ZV-AAAAAA", {"color:lunares"});
            Notifications::add(first.s(), {"visto"});
            Notifications::mark_read(first.s());
            Notifications::add(first.s(), {"nuevo"});
            // More than a check: this first look stores the inventory as seen. Without it the
            // restarted client would record both items on its own first look and report nothing
            // new.
            QVERIFY(!Notifications::has_new_items(first.s()));
            files.insert(Notifications::PATH, first.file());
        }
        Client again("ZV-AAAAAA", {"color:lunares", "pose:enamorado"}, files);
        const QJsonArray history = Notifications::history(again.s());
        QCOMPARE(texts(history), (QStringList{"nuevo", "visto"}));
        // Here "nuevo" is the entry's unread flag, not its text. Index 0 was added after
        // mark_read(), index 1 before it.
        QCOMPARE(history.at(0).toObject().value("nuevo").toBool(), true);
        QCOMPARE(history.at(1).toObject().value("nuevo").toBool(), false);
        QCOMPARE(Notifications::unread(again.s()), 1);
        QVERIFY(Notifications::has_new_items(again.s()));
        // Another account on the same device starts empty.
        Client other("ZV-BBBBBB", {}, {{Notifications::PATH, again.file()}});
        // The seeded file does hold notices, but under the other account's section, so this
        // account must not see them.
        QVERIFY(Notifications::history(other.s()).isEmpty());
        QCOMPARE(Notifications::unread(other.s()), 0);
    }

    void an_unreadable_file_is_kept_aside_never_emptied() {
        // The section header, the list and the object are all left unclosed, so the text cannot be
        // parsed.
        const QString garbage = "[cuenta_ZV-AAAAAA\nhistorial = [{\"texto\": \"antiguo\"\n";
        Client c("ZV-AAAAAA", {}, {{Notifications::PATH, garbage}});
        // It reads as empty and nothing is written while only reading.
        QVERIFY(Notifications::history(c.s()).isEmpty());
        QCOMPARE(Notifications::unread(c.s()), 0);
        QCOMPARE(c.file(), garbage);
        // The first change keeps the old file aside before writing a new one.
        Notifications::add(c.s(), {"nuevo"});
        // The copy must match the old text exactly, and the new history starts from the added
        // notice without merging anything.
        QCOMPARE(c.h.read_file(Notifications::PATH + Notifications::ASIDE_SUFFIX), garbage);
        QCOMPARE(texts(Notifications::history(c.s())), QStringList{"nuevo"});
    }

    void the_window_lists_events_then_history_and_marks_them_read() {
        Client c("ZV-AAAAAA");
        NotificationsPanel* panel = new NotificationsPanel(c.s());
        c.h.tree.add_child(panel);
        panel->open();
        QVERIFY(panel->isVisible());
        // With no event and no history the list holds a placeholder node in place of rows.
        QVERIFY(panel->list()->find_node(QStringLiteral("SinNotificaciones")));
        panel->close();

        Notifications::add(c.s(), {"uno"});
        Notifications::mark_read(c.s());
        Notifications::add(c.s(), {"dos"});
        Notifications::unix_clock = [] { return at(2026, 12, 20); };
        // Created after the first close(), so it counts only the signals of the second opening.
        QSignalSpy closed(panel, &NotificationsPanel::closed);
        panel->open();
        // Child items come in the order they were added, so the index gives the row's place: one
        // event plus two notices make three.
        const QList<QGraphicsItem*> rows = panel->list()->childItems();
        QCOMPARE(rows.size(), 3);
        // A read row has the dot as well; what sets a new row apart is the red fill, so finding
        // the node proves nothing by itself.
        auto marked_new = [](QGraphicsItem* row) {
            auto* dot = engine::NodeBase::of(row)->find<engine::Control>(QStringLiteral("Nueva"));
            auto box = std::dynamic_pointer_cast<engine::StyleBoxFlat>(dot->theme_stylebox("panel"));
            return box && box->bg_color == Palette::RED;
        };
        auto text = [](QGraphicsItem* row) {
            return engine::NodeBase::of(row)->find<engine::Label>(QStringLiteral("TextoNotificacion"))->text();
        };
        // The event first, then the history newest first; the rows show what was new before.
        QCOMPARE(text(rows.at(0)), Notifications::events(c.s()).at(0).toObject().value("texto").toString());
        QCOMPARE(text(rows.at(1)), QString("dos"));
        QCOMPARE(text(rows.at(2)), QString("uno"));
        QVERIFY(marked_new(rows.at(0)));
        QVERIFY(marked_new(rows.at(1)));
        QVERIFY(!marked_new(rows.at(2)));
        // Opening has already marked everything read, while the rows keep the state from before;
        // marking first would have lost the red dots.
        QCOMPARE(Notifications::unread(c.s()), 0);
        panel->close();
        panel->close();
        // Closing a window that is already closed must not emit the signal again.
        QCOMPARE(closed.count(), 1);
    }
};

QTEST_MAIN(TestNotifications)
#include "tst_notifications.moc"
