#pragma once

#include "lobby_stage.h"

#include "engine/button.h"
#include "engine/label.h"
#include "ui/components/confirm_dialog.h"
#include "engine/resource_loader.h"
#include "engine/tr.h"
#include "ui/pass/pass_screen.h"
#include "ui/shop/shop_screen.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QTest>

// The lobby's scenes with the real shop and pass screens, on the scripted network: a welcomed
// player with `bits`, then the screen under test opened by its path.
struct ShopStage : LobbyStage {
    explicit ShopStage(const QSizeF& size = QSizeF(1280, 720),
                       const SessionHarness::Setup& setup = SessionHarness::Setup())
        : LobbyStage(size, setup) {
        engine::Tr::instance().set_language(setup.system_language);
        engine::ResourceLoader::register_scene(Screens::SHOP, [] { return new ShopScreen(); });
        engine::ResourceLoader::register_scene(Screens::PASS, [] {
            // A fixed day in season 1, for the rewards the client computes itself.
            return new PassScreen(nullptr, [] { return 1'790'000'000.0; });
        });
    }
    void welcome_with(qint64 bits, const QJsonArray& inventory = {}, const QJsonObject& pase = {}) {
        welcome({{"perfil", profile(bits, inventory, pase)}});
    }
    static QJsonObject profile(qint64 bits, const QJsonArray& inventory = {},
                               const QJsonObject& pase = {}) {
        QJsonObject p{{"nombre", "Tester"}, {"bits", bits}, {"inventario", inventory}};
        if (!pase.isEmpty())
            p.insert("pase", pase);
        return p;
    }
    void click(engine::Control* c) {
        QVERIFY(c);
        const QPointF at = c->mapToScene(c->local_rect().center());
        h.tree.feed_mouse(Qt::LeftButton, true, at);
        h.tree.feed_mouse(Qt::LeftButton, false, at);
        h.step();
    }
    // Time passes with the server's heartbeats arriving, so the connection stays up.
    void wait(double seconds, double frame = 0.25) {
        for (double left = seconds; left > 1e-9; left -= 5.0) {
            h.inject({{"t", "latido"}});
            h.advance(std::min(5.0, left), frame);
        }
    }
    // Presses a buy button; when the question opens, answers it. Whether it opened.
    bool buy_through(engine::Control* button, ConfirmDialog* dialog, bool confirm) {
        click(button);
        if (!dialog->isVisible())
            return false;
        click(confirm ? dialog->confirm_button() : dialog->cancel_button());
        return true;
    }
    // Every visible label's text that looks like a text key.
    QStringList raw_keys() {
        static const QRegularExpression key(QStringLiteral("^[A-Z][A-Z0-9]*(_[A-Z0-9]+)+$"));
        QStringList out;
        for (QGraphicsItem* i : h.tree.items()) {
            auto* label = dynamic_cast<engine::Label*>(i->toGraphicsObject());
            if (label && label->is_visible_in_tree() && key.match(label->text()).hasMatch())
                out << label->text();
        }
        return out;
    }
    ShopScreen* shop() const { return qobject_cast<ShopScreen*>(host.current()); }
    PassScreen* pass() const { return qobject_cast<PassScreen*>(host.current()); }
};

