#pragma once

#include "client/support/session_harness.h"
#include "support/snapshot.h"
#include "engine/button.h"
#include "engine/label.h"
#include "engine/scene_tree.h"
#include "ui/game/pvp_table.h"
#include "ui/motion.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>

// A duel table on a Session of its own (the client tests' harness), at a chosen screen size,
// with helpers to choose a move through the table's own presses and to save a picture.
struct DuelStage {
    SessionHarness h;
    PvpTable* table = nullptr;
    QSize size;

    explicit DuelStage(QSize screen = QSize(1280, 720)) : size(screen) {
        h.tree.setSceneRect(0, 0, size.width(), size.height());
    }
    ~DuelStage() { Motion::reduced = false; }

    Session* session() const { return h.session; }
    PvpTable* open() {
        table = new PvpTable;
        h.tree.screen_root()->add_child(table);
        table->set_size(QSizeF(size));
        h.step();
        return table;
    }
    // A practice duel against the computer, offline, with the table open on it.
    PvpTable* open_practice() {
        session()->edit().settings.player_name = QStringLiteral("Ana");
        if (!session()->start_practice(QStringLiteral("pvp")))
            return nullptr;
        return open();
    }
    template <class T = engine::Control> T* find(const QString& name) const {
        return table ? table->find<T>(name) : nullptr;
    }
    QString text_of(const QString& name) const {
        auto* l = find<engine::Label>(name);
        return l ? l->text() : QString();
    }
    // The shown value of a resistance row.
    int shown(const QString& row) const {
        auto* r = find<engine::Control>(row);
        auto* l = r ? r->find<engine::Label>(QStringLiteral("Valor")) : nullptr;
        return l ? l->text().section(QLatin1Char('/'), 0, 0).trimmed().toInt() : -1;
    }
    // One move through the table's presses: an attack with the first free card, else the
    // shield, else the wildcard. Whether a move was sent.
    bool choose_a_move() {
        if (!table || !table->can_choose())
            return false;
        const QJsonObject v = session()->match().pvp_state;
        const QString blocked = v.value("carta_bloqueada").toString();
        for (const QJsonValue& c : v.value("mano").toArray()) {
            const QString name = c.toObject().value("malware").toString();
            if (name == blocked)
                continue;
            table->press_hand_card(name);
            table->press_action(QStringLiteral("ataque"));
            table->press_confirm();
            if (table->sent())
                return true;
            break;
        }
        for (const QString kind : {"av", "comodin"}) {
            if (table->choice().mode != kind)
                table->press_action(kind);
            table->press_confirm();
            if (table->sent())
                return true;
        }
        return false;
    }
    QImage grab() { return h.tree.grab(size); }
    void snapshot(const QString& name) { ::snapshot(name, h.tree, size); }
};
