/*
 * Builds the shop card of one cosmetic, coloured by its rarity, from top to bottom: ribbon,
 * showcase, kind, name, and finally a price or an owned mark. Ownership, price and connection are
 * fixed at construction, so the card doesn't follow later changes by itself. A press on the price
 * only emits buy_requested with the stored id and price; whoever listens makes the purchase. The
 * frame style and the price button are static helpers, which the pack cards use too.
 */
#include "ui/shop/shop_item_card.h"

#include "core/cosmetics.h"
#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/label.h"
#include "engine/tr.h"
#include "ui/arte/cosmetic_art.h"
#include "ui/kit/lobby_ui.h"
#include "ui/kit/zeroroda.h"
#include "ui/palette.h"
#include "ui/shop/shop_screen.h"
#include "ui/shop/shop_showcase.h"

namespace {

// Linear mix per channel: t = 0 gives `a` and t = 1 gives `b`. The alphas of both inputs are
// ignored and `alpha` is used instead.
QColor blend(const QColor& a, const QColor& b, double t, double alpha) {
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t), float(alpha));
}

QColor with_alpha(QColor c, double a) {
    c.setAlphaF(float(a));
    return c;
}

// A translated name of a kind or rarity, in capitals.
QString caps(const QString& prefix, const QString& word) {
    // Capitals are applied twice for different reasons: first to the word, to form the catalogue
    // key, then to the translated text, for display.
    return engine::Tr::t(prefix + word.toUpper()).toUpper();
}

} // namespace

// _id and _price are set before _build() runs, which copies the id into the label functions and
// formats the price.
ShopItemCard::ShopItemCard(const QString& id, int price, bool owned, bool online)
    : engine::PanelContainer(node_name(id)), _id(id), _price(price) {
    set_custom_minimum_size(QSizeF(MIN_SIZE));
    const QColor accent = CosmeticArt::rarity_color(id);
    style(this, accent);
    _build(accent, owned, online);
}

QString ShopItemCard::node_name(const QString& id) {
    // replace() edits in place, so it works on a copy of the id. An id "a:b" becomes
    // "Cosmetico_a_b".
    return QStringLiteral("Cosmetico_") + QString(id).replace(QLatin1Char(':'), QLatin1Char('_'));
}

void ShopItemCard::style(engine::PanelContainer* card, const QColor& accent) {
    // Only 8% of the accent goes into the dark fill: a red of 0.05 against an accent red of 1.0
    // gives 0.05 + 0.95 * 0.08 = 0.126.
    auto box = Palette::neon_box(accent, blend(QColor::fromRgbF(0.05f, 0.03f, 0.12f), accent, 0.08, 0.97));
    box->content_margins = QMarginsF(4, 4, 4, 4);
    card->add_stylebox_override(QStringLiteral("panel"), box);
}

engine::Button* ShopItemCard::price_button(const QString& name, const QString& text,
                                           const QColor& tone, bool coin) {
    // The button's own text stays empty because the price is a child label, which lets a coin sit
    // beside it.
    auto* b = new engine::Button(QString(), name);
    LobbyUi::neon_button(b, tone, true);
    b->setFocusPolicy(Qt::NoFocus);
    b->set_custom_minimum_size(QSizeF(0, 24));
    auto* row = new engine::HBoxContainer(QStringLiteral("Fila"));
    row->set_separation(4);
    row->set_alignment(engine::BoxContainer::Align::Center);
    // The row covers the whole button, so it must ignore the mouse for presses to reach the button
    // beneath.
    row->set_mouse_filter(MouseFilter::Ignore);
    if (coin) {
        auto* c = new Zeroroda(1);
        c->setObjectName(QStringLiteral("Moneda"));
        c->set_v_size_flags(SHRINK_CENTER);
        row->add_child(c);
    }
    engine::Label* label = LobbyUi::plain_label(text, 11, Palette::TEXT);
    // ShopPackCard finds the label by this name to fill in its price, so renaming it here means
    // changing it there.
    label->setObjectName(QStringLiteral("Precio"));
    row->add_child(label);
    b->add_child(row);
    row->set_full_rect();
    return b;
}

void ShopItemCard::_build(const QColor& accent, bool owned, bool online) {
    auto* column = new engine::VBoxContainer(QStringLiteral("Contenido"));
    column->set_separation(3);
    column->set_mouse_filter(MouseFilter::Pass);
    add_child(column);

    auto* ribbon = new engine::PanelContainer(QStringLiteral("Rareza"));
    auto band = engine::StyleBoxFlat::make(accent);
    band->content_margins = QMarginsF(0, 1, 0, 1);
    ribbon->add_stylebox_override(QStringLiteral("panel"), band);
    ribbon->set_mouse_filter(MouseFilter::Ignore);
    engine::Label* rarity =
        LobbyUi::plain_label(QString(), 9, Palette::BG_DEEP, engine::Label::HAlign::Center);
    // The label receives a function instead of finished text, so the translation is looked up when
    // the function runs. It captures a copy of the id, not the card, and so doesn't depend on the
    // card's lifetime.
    rarity->set_text_with(
        [id = _id] { return caps(QStringLiteral("COSM_RARITY_"), Cosmetics::rarity(id)); });
    rarity->set_ellipsis(true); // an unknown kind or rarity must not stretch the card
    ribbon->add_child(rarity);
    column->add_child(ribbon);

    auto* show = new ShopShowcase(_id, accent);
    show->set_h_size_flags(SHRINK_CENTER);
    column->add_child(show);

    engine::Label* kind =
        LobbyUi::plain_label(QString(), 9, with_alpha(Palette::lightened(accent, 0.25), 0.9),
                             engine::Label::HAlign::Center);
    kind->set_text_with(
        [id = _id] { return caps(QStringLiteral("COSM_TYPE_"), Cosmetics::kind(id)); });
    kind->setObjectName(QStringLiteral("Tipo"));
    kind->set_ellipsis(true);
    column->add_child(kind);

    engine::Label* name =
        LobbyUi::plain_label(QString(), 10, Palette::TEXT, engine::Label::HAlign::Center);
    name->set_text_with([id = _id] { return CosmeticArt::display_name(id); });
    name->setObjectName(QStringLiteral("Nombre"));
    name->set_autowrap(true);
    // Two lines hold every catalogue name; a longer one is cut short.
    name->set_max_lines(2);
    name->set_ellipsis(true);
    name->set_v_align(engine::Label::VAlign::Top);
    // The minimum height reserves the space even when the name takes a single line.
    name->set_custom_minimum_size(QSizeF(86, 24));
    column->add_child(name);

    auto* spacer = new engine::Control(QStringLiteral("Hueco"));
    // Takes up the spare height, which pushes the price or the owned mark to the bottom edge of
    // the card.
    spacer->set_v_size_flags(EXPAND_FILL);
    spacer->set_mouse_filter(MouseFilter::Ignore);
    column->add_child(spacer);

    // An owned card ends here without a button, so _buy stays null and callers of buy_button()
    // must check it. The mark is 24 high like the price button, which keeps both kinds of card
    // laid out alike.
    if (owned) {
        engine::Label* mine = LobbyUi::label(QStringLiteral("SHOP_OWNED"), 11, Palette::GREEN,
                                             engine::Label::HAlign::Center);
        mine->setObjectName(QStringLiteral("LoTienes"));
        mine->set_custom_minimum_size(QSizeF(0, 24));
        column->add_child(mine);
        set_tint(engine::Tint(0.75f, 0.75f, 0.8f));
        return;
    }
    _buy = price_button(QStringLiteral("Comprar"), LobbyUi::thousands(_price), ShopScreen::COLOR, true);
    // Set once from the state at construction. When the connection changes, the owner has to
    // update the button or build a new card.
    _buy->set_disabled(!online);
    connect(_buy, &engine::Button::pressed, this, [this] { emit buy_requested(_id, _price); });
    column->add_child(_buy);
}
