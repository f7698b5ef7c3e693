#pragma once

#include "engine/box_container.h"

#include <QColor>
#include <QJsonArray>

// The first three of the list on steps, in the order 2, 1, 3: the tallest step, the crown and
// yellow for the first. A place the list does not reach shows a faded silhouette named "—".
class RankingPodium : public engine::HBoxContainer {
    Q_OBJECT
public:
    static const QColor& place_color(int place); // 1 to 3

    RankingPodium();
    // Hidden without entries; rebuilt from nothing on every call.
    void show_entries(const QJsonArray& entries, bool institutions);

private:
    engine::Control* _column(int place, const QJsonObject* entry, bool institutions) const;
    engine::Control* _picture(int place, const QJsonObject* entry, bool institutions) const;
    engine::Control* _step(int place, bool present) const;
};
