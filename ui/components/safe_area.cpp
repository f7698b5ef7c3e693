/*
 * Adds a phone's side insets, as insets_for() works them out, to the margins remembered on first
 * entry, so repeated resizes start from the same base instead of piling up.
 */
#include "ui/components/safe_area.h"

#include "engine/platform_services.h"
#include "engine/scene_tree.h"

#include <cmath>

QMarginsF SafeArea::insets_for(const QSizeF& viewport) {
    engine::PlatformServices* services = engine::PlatformServices::instance();
    const QSize screen = services->screen_size();
    if (!services->is_phone() || screen.width() <= 0 || screen.height() <= 0)
        return {};
    const QMargins raw = services->safe_area_insets();
    const double scale = viewport.width() / screen.width();
    const double widest = std::max({0, raw.left(), raw.right()});
    // A 44 px cut-out on a 900 px wide screen gives 31.29 in a 640 px viewport, so 32; taking off
    // 0.01 keeps 32.000001 at 32.
    const double side = std::max(0.0, std::ceil(widest * scale - 0.01));
    return QMarginsF(side, 0, side, 0);
}

double SafeArea::usable_width(const QSizeF& viewport) {
    const QMarginsF insets = insets_for(viewport);
    return viewport.width() - insets.left() - insets.right();
}

void SafeArea::_enter_tree() {
    engine::MarginContainer::_enter_tree();
    // Read once: on a second entry margins() already holds the insets.
    if (!_remembered) {
        _base = margins();
        _remembered = true;
    }
    _apply();
    connect(tree(), &QGraphicsScene::sceneRectChanged, this, &SafeArea::_apply,
            Qt::UniqueConnection);
}

void SafeArea::_apply() {
    if (!tree())
        return;
    const QMarginsF insets = insets_for(tree()->sceneRect().size());
    set_margins(int(_base.left() + insets.left()), int(_base.top() + insets.top()),
                int(_base.right() + insets.right()), int(_base.bottom() + insets.bottom()));
}
