/*
 * Builds the loading screen's node tree and holds the layout and motion that depend on its shape.
 * _build() stacks the background, a centred row with the poster and the side column, and a white
 * panel on top for the departure flash. The poster nests three levels: _holder takes the layout
 * position, _card moves inside it, and _sheet keeps the unmoving art as one picture, with the
 * stamp beside it on the card. Texts and seats start empty and are filled from outside, so
 * _build() has to run before any method that uses these nodes.
 */
#include "ui/loading/loading_screen.h"

#include "engine/box_container.h"
#include "engine/center_container.h"
#include "engine/label.h"
#include "engine/margin_container.h"
#include "engine/offscreen_view.h"
#include "engine/panel.h"
#include "engine/panel_container.h"
#include "engine/resource_loader.h"
#include "engine/scene_tree.h"
#include "engine/style_box_flat.h"
#include "engine/texture_rect.h"
#include "engine/tr.h"
#include "engine/tween.h"
#include "net/wire.h"
#include "ui/art_palette.h"
#include "ui/arte/cosmetic_art.h"
#include "ui/arte/netizen_art.h"
#include "ui/arte/netizen_world.h"
#include "ui/loading/loading_backdrop.h"
#include "ui/loading/loading_bar.h"
#include "ui/loading/loading_status.h"
#include "ui/kit/lobby_ui.h"
#include "ui/arte/icon_glyph.h"
#include "ui/motion.h"
#include "ui/palette.h"

#include <cmath>

using engine::ResourceLoader;

namespace {

QColor alpha(QColor c, double a) {
    c.setAlphaF(float(a));
    return c;
}

QImage art(const char* name) {
    // The names passed here must match those in ASSETS() for the picture to have been decoded
    // ahead.
    return ResourceLoader::image(QString::fromLatin1(LoadingScreen::ART).arg(name));
}

// An ink text of the poster, centred in its box.
engine::Label* ink(const QString& key, int size, const QRectF& box) {
    auto* l = LobbyUi::label(key, size, ArtPalette::c("tinta"), engine::Label::HAlign::Center);
    l->set_theme_type_variation(LobbyUi::TITLE_VARIATION);
    l->set_outline(0, Qt::transparent); // ink on paper, no glow
    l->set_v_align(engine::Label::VAlign::Center);
    l->set_rect(box);
    return l;
}

} // namespace

void LoadingScreen::_build() {
    _world = new NetizenWorld();
    _world->set_name(QStringLiteral("Fondo"));
    _world->set_full_rect();
    _world->set_dim(0.55);
    add_child(_world);
    // Added after the city and before the content, so the glow and the pixels lie between the two.
    add_child(new LoadingBackdrop());

    auto* margin = new engine::MarginContainer(QStringLiteral("Margen"));
    margin->set_full_rect();
    margin->set_margins(MARGIN_X, 12, MARGIN_X, 12);
    // The margin and the centring box cover the whole screen, so they let the mouse through.
    margin->set_mouse_filter(MouseFilter::Ignore);
    add_child(margin);
    auto* centre = new engine::CenterContainer(QStringLiteral("Centro"));
    centre->set_mouse_filter(MouseFilter::Ignore);
    margin->add_child(centre);
    _row = new engine::HBoxContainer(QStringLiteral("Fila"));
    _row->set_separation(ROW_GAP);
    _row->set_alignment(engine::BoxContainer::Align::Center);
    centre->add_child(_row);
    _row->add_child(_build_poster());
    _row->add_child(_build_side());
    // A resize that came before _row existed did nothing, so the direction is worked out once
    // here.
    _fit_width();

    // Added last so that it covers everything else. It stays at opacity 0 until _start() raises
    // it, and it ignores the mouse, because an invisible full-screen panel would otherwise swallow
    // input.
    _flash = new engine::Panel(QStringLiteral("Destello"));
    _flash->add_stylebox_override("panel", engine::StyleBoxFlat::make(Qt::white));
    _flash->set_full_rect();
    _flash->set_mouse_filter(MouseFilter::Ignore);
    _flash->setOpacity(0.0);
    add_child(_flash);
}

engine::Control* LoadingScreen::_build_poster() {
    auto* area = new engine::Control(QStringLiteral("Poster"));
    // The area is 236 px wide at the least, which leaves 8 px on each side of the 220 px poster.
    area->set_custom_minimum_size(QSizeF(POSTER_SIZE.width() + 16, POSTER_SIZE.height()));
    area->set_mouse_filter(MouseFilter::Ignore);
    area->set_v_size_flags(SHRINK_CENTER);
    // The layout moves the holder while the intro and the shake move the card inside it. With the
    // two apart, (0, 0) is the card's resting place wherever the poster ends up.
    _holder = new engine::Control(QStringLiteral("Soporte"));
    _holder->set_size(QSizeF(POSTER_SIZE));
    _holder->set_mouse_filter(MouseFilter::Ignore);
    area->add_child(_holder);
    // The holder sits centred on whole pixels, so the poster's pixels stay crisp.
    connect(area, &engine::Control::resized, this, [area, this] {
        // At an area of 237 x 280 the holder goes to floor(8.5) = 8 and 0. The handler captures
        // the area as a plain pointer, which holds because the area itself emits the signal.
        const QSizeF s = area->size();
        _holder->setPos(std::floor((s.width() - POSTER_SIZE.width()) / 2.0),
                        std::floor((s.height() - POSTER_SIZE.height()) / 2.0));
    });

    _card = new engine::Control(QStringLiteral("Cartel"));
    _card->set_size(QSizeF(POSTER_SIZE));
    // The card turns about the middle of its top edge, so it swings like a sheet hung from a nail.
    _card->set_pivot(QPointF(POSTER_SIZE.width() / 2.0, 0));
    _card->set_mouse_filter(MouseFilter::Ignore);
    _holder->add_child(_card);

    // The still part of the poster is drawn once into an image, so the sway turns one picture
    // instead of each of its parts; the stamp stays outside, since it starts larger than the card.
    _sheet = new engine::OffscreenView(QStringLiteral("Lamina"));
    // The shadow starts at (6, 8) and is 216 x 276, so it ends at (222, 284): SHADOW_REACH past
    // the paper. A smaller sheet would cut it off.
    _sheet->set_rect(QRectF(QPointF(), QSizeF(POSTER_SIZE + SHADOW_REACH)));
    _sheet->set_mouse_filter(MouseFilter::Ignore);
    _card->add_child(_sheet);
    // Parts go into the sheet's own tree and show through its stored picture, so a later change to
    // one of them needs mark_dirty(), as the blink does. The order of the calls below is the
    // stacking order: shadow, paper, monster, inks.
    const auto put = [this](engine::Control* part) {
        part->set_mouse_filter(MouseFilter::Ignore);
        _sheet->sub_tree()->add_child(part);
    };
    auto* shadow = new engine::Panel(QStringLiteral("Sombra"));
    shadow->add_stylebox_override("panel",
                                  engine::StyleBoxFlat::make(QColor::fromRgbF(0, 0, 0, 0.45f)));
    shadow->set_rect(QRectF(6, 8, POSTER_SIZE.width() - 4, POSTER_SIZE.height() - 4));
    put(shadow);
    auto* paper = new engine::TextureRect(art("cartel"), QStringLiteral("Papel"));
    paper->set_rect(QRectF(QPointF(), QSizeF(POSTER_SIZE)));
    paper->set_expand(true);
    put(paper);
    const QImage monster = art("monstruo");
    _monster = new engine::TextureRect(monster, QStringLiteral("Malware"));
    // Centred on MONSTER_CENTER at its natural size and rounded down to whole pixels: a picture
    // 101 px wide starts at floor(110 - 50.5) = 59.
    _monster->set_rect(QRectF(std::floor(MONSTER_CENTER.x() - monster.width() / 2.0),
                              std::floor(MONSTER_CENTER.y() - monster.height() / 2.0),
                              monster.width(), monster.height()));
    put(_monster);
    // The three text boxes are 204 px wide from x = 8, which leaves the same 8 px at the right of
    // the 220 px paper.
    put(ink(QStringLiteral("LOADING_WANTED"), 34, QRectF(8, 14, 204, 40)));
    put(ink(QStringLiteral("LOADING_DEAD_OR_ALIVE"), 14, QRectF(8, 54, 204, 20)));
    put(ink(QStringLiteral("LOADING_MALWARE"), 30, QRectF(8, 226, 204, 40)));
    // The inks change with the language; the picture must follow.
    connect(&engine::Tr::instance(), &engine::Tr::language_changed, _sheet,
            &engine::OffscreenView::mark_dirty);

    _stamp = new engine::PanelContainer(QStringLiteral("Sello"));
    auto box = engine::StyleBoxFlat::make(alpha(ArtPalette::c("rojo_2"), 0.22));
    box->set_border_width_all(4);
    box->border_color = ArtPalette::c("rojo_2");
    box->set_corner_radius_all(4);
    box->anti_aliased = false;
    box->content_margins = QMarginsF(10, 2, 10, 2);
    _stamp->add_stylebox_override("panel", box);
    _stamp->set_mouse_filter(MouseFilter::Ignore);
    auto* word = LobbyUi::label(QStringLiteral("LOADING_STAMP"), 30, ArtPalette::c("rojo_2"),
                                engine::Label::HAlign::Center);
    word->set_theme_type_variation(LobbyUi::TITLE_VARIATION);
    word->set_outline(2, alpha(ArtPalette::c("rojo_1"), 0.6));
    _stamp->add_child(word);
    // Kept hidden until _all_ready() shows it. As a child of the card it still follows the sway
    // and the shake.
    _stamp->hide();
    _card->add_child(_stamp);
    // Its size follows its word, so a change of size has to centre it again.
    connect(_stamp, &engine::Control::resized, this, &LoadingScreen::_place_stamp);
    return area;
}

// A window too narrow for the poster beside the column puts the poster above it.
void LoadingScreen::_fit_width() {
    // _row is null before _build(), and stays so when _enter_tree() leaves at once; a resize then
    // has nothing to arrange.
    if (!_row)
        return;
    // 220 + 16 + 18 + 250 + 36 = 540: at 540 px the poster and the column stand side by side, at
    // 539 they stack. The 16 is the extra width of the poster's area, so the two must change
    // together.
    const double wide = POSTER_SIZE.width() + 16 + ROW_GAP + SIDE_MIN_WIDTH + 2 * MARGIN_X;
    _row->set_vertical(size().width() < wide);
}

void LoadingScreen::_place_stamp() {
    // Outside a container the stamp keeps the size it is given: its content's.
    const QSizeF s = _stamp->minimum_size();
    if (_stamp->size() != s) {
        _stamp->set_size(s); // resized() brings us back here
        return;
    }
    // The pivot is the stamp's middle, so the tilt and the shrinking leave its centre at (110,
    // 184) on the poster. It depends on the size and is therefore set again after each change.
    _stamp->set_pivot(QPointF(s.width() / 2.0, s.height() / 2.0));
    _stamp->setPos(std::floor(MONSTER_CENTER.x() - s.width() / 2.0),
                   std::floor(MONSTER_CENTER.y() + 34 - s.height() / 2.0));
}

engine::Control* LoadingScreen::_build_side() {
    auto* side = new engine::VBoxContainer(QStringLiteral("Lado"));
    side->set_separation(8);
    // The same minimum that _fit_width() counts on when it decides whether the column fits beside
    // the poster.
    side->set_custom_minimum_size(QSizeF(SIDE_MIN_WIDTH, 0));
    side->set_h_size_flags(EXPAND_FILL);
    side->set_v_size_flags(SHRINK_CENTER);
    side->set_mouse_filter(MouseFilter::Ignore);
    _side = side;

    // The key shows until the first frame; from then on _process() writes the same text with its
    // dots, until the stamp.
    _title = LobbyUi::label(QStringLiteral("LOADING_TITLE"), 22, Palette::YELLOW);
    _title->set_name(QStringLiteral("Titulo"));
    _title->set_theme_type_variation(LobbyUi::TITLE_VARIATION);
    _title->set_outline(6, Palette::BG_DEEP);
    side->add_child(_title);
    // Left empty for _show_mode(), as the tip is for _show_tip() and the percentage for
    // _update_progress().
    _mode = LobbyUi::label(QString(), 12, Palette::NEON_CYAN);
    _mode->set_name(QStringLiteral("Modo"));
    _mode->set_outline(4, Palette::BG_DEEP);
    side->add_child(_mode);
    auto* line = new engine::Panel(QStringLiteral("Linea"));
    line->add_stylebox_override("panel", engine::StyleBoxFlat::make(alpha(Palette::NEON_CYAN, 0.35)));
    line->set_custom_minimum_size(QSizeF(0, 1));
    side->add_child(line);
    // _show_info() appends the rows here in seat order, and rows that come later push the tip and
    // the bar down.
    _seats = new engine::VBoxContainer(QStringLiteral("Jugadores"));
    _seats->set_separation(6);
    side->add_child(_seats);

    auto* tips = new engine::PanelContainer(QStringLiteral("Consejo"));
    tips->add_stylebox_override("panel", Palette::neon_box(alpha(Palette::YELLOW, 0.55)));
    side->add_child(tips);
    auto* tip_column = new engine::VBoxContainer(QStringLiteral("Columna"));
    tip_column->set_separation(2);
    tips->add_child(tip_column);
    auto* head = new engine::HBoxContainer(QStringLiteral("Cabeza"));
    head->set_separation(4);
    tip_column->add_child(head);
    head->add_child(LobbyUi::glyph(QStringLiteral("ayuda"), Palette::YELLOW, 12));
    head->add_child(LobbyUi::label(QStringLiteral("LOADING_TIP_TITLE"), 10, Palette::YELLOW));
    _tip_text = LobbyUi::label(QString(), 10, Palette::TEXT);
    _tip_text->set_name(QStringLiteral("TextoConsejo"));
    _tip_text->set_autowrap(true);
    // The height is reserved, so going from a long tip to a shorter one within 28 px does not move
    // the bar below.
    _tip_text->set_custom_minimum_size(QSizeF(0, 28));
    tip_column->add_child(_tip_text);

    // The bar and its percentage sit on their own dark plate: drawn straight over the city,
    // the lit windows ran into the digits.
    auto* plate = new engine::PanelContainer(QStringLiteral("FondoProgreso"));
    auto plate_box = Palette::neon_box(alpha(Palette::NEON_CYAN, 0.35), Palette::BG_DEEP, 1, 0);
    plate_box->content_margins = QMarginsF(4, 3, 6, 3);
    plate->add_stylebox_override("panel", plate_box);
    plate->set_mouse_filter(MouseFilter::Ignore);
    side->add_child(plate);
    auto* bar_row = new engine::HBoxContainer(QStringLiteral("Progreso"));
    bar_row->set_separation(6);
    plate->add_child(bar_row);
    _bar = new LoadingBar();
    _bar->set_custom_minimum_size(QSizeF(0, 14));
    _bar->set_h_size_flags(EXPAND_FILL);
    _bar->set_v_size_flags(SHRINK_CENTER);
    bar_row->add_child(_bar);
    _percent = LobbyUi::label(QString(), 10, Palette::TEXT, engine::Label::HAlign::Right);
    _percent->set_name(QStringLiteral("Porcentaje"));
    // A fixed minimum with the text at the right keeps the bar's width steady as the number grows
    // from one digit to three.
    _percent->set_custom_minimum_size(QSizeF(84, 0));
    bar_row->add_child(_percent);
    return side;
}

engine::PanelContainer* LoadingScreen::_seat_row(const QJsonObject& seat, int) {
    // The default covers a missing colour or one that is not a string; an empty string passes
    // through and is replaced where the accent is chosen.
    const QString look = seat.value(wire::key::COLOR).toString(QStringLiteral("verde"));
    const bool own = seat.value(wire::key::SELF).toBool();
    const QColor accent = Palette::netizen_color(look.isEmpty() ? QStringLiteral("verde") : look);
    const QColor fill = alpha(Palette::darkened(accent, 0.82), 0.92);
    auto* r = new engine::PanelContainer();
    // The player's own row stands out by a stronger and thicker frame.
    r->add_stylebox_override("panel", Palette::neon_box(alpha(accent, own ? 0.9 : 0.55), fill,
                                                        own ? 2 : 1, own ? 4 : 0));
    auto* line = new engine::HBoxContainer(QStringLiteral("Fila"));
    line->set_separation(8);
    r->add_child(line);
    line->add_child(NetizenArt::portrait_box(look));
    auto* texts = new engine::VBoxContainer(QStringLiteral("Textos"));
    texts->set_separation(0);
    texts->set_h_size_flags(EXPAND_FILL);
    texts->set_alignment(engine::BoxContainer::Align::Center);
    line->add_child(texts);
    auto* name = LobbyUi::label(QString(), 12, Palette::TEXT);
    name->set_name(QStringLiteral("Nombre"));
    // The label is created empty because its first argument is a translation key, and a player's
    // name is not one.
    LobbyUi::set_plain_text(name, seat.value(wire::key::NAME).toString());
    LobbyUi::fit_text(name);
    CosmeticArt::decorate_name(name, NetizenArt::style(look).value(QStringLiteral("nombre")));
    texts->add_child(name);
    if (own) {
        auto* you = LobbyUi::label(QStringLiteral("LOADING_YOU"), 10, Palette::lightened(accent, 0.3));
        you->set_name(QStringLiteral("Tu"));
        texts->add_child(you);
    }
    auto* status = new LoadingStatus();
    status->set_v_size_flags(SHRINK_CENTER);
    line->add_child(status);
    // The connection belongs to the screen, not to the row, so the handler checks that the row
    // still exists.
    QPointer<engine::PanelContainer> guard(r);
    connect(status, &LoadingStatus::became_ready, this, [guard, fill] {
        if (!guard)
            return;
        // The green frame replaces the accent one, on the player's own row too, while the dark
        // fill stays.
        guard->add_stylebox_override("panel", Palette::neon_box(Palette::GREEN, fill, 1, 0));
        if (Motion::reduced)
            return;
        // The row flashes at 1.6 times its brightness and settles back to 1 in 0.35 s; under
        // reduced motion only the frame changes.
        guard->set_tint(engine::Tint(1.6, 1.6, 1.6, 1.0));
        Motion::tween(guard)->tween_property(guard, "tint", QVector4D(1, 1, 1, 1), 0.35);
    });
    return r;
}

void LoadingScreen::_intro() {
    // Nothing has been hidden or moved yet, so the poster and the column simply stay where
    // _build() put them.
    if (Motion::reduced)
        return;
    _card->setOpacity(0.0);
    _card->set_rotation_degrees(-9.0);
    // 320 px up is more than the card's 280 px height, so it starts wholly above its holder.
    _card->setPos(0, -320);
    engine::Tween* drop = Motion::tween(_card);
    drop->tween_interval(0.05);
    drop->tween_callback([this] { _card->setOpacity(1.0); });
    drop->tween_property(_card, "position", QPointF(0, 0), 0.45)
        .set_trans(engine::Trans::Bounce)
        .set_ease(engine::Ease::Out);
    // Runs beside the fall but lasts longer: 0.05 + 1.1 = 1.15 s in all, just short of the 1.2 s
    // at which the sway takes over. Lengthening it means moving that limit as well.
    drop->parallel()
        .tween_property(_card, "rotation_degrees", 0.0, 1.1)
        .set_trans(engine::Trans::Elastic)
        .set_ease(engine::Ease::Out);
    _side->setOpacity(0.0);
    engine::Tween* fade = Motion::tween(_side);
    // The column starts to appear while the poster is still falling and is fully visible after 0.6
    // s.
    fade->tween_interval(0.25);
    fade->tween_property(_side, "opacity", 1.0, 0.35);
}

void LoadingScreen::_shake() {
    engine::Tween* t = Motion::tween(_card);
    // Four moves of 0.04 s, 0.16 s in all. The last must be (0, 0), the card's place in its
    // holder, or the poster would stay shifted.
    for (const QPointF& at : {QPointF(4, 2), QPointF(-3, -2), QPointF(2, 1), QPointF(0, 0)})
        t->tween_property(_card, "position", at, 0.04);
}
