/*
 * Builds a fixed pile of card backs in the constructor, after which only the count changes, and
 * reports where the front back lies so that card flights can be aimed at it.
 */
#include "ui/components/deck_view.h"

#include "engine/label.h"
#include "engine/texture_rect.h"
#include "ui/palette.h"

using namespace engine;

DeckView::DeckView(const QString& name) : VBoxContainer(name) {
    set_separation(1);
    set_alignment(Align::Center);
    set_mouse_filter(MouseFilter::Ignore);

    auto* title = new Label(QString(), "Titulo");
    title->set_text_key(QStringLiteral("GAME_DECK_TITLE"));
    title->set_theme_type_variation("Titulo");
    title->set_font_size(10);
    title->set_h_align(Label::HAlign::Center);
    title->set_mouse_filter(MouseFilter::Ignore);
    add_child(title);

    auto* pile = new Control("Pila");
    pile->set_mouse_filter(MouseFilter::Ignore);
    // Room for one card plus the shift of those behind it: 44x60 and two steps of 2 px give 48x64.
    pile->set_custom_minimum_size(CARD_SIZE +
                                  QSizeF((STACK - 1) * STACK_STEP, (STACK - 1) * STACK_STEP));
    pile->set_h_size_flags(SHRINK_CENTER);
    const QImage back(QStringLiteral(":/") + QLatin1String(BACK));
    for (int i = 0; i < STACK; ++i) {
        auto* card = new TextureRect(back, QStringLiteral("Dorso%1").arg(i));
        card->set_mouse_filter(MouseFilter::Ignore);
        card->set_stretch(TextureRect::Stretch::Keep);
        // The rear back is added first, so later ones draw over it: i = 0 sits at (4, 4), i = 1 at
        // (2, 2), the front at (0, 0).
        card->set_rect(
            QRectF(QPointF((STACK - 1 - i) * STACK_STEP, (STACK - 1 - i) * STACK_STEP), CARD_SIZE));
        // Darker towards the rear: 0.5, then 0.75, then 1.0 for the front.
        const float keep = 1.0f - 0.25f * float(STACK - 1 - i);
        card->set_self_tint(Tint(keep, keep, keep, 1.0f));
        pile->add_child(card);
        _front = card;
    }
    add_child(pile);

    _count = new Label(QString(), "Cantidad");
    _count->set_font_size(8);
    _count->set_font_color(Palette::TEXT_DIM);
    _count->set_h_align(Label::HAlign::Center);
    _count->set_uppercase(true);
    _count->set_mouse_filter(MouseFilter::Ignore);
    add_child(_count);
}

void DeckView::set_count(int cards) {
    _count->set_text_key(QStringLiteral("GAME_CARDS"), {{QStringLiteral("n"), cards}});
}

// Mapped at each call, so ask again after a layout change instead of keeping the rectangle.
QRectF DeckView::top_rect() const {
    return _front->mapRectToScene(_front->local_rect());
}
