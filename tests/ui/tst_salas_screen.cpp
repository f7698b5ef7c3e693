// The event rooms over a Session on the scripted network: the cards of active and scheduled
// rooms, their details, dates and pictures (only a plain packaged file name is ever opened),
// queueing for an active room, where the screen goes when the server moves the player on, the
// way out; and its pictures.
#include "player_screen_stage.h"

#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/scroll_container.h"
#include "engine/tr.h"
#include "ui/arte/netizen_group.h"
#include "ui/main_lobby/matchmaking_overlay.h"
#include "ui/salas/sala_card.h"
#include "ui/salas/sala_texts.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>


namespace {

// Builds a room in the form the server lists it. A pvp room has two players whatever seats says,
// and reglas is left out when there are no rules, so a room without overrides lacks the member
// altogether. The Spanish name carries markup on purpose of the test that expects it to be shown
// as written.
QJsonObject sala(const QString& id, const QString& state, const QString& mode = "educativo", int seats = 4,
                 const QJsonObject& rules = {}) {
    QJsonObject r{{"id", id},
                  {"nombre", QJsonObject{{"es", "Noche de <b>ransomware</b>"}, {"en", "Ransomware night"}}},
                  {"descripcion", QJsonObject{{"es", "Preguntas de cifrado y copias de seguridad."},
                                              {"en", "Questions on encryption and backups."}}},
                  {"estado", state},
                  {"inicio", "2026-11-10T00:00:00Z"},
                  {"fin", "2026-11-12T18:30:00Z"},
                  {"modo", mode},
                  {"jugadores", mode == "pvp" ? 2 : seats}};
    if (!rules.isEmpty())
        r.insert("reglas", rules);
    return r;
}

// Wraps the rooms in a message of type salas, the same name under which the screen sends its
// request.
QJsonObject list(const QJsonArray& rooms) {
    return {{"t", "salas"}, {"salas", rooms}};
}

// Two active rooms and a scheduled one, in the order the cards are expected to appear. The player
// counts, 4 for ransom and 2 for duelo_usb, come back as search_size when those rooms are queued
// for.
const QJsonArray THREE{
    sala("ransom", "activa", "educativo", 4, {{"duracion_minutos", 8}, {"probabilidad_fileless", 0.02}}),
    sala("duelo_usb", "activa", "pvp", 2, {{"rondas", 5}, {"resistencia", 30}}),
    sala("phishing", "programada", "educativo", 3),
};

struct Stage : PlayerStage {
    using PlayerStage::PlayerStage;
    SalasScreen* salas() const { return screen<SalasScreen>(); }
    // Cards are found by object name, "Sala_" followed by the room's id, so the ids within a list
    // have to differ.
    SalaCard* card(const QString& id) const { return part<SalaCard>("Sala_" + id); }
    // Delivers the list as a message from the server, then steps once so that the screen can build
    // its cards before a test looks for them.
    void rooms(const QJsonArray& r) {
        h.handle(list(r));
        h.step();
    }
};

} // namespace

class TestSalasScreen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { use_snapshot_dir(); }
    // Runs after each row, failed ones included, so a language or time zone set by one test does
    // not reach the next.
    void cleanup() { restore_language_and_zone(); }

    void the_list_arrives_after_the_empty_state() {
        Stage s;
        s.enter(Screens::SALAS);
        // Entering the screen is enough to send a single request. Until the answer comes, the
        // empty block stands in for the list.
        QCOMPARE(s.h.sent_of("salas").size(), 1);
        QVERIFY(s.salas()->empty_block()->isVisible());
        QVERIFY(!s.salas()->scroll()->isVisible());
        s.rooms(THREE);
        QVERIFY(!s.salas()->empty_block()->isVisible());
        QVERIFY(s.salas()->scroll()->isVisible());
        // The cards are read in child order, which has to be the order of the message.
        QStringList order;
        for (QGraphicsItem* item : s.salas()->list()->childItems())
            order << item->toGraphicsObject()->objectName();
        QCOMPARE(order, QStringList({"Sala_ransom", "Sala_duelo_usb", "Sala_phishing"}));
        // The operators' texts as written, in the player's language.
        QCOMPARE(s.card("ransom")->find<engine::Label>("Nombre")->text(), QString("Noche de <b>ransomware</b>"));
    }

    // The button needs an active room and a connection; the pulse needs both of these and full
    // motion as well. The state label depends on the room alone, so it stays SALAS_ACTIVE when
    // offline.
    void a_card_follows_its_state_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("online");
        QTest::addColumn<bool>("reduced");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("pulsing");
        QTest::newRow("active") << "activa" << true << false << "SALAS_ACTIVE" << true << true;
        QTest::newRow("active, reduced motion") << "activa" << true << true << "SALAS_ACTIVE" << true << false;
        QTest::newRow("active, offline") << "activa" << false << false << "SALAS_ACTIVE" << false << false;
        QTest::newRow("scheduled") << "programada" << true << false << "SALAS_SCHEDULED" << false << false;
    }
    void a_card_follows_its_state() {
        QFETCH(QString, state);
        QFETCH(bool, online);
        QFETCH(bool, reduced);
        QFETCH(QString, label);
        QFETCH(bool, enabled);
        QFETCH(bool, pulsing);
        Stage s;
        // The room is put straight into the session's state, so the offline row has a card to look
        // at without a message from the server.
        s.h.session->edit().room.salas = QJsonArray{sala("x", state)};
        // Written on every row, so the last one leaves it false for the tests that follow.
        Motion::reduced = reduced;
        if (online)
            s.welcome();
        s.open(Screens::SALAS);
        SalaCard* card = s.card("x");
        QVERIFY(card);
        QCOMPARE(card->find<engine::Label>("Estado")->text_key(), label);
        // A scheduled card has no Hasta label at all; it is not merely hidden.
        QCOMPARE(card->find<engine::Label>("Hasta") != nullptr, state == "activa");
        QCOMPARE(card->play_button()->is_disabled(), !enabled);
        QCOMPARE(card->pulsing(), pulsing);
        // The start is midnight UTC on 10 November, and the text shows day before month. It reads
        // 10/11 00:00 only while the local zone agrees with UTC, so no other zone may be in force
        // here.
        if (state == "programada")
            QVERIFY(card->find<engine::Label>("Estado")->text().contains("10/11 00:00"));
    }

    // A part appears only when the room's rules set it. A fileless chance of 0.02 reads "2 % / 0,2
    // %" with a decimal comma in Spanish, and 7.9 minutes are cut to 7, not rounded to 8.
    void details_line_data() {
        QTest::addColumn<QJsonObject>("room");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QStringList>("parts");
        QTest::newRow("fileless chance only, in Spanish")
            << sala("a", "activa", "educativo", 3, {{"probabilidad_fileless", 0.02}}) << "es"
            << QStringList{"Trivia de 3", "doradas 2 % / 0,2 %", "sin PR"};
        QTest::newRow("duration cut to whole minutes")
            << sala("a", "activa", "educativo", 4, {{"duracion_minutos", 7.9}}) << "en"
            << QStringList{"Trivia for 4", "7 min", "no RP"};
        QTest::newRow("duel with rounds and resistance")
            << sala("a", "activa", "pvp", 2, {{"rondas", 5}, {"resistencia", 30}}) << "es"
            << QStringList{"Duelo", "5 rondas", "resistencia 30", "sin PR"};
        QTest::newRow("no overrides") << sala("a", "activa", "educativo", 4) << "es"
                                      << QStringList{"Trivia de 4", "sin PR"};
    }
    void details_line() {
        QFETCH(QJsonObject, room);
        QFETCH(QString, lang);
        QFETCH(QStringList, parts);
        QVERIFY(engine::Tr::instance().set_language(lang));
        // Comparing the joined line checks the order of the parts too, and that a missing one
        // leaves no doubled separator.
        QCOMPARE(SalaTexts::details(room), parts.join(" · "));
    }

    // The player's language is tried first, then Spanish, and after that the text is empty even if
    // some other language is there. Values that are not objects are shown as they are: SALAS_TITLE
    // is not looked up as a key, and 12 becomes "12".
    void texts_by_language_data() {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("shown");
        QTest::newRow("own language") << QJsonValue(QJsonObject{{"es", "Hola"}, {"en", "Hi"}}) << "en" << "Hi";
        QTest::newRow("falls back to Spanish") << QJsonValue(QJsonObject{{"es", "Hola"}}) << "en" << "Hola";
        QTest::newRow("neither") << QJsonValue(QJsonObject{{"fr", "Salut"}}) << "en" << "";
        QTest::newRow("plain text") << QJsonValue("SALAS_TITLE") << "es" << "SALAS_TITLE";
        QTest::newRow("a number") << QJsonValue(12) << "es" << "12";
    }
    void texts_by_language() {
        QFETCH(QJsonValue, value);
        QFETCH(QString, lang);
        QFETCH(QString, shown);
        QCOMPARE(SalaTexts::localized(value, lang), shown);
    }

    // Midnight UTC on 10 November is 18:00 on the 9th in Mexico City, so the day changes along
    // with the hour. Madrid adds one hour in winter and two in summer, and a text that is not a
    // date gives an empty string.
    void dates_in_local_time_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("utc");
        QTest::addColumn<QString>("shown");
        QTest::newRow("six hours behind") << QByteArray("America/Mexico_City") << "2026-11-10T00:00:00Z" << "09/11 18:00";
        QTest::newRow("Madrid in winter") << QByteArray("Europe/Madrid") << "2026-11-10T00:00:00Z" << "10/11 01:00";
        QTest::newRow("Madrid in summer") << QByteArray("Europe/Madrid") << "2026-07-01T10:00:00Z" << "01/07 12:00";
        QTest::newRow("not a date") << QByteArray("UTC") << "mañana" << "";
    }
    void dates_in_local_time() {
        QFETCH(QByteArray, zone);
        QFETCH(QString, utc);
        QFETCH(QString, shown);
        // The zone has to be set before the conversion, which uses local time; cleanup() puts it
        // back.
        set_zone(zone.constData());
        QCOMPARE(SalaTexts::date(utc), shown);
    }

    // The seed starts at 5381 and is multiplied by 33 before a character's code is added. A
    // missing id leaves 5381, and "a", code 97, gives 5381 * 33 + 97 = 177670. The repeated id is
    // long enough to pass 32 bits many times over, which brings the modulo into play.
    void the_generic_picture_seed() {
        QCOMPARE(SalaTexts::seed(QJsonValue()), qint64(5381));
        QCOMPARE(SalaTexts::seed(QJsonValue("a")), qint64(5381 * 33 + 'a'));
        // Modulo 2^32 and never negative.
        const qint64 long_id = SalaTexts::seed(QJsonValue(QString("zentavo🔒").repeated(20)));
        QVERIFY(long_id >= 0 && long_id < (qint64(1) << 32));
    }

    // The server names the picture; only a plain file of the pictures folder is opened.
    void only_a_plain_packaged_picture_is_used_data() {
        QTest::addColumn<QString>("imagen");
        QTest::addColumn<bool>("used");
        QTest::newRow("plain name") << "evento.png" << true;
        QTest::newRow("missing file") << "otro.png" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("parent folder") << "../evento.png" << false;
        QTest::newRow("dots inside") << "a..png" << false;
        QTest::newRow("sub folder") << "sub/evento.png" << false;
        QTest::newRow("backslash") << "sub\\evento.png" << false;
        QTest::newRow("absolute") << "/etc/passwd" << false;
        QTest::newRow("resource path") << ":/assets/arte/ui/ligas/copa_oro.png" << false;
    }
    void only_a_plain_packaged_picture_is_used() {
        QFETCH(QString, imagen);
        QFETCH(bool, used);
        // Pictures also exist in the parent and in the sub folder. The rows that point there must
        // be refused because of the name, since the file itself would be found.
        QTemporaryDir root;
        const QString folder = root.path() + "/salas/";
        QVERIFY(QDir().mkpath(folder + "sub"));
        QImage(8, 8, QImage::Format_ARGB32).save(folder + "evento.png");
        QImage(8, 8, QImage::Format_ARGB32).save(folder + "sub/evento.png");
        QImage(8, 8, QImage::Format_ARGB32).save(root.path() + "/evento.png");
        // The folder ends in a slash, so the accepted path is simply folder plus name; a refused
        // name gives an empty string.
        QCOMPARE(SalaTexts::picture_path(imagen, folder), used ? folder + imagen : QString());
    }

    // One room names a path outside the pictures folder and the other a plain file that does not
    // exist. Both have to end up with the generic group.
    void a_card_without_a_usable_picture_draws_the_generic_one() {
        Stage s;
        QJsonObject pvp = sala("d", "activa", "pvp");
        pvp.insert("imagen", "../../config/servidor.json");
        QJsonObject trivia = sala("t", "programada", "educativo", 3);
        trivia.insert("imagen", "falta.png");
        s.h.session->edit().room.salas = QJsonArray{pvp, trivia};
        s.enter(Screens::SALAS);
        for (const QString id : {"d", "t"}) {
            SalaCard* card = s.card(id);
            QVERIFY(!card->find<engine::Control>("Imagen"));
            auto* group = card->find<NetizenGroup>("ImagenGenerica");
            QVERIFY(group);
            // The seed comes from the room's id, so a room keeps the same group of figures each
            // time it is drawn.
            QCOMPARE(group->color_seed(), SalaTexts::seed(QJsonValue(id)));
            QCOMPARE(group->emblem(), QString(id == "d" ? "vs" : "triangulo"));
            // The count follows the room's players: sala() gives the pvp room 2 despite its
            // default of 4 seats, and the trivia room was made with 3.
            QCOMPARE(group->count(), id == "d" ? 2 : 3);
        }
    }

    void queueing_for_an_active_room() {
        Stage s;
        s.enter(Screens::SALAS);
        s.rooms(THREE);
        s.click(s.card("ransom")->play_button());
        QCOMPARE(s.h.sent_of("buscar_partida").size(), 1);
        QCOMPARE(s.h.last_sent("buscar_partida").value("sala").toString(), QString("ransom"));
        // The size of the search is the room's own number of players, 4 for ransom.
        QCOMPARE(s.h.session->room().search_size, 4);
        QVERIFY(s.salas()->search_overlay()->isVisible());
        // A second room while the search runs: nothing is sent and the notice stays.
        s.h.handle({{"t", "error"}, {"codigo", "sala_llena"}});
        // play() is called directly because the search overlay lies over the cards. The notice
        // still shows the earlier error, whose code sala_llena became the key ERR_SALA_LLENA, so
        // the ignored call did not clear it.
        s.salas()->play(s.card("duelo_usb")->sala());
        QCOMPARE(s.h.sent_of("buscar_partida").size(), 1);
        QCOMPARE(s.salas()->notice()->text_key(), QString("ERR_SALA_LLENA"));
        // Cancel from the overlay.
        s.click(s.salas()->search_overlay()->cancel_button());
        QCOMPARE(s.h.sent_of("cancelar_busqueda").size(), 1);
    }

    // Unlike sala_llena in the test above, after which the search could still be cancelled,
    // evento_no_disponible ends the search: the size returns to 0 and the overlay hides.
    void a_refused_search_shows_the_error_and_ends() {
        Stage s;
        s.enter(Screens::SALAS);
        s.rooms(THREE);
        s.click(s.card("duelo_usb")->play_button());
        QCOMPARE(s.h.session->room().search_size, 2);
        s.h.handle({{"t", "error"}, {"codigo", "evento_no_disponible"}});
        // The session has taken the error by now; the step lets the screen react to it.
        s.h.step();
        QCOMPARE(s.salas()->notice()->text_key(), QString("ERR_EVENTO_NO_DISPONIBLE"));
        QCOMPARE(s.h.session->room().search_size, 0);
        QVERIFY(!s.salas()->search_overlay()->isVisible());
    }

    // The type of the message decides the destination, so each row sends a different one after the
    // same search.
    void moving_on_data() {
        QTest::addColumn<QJsonObject>("message");
        QTest::addColumn<QString>("to");
        QTest::newRow("a room") << QJsonObject{{"t", "sala"}, {"codigo", "EVNTA"}, {"publica", true}} << Screens::PRIVATE_ROOMS;
        QTest::newRow("loading") << QJsonObject{{"t", "cargando"}, {"sala", "EVNTA"}} << Screens::LOADING;
        QTest::newRow("trivia") << QJsonObject{{"t", "estado"}, {"fase", "pregunta"}} << Screens::GAME;
        QTest::newRow("duel") << QJsonObject{{"t", "estado_pvp"}, {"fase", "choosing"}} << Screens::PVP;
    }
    void moving_on() {
        QFETCH(QJsonObject, message);
        QFETCH(QString, to);
        Stage s;
        s.enter(Screens::SALAS);
        s.rooms(THREE);
        s.click(s.card("ransom")->play_button());
        s.h.handle(message);
        s.h.step();
        // The overlay shows the found state first; a second route in the wait changes nothing.
        QVERIFY(s.salas()->search_overlay()->is_found());
        s.h.handle(message);
        // The change of screen is held back for FOUND_DELAY, so the rooms are still current right
        // after the messages. The extra 0.1 carries the clock just past that wait.
        QCOMPARE(s.current(), QString(Screens::SALAS));
        s.h.advance(SalasScreen::FOUND_DELAY + 0.1);
        QCOMPARE(s.current(), to);
    }

    // The column cancels counts the cancelar_busqueda messages sent. Going back sends one only
    // while a search is running, and losing the connection without a search sends none.
    void leaving_data() {
        QTest::addColumn<bool>("searching");
        QTest::addColumn<bool>("lost");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("cancels");
        QTest::newRow("back") << false << false << Screens::MAIN_LOBBY << 0;
        QTest::newRow("back during a search") << true << false << Screens::MAIN_LOBBY << 1;
        QTest::newRow("connection lost for good") << false << true << Screens::LOGIN << 0;
    }
    void leaving() {
        QFETCH(bool, searching);
        QFETCH(bool, lost);
        QFETCH(QString, to);
        QFETCH(int, cancels);
        Stage s;
        s.enter(Screens::SALAS);
        s.rooms(THREE);
        if (searching)
            s.click(s.card("ransom")->play_button());
        if (lost) {
            s.h.close_from_server();
            s.h.step();
            // While Session repairs the connection the buttons wait.
            QVERIFY(s.card("ransom")->play_button()->is_disabled());
            // Goes well past the reconnect window in steps of 0.1, until the session gives up and
            // the player is taken to the login.
            s.h.advance(Session::RECONNECT_WINDOW + 10.0, 0.1);
        } else if (searching) {
            // The overlay covers the button; what Back does during a search is tested.
            s.salas()->back();
        } else {
            s.click(s.part<engine::Button>("Volver"));
        }
        s.h.step();
        QCOMPARE(s.current(), to);
        QCOMPARE(s.h.sent_of("cancelar_busqueda").size(), cancels);
    }

    // Two languages, three sizes and two states make twelve rows, and the running search adds a
    // thirteenth. The row name doubles as the picture's name, for example salas_vacio_es_390x844.
    void pictures_data() {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<bool>("searching");
        for (const QString lang : {"es", "en"})
            for (const QSize& size : {QSize(1280, 720), QSize(844, 390), QSize(390, 844)}) {
                const QString tag = QString("%1_%2x%3").arg(lang).arg(size.width()).arg(size.height());
                QTest::newRow(qPrintable("salas_" + tag)) << lang << size << false << false;
                QTest::newRow(qPrintable("salas_vacio_" + tag)) << lang << size << true << false;
            }
        QTest::newRow("salas_buscando_es_1280x720") << "es" << QSize(1280, 720) << false << true;
    }
    void pictures() {
        QFETCH(QString, lang);
        QFETCH(QSize, size);
        QFETCH(bool, empty);
        QFETCH(bool, searching);
        // The cards print local times, so a fixed zone keeps the pictures the same on machines set
        // to other zones.
        set_zone("Europe/Madrid");
        // Braces are needed here: with round brackets the line would declare a function taking a
        // QSizeF named size.
        Stage s{QSizeF(size)};
        s.enter(Screens::SALAS, lang);
        // An empty list is sent as a message too, so this is the state after the server has
        // answered with no rooms, not the wait before it.
        s.rooms(empty ? QJsonArray{} : THREE);
        if (searching)
            s.click(s.card("ransom")->play_button());
        s.h.advance(0.5);
        s.snapshot(QTest::currentDataTag());
        // The list of untranslated keys left on the screen must be empty, in both languages and at
        // each size.
        QCOMPARE(s.raw_keys(), QStringList());
    }
};

QTEST_MAIN(TestSalasScreen)
#include "tst_salas_screen.moc"
