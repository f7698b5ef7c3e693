#pragma once

#include "ui/components/player_screen.h"

#include <QJsonObject>

class MatchmakingOverlay;
namespace engine {
class Button;
class Label;
class ScrollContainer;
class VBoxContainer;
} // namespace engine

// The event rooms that the operators schedule: one card per room of `salas` of Session
// (active first, then scheduled), and a search for an active one through the matchmaking
// overlay. It sends "salas" on entry and after a reconnection, "buscar_partida" with the
// room's id when the player plays one, and "cancelar_busqueda" on cancel or Back during a
// search. It follows Session to the waiting room, the loading screen or a match table, and
// leaves for the sign-in screen when the connection is lost for good.
class SalasScreen : public PlayerScreen {
    Q_OBJECT
public:
    static constexpr double FOUND_DELAY = 0.8;

    explicit SalasScreen(Session* session = nullptr);

    void play(const QJsonObject& sala);
    void back();

    engine::VBoxContainer* list() const { return _list; }
    engine::ScrollContainer* scroll() const { return _scroll; }
    engine::Control* empty_block() const { return _empty; }
    engine::Label* notice() const { return _notice; }
    MatchmakingOverlay* search_overlay() const { return _overlay; }

protected:
    void _first_enter() override;

private:
    void _build();
    engine::Control* _build_empty();
    void _connect_session();
    void _render();
    void _refresh_search();
    void _found(const QString& path);
    void _on_connection(bool online);

    engine::ScrollContainer* _scroll = nullptr;
    engine::VBoxContainer* _list = nullptr;
    engine::Control* _empty = nullptr;
    engine::Label* _notice = nullptr;
    MatchmakingOverlay* _overlay = nullptr;
};
