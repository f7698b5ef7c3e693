#pragma once

#include "engine/control.h"

#include <QColor>
#include <QMetaType>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <functional>

// One seat's part in a battle show, as the duel table fills it (rival first, player second).
// Controls in `card`, `takes` and `gives` are adopted by the show, which frees them at its end.
struct BattleSide {
    QString name;
    bool mine = false;      // banner keys of this side get "_ME"
    QColor color;           // its card's flash and sparks, its strike's ring
    QPointF spot;           // centre of its card during the show (scene coordinates)
    QRectF from;            // its hand area (scene coordinates)
    QPointer<engine::Control> panel; // its own area: flashed and shaken when hit
    QPointer<engine::Control> card;  // the face of its move; none without a move
    bool attack = false;
    bool intercepted = false; // its attack was caught by the rival's swap
    int damage = 0;           // resistance it loses this round
    bool crit = false;
    bool blocked = false; // its attack meets the rival's shield
    bool shield = false;
    bool shield_broken = false;
    bool steal = false;
    QPointer<engine::Control> takes; // card the thief takes (a back when none)
    QPointer<engine::Control> gives; // card the thief gives
    QString takes_name;
    QString gives_name;
    QString special;
    QString wild;
    QString wild_vector;
    std::function<void()> hand_out; // a card leaves this side's hand
    std::function<void()> hand_in;  // a card enters it
};

Q_DECLARE_METATYPE(BattleSide)

// One player of the duel intro.
struct IntroSide {
    QString name;
    QColor color;
    QString netizen; // the look
};
