/*
 * Builds the shop card of one pack of coins: a showcase with a pile and animated coins on a
 * pedestal, the amount, and a price button. The pack index selects the amount, colour, price, pile
 * and coin layout, while the seed only varies the timing of the coins. Hovering, tapping or
 * pressing the price all run wave(), which flips the coins in turn; the price also emits
 * buy_pressed. The card keeps guarded pointers to its coins, as delayed flips may outlive them.
 */
#include "ui/shop/shop_pack_card.h"

#include "client/interface_language.h"
#include "core/cosmetics.h"
#include "core/rng.h"
#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/label.h"
#include "engine/texture_rect.h"
#include "engine/tr.h"
#include "ui/kit/lobby_ui.h"
#include "ui/kit/rays_view.h"
#include "ui/kit/shop_art.h"
#include "ui/kit/tap.h"
#include "ui/kit/zeroroda.h"
#include "ui/palette.h"
#include "ui/shop/shop_item_card.h"

#include <algorithm>
#include <cmath>

// One row per pack index, 0 to 3, with one, one, two and three coins. An entry holds the coin's
// offset from FOOT and its scale. Rows run from left to right, and wave() flips in that same
// order.
const QList<QList<ShopPackCard::Standing>>& ShopPackCard::STANDING() {
    static const QList<QList<Standing>> table = {
        {{{0, -6}, 3}},
        {{{18, -2}, 2}},
        {{{-26, -2}, 2}, {{24, 0}, 2}},
        {{{-36, 0}, 2}, {{0, 2}, 2}, {{36, 0}, 2}},
    };
    return table;
}

ShopPackCard::ShopPackCard(int index, quint64 seed) {
    // An index out of range picks the nearest pack: -1 gives the first and 9 the fourth.
    const ZerorodaPack& pack = Cosmetics::ZERORODA_PACKS.at(std::clamp(index, 0, 3));
    setObjectName(QStringLiteral("Paquete_%1").arg(pack.zerorodas));
    set_custom_minimum_size(QSizeF(MIN_SIZE));
    // The pack stores its colour without the leading "#" that QColor needs to read it as
    // hexadecimal.
    const QColor tone(QStringLiteral("#") + QString::fromLatin1(pack.tono));
    ShopItemCard::style(this, tone);

    auto* column = new engine::VBoxContainer(QStringLiteral("Contenido"));
    column->set_separation(4);
    column->set_mouse_filter(MouseFilter::Pass);
    add_child(column);
    column->add_child(_build_showcase(index, tone, seed));

    auto* amount_row = new engine::HBoxContainer(QStringLiteral("FilaCantidad"));
    amount_row->set_separation(4);
    amount_row->set_alignment(engine::BoxContainer::Align::Center);
    amount_row->set_mouse_filter(MouseFilter::Ignore);
    engine::Label* amount = LobbyUi::plain_label(LobbyUi::thousands(pack.zerorodas), 14, Palette::TEXT);
    amount->setObjectName(QStringLiteral("Cantidad"));
    // The title's thick outline closes up into a dark box at this size.
    amount->set_outline(1, Palette::BG_DEEP);
    amount_row->add_child(amount);
    engine::Label* unit = LobbyUi::label(QStringLiteral("COINS_UNIT"), 10, Palette::lightened(tone, 0.2));
    unit->setObjectName(QStringLiteral("Unidad"));
    unit->set_v_size_flags(SHRINK_END);
    amount_row->add_child(unit);
    column->add_child(amount_row);

    auto* spacer = new engine::Control(QStringLiteral("Hueco"));
    spacer->set_v_size_flags(EXPAND_FILL);
    spacer->set_mouse_filter(MouseFilter::Ignore);
    column->add_child(spacer);

    _buy = ShopItemCard::price_button(QStringLiteral("ComprarPaquete"), QString(), tone, false);
    // The button is created with an empty price, and this function writes it. It goes through
    // Tr::follow because the decimal mark depends on the interface language. The captured label is
    // a descendant of _buy, the widget the function is registered with.
    engine::Tr::follow(
        _buy, [price = _buy->find<engine::Label>(QStringLiteral("Precio")), cents = pack.centavos] {
            price->set_text(price_text(cents, InterfaceLanguage::code()));
        });
    // buy_pressed carries no pack data, so the listener has to know which card it connected to.
    connect(_buy, &engine::Button::pressed, this, [this] {
        wave();
        emit buy_pressed();
    });
    column->add_child(_buy);

    connect(this, &engine::Control::mouse_entered, this, &ShopPackCard::wave);
    Tap::connect_tap(this, [this] { wave(); });
}

// Works in whole cents to avoid rounding errors. 499 gives "$4.99" for "en" or "en_GB" and "$4,99"
// for other languages; the cents are padded to two digits, so 1005 gives "$10.05" in English.
QString ShopPackCard::price_text(int cents, const QString& language) {
    const QString mark = language.startsWith(QLatin1String("en")) ? QStringLiteral(".")
                                                                   : QStringLiteral(",");
    return QStringLiteral("$%1%2%3").arg(cents / 100).arg(mark).arg(cents % 100, 2, 10, QLatin1Char('0'));
}

// Children are added from back to front: rays, pedestal, pile, coins. A changed order would change
// what covers what. The container clips, so nothing is drawn outside SHOW_SIZE.
engine::Control* ShopPackCard::_build_showcase(int index, const QColor& tone, quint64 seed) {
    auto* show = new engine::Control(QStringLiteral("Monedas"));
    show->set_custom_minimum_size(QSizeF(SHOW_SIZE));
    show->set_h_size_flags(SHRINK_CENTER);
    show->set_clip_contents(true);
    show->set_mouse_filter(MouseFilter::Ignore);

    auto* rays = new RaysView(ShopArt::rays(SHOW_SIZE, tone));
    rays->setObjectName(QStringLiteral("Rayos"));
    show->add_child(rays);
    rays->set_rect(QRectF(QPointF(), QSizeF(SHOW_SIZE)));
    const QImage pile = ShopArt::pile(index);
    const int width = pedestal_width(index);
    auto* pedestal =
        new engine::TextureRect(ShopArt::pedestal(width, tone), QStringLiteral("Pedestal"));
    pedestal->set_mouse_filter(MouseFilter::Ignore);
    show->add_child(pedestal);
    pedestal->set_rect(QRectF((SHOW_SIZE.width() - width) / 2, SHOW_SIZE.height() - 14, width,
                              ShopArt::PEDESTAL_HEIGHT));

    // Without a pile image the showcase still gets its rays, pedestal and coins.
    if (!pile.isNull()) {
        auto* heap = new engine::TextureRect(pile, QStringLiteral("Monton"));
        heap->set_expand(true);
        heap->set_stretch(engine::TextureRect::Stretch::Scale);
        heap->set_mouse_filter(MouseFilter::Ignore);
        show->add_child(heap);
        // Drawn at twice its size with its bottom centre on FOOT: a 20 x 10 image becomes 40 x 20,
        // starting 20 to the left of FOOT and 20 above it.
        const QSizeF s(pile.width() * 2, pile.height() * 2);
        heap->set_rect(QRectF(QPointF(FOOT.x() - s.width() / 2, FOOT.y() - s.height()), s));
    }

    // The same seed repeats the same timings. Two draws are made per coin, shine first and flip
    // second, so reordering them or adding another would alter the result for a given seed.
    Rng rng(seed);
    for (const Standing& st : STANDING().at(std::clamp(index, 0, 3))) {
        auto* coin = new Zeroroda(st.scale);
        coin->shine_every = 2.0 + rng.randf() * 2.0;
        coin->flip_every = 3.0 + rng.randf() * 2.0;
        coin->setObjectName(QStringLiteral("Moneda"));
        // A coin is 14 units wide per scale step, so scale 2 gives 28 and scale 3 gives 42. The
        // offset places its bottom centre, and rounding keeps its corner on whole coordinates.
        const double side = 14.0 * st.scale;
        const QPointF foot = FOOT + st.offset;
        show->add_child(coin);
        coin->set_rect(QRectF(std::round(foot.x() - side / 2), std::round(foot.y() - side), side, side));
        _coins.append(coin);
    }
    return show;
}

int ShopPackCard::pedestal_width(int index) {
    // The pedestal is at least as wide as what stands on it: the pile, drawn at twice its size,
    // and the coins beside it.
    double half = ShopArt::pile(index).width();
    // `half` is the farthest reach from the centre. A coin reaches its offset plus half its side:
    // for the last pack, 36 + 7 * 2 = 50.
    for (const Standing& st : STANDING().at(std::clamp(index, 0, 3)))
        half = std::max(half, std::abs(st.offset.x()) + 7.0 * st.scale);
    // The extra 8 leaves 4 on either side. A reach of 50 asks for 108, which is then held between
    // PEDESTAL_WIDTH and the showcase's own width.
    const int needed = int(std::ceil(half * 2)) + 8;
    return std::clamp(needed, PEDESTAL_WIDTH, SHOW_SIZE.width());
}

// Leaves out coins already destroyed, so the result can be shorter than the pack's row and its
// positions need not match it.
QList<Zeroroda*> ShopPackCard::coins() const {
    QList<Zeroroda*> out;
    for (const auto& c : _coins)
        if (c)
            out.append(c);
    return out;
}

// Flips the first coin at once and coin k after k * WAVE_STEP. Calls don't cancel one another, so
// a new wave can start while an earlier one still has flips waiting.
void ShopPackCard::wave() {
    for (int k = 0; k < _coins.size(); ++k) {
        // The lambda holds its own guarded pointer, which turns null if the coin is destroyed
        // before its delayed flip is due.
        QPointer<Zeroroda> coin = _coins.at(k);
        const auto flip = [coin] {
            if (coin)
                coin->flip(1.0, 0.45);
        };
        if (k == 0)
            flip();
        else
            after(WAVE_STEP * k, flip);
    }
}
