#pragma once

#include "engine/box_container.h"

#include <QJsonObject>

namespace engine {
class Button;
class Label;
} // namespace engine

// The ranking's side column "Lateral": the player's own place (or own institution), the leagues
// with their thresholds, the rules line and the button that opens the how-PR window.
class RankingSide : public engine::VBoxContainer {
    Q_OBJECT
public:
    RankingSide();

    // The scopes of players: the page's own place, league and detail.
    void show_place(const QJsonObject& page, const QJsonObject& profile);
    // The scope of institutions: the first row marked as the player's.
    void show_institution(const QJsonObject& page, const QJsonObject& profile);
    void set_sales_hidden(bool hidden);

    engine::Label* place() const { return _place; }
    engine::Label* league() const { return _league; }
    engine::Label* detail() const { return _detail; }
    engine::Label* rules() const { return _rules; }
    engine::Button* how_button() const { return _how; }

signals:
    void how_requested();

private:
    engine::Control* _leagues_panel();

    engine::Label* _place = nullptr;
    engine::Label* _league = nullptr;
    engine::Label* _detail = nullptr;
    engine::Label* _rules = nullptr;
    engine::Button* _how = nullptr;
};
