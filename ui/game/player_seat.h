#pragma once

#include "engine/panel_container.h"

#include <QHash>
#include <QJsonObject>
#include <QRectF>

class IconGlyph;
namespace engine {
class Label;
} // namespace engine

// One seat around the trivia table: portrait, name, live points, the action cards left and the
// marks for the leader, a skipped turn, the player on turn and a seat that can be picked. It
// draws what the table hands it and reports presses; the table decides every rule.
class PlayerSeat : public engine::PanelContainer {
    Q_OBJECT
public:
    static constexpr QSizeF MIN_SIZE{116, 40};
    static inline const QStringList KINDS{"ayuda", "alto", "roba"};

    explicit PlayerSeat(const QString& name = {});

    int seat = -1;

    // Redraws the seat from one player record of the match snapshot.
    void show_player(const QJsonObject& player, int points, bool is_active, bool is_leader,
                     bool selectable, bool skipped);
    QPointF center() const;
    QRectF avatar_rect() const;

    engine::Label* name_label() const { return _name; }
    engine::Label* points_label() const { return _points; }
    engine::Control* pill(const QString& kind) const { return _pills.value(kind); }
    engine::Label* count_label(const QString& kind) const { return _counts.value(kind); }
    IconGlyph* crown() const { return _crown; }
    IconGlyph* skip_mark() const { return _skip; }
    engine::Control* avatar_box() const { return _avatar_box; }
    QString shown_look() const { return _look; }
    QColor border_color() const { return _border; }
    int border_width() const { return _border_width; }

signals:
    void pressed(int seat);

protected:
    void _gui_input(const engine::InputEvent& event) override;

private:
    void _place_marks();

    engine::Control* _avatar_box = nullptr;
    IconGlyph* _crown = nullptr;
    IconGlyph* _skip = nullptr;
    engine::Label* _name = nullptr;
    engine::Label* _points = nullptr;
    QHash<QString, engine::Control*> _pills;
    QHash<QString, engine::Label*> _counts;
    QString _look;
    QColor _border;
    int _border_width = 0;
};
