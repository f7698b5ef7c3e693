#pragma once

#include "engine/control.h"
#include "ui/shop/shop_rotation.h"

#include <QColor>
#include <QPointer>

namespace engine {
class Label;
class PanelContainer;
class ScrollContainer;
} // namespace engine
class BitsBadge;
class ConfirmDialog;
class Session;
class ShopItemCard;
class ShopPacks;
class ShopTabs;
class ShopWeek;

// The shop: the week's rotation of cosmetics (with the seasonal event's section while one runs)
// sold for bits after a confirmation, with a countdown to the next rotation, and a tab of
// zeroroda packs that are not on sale yet. Everything it shows comes from Session; its own state
// is the tab, the purchase asked for and the departure guard.
//
// Sends "tienda" (request_shop) on entry and when the rotation is due, and "comprar" (buy) when
// the player confirms. Leaves for the main lobby by Back, for the sign-in screen when the
// connection is lost for good. Where sales are hidden no entry leads here; the screen does not
// check.
class ShopScreen : public engine::Control {
    Q_OBJECT
public:
    static const QColor COLOR;
    static const QColor PANEL_FILL;

    // `session` nullptr uses the tree's "Session" node.
    explicit ShopScreen(Session* session = nullptr);

    void select_tab(const QString& tab);
    QString tab() const { return _tab; }
    void back();
    // Where the screen asked to go ("" while it stays).
    QString leaving_to() const { return _leaving_to; }

    ShopTabs* tabs() const { return _tabs; }
    ShopWeek* week() const { return _week; }
    ShopPacks* packs() const { return _packs; }
    engine::Label* notice() const { return _notice; }
    engine::Label* subtitle() const { return _subtitle; }
    BitsBadge* bits_badge() const { return _bits; }
    ConfirmDialog* confirm() const { return _confirm; }

protected:
    void _enter_tree() override;
    void _process(double delta) override;

private:
    Session* _session() const;
    void _build();
    engine::PanelContainer* _build_panel();
    void _connect_session();
    void _render();
    void _fit();
    void _ask_to_buy(const QString& id, int price);
    void _tick_countdown();
    void _take_listing();
    void _go(const QString& path);

    Session* _session_override = nullptr;
    bool _built = false;
    QString _tab = QStringLiteral("semana");
    QString _buying;
    QPointer<ShopItemCard> _buying_card;
    QString _leaving_to;
    ShopRotation _rotation;

    ShopTabs* _tabs = nullptr;
    engine::PanelContainer* _panel = nullptr;
    engine::ScrollContainer* _week_scroll = nullptr;
    engine::ScrollContainer* _packs_scroll = nullptr;
    ShopWeek* _week = nullptr;
    ShopPacks* _packs = nullptr;
    engine::Label* _notice = nullptr;
    engine::Label* _subtitle = nullptr;
    BitsBadge* _bits = nullptr;
    ConfirmDialog* _confirm = nullptr;
};
