#pragma once

#include "core/rng.h"
#include "ui/plaza/plaza_actor.h"
#include "ui/plaza/plaza_raid.h"

#include <QHash>
#include <QMap>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

namespace engine {
class Control;
class Node;
} // namespace engine

// The plaza screen's state that its concerns share (figures, spots, raid, popups, search,
// uploads). Plain data: PlazaScreen holds it as its own members and each concern of the screen
// reads and writes its part. Times are screen time, positions art pixels.
struct PlazaModel {
    // Figures by name; the own one is actors[own_name] once a snapshot made it.
    // An ordered map: references stay valid while figures come and go, and walks are seeded
    // in a fixed order.
    QMap<QString, PlazaActor> actors;
    QString near;   // the spot the own figure stands at
    QString attack; // raid phase: "", "alerta", "ataque" or "fin", as `raid` has it
    PlazaRaid raid;
    bool preview = false; // set before the screen enters the tree

    QString own_name;
    int number = 0; // the plaza's number, 0 before a snapshot
    double time = 0.0;
    Rng rng;
    QStringList bot_looks; // bot i always wears look i

    bool playing = false; // the own figure is inside an arcade game
    QPointer<engine::Control> popup;
    QString popup_kind; // "juego", "kiosco", "consejo", "records", "buscar", "chat", ...
    bool wishing = false; // a coin is in the air
    bool found = false;   // a match or room was found
    bool leaving = false;
    bool gift_hinted = false;
    bool navidad = false; // fixed when the screen enters the tree

    QPointF last_sent{-1.0, -1.0};
    double send_left = 0.0;
    std::optional<QPointF> walk_target;
    QPointF stick_dir;
    int match_size = 4;
    double search_time = 0.0;
    bool search_showing = false; // the search bar is up (a found match pauses on it)

    PlazaActor* own() {
        auto it = actors.find(own_name);
        return own_name.isEmpty() || it == actors.end() ? nullptr : &*it;
    }
    const PlazaActor* own() const {
        auto it = actors.constFind(own_name);
        return own_name.isEmpty() || it == actors.constEnd() ? nullptr : &*it;
    }
    PlazaActor* actor(const QString& name) {
        auto it = actors.find(name);
        return it == actors.end() ? nullptr : &*it;
    }
    int people() const {
        int n = 0;
        for (const PlazaActor& a : actors)
            n += a.bot ? 0 : 1;
        return n;
    }
};
