#pragma once

#include "ui/game/battle_side.h"
#include "ui/game/pvp_show.h"

#include <QList>
#include <QSizeF>
#include <functional>

class DamageFx;

// The show of a revealed duel round: both moves fly in from the hands and act in a fixed order
// (shields, swaps, specials and wildcards, then intercepted attacks, then the clash of two
// attacks or the strike of one, then the damage numbers), and the short intro of a duel. It
// tells its table when the damage lands (`hit`) and how long it still runs (time_left()). Every
// motion steps in whole pixels. Nothing plays under reduced motion.
class PvpBattle : public PvpShow {
    Q_OBJECT
public:
    static inline const QSizeF CARD{88, 120};
    static constexpr double TIME = 2.9;
    static constexpr double STEAL_TIME = 1.3;
    static constexpr double INTERCEPT_TIME = 1.2;
    static constexpr double CRIT_PAUSE = 0.18;
    static constexpr int INTRO_NAME_ROOM = 160;
    static inline const QColor SHIELD{0x2a, 0xc3, 0xde};
    static inline const QColor WILD{0xe0, 0x36, 0x9e};
    static inline const QColor PALE{0xff, 0xf1, 0xa8};

    explicit PvpBattle(engine::Control* layer);

    void play(QList<BattleSide> sides, engine::Control* shake_target);
    void intro(const IntroSide& left, const IntroSide& right, engine::Control* shake_target);
    void skip() override;
    double time_left() const;
    // The length the running battle counts (0 when idle and during an intro).
    double counted_length() const { return _length; }

    // The font size a name takes in an intro band: from 22 down while wider than the room.
    static int intro_name_size(engine::Label* label);

    void flash(const QRectF& rect, const QColor& color) override;
    void burst(const QPointF& at, const QColor& color, int amount) override;

signals:
    void hit(const QList<BattleSide>& sides);

protected:
    void _stolen_card(const QRectF& from, const QRectF& to, const QColor& color) override;
    void _shockwave(const QPointF& at, const QColor& color) override;
    void _banner(const QString& subtitle, const QString& title, const QColor& color,
                 double y) override;

private:
    QRectF _home(const BattleSide& side) const; // layer coordinates
    QRectF _hand_spot(const BattleSide& side) const;
    engine::Control* _adopt(engine::Control* card, bool hidden = true);
    engine::Control* _back(const QPointF& local_centre);
    QString _key(const QString& key, const BattleSide& side) const;
    void _moves(int index);
    double _moves_pause() const;
    void _turn_up();
    void _attacks(engine::Tween* tw);
    void _land();
    void _shield(int index);
    void _steal(int index);
    void _swap_hands(int thief);
    // The card a thief gives: it shows at `from` (layer coordinates) and flies to `to`.
    void _fly_given(engine::Tween* tw, engine::Control* card, const QRectF& from, const QRectF& to,
                    std::function<void()> shown, std::function<void()> arrived);
    void _special(int index);
    void _wild(int index);
    void _intercept(engine::Tween* tw, int attacker);
    void _clash(engine::Tween* tw);
    void _strike(engine::Tween* tw, int attacker);
    void _damage(int index);
    engine::Label* _float_big(const QString& text, int size, const QColor& color,
                              const QPointF& local_centre);
    void _afterimages(const QRectF& a, const QRectF& b, const QColor& first, const QColor& second);
    void _slash(const QPointF& local);
    void _rays(const QPointF& local);
    engine::Control* _intro_band(const IntroSide& side, bool left);

    QList<BattleSide> _sides;
    QList<QPointer<engine::Control>> _cards;   // by side: the adopted move card
    QList<QPointer<engine::Control>> _backs;   // by side: the card back
    QList<QPointer<engine::Control>> _shields; // by side
    QPointer<engine::Control> _shake;
    double _length = 0.0;
    DamageFx* _blocks = nullptr;
};
