// Pictures of the rooms screen to look at, in both languages at a phone's and a desktop's size:
// the home of private rooms, a public waiting room of four with wait bots, a private walk room,
// and each popup of the waiting room. Each also checks that no label shows a raw text key.
#include "client/support/session_harness.h"
#include "engine/label.h"
#include "engine/tr.h"
#include "support/snapshot.h"
#include "support/snapshot_dir.h"
#include "ui/components/emote_menu.h"
#include "ui/lobby/waiting_room.h"
#include "ui/lobby/walk_room.h"
#include "ui/motion.h"
#include "ui/private_rooms/private_rooms.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QTest>

namespace {

// The keys are the ones a player entry carries in "jugadores". With the two defaults a
// five-argument call gives a human who is not the host; a sixth true makes a bot, a seventh the
// host.
QJsonObject figure(const QString& name, double x, double y, const QString& look, bool ready,
                   bool bot = false, bool host = false) {
    return {{"nombre", name}, {"x", x},       {"y", y},     {"color", look},
            {"listo", ready}, {"bot", bot},   {"anfitrion", host}};
}

// A public room of four: the player, another player and two wait bots.
QJsonObject public_room() {
    // Four figures fill "tamano" 4, and no entry is marked as host. The player's own figure is the
    // one not ready, so the picture holds both ready states.
    return {{"codigo", "PUB4X"},
            {"publica", true},
            {"tamano", 4},
            {"minimo", 3},
            {"modo", "educativo"},
            {"tu_nombre", "Lucia"},
            {"cuenta", 17.4},
            {"jugadores", QJsonArray{figure("Lucia", 120, 130, "verde", false),
                                     figure("Marco_77", 200, 118, "rojo", true),
                                     figure("Bot Ada", 80, 150, "azul", true, true),
                                     figure("Bot Turing", 250, 100, "amarillo", true, true)}}};
}

// A private room hosted by the player, with one guest.
QJsonObject private_room(QPointF me = QPointF(60, 100)) {
    // `me` moves only Lucia's figure; everything else stays the same between scenes. Two figures
    // in a room of three leave one place free, and the seals come both with and without a colour.
    return {{"codigo", "K7M2Q"},
            {"tamano", 3},
            {"minimo", 3},
            {"modo", "educativo"},
            {"tu_nombre", "Lucia"},
            {"anfitrion", "Lucia"},
            {"eres_anfitrion", true},
            {"sellos", QJsonArray{QJsonObject{{"id", "corazon"}}, QJsonObject{{"id", "gg"}},
                                  QJsonObject{{"id", "netizen"}, {"color", "rojo"}}}},
            {"jugadores", QJsonArray{figure("Lucia", me.x(), me.y(), "verde", true, false, true),
                                     figure("Marco_77", 180, 130, "rojo", false)}}};
}

// One rooms screen on a session of its own. A new Shot is built for each data row, so no popup or
// room record carries over from one picture to the next.
struct Shot {
    SessionHarness h;
    PrivateRooms* rooms = nullptr;
    QSize view;

    // Profile, friends and chat are filled in before PrivateRooms is built, so the screen finds
    // them from its first frame. No room is set here: until room() is called the session has no
    // record and the home is what shows.
    explicit Shot(const QSize& size) : view(size) {
        h.session->go_online();
        h.connect_and_welcome({{"id_jugador", "ZV-ABC234"}});
        h.session->edit().account.profile = {{"partidas", 42}, {"victorias", 17}, {"precision", 68}};
        // One friend has a "netizen" colour and the other has none, so the list is drawn with both
        // shapes of entry.
        h.session->edit().social.friends = {
            {"amigos", QJsonArray{QJsonObject{{"nombre", "Sofi"}, {"id_jugador", "ZV-SOF123"},
                                              {"estado", "en_linea"}, {"netizen", "azul"}},
                                  QJsonObject{{"nombre", "Teo"}, {"id_jugador", "ZV-TEO456"},
                                              {"estado", "en_linea"}}}}};
        // One line is a numbered phrase and the other free text, the two forms a chat entry takes
        // here.
        h.session->edit().room.chat_log = {
            QJsonObject{{"nombre", "Marco_77"}, {"frase", 1}},
            QJsonObject{{"nombre", "Lucia"}, {"texto", "¿Listos para la trivia?"}}};
        // The scene, the screen and later the snapshot share this one size, with the origin at
        // 0,0, so the picture covers exactly the screen.
        h.tree.setSceneRect(QRectF(QPointF(), QSizeF(size)));
        rooms = new PrivateRooms(h.session, 9);
        h.tree.screen_root()->add_child(rooms);
        rooms->set_size(QSizeF(size));
        h.advance(0.2);
    }
    // Puts the record straight into the session and emits the signal by hand, with no server
    // message involved. The state is written first, so a listener that reads the session sees the
    // same record as its argument. The frames that follow let the screen react before a caller
    // uses w().
    void room(const QJsonObject& record) {
        h.session->edit().room.info = record;
        emit h.session->room_changed(record);
        h.advance(0.6);
    }
    WaitingRoom* w() const { return rooms->waiting_room(); }
    // Visible labels whose text looks like an untranslated key.
    QStringList raw_keys() const {
        // At least one underscore group is required and lower case is refused: LEFT_KICKED
        // matches, while K7M2Q, Marco_77 and ZV-ABC234, which the test data puts on screen, do
        // not.
        static const QRegularExpression key(QStringLiteral("^[A-Z][A-Z0-9]*(_[A-Z0-9]+)+$"));
        QStringList out;
        // Walks the whole scene rather than the rooms screen alone, so labels in popups count
        // wherever they hang. Hidden labels are passed over.
        for (QGraphicsItem* item : h.tree.items()) {
            auto* label = dynamic_cast<engine::Label*>(item);
            if (label && label->is_visible_in_tree() && key.match(label->text()).hasMatch())
                out.append(label->text());
        }
        return out;
    }
};

} // namespace

class TestRoomRenders : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        use_snapshot_dir();
        Motion::reduced = true; // still pictures: no fades half way
    }
    void cleanupTestCase() {
        // Both settings are global to the process, so they outlive each Shot and are put back
        // here.
        Motion::reduced = false;
        QVERIFY(engine::Tr::instance().set_language("es"));
    }

    // Two languages, two sizes and eleven scenes make 44 rows. The row name, such as
    // chat_en_telefono, also becomes part of the picture's name, so it must stay unique.
    void renders_the_rooms_screen_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("scene");
        const QStringList scenes = {"inicio", "espera_publica", "cuarto", "chat", "invitar",
                                    "pizarra", "terminal", "tarjeta", "ventana", "corredor",
                                    "emotes"};
        for (const QString& lang : {QStringLiteral("es"), QStringLiteral("en")})
            for (const auto& [label, size] :
                 {std::pair{QStringLiteral("telefono"), QSize(844, 390)},
                  std::pair{QStringLiteral("escritorio"), QSize(1280, 720)}})
                for (const QString& scene : scenes)
                    QTest::newRow(qPrintable(QString("%1_%2_%3").arg(scene, lang, label)))
                        << lang << size << scene;
    }
    void renders_the_rooms_screen() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, scene);
        Shot s(size);
        // After Session's start, which applies the saved language.
        QVERIFY(engine::Tr::instance().set_language(language));
        // "inicio" gets no record and so stays on the home; every scene not named here shares the
        // default private room.
        if (scene == "espera_publica")
            s.room(public_room());
        else if (scene == "corredor")
            s.room(private_room(QPointF(26, 128))); // beside the sofa
        else if (scene != "inicio")
            s.room(private_room());
        // These calls go through w(), so they must come after the room is set. "inicio" and
        // "espera_publica" match no branch and are drawn as they stand.
        if (scene == "chat")
            s.w()->toggle_chat();
        else if (scene == "invitar")
            s.w()->open_invite();
        else if (scene == "pizarra")
            s.w()->open_board();
        else if (scene == "terminal")
            s.w()->open_terminal();
        else if (scene == "tarjeta")
            s.w()->open_card("Marco_77");
        else if (scene == "ventana")
            s.w()->open_window();
        else if (scene == "corredor")
            s.w()->open_runner();
        else if (scene == "emotes")
            s.w()->toggle_emotes();
        else if (scene == "cuarto") {
            // The names must be those of figures in private_room(), since speech and emote are
            // addressed by name.
            s.w()->walk_room()->say("Marco_77", "¡Hola a todos! ¿Empezamos ya?");
            s.w()->walk_room()->emote("Lucia", "gg");
        }
        s.h.advance(0.3);
        // A popup must be open in the scenes that ask for one; "emotes" passes without it. A
        // failed check returns at once, so that row saves no picture.
        if (scene != "inicio" && scene != "espera_publica" && scene != "cuarto")
            QVERIFY2(s.w()->popup() || scene == "emotes", qPrintable(scene));
        QVERIFY2(s.raw_keys().isEmpty(), qPrintable(s.raw_keys().join(", ")));
        // The tag gives names such as salas_chat_en_telefono.
        snapshot(QStringLiteral("salas_%1").arg(QTest::currentDataTag()), s.h.tree, size);
    }
};

QTEST_MAIN(TestRoomRenders)
#include "tst_room_renders.moc"
