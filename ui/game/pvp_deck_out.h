#pragma once

#include "ui/game/pvp_show.h"

#include <QJsonArray>
#include <QSizeF>

// The end show of a duel that ran out of deck ("mazo") or of rounds: it shows why, fills both
// resistance bars and crowns the higher one (both frames on a tie). `sides` holds two records
// {name, color, resistance}, the player's first.
class PvpDeckOut : public PvpEndShow {
    Q_OBJECT
public:
    static inline const QSizeF BAR{220, 14};
    static inline const QColor GOLD{0xff, 0xd2, 0x3f};
    static inline const QColor TIE{0x2a, 0xc3, 0xde};
    static inline const QColor DASH{0x4d, 0x46, 0x85};

    explicit PvpDeckOut(engine::Control* layer);
    void play(const QString& reason, const QJsonArray& sides, int max_resistance, int rounds);
    // The indices of the winning rows for two resistances (both on a tie).
    static QList<int> winners(int first, int second);

private:
    struct Row {
        engine::Control* fill = nullptr;
        engine::Label* number = nullptr;
        engine::Control* frame = nullptr;
        engine::Control* crown = nullptr;
        int resistance = 0;
    };
    Row _row(const QJsonObject& side, double bar_centre_y, double mid, int most);
};
