#pragma once

#include "engine/animated_sprite.h"
#include "engine/control.h"

#include <QColor>
#include <QPointF>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QStringList>

// The small player picture of lists, headers, rankings and friend rows: the face of the
// player's netizen portrait cut to a square inside a ring, or, when framed, the whole portrait
// in a thin neon box of the look's colour. It follows its own size and ignores the mouse.
class Avatar : public engine::Control {
    Q_OBJECT
    Q_PROPERTY(QString player_name READ player_name WRITE set_player_name)
    Q_PROPERTY(QColor ring_color READ ring_color WRITE set_ring_color)
    Q_PROPERTY(bool active READ active WRITE set_active)
    Q_PROPERTY(QString netizen READ netizen WRITE set_netizen)
    Q_PROPERTY(bool framed READ framed WRITE set_framed)
public:
    static const QStringList& NETIZENS(); // the 13 base colours
    static constexpr QPointF FACE{14, 12};
    static constexpr QPointF FACE_SMALL{14, 10};
    static constexpr QSizeF FRAMED_SIZE{32, 34};

    explicit Avatar(const QString& name = {});
    ~Avatar() override;

    // The default base colour of a player who has no netizen yet: one of the eight free
    // colours, the same for a name on every client, build and platform.
    static QString color_for(const QString& player_name);
    // The system's fixed text hash: 32-bit FNV-1a over the text's UTF-8 bytes.
    static quint32 text_hash(const QString& text);

    QString player_name() const { return _player_name; }
    void set_player_name(const QString& name);
    QColor ring_color() const { return _ring_color; }
    void set_ring_color(const QColor& colour);
    bool active() const { return _active; }
    void set_active(bool on);
    QString netizen() const { return _netizen; }
    void set_netizen(const QString& look);
    bool framed() const { return _framed; }
    void set_framed(bool on);

    // What is shown: the look of the current portrait (empty before the avatar is in a tree).
    QString shown_look() const { return _shown; }
    engine::AnimatedSprite* portrait() const;
    // The square the avatar draws in, in its own coordinates.
    QRectF square() const;
    QPainterPath shape() const override;

protected:
    void _enter_tree() override;
    void _on_resized() override { _refresh(); }
    void _draw(QPainter* painter) override;

private:
    class Ring;
    void _refresh();
    QColor _accent() const;

    QString _player_name = QStringLiteral("?");
    QColor _ring_color;
    bool _active = false;
    QString _netizen;
    bool _framed = false;
    QString _shown;
    QPointer<engine::AnimatedSprite> _portrait;
    Ring* _ring = nullptr;
};
