/*
 * Plays the gift opening as a chain of timed steps on one stage: the constructor lays out the
 * window, the first entry into the tree starts the shake, the end of that tween calls the reveal,
 * and the reveal places the prize one frame later. The caption and the buttons exist from the
 * start but stay transparent until the reveal. Closing goes through one guarded path that signals
 * first and then releases the popup. Putting an item on is a static step that needs no popup and
 * merges the item into what the session already holds.
 */
#include "ui/components/reward_popup.h"
#include "ui/components/modal_layers.h"

#include "client/session.h"
#include "core/cosmetics.h"
#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/center_container.h"
#include "engine/label.h"
#include "engine/panel.h"
#include "engine/panel_container.h"
#include "engine/style_box_flat.h"
#include "engine/texture_rect.h"
#include "engine/tween.h"
#include "ui/arte/avatar.h"
#include "ui/arte/cosmetic_art.h"
#include "ui/arte/netizen_art.h"
#include "ui/arte/plaza_art.h"
#include "ui/kit/cosmetic_ui.h"
#include "ui/kit/lobby_ui.h"
#include "ui/palette.h"

#include <QJsonObject>

#include <cmath>

namespace {
// A whole factor, so a source pixel becomes a 4 x 4 block: a 16 x 16 picture would come out as 64
// x 64.
constexpr int BOX_SCALE = 4;

// The fast transformation copies pixels without blending, which keeps the edges hard; a smooth one
// would blur them at this factor.
QImage enlarged(const QImage& image) {
    return image.scaled(image.size() * BOX_SCALE, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}
} // namespace

const QColor& RewardPopup::COLOR() {
    return Palette::NEON_MAGENTA;
}

// _build looks up the first item's kind here to decide on the "Usar" button. wear() does not
// consult this list: a kind other than "color" and "accesorio" is stored there under its own name.
const QStringList& RewardPopup::WEARABLE() {
    static const QStringList kinds = {"color",  "accesorio", "mascota", "marco",
                                      "nombre", "pose",      "fondo"};
    return kinds;
}

// Lays out the window but starts no animation; that waits for _enter_tree, when there is a parent
// to anchor against.
RewardPopup::RewardPopup(const QStringList& items, const QString& title_key)
    : engine::Control(QStringLiteral("Regalo")), _items(items), _title_key(title_key) {
    set_mouse_filter(MouseFilter::Ignore); // the veil takes the pointer
    set_full_rect();
    setZValue(DRAW_ORDER);
    _build();
}

// With a null `node` the popup is still returned, but it has no parent and its opening has not
// begun, so it is up to the caller to add it somewhere or dispose of it.
RewardPopup* RewardPopup::open_on(engine::Control* node, const QStringList& items,
                                  const QString& title_key) {
    auto* popup = new RewardPopup(items, title_key);
    if (node)
        node->add_child(popup);
    return popup;
}

void RewardPopup::_enter_tree() {
    if (_built)
        return;
    // Stays set after the first entry, so a popup taken out of the tree and put back does not
    // replay the opening. It marks the opening, not the layout, which the constructor has already
    // made.
    _built = true;
    set_full_rect(); // anchors take effect against the parent it has now
    _open();
}

void RewardPopup::_build() {
    engine::CenterContainer* centre =
        ModalLayers::add_to(this, QColor::fromRgbF(0.02f, 0.03f, 0.1f, 0.8f)).centre;

    auto* panel = new engine::PanelContainer(QStringLiteral("Ventana"));
    panel->set_custom_minimum_size(QSizeF(MIN_WIDTH, 0));
    auto box = Palette::neon_box(COLOR(), QColor::fromRgbF(0.06f, 0.04f, 0.16f, 0.97f), 2, 12);
    box->set_content_margins(10);
    panel->add_stylebox_override("panel", box);
    centre->add_child(panel);

    auto* column = new engine::VBoxContainer(QStringLiteral("Columna"));
    column->set_separation(6);
    panel->add_child(column);

    engine::Label* title =
        LobbyUi::label(_title_key, 14, Palette::YELLOW, engine::Label::HAlign::Center);
    title->set_name(QStringLiteral("Titulo"));
    title->set_theme_type_variation(QStringLiteral("Titulo"));
    column->add_child(title);

    _stage = new engine::Control(QStringLiteral("Escenario"));
    _stage->set_custom_minimum_size(STAGE);
    _stage->set_h_size_flags(SHRINK_CENTER);
    _stage->set_clip_contents(true);
    _stage->set_mouse_filter(MouseFilter::Ignore);
    column->add_child(_stage);

    _box = new engine::TextureRect(enlarged(PlazaArt::gift(false)), QStringLiteral("Caja"));
    _box->set_smooth(false);
    const QSizeF box_size = _box->texture().size();
    // The stage is a plain Control, so the box is centred by hand. Rounding keeps it on whole
    // pixels: a 64 x 64 box on the 120 x 92 stage would go to (28, 14).
    _box->set_rect(QRectF(QPointF(std::round((STAGE.width() - box_size.width()) / 2),
                                  std::round((STAGE.height() - box_size.height()) / 2)),
                          box_size));
    // With the pivot in the middle the box rocks and swells in place.
    _box->set_pivot(QPointF(box_size.width() / 2, box_size.height() / 2));
    _box->set_mouse_filter(MouseFilter::Ignore);
    _stage->add_child(_box);

    _caption = LobbyUi::label(QString(), 11, Palette::TEXT, engine::Label::HAlign::Center);
    _caption->set_name(QStringLiteral("Texto"));
    _caption->set_autowrap(true);
    _caption->set_custom_minimum_size(QSizeF(CAPTION_WIDTH, 0));
    _caption->setOpacity(0.0);
    column->add_child(_caption);

    _buttons = new engine::HBoxContainer(QStringLiteral("Botones"));
    _buttons->set_separation(8);
    _buttons->set_alignment(engine::BoxContainer::Align::Center);
    _buttons->setOpacity(0.0);
    column->add_child(_buttons);

    _later = new engine::Button(QString(), QStringLiteral("Luego"));
    _later->set_text_key(QStringLiteral("GIFT_LATER"));
    _later->set_custom_minimum_size(QSizeF(96, 30));
    _later->setFocusPolicy(Qt::NoFocus);
    LobbyUi::neon_button(_later, Palette::NEON_CYAN, false);
    _buttons->add_child(_later);
    connect(_later, &engine::Button::pressed, this, &RewardPopup::close);

    // The emptiness test comes first because first() must not be called on an empty list. Without
    // a wearable first item _wear stays null.
    const QString first = _items.isEmpty() ? QString() : _items.first();
    if (!first.isEmpty() && WEARABLE().contains(Cosmetics::kind(first))) {
        _wear = new engine::Button(QString(), QStringLiteral("Usar"));
        _wear->set_text_key(QStringLiteral("GIFT_WEAR"));
        _wear->set_custom_minimum_size(QSizeF(110, 30));
        _wear->setFocusPolicy(Qt::NoFocus);
        LobbyUi::neon_button(_wear, Palette::YELLOW, true);
        _buttons->add_child(_wear);
        connect(_wear, &engine::Button::pressed, this, &RewardPopup::_on_wear);
    }
}

void RewardPopup::_open() {
    // Not through Motion: the opening is the point of the popup, reduced motion or not.
    engine::Tween* shake = _box->create_tween();
    // Seven steps of 0.9 / 7, about 0.13 s: six swings that change side and widen (4.5, -5.58,
    // 6.66, -7.74, 8.82, -9.9 degrees), then one back to 0. With the 0.12 s of growth, _reveal
    // comes after about 1.02 s.
    const double step = SHAKE_TIME / SHAKE_STEPS;
    for (int i = 0; i < SHAKE_STEPS - 1; ++i) {
        const double angle = 9.0 * (0.5 + 0.12 * i) * (i % 2 == 0 ? 1.0 : -1.0);
        shake->tween_property(_box, "rotation_degrees", angle, step);
    }
    shake->tween_property(_box, "rotation_degrees", 0.0, step);
    shake->tween_property(_box, "scale_xy", QPointF(1.25, 1.25), GROW_TIME);
    shake->tween_callback([this] { _reveal(); });
}

void RewardPopup::_reveal() {
    _revealed = true;
    _box->set_texture(enlarged(PlazaArt::gift(true)));
    // Undoes the 1.25 growth of _open, so the opened box fades at its normal size.
    _box->set_scale_xy(QPointF(1, 1));
    engine::Tween* fade = _box->create_tween();
    fade->tween_property(_box, "opacity", 0.0, 0.25);
    _sparks();

    const QString first = _items.isEmpty() ? QString() : _items.first();
    QStringList names;
    for (const QString& id : _items)
        names << CosmeticArt::display_name(id);
    _caption->set_text_key(QStringLiteral("GIFT_RECEIVED"), {{"lista", names.join(", ")}});
    _caption->set_font_color(first.isEmpty() ? Palette::TEXT : CosmeticArt::rarity_color(first));

    // No prize means that _place_prize never runs, so the texts have to be faded in here;
    // otherwise the "Luego" button would stay transparent.
    if (first.isEmpty()) {
        _fade_in_texts(0.0);
        return;
    }
    _add_prize(PRIZE_SCALE);
}

// Makes the thumbnail at this scale and leaves the placing to the next frame. _prize_scale is kept
// so that _place_prize can tell the first try from a retry and knows which scale to step down
// from.
void RewardPopup::_add_prize(int scale) {
    _prize_scale = scale;
    _prize = CosmeticUi::thumbnail(_items.first(), scale);
    _prize->set_name(QStringLiteral("Premio"));
    _prize->set_mouse_filter(MouseFilter::Ignore);
    _prize->setPos(0, -10000); // out of sight until its size is known
    _stage->add_child(_prize);
    QPointer<RewardPopup> self(this);
    // The popup may be closed or destroyed within that frame, so the callback holds a guarded
    // pointer and checks it before touching the prize.
    call_next_frame([self] {
        if (self && !self->is_releasing() && self->_prize)
            self->_place_prize();
    });
}

void RewardPopup::_sparks() {
    static const QColor* colours[] = {&Palette::YELLOW, &Palette::NEON_CYAN,
                                      &Palette::NEON_MAGENTA};
    const QPointF middle(STAGE.width() / 2, STAGE.height() / 2);
    for (int i = 0; i < SPARKS; ++i) {
        auto* spark = new engine::Panel(QStringLiteral("Chispa%1").arg(i));
        spark->add_stylebox_override("panel", engine::StyleBoxFlat::make(*colours[i % 3]));
        spark->set_mouse_filter(MouseFilter::Ignore);
        spark->set_rect(QRectF(middle - QPointF(2, 2), QSizeF(4, 4)));
        spark->setZValue(1); // over the prize that grows beneath the burst
        _stage->add_child(spark);
        // Screen y grows downward, so increasing angles turn clockwise on screen.
        const double angle = 2.0 * M_PI * i / SPARKS;
        // Ten sparks lie 36 degrees apart around (58, 44): number 0 ends at (110, 44) and number 5
        // at (6, 44). The steepest drop by about 49.5 to y = 93.5, past the stage's height of 92,
        // where the clipping cuts them.
        const QPointF to = spark->pos() + SPARK_FLIGHT * QPointF(std::cos(angle), std::sin(angle));
        engine::Tween* fly = spark->create_tween();
        // Flight and fading share the same half second; in sequence the spark would fade only
        // after landing.
        fly->set_parallel(true);
        fly->tween_property(spark, "position", to, 0.5);
        fly->tween_property(spark, "opacity", 0.0, 0.5);
    }
}

void RewardPopup::_place_prize() {
    engine::Control* prize = _prize;
    QSizeF least = prize->minimum_size();
    // A name style is the player's name on a marquee, which asks for no width of its own.
    if (!_items.isEmpty() && Cosmetics::kind(_items.first()) == QLatin1String("nombre"))
        least.setWidth(STAGE.width());
    // The texts come in on the first try, whatever the prize's size turns out to be.
    if (_prize_scale == PRIZE_SCALE)
        _fade_in_texts(0.0);
    // A prize with a frame around it can outgrow the stage at the full scale: it is shown one
    // whole step smaller rather than cut, so it stays on the pixel grid.
    if (_prize_scale > 1 && (least.width() > STAGE.width() || least.height() > STAGE.height())) {
        // The new thumbnail replaces _prize and gets its own frame to be measured, so this method
        // runs again for it. Scales go 3, 2, 1 at the most, and at 1 the prize is placed whatever
        // its size.
        prize->release();
        _add_prize(_prize_scale - 1);
        return;
    }
    prize->set_size(least);
    const QSizeF size = prize->size();
    prize->setPos(std::round((STAGE.width() - size.width()) / 2),
                  std::round((STAGE.height() - size.height()) / 2));
    prize->set_pivot(QPointF(size.width() / 2, size.height() / 2));
    prize->set_scale_xy(QPointF(0.2, 0.2));
    engine::Tween* grow = prize->create_tween();
    // Back with Out overshoots the full size a little and then settles on it.
    grow->tween_property(prize, "scale_xy", QPointF(1, 1), 0.3)
        .set_trans(engine::Trans::Back)
        .set_ease(engine::Ease::Out);
}

// The delays count from the same start because the tween is parallel: with `after` at 0 the
// caption appears from 0.2 to 0.5 s and the buttons from 0.3 to 0.6 s.
void RewardPopup::_fade_in_texts(double after) {
    engine::Tween* texts = create_tween();
    texts->set_parallel(true);
    texts->tween_property(_caption, "opacity", 1.0, 0.3).set_delay(after + 0.2);
    texts->tween_property(_buttons, "opacity", 1.0, 0.3).set_delay(after + 0.3);
}

void RewardPopup::close() {
    if (_closing)
        return;
    // Set before the signal, so a listener that calls close() again returns at once and `closed`
    // is emitted a single time. The release comes last, while listeners can still read the popup.
    _closing = true;
    emit closed();
    release();
}

void RewardPopup::_on_wear() {
    if (_closing)
        return;
    if (!_items.isEmpty())
        wear(_items.first());
    close();
}

void RewardPopup::wear(const QString& id) {
    Session* session = CosmeticUi::session();
    if (!session)
        return;
    // The look is one string holding colour and accessory, while the other kinds live in `worn`.
    // Both go to set_netizen together, so the half that does not change is passed along as it was.
    QString look = session->my_netizen();
    if (look.isEmpty())
        look = Avatar::color_for(session->settings().player_name);
    const auto [colour, accessory] = NetizenArt::parse(look);
    // toObject() gives a copy, so the insert below leaves the session's profile untouched until
    // set_netizen gets the result.
    QJsonObject worn = session->account().profile.value("equipado").toObject();
    const QString kind = Cosmetics::kind(id);
    const QString value = Cosmetics::value(id);
    if (kind == QLatin1String("color")) {
        session->set_netizen(NetizenArt::netizen(value, accessory), worn);
    } else if (kind == QLatin1String("accesorio")) {
        session->set_netizen(NetizenArt::netizen(colour, value), worn);
    } else {
        // The full id is stored here, not just its value as in the two branches above, and it
        // replaces an earlier item of the same kind.
        worn.insert(kind, id);
        session->set_netizen(look, worn);
    }
}
