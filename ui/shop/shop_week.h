#pragma once

#include "engine/box_container.h"

#include <QJsonObject>
#include <functional>

namespace engine {
class GridContainer;
class Label;
} // namespace engine
class ShopItemCard;

// The weekly tab's content "Secciones": while a seasonal event runs, its title "TituloEvento"
// and grid "CosasEvento" above the week's title "TituloSemana"; then the week's grid "Cosas".
// Without event items the week's grid stands alone. Cards are rebuilt on every show().
class ShopWeek : public engine::VBoxContainer {
    Q_OBJECT
public:
    static constexpr int GAP = 6;
    static constexpr int WIDE_COLUMNS = 6;
    static constexpr int NARROW_COLUMNS = 3;

    ShopWeek();

    // Columns for the room inside the panel: six when they fit (or before the first layout).
    static int columns_for(double room);

    // Cards for the listing's items, in its order; `owns` decides which show as owned.
    void show(const QJsonObject& listing, const std::function<bool(const QString&)>& owns,
              bool online);
    void clear();
    void fit(double room);

    engine::GridContainer* event_grid() const { return _event_grid; }
    engine::GridContainer* week_grid() const { return _week_grid; }
    engine::Label* event_title() const { return _event_title; }
    engine::Label* week_title() const { return _week_title; }
    ShopItemCard* card(const QString& id) const;

signals:
    void buy_requested(const QString& id, int price);

private:
    engine::Label* _event_title = nullptr;
    engine::GridContainer* _event_grid = nullptr;
    engine::Label* _week_title = nullptr;
    engine::GridContainer* _week_grid = nullptr;
};
