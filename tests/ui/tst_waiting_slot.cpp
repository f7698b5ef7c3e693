// The seat card: a member's controls by who is shown and who looks, an empty seat's silhouette
// by the card's name, switching between the two, and the signals its buttons give.
#include "engine/button.h"
#include "engine/label.h"
#include "engine/particles.h"
#include "engine/box_container.h"
#include "support/popup_stage.h"
#include "support/snapshot.h"
#include "support/snapshot_dir.h"
#include "ui/lobby/waiting_slot.h"
#include "ui/motion.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Gives each test a fresh stage with one seat card on it. A test fills the card with show_player
// or show_empty, calls settle, and then looks up parts by name or clicks them. The constructor
// runs one frame, so the card is already on the running stage before its content is first set.
struct Card : PopupStage {
    WaitingSlot* slot;
    explicit Card(const QString& name = QStringLiteral("Lugar1")) : PopupStage(false) {
        slot = new WaitingSlot(name);
        screen->add_child(slot);
        slot->setPos(20, 20);
        frames(1);
    }
    // Gives null when the card holds no such part. The tests rely on that to tell a button that is
    // not shown from one that is.
    template <class T> T* part(const QString& name) const { return slot->find<T>(name); }
    // No container lays out this card, so it gets its minimum size by hand. Call this after every
    // change of content, as that minimum depends on what is shown, and before a click, which needs
    // the buttons in their places.
    void settle() {
        slot->set_size(slot->minimum_size());
        frames(2);
    }
};

// Has no "anfitrion" key, so tests that use it as it stands show a member not marked as host.
const QJsonObject MEMBER{{"nombre", "Marco"}, {"color", "rojo"}, {"listo", true}};

} // namespace

class TestWaitingSlot : public QObject {
    Q_OBJECT

private slots:
    // The first three columns go into show_player and the last two are the buttons expected. The
    // report button depends on is_me alone. The kick button needs can_kick and a member who is not
    // the host, and is_me does not hide it: the last row still expects it.
    void member_controls_data() {
        QTest::addColumn<bool>("host");
        QTest::addColumn<bool>("can_kick");
        QTest::addColumn<bool>("is_me");
        QTest::addColumn<bool>("report");
        QTest::addColumn<bool>("kick");
        QTest::newRow("another member, kickable") << false << true << false << true << true;
        QTest::newRow("another member") << false << false << false << true << false;
        QTest::newRow("the host is never kicked") << true << true << false << true << false;
        QTest::newRow("the own card has no report") << false << true << true << false << true;
    }
    void member_controls() {
        QFETCH(bool, host);
        QFETCH(bool, can_kick);
        QFETCH(bool, is_me);
        QFETCH(bool, report);
        QFETCH(bool, kick);
        Card c;
        // A copy, because MEMBER is shared by the other tests and must stay without the host mark.
        QJsonObject m = MEMBER;
        m.insert("anfitrion", host);
        c.slot->show_player(m, can_kick, is_me);
        c.settle();
        // Comparing presence with the column checks both ways: a missing button fails, and so does
        // one that should not be there.
        QCOMPARE(c.part<engine::Button>("Reportar") != nullptr, report);
        QCOMPARE(c.part<engine::Button>("Expulsar") != nullptr, kick);
        QCOMPARE(c.part<engine::Label>("Nombre")->text(), QString("Marco"));
    }

    void buttons_say_who() {
        Card c;
        c.slot->show_player(MEMBER, true, false);
        c.settle();
        // Both spies must exist before the clicks, since a spy records only what is emitted after
        // it is made. The two signals differ in what they carry: a kick gives the member's name, a
        // report the whole member object.
        QSignalSpy kicks(c.slot, &WaitingSlot::kick_pressed);
        QSignalSpy reports(c.slot, &WaitingSlot::report_pressed);
        c.click(c.part<engine::Button>("Expulsar"));
        c.click(c.part<engine::Button>("Reportar"));
        QCOMPARE(kicks.count(), 1);
        QCOMPARE(kicks.first().first().toString(), QString("Marco"));
        QCOMPARE(reports.count(), 1);
        QCOMPARE(reports.first().first().toJsonObject().value("nombre").toString(), QString("Marco"));
    }

    void particles_only_with_motion_data() {
        QTest::addColumn<bool>("reduced");
        QTest::newRow("motion") << false;
        QTest::newRow("reduced motion") << true;
    }
    void particles_only_with_motion() {
        QFETCH(bool, reduced);
        // This switch is global, so it is set before the card is filled and put back before the
        // first check. A failing QCOMPARE leaves the function at once, and a later reset would
        // then be skipped and change the tests that follow.
        Motion::reduced = reduced;
        Card c;
        // Neither "color" nor "listo" is given, so this also checks that a member without a colour
        // still gets a figure with its sprite.
        c.slot->show_player({{"nombre", "Sin color"}}, false, false);
        c.settle();
        Motion::reduced = false;
        QCOMPARE(c.part<engine::Particles>("Pixelitos") != nullptr, !reduced);
        QVERIFY(c.part<engine::Control>("Dededod")->find_node("Sprite"));
    }

    void empty_seats_by_name_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("colour");
        // The number in the card's name picks the colour. A name without one falls back to that of
        // the first seat: "Lugar" gives "verde", just like "Lugar1".
        QTest::newRow("Lugar1") << "Lugar1" << "verde";
        QTest::newRow("Lugar3") << "Lugar3" << "rojo";
        QTest::newRow("Lugar4") << "Lugar4" << "amarillo";
        QTest::newRow("no number") << "Lugar" << "verde";
    }
    void empty_seats_by_name() {
        QFETCH(QString, name);
        QFETCH(QString, colour);
        Card c(name);
        // The seat is filled first so that show_empty has a member's parts to clear away.
        c.slot->show_player(MEMBER, true, false);
        c.settle();
        c.slot->show_empty(true);
        c.settle();
        // Nothing of the member is left behind.
        QVERIFY(!c.part<engine::Button>("Expulsar") || c.part<engine::Button>("Expulsar")->is_releasing());
        // A removed part may still be found by name until its release is done, so being gone and
        // being on the way out both count.
        QVERIFY(!c.part<engine::Label>("Nombre") || c.part<engine::Label>("Nombre")->is_releasing());
        QCOMPARE(c.part<engine::Control>("Silueta")->meta("color").toString(), colour);
        QSignalSpy invites(c.slot, &WaitingSlot::invite_pressed);
        c.click(c.part<engine::Button>("Invitar"));
        QCOMPARE(invites.count(), 1);
        // The argument decides whether the seat offers an invitation. The same empty card must
        // drop its button when it changes to false.
        c.slot->show_empty(false);
        c.settle();
        QVERIFY(!c.part<engine::Button>("Invitar") || c.part<engine::Button>("Invitar")->is_releasing());
    }

    void renders_a_row_of_seats() {
        use_snapshot_dir();
        PopupStage stage(false);
        auto* row = new engine::HBoxContainer(QStringLiteral("Fila"));
        row->set_separation(6);
        stage.screen->add_child(row);
        row->setPos(10, 40);
        const QList<QJsonObject> members = {
            {{"nombre", "Lucia"}, {"color", "verde"}, {"listo", true}, {"anfitrion", true}},
            {{"nombre", "Marco_77"}, {"color", "rojo"}, {"listo", false}}};
        // Two members and four seats: indexes 0 and 1 show members, the first as the player's own
        // card, and 2 and 3 stay empty. "Lugar3" and "Lugar4" therefore show the "rojo" and
        // "amarillo" silhouettes.
        for (int i = 0; i < 4; ++i) {
            auto* slot = new WaitingSlot(QString("Lugar%1").arg(i + 1));
            // A common minimum keeps full and empty seats comparable in the row, whatever they
            // hold.
            slot->set_custom_minimum_size(QSizeF(100, 124));
            row->add_child(slot);
            if (i < members.size())
                slot->show_player(members.at(i), true, i == 0);
            else
                slot->show_empty(true);
        }
        stage.advance(0.5);
        snapshot("lugares_espera", stage.tree, QSize(480, 300), 2);
    }
};

// The cards live in a graphics scene, so this test needs a GUI application and not just an event
// loop.
QTEST_MAIN(TestWaitingSlot)
#include "tst_waiting_slot.moc"
