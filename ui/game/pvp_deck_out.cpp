/*
 * Plays the end of a duel that ran out of deck or rounds, as one main tween whose steps are queued
 * up front and run in order. A veil comes first, then the deck or round counter, a title band, two
 * resistance bars that fill together, the winner's mark and a closing skip(). The band's slide and
 * the frames' blinking run on side tweens, so the main tween carries intervals long enough to
 * cover them. Later steps share the two bars through one list that is filled midway.
 */
#include "ui/game/pvp_deck_out.h"

#include "engine/label.h"
#include "engine/panel.h"
#include "engine/panel_container.h"
#include "engine/box_container.h"
#include "engine/style_box_flat.h"
#include "engine/texture_rect.h"
#include "engine/tr.h"
#include "engine/tween.h"
#include "ui/components/card_view.h"
#include "ui/arte/icon_glyph.h"
#include "ui/motion.h"
#include "ui/palette.h"

#include <QJsonObject>
#include <QPainter>
#include <cmath>

using engine::Control;
using engine::Ease;
using engine::Trans;
using engine::Tween;

namespace {

// The outline of an empty card slot: 2 x 2 squares every 4 px along the edges.
class Dashed : public Control {
public:
    Dashed() : Control(QStringLiteral("Hueco")) { set_mouse_filter(engine::Control::MouseFilter::Ignore); }

protected:
    void _draw(QPainter* p) override {
        const QSizeF s = size();
        // The bound keeps a square from crossing the far edge. A 46 px width gives 12 squares, the
        // last at x = 44; a 64 px height gives 16, the last at y = 60.
        for (double x = 0; x + 2 <= s.width(); x += 4) {
            p->fillRect(QRectF(x, 0, 2, 2), PvpDeckOut::DASH);
            p->fillRect(QRectF(x, s.height() - 2, 2, 2), PvpDeckOut::DASH);
        }
        for (double y = 0; y + 2 <= s.height(); y += 4) {
            p->fillRect(QRectF(0, y, 2, 2), PvpDeckOut::DASH);
            p->fillRect(QRectF(s.width() - 2, y, 2, 2), PvpDeckOut::DASH);
        }
    }
};

// A missing or unreadable colour gives an invalid QColor and falls back to cyan.
QColor side_color(const QJsonObject& side) {
    const QVariant v = side.value(QStringLiteral("color")).toVariant();
    const QColor c(v.toString());
    return c.isValid() ? c : Palette::NEON_CYAN;
}

} // namespace

PvpDeckOut::PvpDeckOut(Control* layer) : PvpEndShow(layer) {
    setObjectName(QStringLiteral("PvpDeckOut"));
}

// Returns indexes into the two sides; a tie returns both, and play() tells the cases apart by the
// list's length.
QList<int> PvpDeckOut::winners(int first, int second) {
    if (first == second)
        return {0, 1};
    return {first > second ? 0 : 1};
}

// Builds one side's bar, name, number, frame and crown around `centre_y`, and returns the parts
// that later steps change. The frame and crown start hidden until the result is known.
PvpDeckOut::Row PvpDeckOut::_row(const QJsonObject& side, double centre_y, double mid, int most) {
    Row row;
    row.resistance = side.value(QStringLiteral("resistance")).toInt();
    const QColor color = side_color(side);
    const QPointF bar_at(std::round(mid - BAR.width() / 2.0), std::round(centre_y - BAR.height() / 2.0));
    auto* bar = new engine::Panel(QStringLiteral("BarraFinal"));
    bar->add_stylebox_override(
        QStringLiteral("panel"),
        Palette::neon_box(Palette::darkened(color, 0.3), QColor::fromRgbF(0.05f, 0.05f, 0.1f), 1, 0));
    bar->set_mouse_filter(engine::Control::MouseFilter::Ignore);
    bar->set_rect(QRectF(bar_at, BAR));
    layer()->add_child(bar);
    _own(bar);
    auto* fill = new engine::Panel(QStringLiteral("Relleno"));
    auto box = engine::StyleBoxFlat::make(color);
    box->anti_aliased = false;
    fill->add_stylebox_override(QStringLiteral("panel"), box);
    fill->set_mouse_filter(engine::Control::MouseFilter::Ignore);
    // The fill is a child of the bar, so these are bar coordinates: 1 px in from the border, and
    // no width until the count starts.
    fill->set_rect(QRectF(1, 1, 0, BAR.height() - 2));
    bar->add_child(fill);
    row.fill = fill;
    engine::Label* name = _label(QStringLiteral("Nombre"),
                                 side.value(QStringLiteral("name")).toString(), 10,
                                 Palette::lightened(color, 0.3), 0, false);
    name->setPos(bar_at.x(), bar_at.y() - 15.0);
    row.number = _label(QStringLiteral("Numero"), QStringLiteral("0 / %1").arg(most), 12,
                        Palette::TEXT, 0);
    row.number->setPos(bar_at.x() + BAR.width() + 8.0, bar_at.y() - 2.0);
    // Starting 20 px above the bar, the frame also takes in the name, which sits 15 px above it.
    row.frame = _frame(QStringLiteral("MarcoGanador"),
                       QRectF(bar_at - QPointF(6, 20), QSizeF(292, 40)), GOLD, 2, 3);
    row.frame->setVisible(false);
    auto* crown = new IconGlyph(QStringLiteral("corona"), GOLD, QStringLiteral("Corona"));
    crown->set_mouse_filter(engine::Control::MouseFilter::Ignore);
    crown->set_rect(QRectF(bar_at + QPointF(-34, -8), QSizeF(24, 24)));
    crown->setVisible(false);
    layer()->add_child(crown);
    row.crown = _own(crown);
    return row;
}

void PvpDeckOut::play(const QString& reason, const QJsonArray& sides, int max_resistance,
                      int rounds) {
    _begin();
    // Checked before anything reads the layer or the second side. A show that can't play still
    // finishes, through _finish_later().
    if (Motion::reduced || sides.size() != 2 || !layer()) {
        _finish_later();
        return;
    }
    // At least 1, because the fill step divides by it.
    const int most = std::max(1, max_resistance);
    const double mid = std::round(layer()->size().width() / 2.0);
    Control* veil = _veil(QStringLiteral("VeloFinal"), QColor::fromRgbF(0.02f, 0.01f, 0.06f));
    Tween* tw = _start();
    _alpha_steps(tw, veil, {0.35, 0.65, 0.9}, 0.05);
    engine::Label* counter = _label(QStringLiteral("Contador"), {}, 12, Palette::TEXT, 4);
    const QString deck = engine::Tr::t(QStringLiteral("PVP_DECK"));
    // The callbacks run after play() has returned, when the label or the show may be gone, so they
    // hold QPointers and test them first.
    QPointer<engine::Label> cp(counter);
    QPointer<PvpDeckOut> self(this);
    if (reason == QLatin1String("mazo")) {
        const QImage back = _art(QStringLiteral("carta_dorso.png"));
        auto* card = new engine::TextureRect(back, QStringLiteral("Dorso"));
        card->set_smooth(false);
        card->set_mouse_filter(engine::Control::MouseFilter::Ignore);
        // Without the art, a 46 x 64 size still gives the dashed slot and the counter a place.
        const QSizeF size = back.isNull() ? QSizeF(46, 64) : QSizeF(back.size());
        const QRectF at(QPointF(mid - std::round(size.width() / 2.0), 34), size);
        // Shares the card's rect, so the empty slot appears exactly where the card was once the
        // blink is over.
        auto* dashed = new Dashed;
        dashed->set_rect(at);
        dashed->setVisible(false);
        layer()->add_child(dashed);
        _own(dashed);
        card->set_rect(at);
        layer()->add_child(card);
        _own(card);
        counter->set_text(deck + QStringLiteral(" · ") +
                          engine::Tr::t(QStringLiteral("PVP_DECK_LEFT_ONE")));
        _place_label(counter, mid, at.bottom() + 4);
        // The 0.15 taken off equals three veil steps of 0.05.
        tw->tween_interval(0.5 - 0.15);
        tw->tween_callback([self, cp, deck, mid] {
            if (!self)
                return;
            self->_sound(QStringLiteral("carta"));
            if (cp) {
                cp->set_text(deck + QStringLiteral(" · ") +
                             engine::Tr::t(QStringLiteral("PVP_DECK_LEFT"), {{"n", 0}}));
                cp->set_font_color(Palette::RED);
                // The new text has another width, so the label is centred again at its present
                // height.
                _place_label(cp, mid, cp->pos().y());
            }
        });
        _blink(tw, card, 4, 0.07, false, false);
        QPointer<Control> dp(dashed);
        tw->tween_callback([dp] {
            if (dp)
                dp->setVisible(true);
        });
    } else {
        counter->set_font_size(18);
        counter->set_text_with([=, this] {
            // Both numbers are the same count: 20 rounds read "20 / 20".
            return engine::Tr::t(QStringLiteral("GAME_ROUND"),
                                 {{"n", QStringLiteral("%1 / %2").arg(rounds).arg(rounds)}})
                .toUpper();
        });
        _place_label(counter, mid, 70);
        // Red and text colour alternate for 4 x 0.12 = 0.48 s; the fourth step leaves the text
        // colour.
        for (int i = 0; i < 4; ++i) {
            const QColor c = i % 2 == 0 ? Palette::RED : Palette::TEXT;
            tw->tween_callback([cp, c] {
                if (cp)
                    cp->set_font_color(c);
            });
            tw->tween_interval(0.12);
        }
    }
    // Both reasons meet here, and the rest of the show is the same but for the title. Any reason
    // other than "mazo" gets the rounds title.
    tw->tween_interval(0.2);
    const QString title =
        engine::Tr::t(reason == QLatin1String("mazo") ? QStringLiteral("PVP_OUT_DECK")
                                                     : QStringLiteral("PVP_OUT_ROUNDS"));
    tw->tween_callback([self, title] {
        if (!self || !self->layer())
            return;
        self->_sound(QStringLiteral("turno"));
        auto* band = new engine::PanelContainer(QStringLiteral("BandaFinal"));
        auto box = engine::StyleBoxFlat::make(QColor(0x1d, 0x18, 0x38));
        box->border = {0, 2, 0, 2};
        box->border_color = Palette::YELLOW;
        box->content_margins = QMarginsF(0, 4, 0, 5);
        band->add_stylebox_override(QStringLiteral("panel"), box);
        band->set_mouse_filter(engine::Control::MouseFilter::Ignore);
        auto* col = new engine::VBoxContainer;
        col->set_mouse_filter(engine::Control::MouseFilter::Ignore);
        auto* t = new engine::Label(title, QStringLiteral("Titulo"));
        t->set_theme_type_variation(QStringLiteral("Titulo"));
        t->set_font_size(20);
        t->set_font_color(Palette::YELLOW);
        t->set_outline(6, Palette::BG_DEEP);
        t->set_h_align(engine::Label::HAlign::Center);
        auto* rule = new engine::Label(engine::Tr::t(QStringLiteral("PVP_OUT_RULE")),
                                       QStringLiteral("Regla"));
        rule->set_font_size(10);
        rule->set_font_color(Palette::TEXT);
        rule->set_h_align(engine::Label::HAlign::Center);
        col->add_child(t);
        col->add_child(rule);
        band->add_child(col);
        self->layer()->add_child(band);
        self->_own(band);
        const double w = self->layer()->size().width();
        // Set after the labels are in, since the height comes from the band's content. The band
        // waits a full layer width to the left, out of sight.
        band->set_rect(QRectF(-w, 120, w, band->minimum_size().height()));
        // On a side tween the slide runs while the main tween goes on; its 0.2 s end within the
        // 0.45 s interval queued next, before the bars appear.
        Tween* slide = self->_side_tween();
        _move(slide, band, QPointF(-w, 120), QPointF(0, 120), 0.2, Trans::Cubic, Ease::Out);
    });
    tw->tween_interval(0.45);
    // Shared by the steps below: the first fills it, the count and the result read it. The shared
    // pointer keeps the list alive after play() returns.
    auto rows = std::make_shared<QList<Row>>();
    const QJsonArray s = sides;
    tw->tween_callback([self, rows, s, mid, most] {
        if (!self)
            return;
        // The centres are 40 px apart, the height of a frame, so on a tie the two frames meet
        // without overlapping.
        rows->append(self->_row(s.at(0).toObject(), 196, mid, most));
        rows->append(self->_row(s.at(1).toObject(), 236, mid, most));
    });
    // Both bars grow from one factor on one scale, so their widths can be compared at any moment.
    // The width comes from the rounded number shown: resistance 30 of 40 at k = 0.5 shows 15 and
    // fills round(218 x 0.375) = 82 px. A value above `most` stops at 218 px, but the number still
    // shows it in full.
    tw->tween_method(
        [rows, most](const QVariant& v) {
            const double k = v.toDouble();
            for (const Row& r : *rows) {
                const int value = int(std::lround(r.resistance * k));
                const double w = std::round(218.0 * std::clamp(double(value) / most, 0.0, 1.0));
                r.fill->set_size(QSizeF(w, BAR.height() - 2));
                r.number->set_text(QStringLiteral("%1 / %2").arg(value).arg(most));
                r.number->set_size(r.number->minimum_size());
            }
        },
        0.0, 1.0, 0.6);
    tw->tween_callback([self, rows, mid] {
        // The rows are missing if the step that builds them found no show.
        if (!self || rows->size() != 2)
            return;
        const QList<int> won = winners(rows->at(0).resistance, rows->at(1).resistance);
        const bool single = won.size() == 1;
        self->_sound(single ? QStringLiteral("victoria") : QStringLiteral("turno"));
        engine::Label* winner = self->_label(
            QStringLiteral("Ganador"),
            engine::Tr::t(single ? QStringLiteral("PVP_OUT_MORE") : QStringLiteral("PVP_OUT_TIE")),
            12, single ? GOLD : TIE, 4);
        _place_label(winner, mid, 236 + BAR.height() / 2.0 + 12);
        Tween* blink = self->_side_tween();
        for (int i : won) {
            const Row& r = rows->at(i);
            // The frame was built gold, so a tie has to recolour its border, and this happens
            // before the frame is first shown.
            if (auto* f = dynamic_cast<engine::Panel*>(r.frame))
                if (auto box = std::dynamic_pointer_cast<engine::StyleBoxFlat>(
                        f->theme_stylebox(QStringLiteral("panel"))))
                    box->border_color = single ? GOLD : TIE;
            if (single)
                r.crown->setVisible(true);
        }
        // Shows and hides the frames three times in 0.6 s. The last step hides them, so the
        // callback after the loop has to show them again for good.
        for (int step = 0; step < 6; ++step) {
            const bool on = step % 2 == 0;
            blink->tween_callback([rows, won, on] {
                for (int i : won)
                    rows->at(i).frame->setVisible(on);
            });
            blink->tween_interval(0.1);
        }
        blink->tween_callback([rows, won] {
            for (int i : won)
                rows->at(i).frame->setVisible(true);
        });
    });
    // The blink runs on its own tween, so this one waits out its 0.6 s and then holds the result
    // for 1 s more.
    tw->tween_interval(0.6 + 1.0);
    tw->tween_callback([self] {
        if (self)
            self->skip();
    });
}
