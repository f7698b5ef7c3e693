#pragma once

// The plaza screen on a scripted hub (Session on the scripted network, lobby_stage.h): the
// records the hub sends, built by person()/plaza_of()/action(), and the screen under test.
//
//   PlazaStage s;                 // welcomed, the plaza screen open, "plaza_entrar" sent
//   s.enter_two();                // Ana (the player) and Beto in plaza 1
//   s.h.handle(action("sentarse", "Beto", {{"asiento", 1}}));
//   s.actor("Beto")->seat ...
#include "lobby_stage.h"

#include "engine/node.h"
#include "ui/kit/crisp_text.h"
#include "ui/plaza/plaza_screen.h"
#include "ui/text_floor.h"

#include <QGraphicsItem>
#include <QJsonArray>

inline QJsonObject person(const QString& name, double x, double y, const QJsonObject& extra = {}) {
    QJsonObject p{{"nombre", name}, {"x", x}, {"y", y}, {"color", "azul"}, {"asiento", -1}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        p.insert(it.key(), it.value());
    return p;
}

inline QJsonObject plaza_of(int number, const QString& me, const QJsonArray& people) {
    return {{"t", "plaza"},     {"numero", number},  {"capacidad", 16},
            {"tu_nombre", me},  {"jugadores", people}, {"conectados", 3}};
}

inline QJsonObject action(const QString& kind, const QString& name, const QJsonObject& extra = {}) {
    QJsonObject a{{"t", "plaza_accion"}, {"tipo", kind}, {"nombre", name}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        a.insert(it.key(), it.value());
    return a;
}

// Session on a scripted hub with the real plaza screen open.
struct PlazaStage : LobbyStage {
    // With `text_floor`, texts below 10 px are shown at 10 as in the program (for pictures).
    explicit PlazaStage(const QSizeF& view = QSizeF(1280, 720), const QString& language = "es",
                        bool text_floor = false)
        : LobbyStage(view, in_language(language)) {
        if (text_floor) {
            auto* floor = new TextFloor();
            floor->set_fit([](int size) { return CrispText::fit(size); });
            h.tree.addItem(floor);
        }
        engine::ResourceLoader::register_scene(Screens::PLAZA, [] { return new PlazaScreen(7); });
        welcome();
        open(Screens::PLAZA);
    }
    PlazaScreen* plaza() const { return qobject_cast<PlazaScreen*>(host.current()); }
    // Ana (the player) and Beto in plaza 1.
    void enter_two() {
        h.handle(plaza_of(1, "Ana", {person("Ana", 100, 200), person("Beto", 300, 250)}));
        h.step();
    }
    int coins() const {
        int n = 0;
        for (QGraphicsItem* item : plaza()->world()->childItems())
            if (auto* node = engine::NodeBase::of(item); node && node->name() == "Moneda")
                ++n;
        return n;
    }
    const PlazaActor* actor(const QString& name) const {
        const auto it = plaza()->actors.constFind(name);
        return it == plaza()->actors.constEnd() ? nullptr : &*it;
    }
};
