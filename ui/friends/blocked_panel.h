#pragma once

#include "engine/panel_container.h"

#include <QJsonArray>

namespace engine {
class Label;
class ScrollContainer;
class VBoxContainer;
} // namespace engine

// The side panel "Bloqueados", shown only while the player has blocked someone: a title with
// the count and one row "Bloqueado_<id>" per blocked player (name, id and "Desbloquear"), in a
// list BLOCKED_ROWS rows high that scrolls beyond. It sends nothing: the button answers by
// unblock_requested with the player's id.
class BlockedPanel : public engine::PanelContainer {
    Q_OBJECT
public:
    static constexpr int BLOCKED_ROWS = 3;
    static constexpr int ROW_HEIGHT = 26;

    explicit BlockedPanel(const QString& name = QStringLiteral("Bloqueados"));

    void show_blocked(const QJsonArray& blocked);

    engine::Label* title() const { return _title; }
    engine::ScrollContainer* scroll() const { return _scroll; }
    engine::VBoxContainer* rows() const { return _rows; }

signals:
    void unblock_requested(const QString& player_id);

private:
    engine::Control* _row(const QJsonObject& entry);

    engine::Label* _title = nullptr;
    engine::ScrollContainer* _scroll = nullptr;
    engine::VBoxContainer* _rows = nullptr;
};
