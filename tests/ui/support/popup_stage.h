#pragma once

#include "client/net_client.h"
#include "client/session.h"
#include "engine/control.h"
#include "engine/node.h"
#include "engine/panel.h"
#include "engine/scene_tree.h"
#include "engine/style_box_flat.h"
#include "support/snapshot.h"
#include "ui/palette.h"

#include <QDir>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QTemporaryDir>

#include <memory>

// A socket that is open at once and records every frame the client sends.
class OpenSocket : public NetClient::Socket {
public:
    explicit OpenSocket(std::shared_ptr<QList<QByteArray>> log) : _log(std::move(log)) {}
    bool open(const QUrl&) override {
        _state = State::Open;
        return true;
    }
    void close() override { _state = State::Closed; }
    State state() const override { return _state; }
    void send_text(const QByteArray& utf8) override { _log->append(utf8); }
    QList<QByteArray> take_frames() override { return {}; }

private:
    std::shared_ptr<QList<QByteArray>> _log;
    State _state = State::Closed;
};

// A 480 x 300 screen in the tree's screen root, with a "Session" node whose sends are
// recorded; the frame clock and the session's clock move together.
struct PopupStage {
    QTemporaryDir dir;
    double now = 100.0;
    engine::SceneTree tree;
    Session* session = nullptr;
    engine::Control* screen = new engine::Control(QStringLiteral("Pantalla"));
    std::shared_ptr<QList<QByteArray>> log = std::make_shared<QList<QByteArray>>();

    explicit PopupStage(bool with_session = true) {
        if (with_session) {
            Session::Options o;
            o.data_dir = dir.path();
            o.clock = [this] { return now; };
            o.phone = false;
            o.ios = false;
            o.system_language = QStringLiteral("es");
            auto log_ref = log;
            o.socket_factory = [log_ref] { return std::make_unique<OpenSocket>(log_ref); };
            session = new Session(o);
            tree.add_child(session);
        }
        auto* backdrop = new engine::Panel(QStringLiteral("Fondo"));
        backdrop->add_stylebox_override("panel", engine::StyleBoxFlat::make(Palette::BACKGROUND));
        backdrop->set_full_rect();
        backdrop->set_mouse_filter(engine::Control::MouseFilter::Ignore);
        screen->add_child(backdrop);
        tree.screen_root()->add_child(screen);
        screen->set_size(QSizeF(480, 300));
        tree.setSceneRect(0, 0, 480, 300);
        if (session) {
            session->go_online();
            frames(3);
        }
        frames(2);
    }
    void frame(double dt = 1.0 / 60) {
        now += dt;
        tree.clock()->step(dt);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }
    // Frames of 1/60 s until `seconds` have passed.
    void advance(double seconds) {
        const int n = int(seconds * 60.0 + 0.5);
        frames(n);
    }
    // Every message sent of this type, oldest first.
    QList<QJsonObject> sent(const QString& type) const {
        QList<QJsonObject> out;
        for (const QByteArray& frame : *log) {
            const QJsonObject m = QJsonDocument::fromJson(frame).object();
            if (m.value("t").toString() == type)
                out.append(m);
        }
        return out;
    }
    void click(engine::Control* c) { click_at(c->mapToScene(c->local_rect().center())); }
    void click_at(const QPointF& at) {
        tree.feed_mouse(Qt::LeftButton, true, at);
        tree.feed_mouse(Qt::LeftButton, false, at);
        frames(2);
    }
    // Writes the view, enlarged, when ZV_SNAPSHOT_DIR is set.
    bool snapshot(const QString& name, int scale = 2) {
        return ::snapshot(name, tree, QSize(480, 300), scale);
    }
};
