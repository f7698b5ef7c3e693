#pragma once

#include "lobby_stage.h"
#include "support/snapshot_dir.h"

#include "engine/label.h"
#include "engine/resource_loader.h"
#include "engine/scene_tree.h"
#include "engine/tr.h"
#include "ui/career/career_screen.h"
#include "ui/motion.h"
#include "ui/palette.h"
#include "ui/ranking/ranking_screen.h"
#include "ui/salas/salas_screen.h"

#include <QRegularExpression>
#include <QTest>

#include <ctime>
#include <functional>

// The lobby's stage with the real ranking, career and event rooms screens registered: a
// welcomed Session on the scripted network opens one of them and steps its frames.
struct PlayerStage : LobbyStage {
    explicit PlayerStage(const QSizeF& size = QSizeF(1280, 720),
                         const SessionHarness::Setup& setup = SessionHarness::Setup())
        : LobbyStage(size, setup) {
        using engine::ResourceLoader;
        ResourceLoader::register_scene(Screens::RANKING, [] { return new RankingScreen(); });
        ResourceLoader::register_scene(Screens::CAREER, [] { return new CareerScreen(); });
        ResourceLoader::register_scene(Screens::SALAS, [] { return new SalasScreen(); });
        Motion::reduced = true;
    }
    ~PlayerStage() { Motion::reduced = false; }

    template <class T> T* screen() const { return dynamic_cast<T*>(host.current()); }
    template <class T> T* part(const QString& name) const {
        auto* root = dynamic_cast<engine::Control*>(host.current());
        return root ? root->find<T>(name) : nullptr;
    }
    // Welcomed, with the language set first and the screen opened.
    void enter(const QString& path, const QString& language = QStringLiteral("es"),
               const QJsonObject& welcome_extra = {}) {
        h.session->set_language(language);
        welcome(welcome_extra);
        open(path);
    }
    void click(engine::Control* c) { click_at(c->mapToScene(c->local_rect().center())); }
    void click_at(const QPointF& at) {
        h.tree.feed_mouse(Qt::LeftButton, true, at);
        h.tree.feed_mouse(Qt::LeftButton, false, at);
        h.step();
        h.step();
    }
    // Every visible label whose text reads like a text key (upper snake case).
    QStringList raw_keys() {
        static const QRegularExpression key(QStringLiteral("^[A-Z][A-Z0-9]*(_[A-Z0-9]+)+$"));
        QStringList out;
        for (QGraphicsItem* item : h.tree.items()) {
            auto* label = dynamic_cast<engine::Label*>(item->toGraphicsObject());
            if (label && label->isVisible() && key.match(label->text()).hasMatch())
                out << label->text();
        }
        return out;
    }
};

// The phone and desktop sizes and the two languages every screen is looked at in.
inline void add_picture_rows(const QString& screen) {
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QSize>("size");
    for (const QString& lang : {QStringLiteral("es"), QStringLiteral("en")})
        for (const QSize& size : {QSize(1280, 720), QSize(844, 390), QSize(390, 844)})
            QTest::newRow(qPrintable(QStringLiteral("%1_%2_%3x%4")
                                         .arg(screen, lang)
                                         .arg(size.width())
                                         .arg(size.height())))
                << lang << size;
}

// The device's time zone, as the C library reads it (an IANA name such as "Europe/Madrid").
inline void set_zone(const char* tz) {
    qputenv("TZ", tz);
    tzset();
}

// For cleanup(): Spanish and UTC again, whatever the test function set.
inline void restore_language_and_zone() {
    engine::Tr::instance().set_language(QStringLiteral("es"));
    set_zone("UTC");
}
