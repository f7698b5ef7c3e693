#pragma once

#include "engine/control.h"

#include <QColor>
#include <QPointer>
#include <QSizeF>
#include <QStringList>

namespace engine {
class Button;
class HBoxContainer;
class Label;
class PanelContainer;
class TextureRect;
} // namespace engine

// The modal gift popup: a gift box shakes, bursts open in a spray of sparks and reveals the
// first of the received cosmetic items, with a caption naming them all. "Later" closes it;
// "Wear" (offered when the first item can be worn) puts that item on through the session and
// closes it. The veil blocks the screen beneath while it is open.
class RewardPopup : public engine::Control {
    Q_OBJECT
public:
    static const QColor& COLOR();
    static constexpr QSizeF STAGE{120, 92};
    static constexpr int PRIZE_SCALE = 3; // the prize's picture scale, when it fits the stage
    static constexpr double SHAKE_TIME = 0.9;
    static constexpr int SHAKE_STEPS = 7;
    static constexpr double GROW_TIME = 0.12;
    static constexpr int SPARKS = 10;
    static constexpr double SPARK_FLIGHT = 52.0;
    static constexpr int MIN_WIDTH = 250;
    static constexpr int CAPTION_WIDTH = 226;
    static constexpr int DRAW_ORDER = 50;
    static const QStringList& WEARABLE();

    RewardPopup(const QStringList& items, const QString& title_key = QStringLiteral("GIFT_TITLE"));

    // A new popup with these items and title, added as a child of `node`.
    static RewardPopup* open_on(engine::Control* node, const QStringList& items,
                                const QString& title_key = QStringLiteral("GIFT_TITLE"));
    // Puts the item on through the tree's "Session" node; nothing without one.
    static void wear(const QString& id);

    void close();

    QStringList items() const { return _items; }
    QString title_key() const { return _title_key; }
    engine::Control* stage() const { return _stage; }
    engine::TextureRect* box() const { return _box; }
    engine::Label* caption() const { return _caption; }
    engine::HBoxContainer* button_row() const { return _buttons; }
    engine::Button* later_button() const { return _later; }
    // nullptr when the first item cannot be worn.
    engine::Button* wear_button() const { return _wear; }
    engine::Control* prize() const { return _prize; }
    bool revealed() const { return _revealed; }

signals:
    void closed();

protected:
    void _enter_tree() override;

private:
    void _build();
    void _open();
    void _reveal();
    void _sparks();
    void _add_prize(int scale);
    void _place_prize();
    void _fade_in_texts(double after);
    void _on_wear();

    QStringList _items;
    QString _title_key;
    engine::Control* _stage = nullptr;
    engine::TextureRect* _box = nullptr;
    engine::Label* _caption = nullptr;
    engine::HBoxContainer* _buttons = nullptr;
    engine::Button* _later = nullptr;
    engine::Button* _wear = nullptr;
    QPointer<engine::Control> _prize;
    int _prize_scale = PRIZE_SCALE;
    bool _built = false;
    bool _revealed = false;
    bool _closing = false;
};
