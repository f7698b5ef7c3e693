/*
 * Draws the season's rewards as a strip that scrolls sideways beside fixed row tags. The
 * constructor builds the tags and an empty road; show() then throws away the road's children and
 * creates the line, boxes and plates again from one View, with positions and states taken from
 * PassRules. It ends by deferring a scroll to the player's level, which finishes in cull(). cull()
 * also runs whenever the scroller moves or changes size. A press on a box leaves through
 * box_pressed() with the box itself.
 */
#include "ui/pass/pass_road.h"

#include "core/cosmetics.h"
#include "engine/box_container.h"
#include "engine/label.h"
#include "engine/node.h"
#include "engine/panel.h"
#include "engine/panel_container.h"
#include "engine/scroll_container.h"
#include "engine/tr.h"
#include "ui/arte/icon_glyph.h"
#include "ui/kit/lobby_ui.h"
#include "ui/palette.h"
#include "ui/pass/pass_reward_box.h"
#include "ui/pass/pass_screen.h"

#include <QPainter>
#include <QPointer>
#include <cmath>

namespace {

using R = PassRules;

QColor with_alpha(QColor c, double a) {
    c.setAlphaF(float(a));
    return c;
}

// TRACK paints the whole length of the line; EDGE is the bright top row of its filled part and the
// border of the current level's plate.
const QColor TRACK = QColor::fromRgbF(0.17f, 0.11f, 0.32f);
const QColor EDGE = QColor::fromRgbF(1.0f, 0.95f, 0.7f);

// A row tag: a tinted band with a left border, the track's name in capitals and, for the paid
// track, a padlock under it.
engine::PanelContainer* tag(const QString& name, const QString& key, const QColor& color, int height,
                            IconGlyph** lock) {
    auto* t = new engine::PanelContainer(name);
    auto box = engine::StyleBoxFlat::make(with_alpha(color, 0.16));
    box->border_color = color;
    box->border = {3, 0, 0, 0};
    t->add_stylebox_override(QStringLiteral("panel"), box);
    t->set_mouse_filter(engine::Control::MouseFilter::Ignore);
    auto* column = new engine::VBoxContainer(QStringLiteral("Columna"));
    column->set_alignment(engine::BoxContainer::Align::Center);
    column->set_separation(2);
    column->set_mouse_filter(engine::Control::MouseFilter::Ignore);
    engine::Label* text = LobbyUi::label(key, 8, color, engine::Label::HAlign::Center);
    text->set_uppercase(true);
    text->set_meta("texto_chico", true);
    text->setObjectName(QStringLiteral("Texto"));
    column->add_child(text);
    // The paid row passes the address of _paid_lock, so that show() can switch the padlock later;
    // the free row passes nullptr and gets none.
    if (lock) {
        *lock = LobbyUi::glyph(QStringLiteral("candado"), color, 12);
        (*lock)->setObjectName(QStringLiteral("Candado"));
        (*lock)->set_h_size_flags(engine::Control::SHRINK_CENTER);
        column->add_child(*lock);
    }
    t->add_child(column);
    // The tags go into a plain Control, which is filled by hand, so the size is set here and the
    // caller moves the tag if its row is not at the top.
    t->set_rect(QRectF(0, 0, PassRoad::TAG_W, height));
    return t;
}

} // namespace

PassRoad::PassRoad() : engine::PanelContainer(QStringLiteral("FondoCamino")) {
    auto box = Palette::neon_box(with_alpha(PassScreen::COLOR, 0.35));
    box->content_margins = QMarginsF(4, 4, 4, 0);
    add_stylebox_override(QStringLiteral("panel"), box);
    auto* row = new engine::HBoxContainer(QStringLiteral("Premios"));
    row->set_separation(4);
    row->set_mouse_filter(MouseFilter::Pass);
    add_child(row);
    row->add_child(_build_tags());

    _scroll = new engine::ScrollContainer(QStringLiteral("Desplazable"));
    _scroll->set_v_mode(engine::ScrollContainer::Mode::Disabled);
    _scroll->set_h_size_flags(EXPAND_FILL);
    // Vertical scrolling is off, so the full height has to be reserved. ROAD_H is 186: paid boxes
    // from 0 to 80, plates from 84 to 102, free boxes from 106 to 186.
    _scroll->set_custom_minimum_size(QSizeF(0, R::ROAD_H + 10));
    _road = new engine::Control(QStringLiteral("Camino"));
    _road->set_mouse_filter(MouseFilter::Pass);
    _scroll->add_child(_road);
    row->add_child(_scroll);
    // Both signals change the window that cull() measures against: one its offset, the other its
    // width.
    connect(_scroll, &engine::ScrollContainer::scrolled, this, &PassRoad::cull);
    connect(_scroll, &engine::Control::resized, this, &PassRoad::cull);
}

// Places the tags by the same PassRules offsets as the road's rows (0, 84 and 106), so a change of
// geometry there moves both together.
engine::Control* PassRoad::_build_tags() {
    auto* tags = new engine::Control(QStringLiteral("Filas"));
    tags->set_custom_minimum_size(QSizeF(TAG_W, R::ROAD_H));
    tags->set_v_size_flags(SHRINK_BEGIN);
    tags->set_mouse_filter(MouseFilter::Ignore);
    tags->add_child(tag(QStringLiteral("FilaPagado"), QStringLiteral("PASS_TRACK_PAGADO"), PassScreen::PAID,
                        R::BOX_H, &_paid_lock));
    engine::PanelContainer* free =
        tag(QStringLiteral("FilaGratis"), QStringLiteral("PASS_TRACK_GRATIS"), PassScreen::FREE, R::BOX_H, nullptr);
    free->setPos(0, R::FREE_Y);
    tags->add_child(free);

    engine::Label* levels =
        LobbyUi::plain_label(QString(), 9, PassScreen::COLOR, engine::Label::HAlign::Center);
    // Reuses the text of a numbered level with an empty number and trims the space this leaves, so
    // the row needs no key of its own.
    levels->set_text_with([] {
        return engine::Tr::t(QStringLiteral("PASS_LEVEL"), {{QStringLiteral("n"), QString()}})
            .trimmed();
    });
    levels->setObjectName(QStringLiteral("FilaNivel"));
    levels->set_meta("texto_chico", true);
    tags->add_child(levels);
    levels->set_rect(QRectF(0, R::PLATE_Y, TAG_W, R::PLATE_H));
    return tags;
}

// ---- the road ----

void PassRoad::_clear() {
    // childItems() returns its own list, so detaching items inside the loop does not disturb the
    // iteration.
    for (QGraphicsItem* child : _road->childItems()) {
        auto* node = dynamic_cast<QGraphicsObject*>(child);
        if (!node)
            continue;
        // Hidden before it is detached, because an item without a parent stays in its scene as a
        // top-level item and would still be painted. Once detached, an old box can no longer be
        // found by box() under the name its replacement takes.
        node->hide();
        node->setParentItem(nullptr);
        if (auto* c = dynamic_cast<engine::Control*>(node))
            c->release();
        else if (auto* n = dynamic_cast<engine::Node*>(node))
            n->release();
    }
    // The line was one of the children just released, so the pointer must not outlive them.
    _line = nullptr;
}

// Rebuilds the road from nothing, so repeated calls do not pile up boxes. Pointers obtained
// earlier from box(), boxes() or box_pressed() must not be kept across a call.
void PassRoad::show(const View& view) {
    _paid_lock->setVisible(!view.progress.paid);
    _clear();
    const int levels = view.levels;
    _road->set_custom_minimum_size(QSizeF(R::road_width(levels), R::ROAD_H));
    // Added first, since siblings are painted in the order they were added and the plates have to
    // cover the line.
    _add_line(view);
    for (int n = 1; n <= levels; ++n) {
        _add_box(QStringLiteral("pagado"), n, view);
        _add_plate(n, view.progress.level);
        if (R::has_free_box(n, levels))
            _add_box(QStringLiteral("gratis"), n, view);
    }
    const int level = view.progress.level;
    // The scroll waits until show() has returned, when the new road width can have reached the
    // scroller. The QPointer turns null if the road is destroyed before then, and the call does
    // nothing.
    QPointer<PassRoad> self(this);
    call_deferred([self, level] {
        if (self)
            self->_scroll_to_level(level);
    });
}

void PassRoad::_add_line(const View& view) {
    _line = new engine::Node(QStringLiteral("Linea"));
    _line->setPos(0, R::PLATE_Y);
    const int levels = view.levels;
    const double done = std::min(double(view.progress.points) / Cosmetics::PTS_PER_LEVEL, double(levels));
    const double start = R::COL_W / 2.0;
    // Centres the line, 4 thick, on the plates: 18 / 2 - 2 = 7, so it covers 7 to 11.
    const double y = std::floor(R::PLATE_H / 2.0) - 2;
    // The captures are copies because the function runs at later paints, when the View may be
    // gone.
    _line->set_draw(QRectF(0, 0, levels * R::STEP, R::PLATE_H), [=](QPainter* p, const engine::Node*) {
        p->fillRect(QRectF(start, y, (levels - 1) * R::STEP, 4), TRACK);
        // The line joins plate centres, so level 1 sits at its start and only done - 1 columns are
        // filled. Points worth 3.5 levels give 25 + 2.5 * 54 = 160, halfway between plate 3 at 133
        // and plate 4 at 187. Up to one level's worth nothing is filled.
        const double end = start + (done - 1) * R::STEP;
        if (end <= start)
            return;
        p->fillRect(QRectF(start, y, end - start, 4), PassScreen::COLOR);
        p->fillRect(QRectF(start, y, end - start, 1), EDGE);
    });
    _road->add_child(_line);
}

void PassRoad::_add_plate(int n, int level) {
    const bool current = n == level;
    const bool reached = level >= n;
    const double w = current ? 30 : 24;
    auto* plate = new engine::PanelContainer(QStringLiteral("Placa_%1").arg(n));
    const QColor fill = reached ? PassScreen::COLOR : QColor::fromRgbF(0.08f, 0.05f, 0.16f);
    const QColor border = current ? EDGE : reached ? PassScreen::COLOR : with_alpha(Palette::TEXT_DIM, 0.5);
    auto box = Palette::neon_box(border, fill, current ? 2 : 1, 0.0);
    if (current) {
        box->shadow_color = with_alpha(PassScreen::COLOR, 0.5);
        box->shadow_size = 4;
    }
    plate->add_stylebox_override(QStringLiteral("panel"), box);
    plate->set_mouse_filter(MouseFilter::Ignore);
    engine::Label* number = LobbyUi::plain_label(QString::number(n), current ? 9 : 8,
                                                 reached ? Palette::BG_DEEP : Palette::TEXT_DIM,
                                                 engine::Label::HAlign::Center);
    number->set_meta("texto_chico", true);
    plate->add_child(number);
    _road->add_child(plate);
    // Centres the plate in its column: plate 3 starts at 108 + 13 = 121, or at 118 when it is the
    // wider current one. The other plates are also 2 shorter at the top and at the bottom.
    const double x = (n - 1) * R::STEP + (R::COL_W - w) / 2;
    plate->set_rect(QRectF(x, current ? R::PLATE_Y : R::PLATE_Y + 2, w, current ? R::PLATE_H : R::PLATE_H - 4));
}

void PassRoad::_add_box(const QString& track, int n, const View& view) {
    const QString at = QString::number(n);
    PassRewardBox::Reward r;
    r.track = track;
    r.level = n;
    // Levels are string keys in the JSON. A track or level that is absent ends as an empty item
    // and 0 coins, not as an error.
    r.item = view.rewards.value(track).toObject().value(at).toString();
    r.coins = view.rewards.value(QStringLiteral("netcoins")).toObject().value(track).toObject().value(at).toInt();
    r.state = R::box_state(track, n, view.progress);
    // On the last level next_level() returns 0, which no box number equals, so nothing is
    // highlighted.
    r.next = view.progress.level < n && n == R::next_level(track, view.progress.level, view.levels);
    const QRectF rect = R::box_rect(track, n, view.levels);
    r.size = rect.size();
    auto* box = new PassRewardBox(r);
    _road->add_child(box);
    box->set_rect(rect);
    connect(box, &engine::Button::pressed, this, [this, box] { emit box_pressed(box); });
}

void PassRoad::_scroll_to_level(int level) {
    // Leaves one earlier column in view: level 5 scrolls to 162, where column 4 begins. Levels 0
    // to 2 stay at 0.
    _scroll->set_scroll_h(std::max(0, (level - 2) * R::STEP));
    // Called directly because the new boxes need culling even when the offset does not change.
    cull();
}

// Keeps whatever touches the window widened by CULL_MARGIN, 108 on each side. At offset 540 with a
// width of 300 the range is 432 to 948, so column 9 (432 to 482) shows and column 8 (378 to 428)
// is hidden. The line is a plain Node, not a Control, and is left alone.
void PassRoad::cull() {
    const double from = _scroll->scroll_h() - CULL_MARGIN;
    const double to = _scroll->scroll_h() + _scroll->size().width() + CULL_MARGIN;
    for (QGraphicsItem* child : _road->childItems()) {
        auto* c = dynamic_cast<engine::Control*>(child);
        if (!c || c->is_releasing())
            continue;
        const double left = c->pos().x();
        const double right = left + c->size().width();
        const bool near = right >= from && left <= to;
        if (c->isVisible() != near)
            c->setVisible(near);
    }
}

// Finds boxes that cull() has hidden too, since they remain children of the road. Returns nullptr
// for a level without a box on that track.
PassRewardBox* PassRoad::box(const QString& track, int level) const {
    const QString name = QStringLiteral("Premio_%1_%2").arg(track).arg(level);
    for (QGraphicsItem* child : _road->childItems())
        if (auto* b = dynamic_cast<PassRewardBox*>(child); b && !b->is_releasing() && b->objectName() == name)
            return b;
    return nullptr;
}

QList<PassRewardBox*> PassRoad::boxes() const {
    QList<PassRewardBox*> out;
    for (QGraphicsItem* child : _road->childItems())
        if (auto* b = dynamic_cast<PassRewardBox*>(child); b && !b->is_releasing())
            out.append(b);
    return out;
}
