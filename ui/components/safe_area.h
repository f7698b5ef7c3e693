#pragma once

#include "engine/margin_container.h"

#include <QMarginsF>
#include <QSizeF>

// A margin container that keeps its content clear of a phone's side cut-outs: its theme
// margins plus the display's safe-area insets, scaled to the viewport and re-applied whenever
// the viewport changes size.
class SafeArea : public engine::MarginContainer {
    Q_OBJECT
public:
    explicit SafeArea(const QString& name = {}) : engine::MarginContainer(name) {}

    // The insets in viewport px: off phones all 0; on a phone the larger of the display's left
    // and right insets, scaled to the viewport, on both sides, and never above or below.
    static QMarginsF insets_for(const QSizeF& viewport);
    static double usable_width(const QSizeF& viewport);

    // The theme margins found on entering the tree.
    QMarginsF base_margins() const { return _base; }

protected:
    void _enter_tree() override;

private:
    void _apply();
    QMarginsF _base;
    bool _remembered = false;
};
