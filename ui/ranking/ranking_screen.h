#pragma once

#include "ui/components/player_screen.h"
#include "ui/ranking/how_pr_window.h"

#include <QJsonObject>
#include <QPointer>

class RankingList;
class RankingSide;
namespace engine {
class Button;
class HBoxContainer;
class Label;
} // namespace engine

// The rankings: players worldwide ("global") and in the player's country ("nacional"), and the
// country's institutions ("instituciones"), each with its podium, rows, the player's own place,
// the leagues and the how-PR window. Every row comes from the server through Session; the
// screen sorts nothing. It asks for the selected scope ("ranking") on every select, profile
// change and reconnection (Session paces the requests), and leaves for the main lobby (Back) or
// the sign-in screen (connection lost for good).
class RankingScreen : public PlayerScreen {
    Q_OBJECT
public:
    // Below this width the side column goes under the list instead of beside it.
    static constexpr double NARROW_BELOW = 640;

    explicit RankingScreen(Session* session = nullptr);

    void select(const QString& scope);
    QString scope() const { return _scope; }
    void open_how_window();

    engine::Button* back_button() const { return _back; }
    engine::Label* title() const { return _title; }
    RankingList* list() const { return _list; }
    RankingSide* side() const { return _side; }
    HowPrWindow* how_window() const { return _how; }

protected:
    void _first_enter() override;
    void _on_resized() override;

private:
    void _build();
    void _connect_session();
    void _refresh();
    void _request();
    QJsonObject _page() const;

    QString _scope = QStringLiteral("global");
    engine::Button* _back = nullptr;
    engine::Label* _title = nullptr;
    engine::HBoxContainer* _body = nullptr;
    engine::Control* _column = nullptr;
    RankingList* _list = nullptr;
    RankingSide* _side = nullptr;
    QPointer<HowPrWindow> _how;
};
