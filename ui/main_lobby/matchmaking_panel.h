#pragma once

#include "engine/panel_container.h"

#include <QColor>
#include <QList>
#include <QMap>

class IconGlyph;
namespace engine {
class Button;
class Label;
} // namespace engine

// The public match card of the main lobby: a size choice (duel, 3 or 4 players) and a search
// button. It sends nothing; the host turns search_requested into a search. SIZES and
// DEFAULT_PLAYERS are the client's one table of public match sizes.
class MatchmakingPanel : public engine::PanelContainer {
    Q_OBJECT
public:
    static inline const QColor COLOR = QColor(0x1e, 0x9b, 0xff);
    static constexpr int DEFAULT_PLAYERS = 4;
    static const QList<int>& SIZES();

    explicit MatchmakingPanel(const QString& name = QStringLiteral("BuscarPartida"));

    void select(int players);
    int selected() const { return _selected; }
    void set_available(bool on);
    void set_compact(bool on);

    engine::Button* size_button(int players) const { return _sizes.value(players); }
    engine::Button* search_button() const { return _search; }
    engine::Label* title() const { return _title; }

signals:
    void search_requested(int players);

private:
    int _selected = DEFAULT_PLAYERS;
    QMap<int, engine::Button*> _sizes;
    engine::Button* _search = nullptr;
    engine::Label* _title = nullptr;
};
