// The card's effects: the x2 badge and its pop, the pulsing aura and the shine sweep.
#include "ui/components/card_view.h"

#include "engine/label.h"
#include "engine/style_box_flat.h"
#include "engine/texture_rect.h"
#include "engine/tween.h"
#include "ui/motion.h"
#include "ui/palette.h"

#include <QPainter>

using namespace engine;

namespace {
// A label drawn on its own box; the box's content margins count toward its minimum size.
class BadgeLabel : public Label {
public:
    BadgeLabel(const QString& text, const QString& name, StyleRef box)
        : Label(text, name), _box(std::move(box)) {}

protected:
    // Adds the box's margins around the text: with bonus_badge's 3 px left and right, the label is
    // 6 px wider than its text and no taller.
    QSizeF _content_minimum_size() const override {
        const QSizeF text = Label::_content_minimum_size();
        const QMarginsF m = _box->content_margins;
        return QSizeF(text.width() + m.left() + m.right(), text.height() + m.top() + m.bottom());
    }
    void _draw(QPainter* painter) override {
        // The box goes first, or it would cover the text.
        _box->draw(painter, local_rect(), effective_tint());
        Label::_draw(painter);
    }

private:
    StyleRef _box;
};
} // namespace

// Returns a new badge without a parent; the caller has to add it to a node, as the constructor
// does with the stamp.
Label* CardView::bonus_badge() {
    auto box = StyleBoxFlat::make(Palette::NEON_CYAN);
    box->set_border_width_all(1);
    box->border_color = Palette::BG_DEEP;
    box->content_margins = QMarginsF(3, 0, 3, 0);
    QColor glow = Palette::NEON_CYAN;
    glow.setAlphaF(0.45f);
    box->shadow_color = glow;
    box->shadow_size = 3;
    box->anti_aliased = false;
    auto* badge = new BadgeLabel(QStringLiteral("x2"), QStringLiteral("Bonus"), box);
    badge->set_h_align(Label::HAlign::Center);
    badge->set_v_align(Label::VAlign::Center);
    badge->set_font_size(9);
    badge->set_font_color(Palette::BG_DEEP);
    badge->set_mouse_filter(Control::MouseFilter::Ignore);
    return badge;
}

void CardView::set_bonus(bool on) {
    // Read before the stamp changes, since bonus() looks at its visibility. The pop then plays
    // only when the badge goes from off to on, while the points are rewritten after the change so
    // that they see the new state.
    const bool was = bonus();
    _stamp->setVisible(on);
    // Only a malware face has points; an action or move keeps its text, the blank card none.
    if (_has_points)
        _write_points();
    if (!on || was || Motion::reduced)
        return;
    // Sets the pivot from the current size before the badge is scaled up.
    _place_badge();
    _badge->set_scale_xy(QPointF(2.2, 2.2));
    _badge->setOpacity(0.0);
    Tween* pop = Motion::tween(_badge);
    // Scale and fade run together: the badge is opaque after 0.12 s and settles to normal size at
    // 0.22 s.
    pop->set_parallel(true);
    pop->tween_property(_badge, "scale_xy", QPointF(1.0, 1.0), 0.22)
        .set_trans(Trans::Back)
        .set_ease(Ease::Out);
    pop->tween_property(_badge, "opacity", 1.0, 0.12);
}

// Asking for a pulse that is already running leaves it undisturbed. Other calls stop the old pulse
// and start from a dark aura, which then stays off, glows steadily at 0.7 when motion is reduced
// or the card is outside the tree, or begins to pulse.
void CardView::set_aura(bool on) {
    if (on && _pulse && _pulse->is_running())
        return;
    if (_pulse)
        _pulse->kill();
    _pulse = nullptr;
    _aura->setOpacity(0.0);
    _aura_on_enter = false;
    if (!on)
        return;
    if (Motion::reduced) {
        _aura->setOpacity(0.7);
        return;
    }
    if (!tree()) {
        // A card built before it is placed starts pulsing once it enters the tree.
        _aura_on_enter = true;
        _aura->setOpacity(0.7);
        return;
    }
    _aura_on_enter = false;
    _pulse = create_tween();
    _pulse->set_loops(0);
    // The first rise starts from 0 and later ones from 0.35, with 0.8 s for each direction.
    _pulse->tween_property(_aura, "opacity", 1.0, 0.8).set_trans(Trans::Sine);
    _pulse->tween_property(_aura, "opacity", 0.35, 0.8).set_trans(Trans::Sine);
}

// False during the steady glow, so aura_alpha() is the one that tells whether a glow is visible.
bool CardView::aura_pulsing() const {
    return _pulse && _pulse->is_running();
}

double CardView::aura_alpha() const {
    return _aura->opacity();
}

void CardView::shine(double seconds) {
    if (Motion::reduced || size().width() <= 0)
        return;
    if (_shine_tween)
        _shine_tween->kill();
    const QImage band = _shine_band->texture();
    if (band.isNull())
        return;
    // Enlarges the band to the card's height but never shrinks it: a card 126 px high with an 84
    // px band gives 1.5.
    const double k = std::max(1.0, size().height() / band.height());
    _shine_band->set_size(band.size());
    // Scaling from the top left corner keeps the position equal to the band's visible edge, which
    // the start and end points below rely on.
    _shine_band->set_pivot(QPointF());
    _shine_band->set_scale_xy(QPointF(k, k));
    const double scaled_w = band.width() * k;
    const double top = (_shine_layer->size().height() - band.height() * k) / 2;
    _shine_band->setPos(-scaled_w, std::floor(top));
    _shine_band->show();
    _shine_layer->show();
    _shine_tween = create_tween();
    _shine_tween
        ->tween_property(_shine_band, "position",
                         QPointF(_shine_layer->size().width() + 4, std::floor(top)), seconds)
        .set_trans(Trans::Sine);
    // Hiding the band is also what makes shining() false again.
    _shine_tween->tween_callback([this] {
        _shine_band->hide();
        _shine_layer->hide();
    });
}

bool CardView::shining() const {
    return _shine_band->isVisibleTo(this);
}

void CardView::_enter_tree() {
    // The base class goes first, so the card has entered the tree when set_aura looks for it.
    // set_aura also clears the flag, so the pulse is not requested again on a later entry.
    PanelContainer::_enter_tree();
    if (_aura_on_enter)
        set_aura(true);
}
