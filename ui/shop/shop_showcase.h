#pragma once

#include "engine/control.h"

#include <QColor>
#include <QSize>

class FormsView;

// An item's showcase "Vitrina" on its shop card: turning light rays and a pedestal in the
// item's rarity colour, and the item itself standing on the pedestal: a colour or accessory as
// the whole netizen and its portrait in turn, a pose as a portrait, a pet as its resting
// animation, anything else as its preview. Clips its content; the mouse goes through.
class ShopShowcase : public engine::Control {
    Q_OBJECT
public:
    static constexpr QSize SIZE{86, 112};
    static constexpr int STAND_Y = 102;
    static constexpr int PEDESTAL_WIDTH = 64;

    ShopShowcase(const QString& id, const QColor& accent);

    FormsView* forms() const { return _forms; }

private:
    void _add_netizen(const QString& look);
    void _add_portrait(const QString& look);
    void _add_pet(const QString& pet);
    void _add_preview(const QString& id);

    FormsView* _forms = nullptr;
    QColor _accent;
};
