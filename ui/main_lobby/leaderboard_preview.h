#pragma once

#include "engine/panel_container.h"

#include <QJsonObject>

namespace engine {
class Label;
class VBoxContainer;
} // namespace engine

// The top three of the global ranking on the main lobby, with a link to the full ranking.
// show_ranking rebuilds the rows from scratch on every call.
class LeaderboardPreview : public engine::PanelContainer {
    Q_OBJECT
public:
    static constexpr int ROWS = 3;

    explicit LeaderboardPreview(const QString& name = QStringLiteral("Ranking"));

    void show_ranking(const QJsonObject& ranking, bool online);
    engine::VBoxContainer* rows() const { return _rows; }
    engine::Label* status() const { return _status; }

signals:
    void full_ranking_requested();

private:
    engine::Control* _row(const QJsonObject& entry);

    engine::VBoxContainer* _rows = nullptr;
    engine::Label* _status = nullptr;
};
