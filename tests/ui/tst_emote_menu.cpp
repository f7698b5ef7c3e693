/*
 * Drives an EmoteMenu inside a scene tree with a hand-stepped clock, checking which buttons it
 * offers, when they are enabled and what a press does. Stage seeds the session through edit() and
 * puts the menu in the tree; the tests then change session state, call toggle() and check what the
 * opened menu took from it. Checks on sizes or mouse input need a frame after the toggle, while
 * names and enabled flags are read straight from the buttons. Slots ending in _data supply the
 * rows for the slot of the same name.
 */
#include "client/support/session_harness.h"
#include "core/cosmetics.h"
#include "engine/button.h"
#include "engine/check_box.h"
#include "engine/grid_container.h"
#include "engine/scene_tree.h"
#include "engine/style_box_flat.h"
#include "engine/tr.h"
#include "support/snapshot.h"
#include "support/snapshot_dir.h"
#include "ui/arte/cosmetic_art.h"
#include "ui/components/emote_menu.h"
#include "ui/palette.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QSignalSpy>
#include <QtTest>

using namespace engine;

namespace {
// A session with a hand-set clock and a temporary data folder, never connecting, in a tree
// with a menu.
struct Stage {
    SessionHarness h;
    // This and the session pointer are taken from h, so h has to stay declared first: members are
    // initialised in declaration order.
    SceneTree& tree = h.tree;
    Session* session = h.session;
    EmoteMenu* menu = new EmoteMenu;

    // With no ids the player has only the free emotes. Inventory and connection are set before the
    // menu joins the tree, so it starts from a finished session.
    explicit Stage(const QStringList& inventory = {}) {
        QJsonArray inv;
        for (const QString& id : inventory)
            inv.append(id);
        // Replaces the whole profile, leaving the inventory as its one entry.
        session->edit().account.profile = QJsonObject{{"inventario", inv}};
        // Set by hand because the harness never connects; the offline test clears it again.
        session->edit().connection.online = true;
        tree.add_child(menu);
        frame();
    }
    void frame() { h.step(); }
    // Keeps the order of the menu's buttons, so comparing two lists checks order as well as
    // content.
    QStringList names() const {
        QStringList out;
        for (Button* b : menu->buttons())
            out << b->name();
        return out;
    }
    // An empty menu gives false here and in all_disabled(), so neither check can pass for lack of
    // buttons.
    bool all_enabled() const {
        for (Button* b : menu->buttons())
            if (b->is_disabled())
                return false;
        return !menu->buttons().isEmpty();
    }
    // Not the opposite of all_enabled(): a mix of enabled and disabled buttons makes both false,
    // which is why tests pick one of the two instead of negating.
    bool all_disabled() const {
        for (Button* b : menu->buttons())
            if (!b->is_disabled())
                return false;
        return !menu->buttons().isEmpty();
    }
};

// The first n emotes in catalogue order that are not free, or fewer if the catalogue runs out.
QStringList owned_emotes(int n) {
    QStringList out;
    for (const QString& id : Cosmetics::of_type("emote"))
        if (!Cosmetics::is_free(id) && out.size() < n)
            out << id;
    return out;
}
} // namespace

class TstEmoteMenu : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        Tr::instance().set_language("es");
        Palette::set_effects(1.0);
    }

    void builds_hidden_and_opens_with_the_emote_bar() {
        Stage s(owned_emotes(2));
        QCOMPARE(s.menu->name(), QString("MenuEmotes"));
        QVERIFY(!s.menu->isVisible());
        QVERIFY(s.menu->grid());
        QCOMPARE(s.menu->grid()->name(), QString("Emotes"));
        QCOMPARE(s.menu->grid()->columns(), EmoteMenu::COLUMNS);
        QCOMPARE(s.menu->mute_switch()->name(), QString("Silenciar"));
        auto box = std::dynamic_pointer_cast<StyleBoxFlat>(s.menu->theme_stylebox("panel"));
        QCOMPARE(box->border_color, Palette::YELLOW);

        s.menu->toggle();
        s.frame();
        QVERIFY(s.menu->isVisible());
        const QStringList bar = s.session->emote_bar();
        QCOMPARE(bar.size(), 5); // three free ones and two owned
        // Built from the session's bar, so a swapped pair fails as well as a missing button.
        QStringList expected;
        for (const QString& id : bar)
            expected << "Emote_" + Cosmetics::value(id);
        QCOMPARE(s.names(), expected);
        QVERIFY(s.all_enabled());
        for (int i = 0; i < bar.size(); ++i) {
            Button* b = s.menu->buttons()[i];
            QCOMPARE(b->toolTip(), CosmeticArt::display_name(bar[i]));
            QVERIFY(b->size().width() >= 28 && b->size().height() >= 28);
            QVERIFY(b->focusPolicy() == Qt::NoFocus);
            // Two owned emotes beside the free ones make this loop go through both colour choices.
            const QColor want =
                Cosmetics::is_free(bar[i]) ? Palette::NEON_CYAN : CosmeticArt::rarity_color(bar[i]);
            auto normal = std::dynamic_pointer_cast<StyleBoxFlat>(b->theme_stylebox("normal"));
            QCOMPARE(normal->border_color, want);
        }
        // 4 * 28 + 3 * 4 = 124: four buttons of the least width with three gaps of 4.
        QVERIFY(s.menu->size().width() >= 4 * 28 + 3 * 4);
    }

    // The cooldown lasts 3 s. The rows at 2.9 and 3.0 pin its edge: at exactly 3 s the emotes are
    // enabled again.
    void a_press_sends_closes_and_starts_the_cooldown_data() {
        QTest::addColumn<double>("later");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("1 s later") << 1.0 << false;
        QTest::newRow("2.9 s later") << 2.9 << false;
        QTest::newRow("3 s later") << 3.0 << true;
        QTest::newRow("10 s later") << 10.0 << true;
    }
    void a_press_sends_closes_and_starts_the_cooldown() {
        QFETCH(double, later);
        QFETCH(bool, enabled);
        Stage s;
        QSignalSpy chosen(s.menu, &EmoteMenu::emote_chosen);
        s.menu->toggle();
        // Lays the buttons out; the click position below is worked out from the first button's
        // place.
        s.frame();
        Button* first = s.menu->buttons().at(0);
        const QPointF at = first->mapToScene(first->local_rect().center());
        // The clock is moved only by hand, so this is also the time of the click, and ready_time()
        // must be exactly 3 s later.
        const double pressed_at = s.h.now();
        s.tree.feed_mouse(Qt::LeftButton, true, at);
        s.tree.feed_mouse(Qt::LeftButton, false, at);
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.at(0).at(0).toString(), s.session->emote_bar().at(0));
        QVERIFY(!s.menu->isVisible());
        QCOMPARE(s.menu->ready_time(), pressed_at + 3.0);
        s.h.pass_time(later);
        s.menu->toggle();
        s.frame();
        QVERIFY(s.menu->isVisible());
        QCOMPARE(enabled ? s.all_enabled() : s.all_disabled(), true);
    }

    void a_menu_opened_during_the_cooldown_stays_disabled() {
        Stage s;
        s.menu->toggle();
        // Emitted directly, with no mouse event, so this test needs no layout before the press.
        emit s.menu->buttons().at(1)->pressed();
        s.h.pass_time(1.0);
        s.menu->toggle();
        QVERIFY(s.all_disabled());
        s.h.pass_time(5.0); // still open: its buttons were decided when it opened
        s.frame();
        QVERIFY(s.all_disabled());
        // Closes and opens again. By now 6 s have passed since the press, more than the 3 s
        // cooldown, so the fresh opening enables the buttons.
        s.menu->toggle();
        s.menu->toggle();
        QVERIFY(s.all_enabled());
    }

    void offline_disables_emotes_but_not_the_mute_switch() {
        Stage s;
        s.session->edit().connection.online = false;
        s.session->edit().settings.mute_emotes = true;
        QSignalSpy own_toggle(s.menu->mute_switch(), &CheckBox::toggled);
        s.menu->toggle();
        QVERIFY(s.all_disabled());
        QVERIFY(s.menu->mute_switch()->is_pressed()); // taken from the session...
        QCOMPARE(own_toggle.count(), 0);              // ...without raising its toggle
        s.menu->mute_switch()->set_pressed(false);    // as a click does
        QCOMPARE(s.session->settings().mute_emotes, false);
        s.menu->mute_switch()->set_pressed(true);
        QCOMPARE(s.session->settings().mute_emotes, true);
    }

    // "first" lists only the leading names, not the whole bar. The third row picks owned[3], which
    // would not lead the bar by default, so a favourite has to be what moves it there.
    void favourites_lead_and_unowned_ones_fall_back_to_the_owned_data() {
        QTest::addColumn<QStringList>("favourites");
        QTest::addColumn<int>("owned");
        QTest::addColumn<QStringList>("first");
        const QStringList owned = owned_emotes(7);
        QTest::newRow("no favourites: first 8 owned")
            << QStringList{} << 7 << QStringList{"emote:gg", "emote:corazon", "emote:risa"};
        QTest::newRow("favourites not owned")
            << QStringList{"emote:no_existe"} << 7 << QStringList{"emote:gg", "emote:corazon"};
        QTest::newRow("owned favourites only")
            << QStringList{owned[3], "emote:risa"} << 7 << QStringList{owned[3], "emote:risa"};
    }
    void favourites_lead_and_unowned_ones_fall_back_to_the_owned() {
        QFETCH(QStringList, favourites);
        QFETCH(int, owned);
        QFETCH(QStringList, first);
        Stage s(owned_emotes(owned));
        s.session->edit().settings.favorite_emotes = favourites;
        s.menu->toggle();
        const QStringList names = s.names();
        QVERIFY(names.size() <= Session::EMOTE_BAR);
        for (int i = 0; i < first.size(); ++i)
            QCOMPARE(names.at(i), "Emote_" + Cosmetics::value(first[i]));
        // Without a usable favourite, three free and seven owned emotes make ten, cut to the bar's
        // eight. With usable favourites the bar holds just those, two in the third row.
        if (favourites.isEmpty() || favourites == QStringList{"emote:no_existe"})
            QCOMPARE(names.size(), 8);
        else
            QCOMPARE(names.size(), first.size());
    }

    void toggling_twice_only_hides() {
        Stage s;
        s.menu->toggle();
        // A copy of the pointers, so the comparison after closing fails even if equal-looking
        // buttons had been built anew.
        const QList<Button*> before = s.menu->buttons();
        s.menu->toggle();
        QVERIFY(!s.menu->isVisible());
        QCOMPARE(s.menu->buttons(), before);
        s.frame();
        for (Button* b : before)
            QVERIFY(b->parentItem() == s.menu->grid()); // nothing rebuilt or freed
        s.menu->toggle();                               // opening again rebuilds
        s.frame();
        QCOMPARE(s.menu->buttons().size(), before.size());
        QCOMPARE(s.menu->grid()->layout_children().size(), before.size());
    }

    // The rows fit a 20 px limit: 10 doubles to 20, 16 would become 32 and so stays, 32 shrinks to
    // 20, and the wide one stays because its 12 px width would become 24.
    void button_pictures_keep_whole_pixels_data() {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("shown");
        QTest::newRow("none") << QSize() << QSize();
        QTest::newRow("10 px doubles") << QSize(10, 10) << QSize(20, 20);
        QTest::newRow("16 px stays") << QSize(16, 16) << QSize(16, 16);
        QTest::newRow("32 px shrinks") << QSize(32, 32) << QSize(20, 20);
        QTest::newRow("wide") << QSize(12, 6) << QSize(12, 6);
    }
    void button_pictures_keep_whole_pixels() {
        QFETCH(QSize, picture);
        QFETCH(QSize, shown);
        QImage img;
        // A default QSize is invalid, so the "none" row leaves the image null. A null QImage has
        // size 0 x 0, which is what the last line expects for it.
        if (picture.isValid()) {
            img = QImage(picture, QImage::Format_RGBA8888);
            img.fill(Qt::red);
        }
        QCOMPARE(EmoteMenu::button_picture(img).size(), shown.isValid() ? shown : QSize(0, 0));
    }

    void renders_menu() {
        use_snapshot_dir();
        // Six owned and three free emotes exceed the bar's eight places, so the picture shows a
        // full menu.
        Stage s(owned_emotes(6));
        s.menu->setPos(10, 10);
        s.menu->toggle();
        s.frame();
        s.frame();
        // The menu sits at (10, 10), so 20 extra pixels leave a border of 10 on every side.
        const QSize view(s.menu->size().toSize() + QSize(20, 20));
        s.tree.setSceneRect(0, 0, view.width(), view.height());
        snapshot("emote_menu", s.tree, view, 4);
    }
};

QTEST_MAIN(TstEmoteMenu)
#include "tst_emote_menu.moc"
