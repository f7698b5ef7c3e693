/*
 * Opens the locker over a blank screen for a player described by a Setup, then presses tiles, tabs
 * and buttons and checks what is shown, saved and sent. Stage loads the session before it opens
 * the picker, because the picker reads the stored look on opening. Choices stay inside the picker
 * while it is open; closing it sends the look in one netizen message if it changed, and stores the
 * emote bar in the settings. The translation table is shared by the whole run, so tests that
 * switch to English go back to Spanish.
 */
#include "client/support/session_harness.h"
#include "core/cosmetics.h"
#include "engine/animated_sprite.h"
#include "engine/button.h"
#include "engine/grid_container.h"
#include "engine/label.h"
#include "engine/line_edit.h"
#include "engine/resource_loader.h"
#include "engine/scene_tree.h"
#include "engine/screen_host.h"
#include "engine/style_box_flat.h"
#include "engine/tr.h"
#include "support/snapshot.h"
#include "ui/arte/avatar.h"
#include "ui/arte/cosmetic_art.h"
#include "ui/arte/icon_glyph.h"
#include "ui/components/locker/locker_stage.h"
#include "ui/components/locker/locker_tile.h"
#include "ui/components/locker/netizen_picker.h"
#include "ui/components/netizen_name_dialog.h"
#include "ui/kit/forms_view.h"
#include "ui/palette.h"
#include "ui/screens.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace engine;

namespace {
// The first catalogue item of a kind whose origin does (or does not) begin with "liga:".
QString item(const QString& kind, bool league = false) {
    for (const QString& id : Cosmetics::of_type(kind))
        if (Cosmetics::origin(id).startsWith("liga:") == league)
            return id;
    // The empty string returned here is also the id of the none tile, so rows built on this helper
    // need a kind that has a matching item.
    return {};
}
// The last one, so that it comes after `item` in catalogue order.
QString last_item(const QString& kind) {
    // The index is signed, so the loop ends at -1 and an empty catalogue is not entered. If a kind
    // has a single item outside the leagues, this returns the same id as item().
    const QStringList all = Cosmetics::of_type(kind);
    for (qsizetype i = all.size() - 1; i >= 0; --i)
        if (!Cosmetics::origin(all[i]).startsWith("liga:"))
            return all[i];
    return {};
}
QStringList catalogue_emotes(int n) {
    // mid() returns fewer than n ids when the catalogue is shorter, without an error.
    return Cosmetics::of_type("emote").mid(0, n);
}

// Describes the player before the locker opens. Stage reads it in its constructor alone, so a
// later change to a Setup reaches new stages but not one already built.
struct Setup {
    // Written as colour:accessory, such as "azul:gorra", or as the colour alone; empty when no
    // look is stored.
    QString netizen;
    // Maps a slot name to an item id, such as "pose" to a pose item. Slots left out count as
    // empty.
    QJsonObject equipped;
    QStringList inventory;
    bool online = true;
    QString player_id = "ABCDE";
    QString player_name = "Lumen";
    // An empty object means the player is in no room; rename_and_get_more_shown fills in codigo to
    // put them in one.
    QJsonObject room;
    bool ios = false;
    // When empty, the picker starts from a default bar: the free emotes followed by owned
    // catalogue ones, up to 8.
    QStringList favorites;
};

// A 640 x 360 view with a connected session, a screen host and a locker opened over it.
struct Stage {
    // h has to stay first: tree and session are taken from it as the members are built in order.
    // host points into the tree, and being declared later it is destroyed before h.
    SessionHarness h;
    SceneTree& tree = h.tree;
    Session* session = h.session;
    std::unique_ptr<ScreenHost> host;
    // Turns null once the picker is deleted, which is how the tests tell that the locker has
    // closed.
    QPointer<NetizenPicker> picker;
    QStringList sounds;

    // Carries over the ios flag alone, since the harness takes it when it builds the session; the
    // constructor below writes the other values into the finished session.
    static SessionHarness::Setup opened(const Setup& s) {
        SessionHarness::Setup out;
        out.open_at_once = true;
        out.ios = s.ios;
        return out;
    }
    explicit Stage(const Setup& s = {}) : h(opened(s)) {
        session->net()->connect_to(QStringLiteral("ws://127.0.0.1:1/ws"));
        QJsonArray inv;
        for (const QString& id : s.inventory)
            inv.append(id);
        // Everything the picker reads goes into the session here, ahead of open_on. Written
        // afterwards, the look would miss the reading done on opening.
        session->edit().account.profile = QJsonObject{
            {"netizen", s.netizen}, {"equipado", s.equipped}, {"inventario", inv}, {"bits", 300}};
        session->edit().settings.player_name = s.player_name;
        session->edit().account.player_id = s.player_id;
        session->edit().connection.online = s.online;
        session->edit().room.info = s.room;
        session->edit().settings.favorite_emotes = s.favorites;
        tree.setSceneRect(0, 0, 640, 360);
        host = std::make_unique<ScreenHost>(&tree);
        host->set_viewport_size(QSizeF(640, 360));
        session->set_screen_host(host.get());
        // Blank controls take the place of the shop and of the first screen, so the tests can
        // change screens without building a real one.
        ResourceLoader::register_scene(QString::fromLatin1(Screens::SHOP),
                                       [] { return new Control("Tienda"); });
        ResourceLoader::register_scene("test/pantalla", [] { return new Control("Pantalla"); });
        host->change_to("test/pantalla");
        // The frame lets the screen change finish, so that screen_root() gives the new screen to
        // open the picker on.
        frame();
        picker = NetizenPicker::open_on(qobject_cast<Node*>(tree.screen_root()));
        QObject::connect(picker.data(), &NetizenPicker::sound_played,
                         [this](const QString& e) { sounds << e; });
        frame();
    }
    void frame() {
        h.step();
        h.step();
    }
    QList<QJsonObject> of(const QString& type) const { return h.sent_of(type); }
    QStringList ids() const {
        QStringList out;
        for (LockerTile* t : picker->tiles())
            out << t->id();
        return out;
    }
    // Returns null when no tile has the id, which tests use to show that an item is not listed.
    // The id "" finds the none tile.
    LockerTile* tile(const QString& id) const {
        for (LockerTile* t : picker->tiles())
            if (t->id() == id)
                return t;
        return nullptr;
    }
    // Emits the signal directly, so the tile need not be in view or free of anything above it. A
    // failed check here returns from this helper alone; the calling test runs on with the failure
    // recorded.
    void press(const QString& id) {
        LockerTile* t = tile(id);
        QVERIFY2(t, qPrintable("no tile " + id));
        emit t->pressed();
        frame();
    }
    // Sends a real press and release to the control's centre, so anything lying above it would
    // take them. The point is worked out once beforehand and c is not used again, because the
    // click may delete it, as with the back button.
    void click(Control* c) {
        const QPointF at = c->mapToScene(c->local_rect().center());
        tree.feed_mouse(Qt::LeftButton, true, at);
        tree.feed_mouse(Qt::LeftButton, false, at);
        frame();
    }
    // The free function needs its leading :: because this member hides it by name.
    void snapshot(const QString& name) {
        frame();
        ::snapshot(name, tree, QSize(640, 360), 2);
    }
};

// A player wearing azul:lentes who owns one item or more of each kind the tabs show. Colours and
// names include both a league reward and an ordinary item, so both sorts of tile appear. The
// accessory is the last of the catalogue.
Setup rich() {
    Setup s;
    s.netizen = "azul:lentes";
    s.inventory = {item("color"),   item("color", true), last_item("accesorio"),
                   item("mascota"), item("marco"),       item("nombre", true),
                   item("nombre"),  item("pose"),        item("fondo")};
    s.inventory += catalogue_emotes(2);
    return s;
}
} // namespace

class TstNetizenPicker : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(Tr::instance().set_language("es")); }

    void opening_reads_the_look_data() {
        QTest::addColumn<QString>("netizen");
        QTest::addColumn<QString>("color");
        QTest::addColumn<QString>("accessory");
        QTest::newRow("stored") << "azul:gorra"
                                << "azul"
                                << "gorra";
        // With nothing stored the colour is worked out from the player's name, and Lumen is the
        // default name in Setup.
        QTest::newRow("none stored") << "" << Avatar::color_for("Lumen") << "";
        // A stored colour that has no art falls back to verde, while an accessory without art is
        // dropped and its colour kept.
        QTest::newRow("colour without art") << "fucsia_falso"
                                            << "verde"
                                            << "";
        QTest::newRow("accessory without art") << "rojo:capa_falsa"
                                               << "rojo"
                                               << "";
    }
    void opening_reads_the_look() {
        QFETCH(QString, netizen);
        QFETCH(QString, color);
        QFETCH(QString, accessory);
        Setup s;
        s.netizen = netizen;
        s.inventory = {item("pose")};
        s.equipped = QJsonObject{{"pose", item("pose")}};
        Stage st(s);
        QVERIFY(st.picker);
        // The picker hangs on a layer of the tree and not on the screen it was opened on, which is
        // why it can outlive a screen change.
        QCOMPARE(st.picker->parentItem(), st.tree.layer(NetizenPicker::LAYER));
        QCOMPARE(st.picker->size(), QSizeF(640, 360));
        QCOMPARE(st.picker->color(), color);
        QCOMPARE(st.picker->accessory(), accessory);
        const QJsonObject worn_map = st.picker->worn_slots();
        // All five slots are present even when just the pose is worn; the others hold empty
        // strings. QJsonObject returns its keys sorted, hence the alphabetical list.
        QCOMPARE(worn_map.keys(), (QStringList{"fondo", "marco", "mascota", "nombre", "pose"}));
        QCOMPARE(worn_map.value("pose").toString(), item("pose"));
        QCOMPARE(worn_map.value("marco").toString(), QString());
        QCOMPARE(st.picker->tab(), QStringLiteral("color"));
        st.picker->close();
        st.frame();
        QVERIFY(!st.picker);
        // Opening and closing without a choice must leave no trace: no message, and no default
        // emote bar written to the settings.
        QVERIFY(st.of("netizen").isEmpty());
        QVERIFY(st.session->settings().favorite_emotes.isEmpty());
    }

    // In each row the expected ids include the none tile where the tab has one, but owned and
    // total leave it out. Free items count in both numbers although they are not in the catalogue.
    void tabs_list_owned_items_data() {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("owned");
        QTest::addColumn<int>("total");
        const Setup s = rich();
        QStringList colors;
        for (const QString& c : Cosmetics::FREE_COLORS)
            colors << "color:" + c;
        // 10 owned is the 8 free colours plus the two from rich(); the total adds the same 8 to
        // the catalogue. The league colour is listed ahead of the ordinary one.
        QTest::newRow("color") << "color"
                               << colors + QStringList{item("color", true), item("color")} << 7
                               << 10 << 8 + int(Cosmetics::of_type("color").size());
        QStringList acc{""};
        for (const QString& a : Cosmetics::FREE_ACCESSORIES)
            acc << "accesorio:" + a;
        // The list has 8 tiles for 7 owned: the none tile, 6 free accessories and one from the
        // catalogue.
        QTest::newRow("accesorio") << "accesorio" << acc + QStringList{last_item("accesorio")} << 7
                                   << 7 << 6 + int(Cosmetics::of_type("accesorio").size());
        QTest::newRow("mascota") << "mascota" << QStringList{"", item("mascota")} << 7 << 1
                                 << int(Cosmetics::of_type("mascota").size());
        QTest::newRow("nombre") << "nombre" << QStringList{"", item("nombre", true), item("nombre")}
                                << 4 << 2 << int(Cosmetics::of_type("nombre").size());
        QTest::newRow("pose") << "pose" << QStringList{"", item("pose")} << 7 << 1
                              << int(Cosmetics::of_type("pose").size());
        QTest::newRow("marco") << "marco" << QStringList{"", item("marco")} << 7 << 1
                               << int(Cosmetics::of_type("marco").size());
        QTest::newRow("fondo") << "fondo" << QStringList{"", item("fondo")} << 7 << 1
                               << int(Cosmetics::of_type("fondo").size());
        // Emotes have no none tile, since the bar may not be emptied. The 3 free ones and 2 from
        // the catalogue make 5.
        QStringList emotes{"emote:gg", "emote:corazon", "emote:risa"};
        QTest::newRow("emote") << "emote" << emotes + catalogue_emotes(2) << 7 << 5
                               << 3 + int(Cosmetics::of_type("emote").size());
    }
    void tabs_list_owned_items() {
        QFETCH(QString, tab);
        QFETCH(QStringList, expected);
        QFETCH(int, columns);
        QFETCH(int, owned);
        QFETCH(int, total);
        Stage st(rich());
        st.picker->select_tab(tab);
        st.frame();
        QCOMPARE(st.picker->tab(), tab);
        QCOMPARE(st.ids(), expected);
        // A desktop window has the tab's own columns (at 640 px four name tiles do not fit
        // beside the stage).
        st.host->set_viewport_size(QSizeF(1280, 720));
        st.frame();
        QCOMPARE(st.picker->grid()->columns(), columns);
        QCOMPARE(st.picker->count_label()->text(),
                 Tr::t("LOCKER_OWNED", {{"tienes", owned}, {"total", total}}));
        // The line follows a change of language made while it shows.
        const QString spanish = st.picker->count_label()->text();
        QVERIFY(Tr::instance().set_language("en"));
        QCOMPARE(st.picker->count_label()->text(),
                 Tr::t("LOCKER_OWNED", {{"tienes", owned}, {"total", total}}));
        // Without this check the comparison above could pass on a text that reads the same in both
        // languages.
        QVERIFY(st.picker->count_label()->text() != spanish);
        // Spanish goes back before the remaining checks and the snapshot, which run on the same
        // stage.
        QVERIFY(Tr::instance().set_language("es"));
        const QSizeF size = tab == "nombre" ? NetizenPicker::NAME_TILE : NetizenPicker::TILE;
        for (LockerTile* t : st.picker->tiles()) {
            QCOMPARE(t->size(), size);
            // League rewards carry their cup, nothing else does.
            QCOMPARE(bool(t->cup()), Cosmetics::origin(t->id()).startsWith("liga:"));
        }
        // Items the player does not own never show.
        for (const QString& id : Cosmetics::of_type(tab))
            if (!st.session->owns(id))
                QVERIFY(!st.tile(id));
        QVERIFY(st.picker->get_more());
        // The none tile: the portrait without a pose on "pose", a cross elsewhere.
        if (LockerTile* none = st.tile("")) {
            // Both comparisons test two conditions for equality, so they also fail if a portrait
            // shows up on another tab or a cross on "pose".
            QCOMPARE(none->picture()->objectName() == "Retrato", tab == "pose");
            QCOMPARE(bool(qobject_cast<IconGlyph*>(none->picture())), tab != "pose");
        }
        st.snapshot("casillero_" + tab);
    }

    void owned_unlocks_an_item() {
        Setup s = rich();
        // The pet has to differ from item("mascota"), which rich() already owns; the check on the
        // first stage fails if the catalogue has one such pet only.
        const QString pet = last_item("mascota");
        Stage before(s);
        before.picker->select_tab("mascota");
        QVERIFY(!before.tile(pet));
        s.inventory << pet;
        Stage after(s);
        after.picker->select_tab("mascota");
        QVERIFY(after.tile(pet));
        QCOMPARE(after.tile(pet)->accent(), CosmeticArt::rarity_color(pet));
    }

    // A choice moves the mark at once and plays one click. Pressing the chosen tile again is
    // silent and does not take it off, unlike an emote, which a second press removes from the bar.
    void selection_marks_follow_choices() {
        Stage st(rich());
        QVERIFY(st.tile("color:azul")->selected());
        QVERIFY(!st.tile("color:rojo")->selected());
        QCOMPARE(st.picker->worn_label()->text(), CosmeticArt::display_name("color:azul"));
        st.press("color:rojo");
        QVERIFY(st.tile("color:rojo")->selected());
        QVERIFY(st.tile("color:rojo")->tick()->isVisible());
        QVERIFY(!st.tile("color:azul")->selected());
        QCOMPARE(st.sounds, QStringList{"click"});
        st.press("color:rojo"); // the item already chosen changes nothing
        QCOMPARE(st.sounds, QStringList{"click"});
        QVERIFY(st.tile("color:rojo")->selected());
        st.picker->select_tab("pose");
        // rich() equips no pose, so the none tile starts out selected and gives the label its
        // text.
        QVERIFY(st.tile("")->selected());
        QCOMPARE(st.tile("")->toolTip(), Tr::t("LOCKER_POSE_NONE"));
        QCOMPARE(st.picker->worn_label()->text(), Tr::t("LOCKER_POSE_NONE"));
    }

    void look_sent_on_close_data() {
        QTest::addColumn<QStringList>("presses"); // "tab/id"
        QTest::addColumn<QString>("color");       // "" when nothing may be sent
        QTest::addColumn<QJsonObject>("worn_map");
        // The message names every slot, with "" for an empty one, so a colour change alone still
        // sends all five.
        const QJsonObject empty{
            {"mascota", ""}, {"marco", ""}, {"nombre", ""}, {"pose", ""}, {"fondo", ""}};
        QTest::newRow("nothing") << QStringList{} << "" << QJsonObject{};
        QTest::newRow("colour") << QStringList{"color/color:rojo"} << "rojo:lentes" << empty;
        // The look is compared with the one read on opening and not by counting presses: azul to
        // rojo and back to azul sends nothing.
        QTest::newRow("colour and back")
            << QStringList{"color/color:rojo", "color/color:azul"} << "" << QJsonObject{};
        // Nothing follows the slash, so the none tile is pressed. The look then reads "azul", with
        // no colon left behind.
        QTest::newRow("no accessory") << QStringList{"accesorio/"} << "azul" << empty;
        // A catalogue id is not what goes into the look; Cosmetics::value gives the colour name
        // that is sent.
        QTest::newRow("catalogue colour")
            << QStringList{"color/" + item("color", true), "accesorio/accesorio:gorra"}
            << Cosmetics::value(item("color", true)) + ":gorra" << empty;
        QJsonObject worn = empty;
        worn["mascota"] = item("mascota");
        worn["marco"] = item("marco");
        worn["nombre"] = item("nombre", true);
        QTest::newRow("worn_map") << QStringList{"mascota/" + item("mascota"),
                                                 "marco/" + item("marco"),
                                                 "nombre/" + item("nombre", true)}
                                  << "azul:lentes" << worn;
        QTest::newRow("slot and back")
            << QStringList{"pose/" + item("pose"), "pose/"} << "" << QJsonObject{};
    }
    void look_sent_on_close() {
        QFETCH(QStringList, presses);
        QFETCH(QString, color);
        QFETCH(QJsonObject, worn_map);
        Stage st(rich());
        for (const QString& p : presses) {
            // Cuts at the first slash: "color/color:rojo" gives the tab "color" and the id
            // "color:rojo", and "pose/" gives the id "".
            const qsizetype cut = p.indexOf('/');
            st.picker->select_tab(p.left(cut));
            st.press(p.mid(cut + 1));
        }
        QVERIFY(st.of("netizen").isEmpty()); // nothing while open
        st.click(st.picker->back_button());
        QVERIFY(!st.picker);
        const QList<QJsonObject> sent = st.of("netizen");
        if (color.isEmpty()) {
            QVERIFY(sent.isEmpty());
            return;
        }
        QCOMPARE(sent.size(), 1);
        // The slots lie at the top level of the message beside t and color. The whole object is
        // compared, so an extra field fails the test too.
        QJsonObject expected = worn_map;
        expected["t"] = "netizen";
        expected["color"] = color;
        QCOMPARE(sent.first(), expected);
    }

    void emote_bar_edits_data() {
        QTest::addColumn<int>("owned");           // catalogue emotes owned
        QTest::addColumn<QStringList>("presses"); // emote ids
        QTest::addColumn<QStringList>("bar");
        QTest::addColumn<QStringList>("sounds");
        QTest::addColumn<bool>("saved");
        const QStringList cat = catalogue_emotes(6);
        const QStringList free{"emote:gg", "emote:corazon", "emote:risa"};
        // The 3 free emotes and the first 5 owned fill the 8 places, so the sixth, cat[5], is
        // refused with the error sound. The bar is unchanged and is not saved.
        QTest::newRow("full") << 6 << QStringList{cat[5]} << (free + cat.mid(0, 5))
                              << QStringList{"error"} << false;
        // Taking gg out and adding it again puts it last. The bar holds the same emotes in another
        // order, and that counts as a change to save.
        QTest::newRow("out and back moves to end")
            << 1 << QStringList{"emote:gg", "emote:gg"}
            << QStringList{"emote:corazon", "emote:risa", cat[0], "emote:gg"}
            << QStringList{"click", "click"} << true;
        // The last emote returns to its old place, so the bar equals the opening one and nothing
        // is saved despite two clicks.
        QTest::newRow("last out and back")
            << 1 << QStringList{cat[0], cat[0]} << (free + QStringList{cat[0]})
            << QStringList{"click", "click"} << false;
        // Removing gg and corazon leaves risa and cat[0]; adding gg again puts it third.
        QTest::newRow("add") << 1 << QStringList{"emote:gg", "emote:corazon", "emote:gg"}
                             << QStringList{"emote:risa", cat[0], "emote:gg"}
                             << QStringList{"click", "click", "click"} << true;
    }
    void emote_bar_edits() {
        QFETCH(int, owned);
        QFETCH(QStringList, presses);
        QFETCH(QStringList, bar);
        QFETCH(QStringList, sounds);
        QFETCH(bool, saved);
        Setup s;
        s.inventory = catalogue_emotes(owned);
        Stage st(s);
        st.picker->select_tab("emote");
        const QStringList start = st.picker->emotes();
        for (const QString& id : presses)
            st.press(id);
        QCOMPARE(st.picker->emotes(), bar);
        QCOMPARE(st.sounds, sounds);
        for (LockerTile* t : st.picker->tiles())
            QCOMPARE(t->selected(), bar.contains(t->id()));
        // Reading the last sound needs at least one sound in each row. After a refusal the label
        // gives the reason in red in place of the count.
        if (sounds.last() == "error") {
            QCOMPARE(st.picker->worn_label()->text(), Tr::t("LOCKER_EMOTES_FULL", {{"max", 8}}));
            QCOMPARE(st.picker->worn_label()->theme_color("font_color").rgb(), Palette::RED.rgb());
            st.snapshot("casillero_emotes_llenos");
        } else {
            QCOMPARE(st.picker->worn_label()->text(),
                     Tr::t("LOCKER_EMOTES_PICKED", {{"n", int(bar.size())}, {"max", 8}}));
        }
        st.picker->close();
        // No frame passes after close(), so the bar must be stored within that call. The bar lives
        // in the settings alone, which is why no netizen message follows.
        QCOMPARE(st.session->settings().favorite_emotes, saved ? bar : QStringList());
        QVERIFY(st.of("netizen").isEmpty());
        Q_UNUSED(start);
    }

    // A bar of one refuses to give up its last emote: the press plays the error sound and the tile
    // stays picked.
    void one_emote_left_stays() {
        Setup s;
        s.favorites = {"emote:risa"};
        Stage st(s);
        st.picker->select_tab("emote");
        QCOMPARE(st.picker->emotes(), QStringList{"emote:risa"});
        st.press("emote:risa");
        QCOMPARE(st.picker->emotes(), QStringList{"emote:risa"});
        QCOMPARE(st.sounds, QStringList{"error"});
    }

    void rename_and_get_more_shown_data() {
        QTest::addColumn<bool>("online");
        QTest::addColumn<bool>("in_room");
        QTest::addColumn<bool>("ios");
        QTest::addColumn<bool>("rename");
        QTest::addColumn<bool>("more");
        // Renaming needs a connection and no room. The link for more items is hidden in a room and
        // on iOS, but stays when offline.
        QTest::newRow("lobby") << true << false << false << true << true;
        QTest::newRow("waiting room") << true << true << false << false << false;
        QTest::newRow("ios") << true << false << true << true << false;
        QTest::newRow("offline") << false << false << false << false << true;
    }
    void rename_and_get_more_shown() {
        QFETCH(bool, online);
        QFETCH(bool, in_room);
        QFETCH(bool, ios);
        QFETCH(bool, rename);
        QFETCH(bool, more);
        Setup s;
        s.online = online;
        s.ios = ios;
        if (in_room)
            s.room = QJsonObject{{"codigo", "ABCDE"}};
        Stage st(s);
        QCOMPARE(bool(st.picker->rename_button()), rename);
        // The link is checked on every tab because it has to follow the same rule on all of them.
        for (const QString& tab : NetizenPicker::TABS()) {
            st.picker->select_tab(tab);
            QCOMPARE(bool(st.picker->get_more()), more);
        }
    }

    // The tile is narrow: a word split across two lines reads as two words.
    void get_more_keeps_its_words_whole_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("tab");
        // Two languages and two tabs give four rows; the tabs differ in tile size, the name tiles
        // having their own.
        for (const char* language : {"es", "en"})
            for (const char* tab : {"color", "nombre"})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(language, tab)))
                    << QString(language) << QString(tab);
    }
    void get_more_keeps_its_words_whole() {
        QFETCH(QString, language);
        QFETCH(QString, tab);
        Stage st;
        st.picker->select_tab(tab);
        // The language changes after the tab is built, so the text has to be laid out again for
        // the tile; the frame below gives it time.
        QVERIFY(Tr::instance().set_language(language));
        st.frame();
        auto* text = st.picker->get_more()->find<Label>("Texto");
        QVERIFY(text);
        const QStringList words = Tr::t("LOCKER_GET_MORE").split(' ');
        QStringList shown;
        // Each visible line is split at its spaces. A word broken across two lines adds two
        // pieces, so the list no longer equals the words of the text.
        for (const QString& line : text->visible_lines())
            shown += line.split(' ', Qt::SkipEmptyParts);
        // Done before the comparison, because a failing QCOMPARE returns at once and would leave
        // the chosen language on for later tests.
        QVERIFY(Tr::instance().set_language("es"));
        QCOMPARE(shown, words);
    }

    void rename_through_the_dialog() {
        Setup s = rich();
        Stage st(s);
        st.picker->select_tab("nombre");
        st.click(st.picker->rename_button());
        auto* dialog = st.picker->find<NetizenNameDialog>(NetizenNameDialog::NODE_NAME);
        QVERIFY(dialog);
        QVERIFY(!dialog->choosing);
        st.snapshot("casillero_renombrar");
        // The test plays the server's part: the new name goes into the settings first and the
        // signal follows, so the picker finds the same name in both.
        st.session->edit().settings.player_name = "Nova";
        emit st.session->name_changed("Nova");
        st.frame();
        QVERIFY(!st.picker->find<NetizenNameDialog>(NetizenNameDialog::NODE_NAME));
        QCOMPARE(st.picker->name_label()->text(), QStringLiteral("Nova"));
        // Name tiles preview the player's own name in their style, so they have to follow the
        // rename as well as the label.
        auto* label = st.tile(item("nombre"))->picture();
        QCOMPARE(qobject_cast<Label*>(label)->text(), QStringLiteral("Nova"));
    }

    void name_that_reads_like_a_text_key_is_shown_as_typed() {
        Setup s = rich();
        s.player_name = "GAME_HELP";
        Stage st(s);
        st.picker->select_tab("nombre");
        st.frame();
        QCOMPARE(st.picker->name_label()->text(), QStringLiteral("GAME_HELP"));
        auto* tile = qobject_cast<Label*>(st.tile(item("nombre"))->picture());
        QVERIFY(tile);
        QCOMPARE(tile->text(), QStringLiteral("GAME_HELP"));
        // A language change translates labels again, and this is where a name treated as a key
        // would be replaced.
        QVERIFY(engine::Tr::instance().set_language("en"));
        QCOMPARE(st.picker->name_label()->text(), QStringLiteral("GAME_HELP"));
        QCOMPARE(tile->text(), QStringLiteral("GAME_HELP"));
        QVERIFY(engine::Tr::instance().set_language("es"));
    }

    void stage_places_body_bust_and_pet() {
        Setup s = rich();
        s.equipped = QJsonObject{{"marco", item("marco")}, {"fondo", item("fondo")}};
        Stage st(s);
        LockerStage* stage = st.picker->stage();
        const double mid = LockerStage::SIZE.width() / 2.0;
        // Maps the item's bounds into its parent, so scale and position are included and the
        // result can be compared with mid.
        auto centre_x = [](QGraphicsItem* i) {
            return i->mapRectToParent(i->boundingRect()).center().x();
        };
        // Form 0 shows the whole body and form 1 the bust.
        QCOMPARE(st.picker->form(), 0);
        QVERIFY(stage->body()->isVisible());
        QCOMPARE(centre_x(stage->body()), mid);
        // Feet 5 px below the floor line.
        QCOMPARE(stage->body()->y() + 24 * 5, stage->floor_y() + 5);
        QVERIFY(!stage->pet());

        st.picker->select_tab("marco"); // the bust, framed with frame and background
        QCOMPARE(st.picker->form(), 1);
        QCOMPARE(stage->forms()->index(), 1);
        QCOMPARE(stage->bust()->objectName(), QStringLiteral("Retrato"));
        QVERIFY(stage->bust()->isVisible());
        st.snapshot("casillero_escenario_marco");

        st.picker->select_tab("pose"); // the bare bust
        QVERIFY(stage->bust_sprite());
        QCOMPARE(stage->bust()->objectName(), QStringLiteral("Busto"));

        st.picker->select_tab("mascota"); // keeps the bust
        QCOMPARE(st.picker->form(), 1);
        st.press(item("mascota"));
        QVERIFY(stage->pet());
        // The bust moves 24 px left of the middle and the pet sits 50 px right of it, which puts
        // 74 px between their centres.
        QCOMPARE(centre_x(stage->bust()), mid - 24);
        QVERIFY(std::abs(centre_x(stage->pet()) - (mid + 50)) <= 1); // whole pixels
        st.picker->select_tab("color");
        QCOMPARE(st.picker->form(), 0);
        // The body makes room for the pet by its own distance, not by the 24 px of the bust.
        QCOMPARE(centre_x(stage->body()), mid - NetizenPicker::PET_SHIFT);
        st.snapshot("casillero_mascota");
        st.picker->select_tab("mascota");
        st.press("");
        QVERIFY(!stage->pet());
        QCOMPARE(centre_x(stage->body()), mid);
        // A tap on the stage shows the other form, and a repaint keeps it.
        st.click(stage);
        st.picker->select_tab("nombre");
        // Coming from "color" the body was showing and "mascota" kept it, so the tap switches to
        // the bust. "nombre" then rebuilds the stage without going back to form 0.
        QCOMPARE(stage->forms()->index(), 1);
    }

    void get_more_sends_then_opens_shop() {
        Stage st(rich());
        st.press("color:rojo");
        QStringList sent_before_change;
        // Notes how many looks had been sent when the screen changed. The expected "1" proves that
        // the look goes out before the shop opens, and the single pair that the screen changes
        // once.
        QObject::connect(st.host.get(), &ScreenHost::screen_changed, [&](const QString& path) {
            sent_before_change << path << QString::number(st.of("netizen").size());
        });
        st.click(st.picker->get_more());
        QVERIFY(!st.picker);
        QCOMPARE(sent_before_change,
                 (QStringList{QString::fromLatin1(Screens::SHOP), QStringLiteral("1")}));
    }

    void escape_closes_and_survives_screen_change() {
        Stage st(rich());
        st.press("color:rojo");
        st.host->change_to(QString::fromLatin1(Screens::SHOP)); // say the match loads
        st.frame();
        QVERIFY(st.picker);
        QVERIFY(st.picker->isVisible());
        st.tree.feed_key(Qt::Key_Escape, true);
        st.tree.feed_key(Qt::Key_Escape, false);
        st.frame();
        QVERIFY(!st.picker);
        // Escape takes the same way out as the back button: the colour chosen before the screen
        // change is still sent, and once.
        QCOMPARE(st.of("netizen").size(), 1);
    }

    // Escape over the rename dialog cancels the dialog alone; the next one closes the locker.
    void escape_cancels_the_rename_dialog_first() {
        Stage st(rich());
        st.picker->select_tab("nombre");
        st.click(st.picker->rename_button());
        auto* dialog = st.picker->find<NetizenNameDialog>(NetizenNameDialog::NODE_NAME);
        QVERIFY(dialog);
        // Typed but not submitted, so the cancelled dialog must not send it.
        dialog->field()->set_text(QStringLiteral("Nova"));
        st.tree.feed_key(Qt::Key_Escape, true);
        st.tree.feed_key(Qt::Key_Escape, false);
        st.frame();
        QVERIFY(st.picker);
        QVERIFY(!st.picker->find<NetizenNameDialog>(NetizenNameDialog::NODE_NAME));
        QVERIFY(st.of("cambiar_nombre").isEmpty());
        st.tree.feed_key(Qt::Key_Escape, true);
        st.tree.feed_key(Qt::Key_Escape, false);
        st.frame();
        QVERIFY(!st.picker);
    }

    void tile_accents_data() {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QColor>("accent");
        QColor faint = Palette::NEON_CYAN;
        // Items without a rarity get this faint cyan: the none tile, free accessories and free
        // emotes. A free colour uses the colour itself.
        faint.setAlphaF(0.6f);
        QTest::newRow("free colour") << "color"
                                     << "color:rojo" << Palette::netizen_color("rojo");
        QTest::newRow("league colour")
            << "color" << item("color", true) << CosmeticArt::rarity_color(item("color", true));
        QTest::newRow("none") << "mascota"
                              << "" << faint;
        QTest::newRow("free accessory") << "accesorio"
                                        << "accesorio:gorra" << faint;
        QTest::newRow("pet") << "mascota" << item("mascota")
                             << CosmeticArt::rarity_color(item("mascota"));
        QTest::newRow("free emote") << "emote"
                                    << "emote:gg" << faint;
    }
    void tile_accents() {
        QFETCH(QString, tab);
        QFETCH(QString, id);
        QFETCH(QColor, accent);
        Stage st(rich());
        st.picker->select_tab(tab);
        LockerTile* t = st.tile(id);
        QVERIFY(t);
        // rgba() is needed here, since rgb() would drop the 0.6 alpha and let a full cyan pass.
        QCOMPARE(t->accent().rgba(), accent.rgba());
        // The stripe along the bottom is drawn in the accent.
        auto* stripe = t->find<Control>("Franja");
        QVERIFY(stripe);
        QCOMPARE(stripe->rect().height(), 2.0);
        // At 2 px high and 4 px above the lower edge, the stripe leaves 2 px free beneath it, the
        // same as at its left.
        QCOMPARE(stripe->pos(), QPointF(2, t->size().height() - 4));
    }

    void worn_row_follows_choices() {
        Stage st(rich());
        // Gives the first child drawn in a slot button, or null when the holder or the child is
        // absent. childItems() yields plain QGraphicsItem pointers, so a dynamic_cast to
        // QGraphicsObject must come before the qobject_cast.
        auto picture = [&](const QString& tab) {
            auto* holder = st.picker->slot_button(tab)->find<Control>("Dibujo");
            return holder ? qobject_cast<Control*>(
                                dynamic_cast<QGraphicsObject*>(holder->childItems().value(0)))
                          : nullptr;
        };
        QVERIFY(qobject_cast<IconGlyph*>(picture("mascota"))); // the faint plus
        st.picker->select_tab("mascota");
        st.press(item("mascota"));
        QVERIFY(!qobject_cast<IconGlyph*>(picture("mascota")));
        QCOMPARE(st.picker->slot_button("mascota")->meta("acento").value<QColor>().rgb(),
                 CosmeticArt::rarity_color(item("mascota")).rgb());
        // A press on a worn slot shows its tab.
        st.click(st.picker->slot_button("pose"));
        QCOMPARE(st.picker->tab(), QStringLiteral("pose"));
    }

    // Through tab changes and choices, the tab on show alone is lit yellow, and the selected
    // marks (tick and yellow border) follow the choice.
    void tab_and_tile_marks_follow_the_tab() {
        Stage st(rich());
        // Without a flat style box this returns 0, whose alpha is zero. It can never equal yellow,
        // because rgb() sets alpha to full.
        auto border = [](Control* c) {
            auto box = std::dynamic_pointer_cast<StyleBoxFlat>(c->theme_stylebox("normal"));
            return box ? box->border_color.rgb() : QRgb(0);
        };
        const QRgb yellow = Palette::YELLOW.rgb();
        // The list picks one tab twice in a row and returns to another, so a mark that is toggled
        // rather than set would show up.
        for (const QString& tab : QStringList{"pose", "pose", "color", "emote", "color"}) {
            st.picker->select_tab(tab);
            st.frame();
            for (const QString& other : NetizenPicker::TABS())
                QCOMPARE(border(st.picker->tab_button(other)) == yellow, other == tab);
        }
        st.press("color:rojo");
        st.press("color:azul");
        for (LockerTile* t : st.picker->tiles()) {
            const bool chosen = t->id() == QLatin1String("color:azul");
            QCOMPARE(t->selected(), chosen);
            // isVisibleTo(t) asks about the tick within its tile, so the answer does not depend on
            // whether the tile itself is showing.
            QCOMPARE(t->tick()->isVisibleTo(t), chosen);
            QCOMPARE(border(t) == yellow, chosen);
        }
    }

    void display_name_data() {
        QTest::addColumn<QString>("look");
        QTest::addColumn<QString>("shown");
        QTest::newRow("colour") << "azul" << CosmeticArt::display_name("color:azul");
        QTest::newRow("with accessory")
            << "rojo:gorra|pose=hacker"
            << CosmeticArt::display_name("color:rojo") + QString::fromUtf8(" \u00b7 ") +
                   CosmeticArt::display_name("accesorio:gorra");
    }
    void display_name() {
        QFETCH(QString, look);
        QFETCH(QString, shown);
        QCOMPARE(NetizenPicker::display_name(look), shown);
    }
};

QTEST_MAIN(TstNetizenPicker)
#include "tst_netizen_picker.moc"
