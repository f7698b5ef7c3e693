#pragma once

#include "engine/node.h"

#include <QColor>
#include <QImage>
#include <QJsonObject>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVector4D>

class CardView;
namespace engine {
class Control;
class NodeBase;
class Particles;
} // namespace engine

// Short, self-running card effects of a match table, drawn on an effects layer that covers the
// table and lets input through: a dealt card that flips up, a won card flying to its owner, a
// lost card returning to the deck, shakes, flashes, spark bursts and floating texts. Every call
// starts its animation and returns; every node it makes goes on the layer and every tween is
// bound to the layer, so freeing the layer ends them all. Rectangles and points are in scene
// (window) coordinates. Under reduced motion the effects only play their sounds or show their
// end state.
class CardFx : public engine::Node {
    Q_OBJECT
public:
    static constexpr const char* ART = "assets/arte/cartas/";
    static constexpr const char* PIXEL = "assets/arte/props/pixel.png";
    static constexpr const char* SHAKE_ORIGIN = "shake_origin";
    static constexpr const char* SHAKE_TWEEN = "shake_tween";
    static constexpr double LEGENDARY_TIME = 2.5;
    static constexpr double REVEAL_TIME = 0.56;
    static constexpr double FLASH_TIME = 0.18;
    static constexpr double BURST_LIFE = 0.6;
    static constexpr double FLOAT_TIME = 1.3;
    static constexpr double BANNER_TIME = 1.0;
    static inline const QSizeF ACTION_SIZE{84, 118};
    static inline const QSizeF LEGENDARY_SIZE{96, 134};
    static inline const QSizeF RAYS_SIZE{300, 300};
    static constexpr double RAYS_TURN = 6.0; // seconds per full turn
    static constexpr double LEGENDARY_SHOW = 2.7;
    static QString activation_subtitle(const QString& player_name);

    explicit CardFx(engine::Control* layer);

    engine::Control* layer() const { return _layer; }

    void reveal(CardView* card, const QRectF& from);
    void win(CardView* card, const QJsonObject& question, const QRectF& to, int points);
    void lose(CardView* card, const QJsonObject& question, const QRectF& to, bool glitch = true);
    // An action card ("ayuda", "alto", "roba") played by a player: shown big, then used on the
    // target seat (`to`, for stop and steal).
    void activate(const QString& kind, const QString& player_name, const QRectF& from,
                  const QRectF& to = {});
    // A legendary card dropping in with rays and a banner, then landing on the table's card;
    // `shake_target` is shaken as it lands.
    void legendary(CardView* card, const QJsonObject& question, engine::Control* shake_target);
    void shake(engine::Control* node, double strength, double duration);
    virtual void flash(const QRectF& rect, const QColor& color);
    virtual void burst(const QPointF& at, const QColor& color, int amount);
    void float_text(const QPointF& at, const QString& text, const QColor& color);

    // The scene rectangle a control covers (its position and size, unscaled).
    static QRectF screen_rect(const engine::Control* control);

protected:
    virtual void _stolen_card(const QRectF& from, const QRectF& to, const QColor& color);
    virtual void _shockwave(const QPointF& at, const QColor& color);
    virtual void _banner(const QString& subtitle, const QString& title, const QColor& color,
                         double y);
    // Whether a card show can play: motion is not reduced, the card is laid out and the layer
    // is still there. Otherwise shows end at once.
    bool _can_animate(const CardView* card) const;
    // A card whose show cannot play is put straight into its final look.
    static void _settle(CardView* card);
    CardView* _ghost(CardView* card, const QJsonObject& question);
    engine::Particles* _particles(const QColor& color, int amount, double lifetime);
    QPointF _local(const QPointF& screen) const;
    QRectF _local(const QRectF& screen) const;
    void _sound(const QString& name, double pitch = 1.0);
    engine::Control* _card_back(const QRectF& local_rect);
    // A plain coloured rectangle on the layer that input passes through (flashes, veils).
    engine::Control* _plain_rect(const QString& name, const QColor& color, const QRectF& rect);
    static QVector4D _with_alpha(const engine::NodeBase* node, double alpha);
    static void _set_alpha(engine::NodeBase* node, double alpha);
    static QImage _art(const QString& file);
    static QPointF _centre(const QSizeF& size);
    static constexpr double TO_DEGREES = 57.29577951308232;

private:
    QPointer<engine::Control> _layer;
};
