#pragma once

#include "engine/panel_container.h"

#include <QColor>
#include <QList>
#include <QMap>

class IconGlyph;
namespace engine {
class Button;
class HBoxContainer;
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
    // A size button's words begin right of its 16-px icon at x 6, keep TEXT_SIDE px from the
    // frame, and shrink from FONT_SIZE down to MIN_FONT_SIZE to fit.
    static constexpr double TEXT_FROM = 26;
    static constexpr double TEXT_SIDE = 4;
    static constexpr int FONT_SIZE = 14;
    static constexpr int MIN_FONT_SIZE = 10;
    static constexpr int TWO_LINES_FONT_SIZE = 12; // the largest that two lines fit 32 px at
    // The frame of a size not chosen, at half the card colour's strength.
    static constexpr double UNSELECTED_BORDER_ALPHA = 0.5;
    // Gap between the size buttons; smaller where the row is too narrow for equal shares.
    static constexpr int ROW_GAP = 6;
    static constexpr int TIGHT_ROW_GAP = 3;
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
    void _style_size(engine::Button* b, bool on);
    void _fit_face(engine::Button* b);
    void _share_row();

    int _selected = DEFAULT_PLAYERS;
    QMap<int, engine::Button*> _sizes;
    engine::HBoxContainer* _row = nullptr;
    engine::Button* _search = nullptr;
    engine::Label* _title = nullptr;
};
