/*
 * Follows a player's look from its text form to what other members of a room are shown. A look is
 * a colour, optionally ":" and an accessory, and optionally "|" and a style such as "marco=neon".
 * The first two tests run the static text functions over tables of rows; the last two store looks
 * in the stats store, fill a room and read the "sala" message.
 */
#include <QJsonArray>
#include <QtTest>

#include "core/cosmetics.h"
#include "server/stats_store.h"
#include "server/support/lobby_fixture.h"

// Netizen looks: the colour part's validation, the base colour, distinct colours in a room and
// the style suffix.
class TestLobbyLooks : public QObject {
    Q_OBJECT

private slots:
    void valid_netizen_data();
    void valid_netizen();
    void base_color_data();
    void base_color();
    void members_of_a_room_never_share_a_colour();
    void bought_colour_and_style_suffix();
};

// Validation covers the colour and accessory part alone, so a look with a style is refused even
// when its colour is good. It receives just the text, so a catalogue colour passes here whoever
// asks for it.
void TestLobbyLooks::valid_netizen_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("free colour") << "verde" << true;
    QTest::newRow("free colour and accessory") << "azul:gorra" << true;
    QTest::newRow("catalogue colour") << "glitch" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("three pieces") << "azul:gorra:x" << false;
    QTest::newRow("unknown colour") << "plateado" << false;
    QTest::newRow("unknown accessory") << "azul:corona_x" << false;
    QTest::newRow("with a style") << "azul|marco=neon" << false;
}

void TestLobbyLooks::valid_netizen() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(LobbyServer::valid_netizen(text), valid);
}

void TestLobbyLooks::base_color_data() {
    QTest::addColumn<QString>("look");
    QTest::addColumn<QString>("colour");
    QTest::newRow("plain") << "verde"
                           << "verde";
    // Both separators end the colour: here ":" comes first, in the next row "|" does.
    QTest::newRow("accessory and style") << "azul:gorra|marco=neon"
                                         << "azul";
    QTest::newRow("style only") << "lunares|pose=enamorado"
                                << "lunares";
}

void TestLobbyLooks::base_color() {
    QFETCH(QString, look);
    QFETCH(QString, colour);
    QCOMPARE(LobbyServer::base_color(look), colour);
}

// Three members want the same look and a fourth has none stored. The first in the room keeps its
// colour, the next two get another free colour but keep their accessory, and the fourth gets a
// colour without accessory.
void TestLobbyLooks::members_of_a_room_never_share_a_colour() {
    LobbyFixture f;
    for (int c : {1, 2, 3}) {
        f.greet(c, QString("P%1").arg(c));
        f.lobby().stats->set_netizen(f.lobby().peer(c)->player_id, "azul:gorra");
    }
    f.greet(4, "Nuevo"); // no stored colour
    const QString code = f.create_room(1, {{"jugadores", 4}});
    for (int c : {2, 3, 4})
        f.join(c, code);
    // Creator first, then the others in joining order, so index 3 is the member without a stored
    // look.
    const QJsonArray people = f.h.last(1, "sala").value("jugadores").toArray();
    QCOMPARE(people.at(0).toObject().value("color").toString(), QString("azul:gorra"));
    QSet<QString> colours;
    for (int i = 0; i < 4; ++i) {
        const QString look = people.at(i).toObject().value("color").toString();
        colours.insert(LobbyServer::base_color(look));
        QVERIFY(Cosmetics::FREE_COLORS.contains(LobbyServer::base_color(look)));
        if (i > 0 && i < 3)
            QVERIFY2(look.endsWith(":gorra"), qPrintable(look));
        if (i == 3)
            QVERIFY2(!look.contains(':'), qPrintable(look));
    }
    // A set drops duplicates, so four entries mean four different base colours.
    QCOMPARE(colours.size(), 4);
}

void TestLobbyLooks::bought_colour_and_style_suffix() {
    LobbyFixture f;
    f.greet(1, "Ana");
    f.greet(2, "Beto");
    const QString ana = f.lobby().peer(1)->player_id;
    StatsStore& stats = *f.lobby().stats;
    stats.set_netizen(ana, "glitch:antena");
    // Items are taken from the catalogue by type, so the test doesn't depend on particular ids.
    const QString frame = Cosmetics::of_type("marco").first();
    const QString pose = Cosmetics::of_type("pose").first();
    const QString pet = Cosmetics::of_type("mascota").first();
    QVERIFY(stats.give(ana, frame));
    QVERIFY(stats.give(ana, pet));
    // The pose is equipped but not owned: it is left out.
    stats.set_equipped(ana, {{"marco", frame}, {"pose", pose}, {"mascota", pet}});
    const QString code = f.create_room(2, {{"jugadores", 3}});
    f.join(1, code);
    // Beto created the room and Ana joined second, hence index 1.
    const QJsonObject me = f.h.last(1, "sala").value("jugadores").toArray().at(1).toObject();
    QCOMPARE(me.value("color").toString(),
             QString("glitch:antena|marco=") + Cosmetics::value(frame));
    // The pet travels in its own field, while the frame is appended to the colour.
    QCOMPARE(me.value("mascota").toString(), Cosmetics::value(pet));
    f.h.send(1, {{"t", "sello"}, {"id", "gg"}});
    // A stamp carries the colour and accessory without the style suffix that "sala" shows.
    QCOMPARE(f.h.last(2, "sello").value("color").toString(), QString("glitch:antena"));
}

QTEST_GUILESS_MAIN(TestLobbyLooks)
#include "tst_lobby_looks.moc"
