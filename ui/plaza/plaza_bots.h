#pragma once

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

class PlazaGround;
struct PlazaActor;
struct PlazaModel;

// The client-only bots that liven up a thin plaza: how many there are, who they are, and the
// routine each follows (wander, play at a cabinet, go through the portal, toss a coin, sit on
// a bench, fetch a snack, emote, say a line). Rules on the shared model with its seeded
// generator; the screen makes and frees the bots' nodes, steps their walking and shows what a
// bot does from the events returned here. Nothing of a bot ever reaches the server.
class PlazaBots {
public:
    static constexpr double SPEED_SHARE = 0.7; // bots walk at this share of a player's speed
    static constexpr int MAX_BOTS = 14;

    // A bot to create: its name, the index of its look (and name), its pet ("" for none), its
    // place and its first pause.
    struct NewBot {
        QString name;
        int index = 0;
        QString pet;
        QPointF feet;
        double think = 1.0;
    };
    struct Roster {
        QStringList remove;
        QList<NewBot> add;
    };

    // What a bot does that the screen shows: a line (a text key) or an emote over it, a snack
    // in its hand, a coin into the fountain, going through the portal or coming back.
    struct Event {
        enum class Kind { Say, Emote, Snack, Coin, Gone, Back };
        Kind kind;
        QString bot;
        QString value; // the text key, the emote id or the snack
    };

    PlazaBots(PlazaModel& model, const PlazaGround& ground) : _model(model), _ground(ground) {}

    // Bots fill the plaza up to MIN_PEOPLE figures: the bots to free (those gone through the
    // portal longest first) and those to make from the next free names. Nothing while there is
    // no own figure, except in preview.
    Roster sync() const;
    // One frame of one bot's routine.
    QList<Event> think(PlazaActor& bot, double dt);

private:
    void _decide(PlazaActor& bot, QList<Event>& out);
    void _arrive(PlazaActor& bot, QList<Event>& out);
    QPointF _random_spot(double x0, double x1, double y0, double y1);
    template <typename T> const T& _pick(const QList<T>& from);

    PlazaModel& _model;
    const PlazaGround& _ground;
};
