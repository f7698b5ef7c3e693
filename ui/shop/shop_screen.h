#pragma once

#include "ui/components/sales_screen.h"
#include "ui/shop/shop_rotation.h"

#include <QColor>
#include <QPointer>

namespace engine {
class PanelContainer;
class ScrollContainer;
} // namespace engine
class ShopItemCard;
class ShopPacks;
class ShopTabs;
class ShopWeek;

// The shop: the week's rotation of cosmetics (with the seasonal event's section while one runs)
// sold for bits after a confirmation, with a countdown to the next rotation, and a tab of
// zeroroda packs that are not on sale yet. Everything it shows comes from Session; its own state
// is the tab, the purchase asked for, the rotation's asking and the departure guard.
//
// Sends "tienda" (request_shop) on entry and when the rotation is due, and "comprar" (buy) when
// the player confirms. Where sales are hidden no entry leads here; the screen does not check.
class ShopScreen : public SalesScreen {
    Q_OBJECT
public:
    static const QColor COLOR;
    static const QColor PANEL_FILL;

    // `session` nullptr uses the tree's "Session" node.
    explicit ShopScreen(Session* session = nullptr);

    void select_tab(const QString& tab);
    QString tab() const { return _tab; }

    ShopTabs* tabs() const { return _tabs; }
    ShopWeek* week() const { return _week; }
    ShopPacks* packs() const { return _packs; }

protected:
    void _build_body(engine::VBoxContainer* column) override;
    void _connect(Session* session) override;
    void _render() override;
    void _ask(Session* session) override;
    void _tick_countdown() override;

private:
    engine::PanelContainer* _build_panel();
    void _fit();
    void _ask_to_buy(const QString& id, int price);
    void _take_listing();

    QString _tab = QStringLiteral("semana");
    QString _buying;
    QPointer<ShopItemCard> _buying_card;
    ShopRotation _rotation;

    ShopTabs* _tabs = nullptr;
    engine::PanelContainer* _panel = nullptr;
    engine::ScrollContainer* _week_scroll = nullptr;
    engine::ScrollContainer* _packs_scroll = nullptr;
    ShopWeek* _week = nullptr;
    ShopPacks* _packs = nullptr;
};
