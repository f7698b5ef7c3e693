#pragma once

#include <QList>
#include <QMetaObject>
#include <QString>

#include <functional>

class QObject;
class Session;

// Where a match that starts while the player is on another screen leads: the trivia table once
// a question is up, the duel table once moves are being chosen. Screens off the road to a match
// (the lobby, the plaza, private rooms, event rooms) follow it.
class FoundMatch {
public:
    using Go = std::function<void(const QString& path)>;

    // Connects Session's match states to `go` for as long as `context` lives; returns the links
    // so a screen can drop them earlier.
    static QList<QMetaObject::Connection> follow(QObject* context, Session* session, Go go);
};
