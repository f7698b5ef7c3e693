// The plaza's head-up display against the real lobby and the Auth emulator: two players talk
// and send an emote through their popups and each sees it; one sits on a bench through the
// action button and the other sees it; seventeen players open a second plaza and the list
// shows both; the client bots walk their routine and nothing of theirs reaches the server.
#include "plaza_live_stage.h"

#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/label.h"
#include "engine/line_edit.h"
#include "engine/tr.h"
#include "ui/plaza/plaza_chat_panel.h"
#include "ui/plaza/plaza_hud.h"
#include "ui/plaza/plaza_list_panel.h"

#include <QJsonArray>
#include <QTest>

namespace {

void click(PlazaLive& live, PlazaClient& c, engine::Control* control) {
    const QPointF at = control->mapToScene(control->local_rect().center());
    c.h.tree.feed_mouse(Qt::LeftButton, true, at);
    c.h.tree.feed_mouse(Qt::LeftButton, false, at);
    live.run(0.05);
}

engine::Control* popup_part(PlazaClient& c, const QString& name) {
    engine::Control* open = c.plaza()->popups()->open();
    return open ? open->find<engine::Control>(name) : nullptr;
}

} // namespace

class TestPlazaHudLive : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(plaza_live_ready(),
                 "FIREBASE_AUTH_EMULATOR_HOST is not set: run through ./test.sh");
    }

    void chat_and_an_emote_reach_both() {
        PlazaLive live;
        std::shared_ptr<PlazaClient> ana, beto;
        QVERIFY(live.pair(ana, "Anahud", beto, "Betohud"));
        const QString a = ana->name(), b = beto->name();
        QVERIFY(live.meet(*ana, *beto));

        // A free line typed into Ana's chat popup: a bubble over her on both screens and a
        // line in Beto's open chat, as typed.
        click(live, *beto, beto->plaza()->hud()->button("Chat"));
        click(live, *ana, ana->plaza()->hud()->button("Chat"));
        auto* chat = static_cast<PlazaChatPanel*>(popup_part(*ana, "Chat"));
        QVERIFY(chat);
        const QString line = QStringLiteral("hola <i>CHAT_1</i>");
        chat->field()->set_text(QStringLiteral("  ") + line);
        click(live, *ana, chat->send_button());
        QVERIFY(live.run_until([&] { return ana->plaza()->bubble(a) && beto->plaza()->bubble(a); }));
        QCOMPARE(beto->plaza()->bubble(a)->find<engine::Label>("Texto")->text(), line);
        QVERIFY(live.run_until([&] {
            auto* open = static_cast<PlazaChatPanel*>(popup_part(*beto, "Chat"));
            if (!open)
                return false;
            for (QGraphicsItem* item : open->lines()->childItems())
                if (auto* l = dynamic_cast<engine::Label*>(item->toGraphicsObject());
                    l && l->text() == a + QStringLiteral(":  ") + line)
                    return true;
            return false;
        }));

        // An emote from Ana's emotes popup shows over her on both screens. The chat's shade
        // covers the HUD: a press on it closes the chat first.
        click(live, *ana, ana->plaza()->hud()->button("Emotes"));
        QVERIFY(!ana->plaza()->popups()->open());
        click(live, *ana, ana->plaza()->hud()->button("Emotes"));
        const QStringList bar = ana->session()->emote_bar();
        QVERIFY(!bar.isEmpty());
        auto* emote = static_cast<engine::Button*>(
            popup_part(*ana, QStringLiteral("Emote_") + bar.first().section(':', 1)));
        QVERIFY(emote);
        ana->plaza()->bubble(a)->release();
        beto->plaza()->bubble(a)->release();
        live.run(0.05);
        QVERIFY(!ana->plaza()->bubble(a) && !beto->plaza()->bubble(a));
        click(live, *ana, emote);
        QCOMPARE(ana->sent_of("emote").last().value("id").toString(), bar.first());
        QVERIFY(live.run_until([&] { return ana->plaza()->bubble(a) && beto->plaza()->bubble(a); }));
        QVERIFY(!beto->plaza()->bubble(a)->find<engine::Label>("Texto"));
    }

    // Ana walks to a bench, the action button offers to sit, and Beto sees her seated.
    void sitting_on_a_bench_is_seen() {
        PlazaLive live;
        std::shared_ptr<PlazaClient> ana, beto;
        QVERIFY(live.pair(ana, "Anabanca", beto, "Betobanca"));
        const QString a = ana->name();
        QVERIFY(live.run_until([&] { return beto->actor(a) != nullptr; }));
        // Beside the left bench, as if walked there: the upload carries it to the hub.
        ana->plaza()->actors[a].feet = QPointF(171, 240);
        live.run(0.5);
        engine::Button* use = ana->plaza()->hud()->action();
        QVERIFY(use->is_visible_in_tree());
        QCOMPARE(use->text(), engine::Tr::t("PLAZA_ACT_SIT"));
        click(live, *ana, use);
        QCOMPARE(ana->actor(a)->seat, 0);
        QVERIFY(live.run_until([&] { return beto->actor(a) && beto->actor(a)->seat == 0; }));
        QCOMPARE(beto->actor(a)->feet, PlazaGeometry::seat_point(0));
        QCOMPARE(ana->sent_of("plaza_sentarse").size(), 1);
    }

    // A plaza holds sixteen: the seventeenth player opens the second, and its list shows both.
    void a_seventeenth_player_opens_a_second_plaza() {
        PlazaLive live;
        QList<std::shared_ptr<PlazaClient>> crowd;
        for (int i = 0; i < 16; ++i) {
            auto c = live.join(QStringLiteral("Gente%1").arg(i));
            QVERIFY(c);
            c->session()->enter_plaza();
            crowd.append(c);
        }
        QVERIFY(live.run_until([&] {
            for (const auto& c : crowd)
                if (c->session()->plaza().info.isEmpty())
                    return false;
            return true;
        }));
        auto last = live.join("Ultimo");
        QVERIFY(last);
        QVERIFY(live.enter(*last));
        QCOMPARE(last->session()->plaza().info.value("numero").toInt(), 2);
        QCOMPARE(last->plaza()->hud()->title()->text(), engine::Tr::t("PLAZA_TITLE", {{"numero", 2}}));
        click(live, *last, last->plaza()->hud()->button("Plazas"));
        auto* list = static_cast<PlazaListPanel*>(popup_part(*last, "ListaPlazas"));
        QVERIFY(list);
        QVERIFY(live.run_until([&] { return !list->loading(); }));
        QVERIFY(list->go_button(1));
        QVERIFY(list->go_button(2));
        QCOMPARE(list->go_button(1)->text(), engine::Tr::t("PLAZA_LIST_FULL"));
        QVERIFY(list->go_button(1)->is_disabled());
        QCOMPARE(list->go_button(2)->text(), engine::Tr::t("PLAZA_LIST_HERE"));
    }

    // Alone with one other player, four client bots walk the plaza on their own; the only
    // positions sent are the player's.
    void client_bots_walk_their_routine() {
        PlazaLive live;
        std::shared_ptr<PlazaClient> ana, beto;
        QVERIFY(live.pair(ana, "Anabots", beto, "Betobots"));
        QVERIFY(live.run_until([&] { return ana->actor(beto->name()) != nullptr; }));
        QMap<QString, QPointF> start;
        for (const PlazaActor& f : ana->plaza()->actors)
            if (f.bot)
                start[f.name] = f.feet;
        QCOMPARE(start.size(), 4);
        live.run(15.0);
        int walked = 0;
        for (const PlazaActor& f : ana->plaza()->actors)
            if (f.bot && start.contains(f.name))
                walked += f.feet != start.value(f.name);
        QVERIFY(walked >= 2);
        // Bots are this client's alone: Beto's screen has its own, and no bot reached the hub.
        for (const QJsonValue player : beto->session()->plaza().info.value("jugadores").toArray())
            QVERIFY(!start.contains(player.toObject().value("nombre").toString()));
        QVERIFY(ana->sent_of("plaza_mover").isEmpty());
    }
};

QTEST_MAIN(TestPlazaHudLive)
#include "tst_plaza_hud_live.moc"
