#pragma once

#include "engine/panel_container.h"

#include <QJsonArray>
#include <QJsonObject>

namespace engine {
class ScrollContainer;
class VBoxContainer;
} // namespace engine

// The last matches, newest first: a result badge, the mode and kind with the local date, the
// trivia score and the ranking-point change when the match counted.
class CareerHistory : public engine::PanelContainer {
    Q_OBJECT
public:
    CareerHistory();

    void show_record(const QJsonObject& record);
    engine::VBoxContainer* rows() const { return _rows; }

    // "CAREER_WIN", "CAREER_LOSS" or "CAREER_DRAW" of a duel's result.
    static QString duel_key(const QString& result);
    // "dd/MM · hh:mm" in local time; "" for 0 or less.
    static QString date(qint64 unix_seconds);

private:
    engine::Control* _row(const QJsonObject& entry) const;

    engine::ScrollContainer* _scroll = nullptr;
    engine::VBoxContainer* _rows = nullptr;
};
