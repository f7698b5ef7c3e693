// Pictures of the main lobby (with and without friends on line, Spanish and English, phone and
// desktop sizes), of the search overlay and of the loading screen, written to ZV_SNAPSHOT_DIR to
// be looked at. Each also checks that every text on show is translated: no visible label shows
// a raw text key.
#include "lobby_stage.h"
#include "support/raw_keys.h"
#include "support/snapshot_dir.h"

#include "engine/label.h"
#include "engine/tr.h"

#include <QJsonArray>
#include <QTest>

namespace {

// Shared by all three tests as the "perfil" of the welcome. Its name has to stay "Viajera", the
// name that ranking() marks with "eres_tu" and that the loading seats mark with "yo", or the
// pictures would show two different people as the player.
const QJsonObject PROFILE{{"nombre", "Viajera"},  {"netizen", "azul"},   {"victorias", 12},
                          {"partidas", 30},       {"precision", 64},     {"clasificadas", 8},
                          {"liga", "plata"},      {"pr", 1234},          {"posicion", 57},
                          {"inventario", QJsonArray{"color:lunares"}}};

// Builds the friends message. With on_line it has three rows, one of them in a match; without it,
// two rows that are both disconnected. The loop runs over states, so names and looks need at least
// as many entries as the longer list, since at() does not accept an index past the end.
QJsonObject friends(bool on_line) {
    QJsonArray rows;
    const QStringList states = on_line ? QStringList{"en_linea", "en_partida", "en_linea"}
                                       : QStringList{"desconectado", "desconectado"};
    const QStringList names{"Tomás_99", "Lucía", "CyberNico"};
    const QStringList looks{"rojo", "amarillo", "morado"};
    for (int i = 0; i < states.size(); ++i)
        rows.append(QJsonObject{{"id_jugador", QString("ZV-AAAA%1").arg(i)},
                                {"nombre", names.at(i)},
                                {"estado", states.at(i)},
                                {"netizen", looks.at(i)}});
    return {{"t", "amigos"}, {"amigos", rows}, {"solicitudes", QJsonArray{QJsonObject{}}}};
}

// Builds a global ranking of three rows whose points fall by 300: 2100, 1800, 1500. Row i == 1 is
// the player's own, so the picture has a highlighted candidate between two other people.
QJsonObject ranking() {
    QJsonArray rows;
    const QStringList names{"Ana", "Viajera", "ZeroDay"};
    for (int i = 0; i < 3; ++i)
        rows.append(QJsonObject{{"posicion", i + 1}, {"nombre", names.at(i)},
                                {"pr", 2100 - 300 * i}, {"netizen", i ? "cian" : "rosa"},
                                {"eres_tu", i == 1}});
    return {{"t", "ranking"}, {"ambito", "global"}, {"jugadores", rows}};
}


} // namespace

// Every test here is fed by its _data slot, and the row's tag becomes the name of the picture, so
// tags have to differ across the whole class. The language is set before the welcome and the
// screen, so that what is built afterwards is built in that language.
class TestLobbySnapshots : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { use_snapshot_dir(); }
    // QtTest calls this after each data row, even when a failed QCOMPARE left the test early. Tr
    // is one instance for the whole process, so an English row would otherwise pass its language
    // on.
    void cleanup() { engine::Tr::instance().set_language(QStringLiteral("es")); }

    void the_lobby_data() {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("on_line");
        // Two languages, two sizes and two friend lists give 8 rows, with tags such as
        // lobby_es_1280x720_amigos.
        for (const QString& lang : {QStringLiteral("es"), QStringLiteral("en")})
            for (const QSize& size : {QSize(1280, 720), QSize(800, 360)})
                for (bool on : {true, false})
                    QTest::newRow(qPrintable(QString("lobby_%1_%2x%3_%4")
                                                 .arg(lang)
                                                 .arg(size.width())
                                                 .arg(size.height())
                                                 .arg(on ? "amigos" : "solo")))
                        << lang << size << on;
    }
    void the_lobby() {
        QFETCH(QString, lang);
        QFETCH(QSize, size);
        QFETCH(bool, on_line);
        LobbyStage stage{QSizeF(size)};
        stage.h.session->set_language(lang);
        stage.welcome({{"nombre", "Viajera"}, {"perfil", PROFILE}});
        stage.open(Screens::MAIN_LOBBY);
        // Both messages are handled with the lobby already open, so the picture shows panels
        // filled in after the screen was built.
        stage.h.handle(friends(on_line));
        stage.h.handle(ranking());
        stage.h.advance(1.0);
        // Makes sure the picture is of the lobby and not of some other screen that took its place.
        QCOMPARE(stage.current(), QString(Screens::MAIN_LOBBY));
        // Saved before the key check, because a failing QCOMPARE returns at once and the picture
        // is what helps to find the raw key.
        stage.snapshot(QTest::currentDataTag());
        QCOMPARE(raw_keys(stage.h.tree), QStringList());
    }

    void the_search_overlay_data() {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<bool>("found");
        QTest::newRow("busqueda_es") << "es" << false;
        QTest::newRow("busqueda_en") << "en" << false;
        QTest::newRow("busqueda_encontrada_es") << "es" << true;
    }
    void the_search_overlay() {
        QFETCH(QString, lang);
        QFETCH(bool, found);
        // The settings go in through the constructor, so the file has to be in setup before the
        // stage is made.
        SessionHarness::Setup setup;
        setup.files.insert(Session::SETTINGS_FILE,
                           "[juego]\ntutoriales = [\"pvp\", \"educativo\"]\n");
        LobbyStage stage(QSizeF(1280, 720), setup);
        stage.h.session->set_language(lang);
        stage.welcome({{"nombre", "Viajera"}, {"perfil", PROFILE}});
        stage.open(Screens::MAIN_LOBBY);
        stage.h.session->search_public(4);
        stage.h.handle({{"t", "en_cola"}, {"jugadores", 4}, {"esperando", 2}});
        stage.h.advance(7.3);
        if (found)
            stage.h.handle({{"t", "sala"}, {"codigo", "ABCDE"}, {"publica", true}});
        // A found room is pictured 0.3 after its message; a search still running is pictured at
        // 7.3 + 0.4 = 7.7.
        stage.h.advance(found ? 0.3 : 0.4);
        stage.snapshot(QTest::currentDataTag());
        QCOMPARE(raw_keys(stage.h.tree), QStringList());
    }

    void the_loading_screen_data() {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("all_ready");
        QTest::addColumn<QSize>("size");
        QTest::newRow("carga_es") << "es" << "educativo" << false << QSize(1280, 720);
        QTest::newRow("carga_listos_en") << "en" << "educativo" << true << QSize(1280, 720);
        QTest::newRow("carga_duelo_es_movil") << "es" << "pvp" << false << QSize(800, 360);
    }
    void the_loading_screen() {
        QFETCH(QString, lang);
        QFETCH(QString, mode);
        QFETCH(bool, all_ready);
        QFETCH(QSize, size);
        LobbyStage stage{QSizeF(size)};
        stage.h.session->set_language(lang);
        stage.welcome({{"nombre", "Viajera"}, {"perfil", PROFILE}});
        QJsonArray seats{QJsonObject{{"nombre", "Viajera"}, {"color", "azul"}, {"listo", true}, {"yo", true}},
                         QJsonObject{{"nombre", "Bot Cifra"}, {"color", "rojo"}, {"listo", true}}};
        // A "pvp" row keeps the two seats above; the other mode gets a third one, which is not
        // ready.
        if (mode != "pvp")
            seats.append(QJsonObject{{"nombre", "Bot Firewall"}, {"color", "cian"}, {"listo", false}});
        // Here the message comes before the screen is opened, the reverse of the lobby test.
        stage.h.handle({{"t", "cargando"}, {"sala", "ABCDE"}, {"modo", mode}, {"publica", true},
                        {"jugadores", seats}, {"todos_listos", all_ready}});
        stage.open(Screens::LOADING);
        stage.h.advance(3.0);
        QCOMPARE(stage.current(), QString(Screens::LOADING));
        stage.snapshot(QTest::currentDataTag());
        QCOMPARE(raw_keys(stage.h.tree), QStringList());
    }
};

// Supplies main() and runs the private slots. The .moc include after it is needed because a
// Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestLobbySnapshots)
#include "tst_lobby_snapshots.moc"
