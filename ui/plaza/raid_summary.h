#pragma once

#include "engine/panel_container.h"

#include <QJsonObject>
#include <QString>

namespace engine {
class Label;
class VBoxContainer;
} // namespace engine

// The panel "FinAtaque" that closes a raid in the notices column: won or lost, the best three
// cleaners (the own line green) and the prize line. It takes no pointer.
class RaidSummary : public engine::PanelContainer {
    Q_OBJECT
public:
    // `end` is the hub's end record (ganaron, top, premio, premio_motivo).
    RaidSummary(const QJsonObject& end, const QString& own_name, bool sales_hidden);

    // The prize line's text key with its number, or "" for no line.
    static QString prize_key(const QJsonObject& end, bool sales_hidden);

    engine::Label* title() const { return _title; }
    engine::Label* prize() const { return _prize; }
    QList<engine::Label*> top_lines() const { return _top; }

private:
    engine::VBoxContainer* _column = nullptr;
    engine::Label* _title = nullptr;
    engine::Label* _prize = nullptr;
    QList<engine::Label*> _top;
};
