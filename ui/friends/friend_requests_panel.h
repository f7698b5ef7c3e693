#pragma once

#include "engine/panel_container.h"

#include <QJsonArray>

namespace engine {
class Label;
class VBoxContainer;
} // namespace engine

// The side panel "Solicitudes": a title with the count and one row "Solicitud_<id>" per
// pending request (portrait, name, "Aceptar" and "Rechazar"), or a dim line when there are
// none. It sends nothing: a button answers by `answered` with the requester's id.
class FriendRequestsPanel : public engine::PanelContainer {
    Q_OBJECT
public:
    explicit FriendRequestsPanel(const QString& name = QStringLiteral("Solicitudes"));

    void show_requests(const QJsonArray& requests);

    engine::Label* title() const { return _title; }
    engine::VBoxContainer* rows() const { return _rows; }

signals:
    void answered(const QString& player_id, bool accept);

private:
    engine::Control* _row(const QJsonObject& request);

    engine::Label* _title = nullptr;
    engine::VBoxContainer* _rows = nullptr;
};
