/*
 * Plays the loss of resistance on a duel bar, the blocks it breaks into and the low resistance
 * warning. drain() settles the row at its final state and then lays temporary panels over it to
 * act out the loss. shatter() cuts the lost rectangle up with blocks_for() and hands the pieces to
 * a BarBlocks node, which moves, draws and releases itself from its own clock. Tween callbacks
 * reach nodes through QPointer, because the row or the layer may lose them midway.
 */
#include "ui/game/damage_fx.h"

#include "engine/label.h"
#include "engine/panel.h"
#include "engine/style_box_flat.h"
#include "engine/tr.h"
#include "engine/tween.h"
#include "ui/components/card_view.h"
#include "ui/kit/lobby_ui.h"
#include "ui/motion.h"
#include "ui/palette.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

using engine::Control;
using engine::Tween;

namespace {

// Returns the panel's own style box, not a copy, so changes show after update(). The result is
// null when the box is of another kind.
std::shared_ptr<engine::StyleBoxFlat> flat_of(Control* panel) {
    return std::dynamic_pointer_cast<engine::StyleBoxFlat>(
        panel->theme_stylebox(QStringLiteral("panel")));
}

// Searches direct children and skips those already being released, so a leftover from an earlier
// effect isn't picked up. A null parent gives null, which lets lookups be chained: without a bar
// the fill is null too.
Control* child_named(Control* parent, const QString& name) {
    if (!parent)
        return nullptr;
    for (QGraphicsItem* item : parent->childItems())
        if (auto* c = dynamic_cast<Control*>(item->toGraphicsObject()))
            if (c->objectName() == name && !c->is_releasing())
                return c;
    return nullptr;
}

engine::Panel* flat_panel(const QString& name, const QColor& fill) {
    auto* p = new engine::Panel(name);
    auto box = engine::StyleBoxFlat::make(fill);
    box->anti_aliased = false;
    p->add_stylebox_override(QStringLiteral("panel"), box);
    p->set_mouse_filter(Control::MouseFilter::Ignore);
    return p;
}

} // namespace

DamageFx::DamageFx(Control* layer) : CardFx(layer) {
    setObjectName(QStringLiteral("DamageFx"));
}

// Writes the final width and text first, so reduced motion can stop there. Otherwise the old
// number is put back and a bright stretch covers the lost part, and both are run down to the state
// already set underneath.
void DamageFx::drain(Control* row, int from_value, int to_value, int most, bool crit) {
    Control* bar = child_named(row, QStringLiteral("Barra"));
    Control* fill = child_named(bar, QStringLiteral("Relleno"));
    auto* value = dynamic_cast<engine::Label*>(child_named(row, QStringLiteral("Valor")));
    if (!fill || !value)
        return;
    // One pixel is left at each end of the bar. With a bar 102 wide the inner width is 100, so 45
    // of 60 gives a fill of 75.
    const double inner = bar->size().width() - 2.0;
    // A maximum of zero or less counts as 1, which avoids dividing by zero.
    const double top = std::max(1, most);
    auto width_of = [&](int v) { return std::round(inner * std::clamp(v / top, 0.0, 1.0)); };
    const double old_w = width_of(from_value);
    const double new_w = width_of(to_value);
    // Integer division sets the threshold: with a maximum of 50 it is 16, so 16 is low and 17 is
    // not.
    const bool low = to_value <= most / 3;

    fill->set_size(QSizeF(new_w, fill->size().height()));
    if (auto box = flat_of(fill)) {
        // A fill that stops short of the right end gets square corners there. Half a pixel of
        // tolerance still counts as full.
        if (new_w < inner - 0.5)
            box->radius_of[engine::StyleBoxFlat::TOP_RIGHT] =
                box->radius_of[engine::StyleBoxFlat::BOTTOM_RIGHT] = 0;
        if (low)
            box->bg_color = Palette::RED;
        fill->update();
    }
    const QString total = QString::number(most);
    value->set_text(QStringLiteral("%1 / %2").arg(to_value).arg(total));
    // A gain, or a loss too small to change the rounded width, has nothing to drain and keeps the
    // settled state.
    if (Motion::reduced || old_w <= new_w)
        return;

    const double bar_h = bar->size().height();
    engine::Panel* hit = flat_panel(QStringLiteral("Golpe"), Qt::white);
    // The lost stretch touches the rounded right end just when the bar was full before, so its
    // corners are rounded in that case alone.
    if (std::abs(old_w - inner) <= 0.5) {
        auto box = flat_of(hit);
        box->radius_of[engine::StyleBoxFlat::TOP_RIGHT] =
            box->radius_of[engine::StyleBoxFlat::BOTTOM_RIGHT] = 3;
    }
    // Covers the space between the new and old widths. Going from 75 to 50 puts it at x 51 with a
    // width of 25.
    hit->set_rect(QRectF(1.0 + new_w, 1.0, old_w - new_w, bar_h - 2.0));
    bar->add_child(hit);
    auto* frame = new engine::Panel(QStringLiteral("MarcoGolpe"));
    auto frame_box = engine::StyleBoxFlat::make(QColor(0, 0, 0, 0));
    frame_box->draw_center = false;
    frame_box->set_border_width_all(2);
    frame_box->border_color = Qt::white;
    frame_box->set_corner_radius_all(3);
    frame_box->anti_aliased = false;
    frame->add_stylebox_override(QStringLiteral("panel"), frame_box);
    frame->set_mouse_filter(Control::MouseFilter::Ignore);
    frame->set_rect(QRectF(-3, -3, bar->size().width() + 6, bar_h + 6));
    bar->add_child(frame);
    // The frame reaches past the bar's edges, so the row is raised above its siblings for the
    // effect. The old z value is kept for the last callback to restore.
    const double z = row->zValue();
    row->setZValue(z + 10);
    value->set_text(QStringLiteral("%1 / %2").arg(from_value).arg(total));
    value->set_font_color(Palette::RED);

    QPointer<engine::Panel> hit_ptr(hit), frame_ptr(frame);
    QPointer<Control> row_ptr(row);
    QPointer<engine::Label> value_ptr(value);
    auto colour = [hit_ptr, frame_ptr](const QColor& stretch, const QColor& border) {
        if (hit_ptr) {
            flat_of(hit_ptr)->bg_color = stretch;
            hit_ptr->update();
        }
        if (frame_ptr) {
            flat_of(frame_ptr)->border_color = border;
            frame_ptr->update();
        }
    };
    Tween* tw = row->create_tween();
    // Each flicker lasts 0.12 s, so a critical hit spends 0.36 s here and a normal one 0.12 s.
    const int flickers = crit ? 3 : 1;
    for (int i = 0; i < flickers; ++i) {
        tw->tween_callback([colour] { colour(Qt::white, Qt::white); });
        tw->tween_interval(0.05);
        tw->tween_callback([colour, crit] {
            colour(Palette::YELLOW, crit ? Palette::YELLOW : Palette::RED);
        });
        tw->tween_interval(0.07);
    }
    tw->tween_interval(DRAIN_HOLD);
    const double lost_w = old_w - new_w;
    const double left = 1.0 + new_w;
    // Shrinks the stretch towards its left edge while the number follows the same progress.
    // Halfway from 45 to 30 the label shows 38, as 37.5 is rounded, and a stretch of 25 is 13
    // wide.
    tw->tween_method(
        [hit_ptr, value_ptr, lost_w, left, bar_h, from_value, to_value, total](const QVariant& v) {
            const double k = v.toDouble();
            if (hit_ptr)
                hit_ptr->set_rect(
                    QRectF(left, 1.0, std::round(lost_w * (1.0 - k)), bar_h - 2.0));
            if (value_ptr)
                value_ptr->set_text(
                    QStringLiteral("%1 / %2")
                        .arg(int(std::lround(from_value + (to_value - from_value) * k)))
                        .arg(total));
        },
        0.0, 1.0, DRAIN_TIME);
    tw->tween_callback([hit_ptr, frame_ptr, row_ptr, value_ptr, z, to_value, total] {
        if (hit_ptr)
            hit_ptr->release();
        if (frame_ptr)
            frame_ptr->release();
        if (row_ptr)
            row_ptr->setZValue(z);
        if (value_ptr) {
            value_ptr->set_font_color(Palette::TEXT);
            value_ptr->set_text(QStringLiteral("%1 / %2").arg(to_value).arg(total));
        }
    });
    // The frame blinks once the drain starts; it is freed with the stretch.
    Tween* blink = frame->create_tween();
    // These waits are the flicker time plus DRAIN_HOLD: 0.36 + 0.1 and 0.12 + 0.1. They must
    // change along with those, or the blinking no longer starts with the drain. Three blinks of
    // 0.16 s take 0.48 s, which fits within DRAIN_TIME.
    blink->tween_interval(crit ? 0.46 : 0.22);
    for (int i = 0; i < 3; ++i) {
        blink->tween_callback([frame_ptr] {
            if (frame_ptr)
                frame_ptr->setVisible(false);
        });
        blink->tween_interval(0.07);
        blink->tween_callback([frame_ptr] {
            if (frame_ptr)
                frame_ptr->setVisible(true);
        });
        blink->tween_interval(0.09);
    }
    shake(bar, crit ? 5.0 : 3.0, 0.3);
}

// Uses one block per 8 px begun, up to MAX_BLOCKS, and gives the last one the remainder so the
// pieces add up to the width. A width of 30 makes four blocks: three of 7 and one of 9. A width of
// 5 makes a single block, and zero or less makes none.
QList<QPair<int, int>> DamageFx::blocks_for(int width) {
    QList<QPair<int, int>> out;
    if (width <= 0)
        return out;
    const int count = std::clamp((width + 7) / 8, 1, MAX_BLOCKS);
    const int w = std::max(3, width / count);
    for (int i = 0; i < count; ++i) {
        const int x = i * w;
        if (x >= width && i > 0)
            break;
        out.append({x, i == count - 1 ? width - x : w});
    }
    return out;
}

// The reduced motion check lives here; shatter() itself plays regardless of that setting.
void DamageFx::bar_hit(const QRectF& lost, const QColor& color) {
    if (Motion::reduced)
        return;
    shatter(lost, color);
}

void DamageFx::shatter(const QRectF& lost, const QColor& color) {
    if (!layer())
        return;
    const QRectF local = _local(lost);
    // Rounded to whole pixels so that neighbouring blocks meet exactly.
    const QRect area(int(std::round(local.x())), int(std::round(local.y())),
                     int(std::round(local.width())), int(std::round(local.height())));
    QList<BarBlocks::Block> blocks;
    const QList<QPair<int, int>> parts = blocks_for(area.width());
    for (int i = 0; i < parts.size(); ++i) {
        BarBlocks::Block b;
        b.rect = QRect(area.x() + parts[i].first, area.y(), parts[i].second, area.height());
        // Blocks let go from left to right, 0.03 s apart, so four of them start at 0, 0.03, 0.06
        // and 0.09 s.
        b.delay = 0.03 * i;
        blocks.append(b);
    }
    auto* field = new BarBlocks(color, blocks);
    // The field spans the whole layer from its origin, so block rectangles in layer coordinates
    // can be drawn unchanged.
    field->set_rect(QRectF(QPointF(), layer()->size()));
    layer()->add_child(field);
}

void DamageFx::alert(const QRectF& panel, const QRectF& bar) {
    if (!layer())
        return;
    auto* label = new engine::Label(engine::Tr::t(QStringLiteral("PVP_LOW_ALERT")),
                                    QStringLiteral("AlertaBaja"));
    label->set_theme_type_variation(QString::fromLatin1(LobbyUi::TITLE_VARIATION));
    label->set_font_size(11);
    label->set_font_color(Palette::RED);
    label->set_outline(4, Palette::BG_DEEP);
    label->set_mouse_filter(Control::MouseFilter::Ignore);
    layer()->add_child(label);
    // Measured after the text, font and outline are set, since the size decides how the label is
    // centred and kept 2 px above the bar.
    const QSizeF size = label->minimum_size();
    const QRectF b = _local(bar);
    label->set_rect(QRectF(QPointF(std::round(b.center().x() - size.width() / 2.0),
                                   std::round(b.top() - 2.0 - size.height())),
                           size));
    auto* frame = new engine::Panel(QStringLiteral("MarcoAlerta"));
    auto box = engine::StyleBoxFlat::make(QColor(0, 0, 0, 0));
    box->draw_center = false;
    box->set_border_width_all(2);
    box->border_color = Palette::RED;
    box->set_corner_radius_all(4);
    box->anti_aliased = false;
    frame->add_stylebox_override(QStringLiteral("panel"), box);
    frame->set_mouse_filter(Control::MouseFilter::Ignore);
    frame->set_rect(_local(panel));
    layer()->add_child(frame);
    // Both parts stay transparent through ALERT_DELAY, until the first blink shows them.
    _set_alpha(label, 0.0);
    _set_alpha(frame, 0.0);
    QPointer<engine::Label> lp(label);
    QPointer<engine::Panel> fp(frame);
    QPointer<DamageFx> self(this);
    // Its own timings: the warning plays under reduced motion too.
    Tween* tw = layer()->create_tween();
    tw->tween_interval(ALERT_DELAY);
    // The tween belongs to the layer and may outlast this object, hence the guarded pointer to
    // itself.
    tw->tween_callback([self] {
        if (self)
            self->_sound(QStringLiteral("error"));
    });
    for (int i = 0; i < 3; ++i) {
        tw->tween_callback([lp, fp] {
            if (lp)
                _set_alpha(lp, 1.0);
            if (fp)
                _set_alpha(fp, 1.0);
        });
        tw->tween_interval(0.22);
        const bool last = i == 2;
        // Between blinks the frame disappears while the text just dims to a quarter. After the
        // third the text stays at full strength, ready to rise and fade.
        tw->tween_callback([lp, fp, last] {
            if (fp)
                _set_alpha(fp, 0.0);
            if (lp)
                _set_alpha(lp, last ? 1.0 : 0.25);
        });
        tw->tween_interval(0.14);
    }
    // Under reduced motion the label fades where it is instead of rising 8 px.
    const QPointF rise = label->pos() - QPointF(0, Motion::reduced ? 0.0 : 8.0);
    tw->tween_property(label, "position", rise, 0.5);
    tw->parallel().tween_property(label, "tint", QVector4D(1, 1, 1, 0), 0.5);
    tw->tween_callback([lp, fp] {
        if (lp)
            lp->release();
        if (fp)
            fp->release();
    });
}

BarBlocks::BarBlocks(const QColor& color, const QList<Block>& blocks)
    : engine::Control(QStringLiteral("Bloques")), _color(color), _blocks(blocks) {
    set_mouse_filter(engine::Control::MouseFilter::Ignore);
    set_process(true);
}

// Speed is updated before distance, so a block already moves on its first tick: at 0.02 s it gains
// 10.4 px/s and falls about 0.2 px.
void BarBlocks::_process(double delta) {
    _clock += delta;
    for (Block& b : _blocks) {
        if (_clock < b.delay)
            continue;
        b.speed += DamageFx::BLOCK_FALL * delta;
        b.fallen += b.speed * delta;
    }
    // The field ends at 0.54 s. The fourth block starts at 0.09 s and falls for 0.42 s, so it is
    // done by 0.51 s; more blocks or longer delays would need a longer margin. The tiny tolerance
    // absorbs rounding in the summed clock.
    if (_clock >= DamageFx::FALL_TIME + 0.12 - 1e-9) {
        set_process(false);
        release();
        return;
    }
    update();
}

// Blocks are white for the first 0.06 s and then take the bar's colour. Each stops being drawn
// once its own fall time is over, while the clock runs on for the later ones. The dark rectangle
// underneath shows as a 1 px edge, and the light top line is skipped on blocks 3 px wide or less.
void BarBlocks::_draw(QPainter* p) {
    const QColor fill = _clock < 0.06 ? QColor(Qt::white) : _color;
    const QColor line = Palette::lightened(fill, 0.35);
    for (const Block& b : _blocks) {
        if (_clock > b.delay + DamageFx::FALL_TIME)
            continue;
        const QRect r = b.rect.translated(0, int(std::round(b.fallen)));
        p->fillRect(r, Palette::BG_DEEP);
        p->fillRect(r.adjusted(1, 1, -1, -1), fill);
        if (r.width() > 3)
            p->fillRect(QRect(r.x() + 1, r.y() + 1, r.width() - 2, 1), line);
    }
}
