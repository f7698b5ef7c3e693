#pragma once

// The hostile server's stage, shared by its test and its benchmark: Session on the scripted
// network with the registered screens, each fed real server messages and then a table of
// altered ones (counts and indices far out, lists and texts at and past the bounds, 1 MB
// texts, floods of new keys). The stage keeps each frame's thread CPU time beyond what the
// same real messages cost: the test holds it to a budget scaled for its build, the benchmark
// reports it against the goal. The socket-level cases (huge and endless frames, the long token) are in
// tst_hostile_socket.
#include "client/message_bounds.h"
#include "client/support/session_harness.h"
#include "engine/button.h"
#include "engine/resource_loader.h"
#include "engine/screen_host.h"
#include "hostile_messages.h"
#include "net/wire_limits.h"
#include "process_meters.h"
#include "ui/client_program.h"
#include "ui/screen_registry.h"
#include "ui/screens.h"

#include <QImage>
#include <QJsonArray>
#include <QPainter>
#include <QPointer>

#include <functional>

namespace hostile {

#ifdef __SANITIZE_ADDRESS__
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

// The heap in use: under AddressSanitizer its own count (freed memory waits in its quarantine,
// which the resident size would count), otherwise the resident size.
inline qint64 memory_mb() {
#ifdef __SANITIZE_ADDRESS__
    return qint64(__sanitizer_get_current_allocated_bytes() >> 20);
#else
    return rss_mb();
#endif
}

// One flood: `count` messages made by `make`, `per_frame` of them in each frame.
struct Flood {
    QString name;
    int count = 0;
    int per_frame = 1;
    std::function<QJsonObject(int)> make;
};

inline QList<Flood> common_floods() {
    return {
        {"error with a 1 MB code", 1, 1,
         [](int) { return QJsonObject{{"t", "error"}, {"codigo", long_text(1 << 20)}}; }},
        {"name change of 10,000 characters", 1, 1,
         [](int) { return QJsonObject{{"t", "nombre_cambiado"}, {"nombre", long_text(10000)}}; }},
        {"maintenance far away", 1, 1,
         [](int) { return QJsonObject{{"t", "mantenimiento"}, {"segundos", 1e300}}; }},
        {"ranking scopes, each new", 60, 20,
         [](int i) {
             QJsonObject page = real_messages().value("ranking");
             page.insert("alcance", QStringLiteral("alcance%1").arg(i));
             return page;
         }},
        {"notices", 30, 5,
         [](int i) {
             return QJsonObject{{"t", "regalo"},
                                {"items", QJsonArray{QStringLiteral("color:c%1").arg(i)}}};
         }},
        {"room chat lines", 60, 5,
         [](int i) {
             return QJsonObject{{"t", "chat"},
                                {"nombre", QStringLiteral("N%1").arg(i)},
                                {"texto", long_text(WireLimits::CHAT_LINE)}};
         }},
    };
}

// A registered screen, the real messages that set it up and those it is attacked with.
struct ScreenCase {
    QString path;
    QStringList setup;
    QStringList attacked;
    QList<Flood> floods;
    // A screen that takes no input (the loading screen) must still move on at this real
    // message afterwards, in place of answering a click.
    QString moves_on_at = {};
};

// Every registered screen.
inline QList<ScreenCase> screen_cases() {
    const Flood arrivals{"plaza arrivals, each new", 60, 5, [](int i) {
                             return QJsonObject{
                                 {"t", "plaza_entra"},
                                 {"jugador", QJsonObject{{"nombre", QStringLiteral("P%1").arg(i)},
                                                         {"x", 100 + i % 800},
                                                         {"y", 300},
                                                         {"color", "azul"},
                                                         {"asiento", -1}}}};
                         }};
    const Flood plaza_chat{"plaza chat lines", 60, 5, [](int i) {
                               return QJsonObject{{"t", "chat"},
                                                  {"plaza", 1},
                                                  {"nombre", QStringLiteral("N%1").arg(i)},
                                                  {"texto", "hola"}};
                           }};
    const Flood views{"duel views, each new", 6, 1, [](int i) {
                          QJsonObject v = real_messages().value("estado_pvp");
                          v.insert("ronda", 1 + i % 15);
                          v.insert("tiempo_ronda", double(i % 40));
                          return v;
                      }};
    const Flood trivia_views{"trivia views, each new", 8, 1, [](int i) {
                                 QJsonObject v = real_messages().value("estado");
                                 v.insert("ronda", 1 + i % 15);
                                 v.insert("tiempo_turno", double(i % 30));
                                 return v;
                             }};
    return {
        {ScreenRegistry::START, {}, {"perfil"}, {}},
        {Screens::LOGIN, {}, {"perfil"}, {}},
        {Screens::MAIN_LOBBY, {"ranking", "amigos"},
         {"en_cola", "ranking", "amigos", "perfil", "solicitud_amistad", "mapa_jugadores"},
         {}},
        {Screens::PRIVATE_ROOMS, {"sala"}, {"sala", "chat", "sello"}, {}},
        {Screens::SALAS, {"salas"}, {"salas", "perfil"}, {}},
        {Screens::LOADING, {"cargando"}, {"cargando", "perfil"}, {}, "estado"},
        {Screens::RANKING, {"ranking"}, {"ranking"}, {}},
        {Screens::FRIENDS, {"amigos"}, {"amigos", "solicitud_amistad"}, {}},
        {Screens::GAME, {"estado"}, {"estado", "evento"}, {trivia_views}},
        {Screens::PVP, {"estado_pvp"}, {"estado_pvp", "evento_pvp"}, {views}},
        {Screens::SHOP, {"tienda"}, {"tienda", "perfil"}, {}},
        {Screens::PASS, {"pase"}, {"pase", "perfil"}, {}},
        {Screens::CAREER, {"carrera"}, {"carrera", "perfil"}, {}},
        {Screens::PLAZA, {"plaza"},
         {"plaza", "plaza_entra", "plaza_mover", "plazas", "minijuego_records"},
         {arrivals, plaza_chat}},
    };
}

// Session with every registered screen on the scripted network, drawn into a picture each
// frame as the window would.
struct HostileStage {
    // A frame is slow past this much thread CPU time beyond the real messages' own cost.
    static constexpr double FRAME_MS = 50.0;
    // What a frame may take here before it is listed as slow.
    double budget_ms = FRAME_MS;
    // Longer than any show a screen plays on a message (the jackpot takes about three seconds).
    static constexpr double SETTLE_SECONDS = 6.0;

    SessionHarness h{setup()};
    engine::ScreenHost host{&h.tree};
    QImage canvas{1280, 720, QImage::Format_ARGB32_Premultiplied};
    double worst_ms = 0.0;
    QString worst_what;
    QStringList slow;

    static SessionHarness::Setup setup() {
        SessionHarness::Setup s;
        s.services = ClientProgram::services();
        return s;
    }
    HostileStage() {
        engine::ResourceLoader::reset();
        ScreenRegistry::register_all();
        host.set_viewport_size(QSizeF(1280, 720));
        h.tree.setSceneRect(0, 0, 1280, 720);
        h.session->set_screen_host(&host);
        h.session->go_online();
        h.connect_and_welcome(real_messages().value("bienvenida"));
    }
    ~HostileStage() { h.session->set_screen_host(nullptr); }

    // One frame: the network's messages, the screen's work and its drawing, timed against
    // the budget plus what the screen's own work on the same real messages costs (`own_ms`).
    double frame(const QString& what, double own_ms = 0.0) {
        const double from = thread_cpu_ms();
        h.step();
        QPainter p(&canvas);
        h.tree.render(&p, QRectF(canvas.rect()), QRectF(canvas.rect()));
        p.end();
        const double took = thread_cpu_ms() - from;
        const double over = took - 1.5 * own_ms;
        if (over > budget_ms && slow.size() < 20)
            slow.append(QStringLiteral("%1 (%2 ms, the real one %3 ms)")
                            .arg(what)
                            .arg(took, 0, 'f', 1)
                            .arg(own_ms, 0, 'f', 1));
        if (over > worst_ms) {
            worst_ms = over;
            worst_what = what;
        }
        return took;
    }
    // The cost of the two frames that take one real message of a type, the dearer of three.
    double own_cost(const QString& type) {
        if (!_own.contains(type)) {
            double most = 0.0;
            for (int i = 0; i < 2; ++i) {
                h.inject(real_messages().value(type));
                most = std::max(most, frame(QStringLiteral("real ") + type, 1e9));
                most = std::max(most, frame(QStringLiteral("real ") + type, 1e9));
            }
            _own.insert(type, most);
        }
        return _own.value(type);
    }
    void show(const ScreenCase& c) {
        for (const QString& type : c.setup)
            h.inject(real_messages().value(type));
        frame("setup");
        host.change_to(c.path);
        for (int i = 0; i < 3; ++i)
            frame("entry");
    }
    void send(const QString& what, const QList<QJsonObject>& messages, double own_ms) {
        for (const QJsonObject& m : messages)
            h.inject(m);
        frame(what, own_ms);
        frame(what, own_ms);
    }
    int items() const { return int(h.tree.items().size()); }

    // Every altered message of the screen's types, each real one again afterwards, then the
    // floods; the screen is shown again whenever a message moved it on. The frames are timed
    // from the first attack: building the screen is not the server's doing. Whether every
    // attacked type had a real message to alter.
    bool attack(const ScreenCase& c) {
        const auto again = [&] {
            if (host.current_path() != c.path)
                show(c);
        };
        again();
        for (const QString& type : c.attacked)
            if (!real_messages().contains(type))
                return false;
        const QList<Flood> floods = common_floods() + c.floods;
        // What the screen's own work on real messages costs, before anything is counted.
        for (const QString& type : c.attacked)
            own_cost(type);
        for (const Flood& flood : floods)
            if (real_messages().contains(type_of(flood)))
                own_cost(type_of(flood));
        again();
        worst_ms = 0.0;
        worst_what.clear();
        slow.clear();
        const auto accepted = [](const QJsonObject& m) { return MessageBounds::check(m).isEmpty(); };
        for (const QString& type : c.attacked) {
            const double own = own_cost(type);
            for (const Batch& b : batches_of(real_messages().value(type), accepted)) {
                again();
                send(b.name, b.messages, own);
            }
            send(type, {real_messages().value(type)}, own);
        }
        for (const Flood& flood : floods) {
            again();
            const double own = real_messages().contains(type_of(flood)) ? own_cost(type_of(flood)) : 0.0;
            for (int i = 0; i < flood.count;) {
                int n = 0;
                for (; n < flood.per_frame && i < flood.count; ++n, ++i)
                    h.inject(flood.make(i));
                frame(flood.name, n * own);
            }
            frame(flood.name, flood.per_frame * own);
        }
        again();
        return true;
    }

    // After the screen's shows have run their course (a jackpot dims the screen and takes the
    // taps for a few seconds), presses the buttons a player can reach (nothing that stops the
    // mouse lies over their middle), from the top down, until one answers; a press on a popup's
    // veil may only close the popup. Whether one did. A screen without buttons (the intro) must
    // move on at a tap.
    bool answers_a_click() {
        h.advance(SETTLE_SECONDS);
        frame("click");
        QList<QPointer<engine::Button>> buttons;
        for (QGraphicsItem* item : h.tree.items(Qt::DescendingOrder)) {
            auto* button = dynamic_cast<engine::Button*>(item->toGraphicsObject());
            if (button && button->is_visible_in_tree() && !button->is_disabled())
                buttons.append(button);
        }
        int pressed = 0;
        QObject counting;
        for (const QPointer<engine::Button>& button : buttons)
            QObject::connect(button, &engine::Button::pressed, &counting, [&pressed] { ++pressed; });
        int tries = 0;
        for (const QPointer<engine::Button>& button : buttons) {
            if (!button || !reachable(button) || ++tries > 10)
                continue;
            const QPointF at = button->mapToScene(button->local_rect().center());
            h.tree.feed_mouse(Qt::LeftButton, true, at);
            h.tree.feed_mouse(Qt::LeftButton, false, at);
            frame("click");
            if (pressed > 0)
                return true;
        }
        if (tries > 0)
            return false;
        const QString before = host.current_path();
        h.tree.feed_mouse(Qt::LeftButton, true, QPointF(640, 360));
        h.tree.feed_mouse(Qt::LeftButton, false, QPointF(640, 360));
        for (int i = 0; i < 120 && host.current_path() == before; ++i)
            h.step();
        return host.current_path() != before;
    }

    // Whether the real message of `type` takes the screen elsewhere within ten seconds.
    bool moves_on_at(const QString& type) {
        const QString before = host.current_path();
        h.inject(real_messages().value(type));
        for (int i = 0; i < 600 && host.current_path() == before; ++i)
            h.step();
        return host.current_path() != before;
    }

private:
    static QString type_of(const Flood& flood) { return flood.make(0).value("t").toString(); }

    // Visible, on the picture, and the first item under its middle that stops the mouse (a
    // control that passes it on does not).
    bool reachable(engine::Button* button) const {
        if (!button->is_visible_in_tree())
            return false;
        const QPointF at = button->mapToScene(button->local_rect().center());
        if (!QRectF(canvas.rect()).contains(at))
            return false;
        for (QGraphicsItem* item : h.tree.items(at, Qt::IntersectsItemShape, Qt::DescendingOrder)) {
            if (item == button || button->isAncestorOf(item))
                return true;
            auto* control = dynamic_cast<engine::Control*>(item->toGraphicsObject());
            const bool passes =
                control && control->mouse_filter() == engine::Control::MouseFilter::Pass;
            if ((item->acceptedMouseButtons() & Qt::LeftButton) && !passes)
                return false;
        }
        return false;
    }

    QHash<QString, double> _own;
};

} // namespace hostile
