#pragma once

#include "engine/control.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPointer>

namespace engine {
class Tween;
}

// A small living picture of the player's friends: their netizens side by side on a neon floor
// in front of a night city, each named under its feet, in a pose that tells its state; offline
// friends are greyed and little "z" letters rise over them. Dark "?" placeholders fill the
// places up to four. It draws only: it takes no pointer input and sends nothing.
//
// Children, rebuilt by show_friends: one plain control per place, first the friends in the
// order given, then the placeholders "LugarLibre0", "LugarLibre1"...; each holds a netizen
// sprite "Dededod" and a label "Nombre". The rules live in FriendsPlazaLayout.
class FriendsPlaza : public engine::Control {
    Q_OBJECT
public:
    static constexpr const char* SPRITE_NAME = "Dededod";
    static constexpr const char* TAG_NAME = "Nombre";
    static constexpr const char* FREE_PLACE = "LugarLibre%1";

    explicit FriendsPlaza(const QString& name = QStringLiteral("Plaza"));

    // Friend entries as in the friends record ("nombre", "estado", "netizen", "estilo"); only
    // the first six are shown.
    void show_friends(const QJsonArray& friends);

    const QList<QJsonObject>& shown() const { return _shown; }
    QList<engine::Control*> places() const { return _places; }
    double time() const { return _time; }
    void set_time(double seconds);
    bool sleeping_loop_running() const;

protected:
    void _on_resized() override { _layout(); }
    void _draw(QPainter* painter) override;

private:
    engine::Control* _friend_place(const QJsonObject& entry, int index);
    engine::Control* _free_place(const QString& look, int index);
    void _clear();
    void _layout();
    void _restart_loop();
    void _draw_city(QPainter* painter) const;
    void _draw_floor(QPainter* painter, int floor) const;
    void _draw_sleep(QPainter* painter) const;

    QList<QJsonObject> _shown;
    QList<engine::Control*> _places;
    double _time = 0.0;
    QPointer<engine::Tween> _loop;
};
