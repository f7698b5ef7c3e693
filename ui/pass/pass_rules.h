#pragma once

#include <QJsonObject>
#include <QRectF>
#include <QString>

// The season pass screen's rules, apart from its drawing: what it reads from the server's
// "pase" reply and the player's progress, the road's geometry and which box is the next one to
// reach. Static functions only.
class PassRules {
public:
    static constexpr int COL_W = 50;
    static constexpr int GAP = 4;
    static constexpr int STEP = COL_W + GAP;
    static constexpr int BOX_H = 80;
    static constexpr int PLATE_Y = BOX_H + 4;
    static constexpr int PLATE_H = 18;
    static constexpr int FREE_Y = PLATE_Y + PLATE_H + 4;
    static constexpr int ROAD_H = FREE_Y + BOX_H;
    static constexpr int DEFAULT_PRICE = 1000;

    PassRules() = delete;

    // The player's progress ("pase" of the profile).
    struct Progress {
        qint64 points = 0;
        int level = 0;
        bool paid = false;
        int season = 0;
    };
    static Progress progress(const QJsonObject& profile);

    // The server's level count, within 1 and the catalogue's own count; the catalogue's when
    // missing or not a positive whole number. It sizes the road, so a wild value must not.
    static int level_count(const QJsonObject& pass);
    // The reply's season when there is a reply, else the profile's.
    static int season_shown(const QJsonObject& pass, const Progress& progress);
    static int price(const QJsonObject& pass);
    // The server's rewards, or the catalogue's for the season shown (season 1 at the least,
    // or the season running at `unix_now` when none is shown).
    static QJsonObject rewards(const QJsonObject& pass, int season_shown, double unix_now);

    // The box highlighted as the next one to reach on a track ("pagado" or "gratis"), or 0.
    static int next_level(const QString& track, int level, int levels);
    // Whether level n has a free box, and where each box lies on the road.
    static bool has_free_box(int n, int levels);
    static QRectF box_rect(const QString& track, int n, int levels);
    // The road's width for a level count.
    static int road_width(int levels) { return levels * STEP + 6; }
    // "tuyo", "pase" or "falta".
    static QString box_state(const QString& track, int n, const Progress& progress);
};
