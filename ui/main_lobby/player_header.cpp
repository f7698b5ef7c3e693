/*
 * Lays out the lobby's top row and fills it from the data the host passes in. The constructor
 * builds the identity card, the stat cells and the two square buttons, and keeps the value and
 * name labels in maps keyed by stat id. show_player() and set_unread() later write into those
 * labels. The stat names follow the scene's width: entering the tree fits them once and then on
 * each change of the scene rectangle.
 */
#include "ui/main_lobby/player_header.h"

#include "core/cosmetics.h"
#include "engine/button.h"
#include "engine/label.h"
#include "engine/panel_container.h"
#include "engine/scene_tree.h"
#include "engine/style_box_flat.h"
#include "engine/texture_rect.h"
#include "engine/tr.h"
#include "ui/arte/avatar.h"
#include "ui/arte/cosmetic_art.h"
#include "ui/components/safe_area.h"
#include "ui/kit/lobby_ui.h"
#include "ui/palette.h"

namespace {

// Text key for each id in PlayerHeader::STATS. The constructor looks the ids up with value(), so
// an id added there without an entry here would get an empty key.
const QHash<QString, QString>& STAT_KEYS() {
    static const QHash<QString, QString> keys{{"victorias", "LOBBY_STAT_WINS"},
                                              {"partidas", "LOBBY_STAT_MATCHES"},
                                              {"precision", "LOBBY_STAT_ACCURACY"}};
    return keys;
}

// A missing or non-numeric field gives 0, and a fraction is cut off, not rounded: 57.9 becomes 57.
int whole(const QJsonObject& o, const char* key) {
    return int(o.value(QLatin1String(key)).toDouble(0));
}

} // namespace

PlayerHeader::PlayerHeader(const QString& name) : engine::HBoxContainer(name) {
    set_separation(6);
    set_custom_minimum_size(QSizeF(0, 42));

    auto* identity = new engine::PanelContainer(QStringLiteral("Identidad"));
    _identity = identity;
    LobbyUi::style_panel(identity);
    identity->set_custom_minimum_size(QSizeF(IDENTITY_WIDTH, 0));
    add_child(identity);
    auto* id_row = new engine::HBoxContainer(QStringLiteral("Fila"));
    id_row->set_separation(6);
    identity->add_child(id_row);
    _avatar = new Avatar(QStringLiteral("Retrato"));
    _avatar->set_framed(true);
    _avatar->set_ring_color(Palette::NEON_CYAN);
    id_row->add_child(_avatar);
    auto* texts = new engine::VBoxContainer(QStringLiteral("Textos"));
    texts->set_separation(0);
    texts->set_h_size_flags(EXPAND_FILL);
    texts->set_alignment(engine::BoxContainer::Align::Center);
    id_row->add_child(texts);
    _name = LobbyUi::label(QString(), 14);
    _name->set_name(QStringLiteral("Nombre"));
    _name->set_ellipsis(true);
    texts->add_child(_name);
    _league = LobbyUi::label(QString(), 10, Palette::TEXT_DIM);
    _league->set_name(QStringLiteral("Liga"));
    _league->set_ellipsis(true);
    texts->add_child(_league);

    auto* stats = new engine::PanelContainer(QStringLiteral("Estadisticas"));
    _stats = stats;
    LobbyUi::style_panel(stats);
    stats->set_h_size_flags(EXPAND_FILL);
    add_child(stats);
    auto* cells = new engine::HBoxContainer(QStringLiteral("Celdas"));
    cells->set_alignment(engine::BoxContainer::Align::Center);
    cells->set_separation(14);
    stats->add_child(cells);
    // Each id in STATS names its icon and its nodes and is the key in both maps, so one string has
    // to match in all these places.
    for (const QString& stat : STATS) {
        auto* cell = new engine::HBoxContainer(QStringLiteral("Celda_") + stat);
        cell->set_separation(4);
        cells->add_child(cell);
        cell->add_child(LobbyUi::color_icon(stat));
        auto* v = LobbyUi::label(QStringLiteral("0"), 14);
        v->set_name(QStringLiteral("Valor_") + stat);
        cell->add_child(v);
        auto* n = LobbyUi::label(STAT_KEYS().value(stat), 11, Palette::TEXT_DIM);
        n->set_name(QStringLiteral("Nombre_") + stat);
        cell->add_child(n);
        _values.insert(stat, v);
        _names.insert(stat, n);
    }

    // _square_button() adds the button to the row itself, so the order of these calls puts
    // notifications to the left of settings.
    _notifications = _square_button(QStringLiteral("Notificaciones"), QStringLiteral("campana"));
    connect(_notifications, &engine::Button::pressed, this, &PlayerHeader::notifications_pressed);
    _settings = _square_button(QStringLiteral("Configuracion"), QStringLiteral("engranaje"));
    connect(_settings, &engine::Button::pressed, this, &PlayerHeader::settings_pressed);

    _badge = new engine::PanelContainer(QStringLiteral("SinLeer"));
    auto box = engine::StyleBoxFlat::make(Palette::RED);
    box->set_corner_radius_all(2);
    box->content_margins = QMarginsF(3, 1, 3, 1);
    _badge->add_stylebox_override("panel", box);
    // Without this the badge could take presses meant for the button it covers.
    _badge->set_mouse_filter(MouseFilter::Ignore);
    _badge_text = LobbyUi::label(QString(), 10, Qt::white, engine::Label::HAlign::Center);
    _badge_text->set_name(QStringLiteral("Texto"));
    _badge->add_child(_badge_text);
    // Placed by hand near the top right of the 42 by 42 button; set_unread() sets its size.
    _badge->setPos(27, 1);
    _badge->hide();
    _notifications->add_child(_badge);
}

// Shared by both buttons. The icon is a child placed by hand at (9, 9) with its own minimum size,
// and the button has no text.
engine::Button* PlayerHeader::_square_button(const QString& name, const QString& icon) {
    auto* b = new engine::Button(QString(), name);
    b->set_custom_minimum_size(QSizeF(42, 42));
    b->setFocusPolicy(Qt::NoFocus);
    b->set_v_size_flags(SHRINK_CENTER);
    LobbyUi::neon_button(b, Palette::NEON_CYAN);
    engine::TextureRect* picture = LobbyUi::color_icon(icon);
    picture->set_rect(QRectF(QPointF(9, 9), picture->minimum_size()));
    b->add_child(picture);
    add_child(b);
    return b;
}

void PlayerHeader::_enter_tree() {
    engine::HBoxContainer::_enter_tree();
    if (!tree())
        return;
    // Fitted at once, because the signal connected below reports just later changes of the scene
    // rectangle.
    fit_width(tree()->sceneRect().size());
    // The header can enter the tree more than once, for example when it is moved to another
    // parent. The flag keeps a single connection, so fit_width() is not run several times per
    // resize.
    if (_follows_viewport)
        return;
    _follows_viewport = true;
    connect(tree(), &QGraphicsScene::sceneRectChanged, this,
            [this](const QRectF& r) { fit_width(r.size()); });
}

void PlayerHeader::fit_width(const QSizeF& viewport) {
    // Measured on the usable width, not the full viewport: 740 shows the names, 739 hides them.
    // The icons and values stay visible either way.
    const bool names = SafeArea::usable_width(viewport) >= NAMES_FROM_WIDTH;
    for (engine::Label* n : _names)
        n->setVisible(names);
}

// On a phone the card gives up its fixed minimum of 196 and takes the free width; switching back
// restores the minimum and stops it from expanding.
void PlayerHeader::set_phone(bool on) {
    _identity->set_custom_minimum_size(QSizeF(on ? 0 : IDENTITY_WIDTH, 0));
    _identity->set_h_size_flags(on ? EXPAND_FILL : FILL);
}

// Can be called again with a new profile: every label is written on each call, so nothing of the
// previous player stays. An empty name puts "?" in the portrait while the name label is left
// empty.
void PlayerHeader::show_player(const QString& player_name, const QJsonObject& profile) {
    _avatar->set_player_name(player_name.isEmpty() ? QStringLiteral("?") : player_name);
    _avatar->set_netizen(profile.value("netizen").toString());
    LobbyUi::set_plain_text(_name, player_name);
    const QString style_id =
        profile.value("equipado").toObject().value("nombre").toString();
    // Called even when no style is equipped, with an empty value, so that a profile without a
    // style is passed on as well as one with it.
    CosmeticArt::decorate_name(_name, style_id.isEmpty() ? QString() : Cosmetics::value(style_id));

    // The three ids used here must stay in STATS: value() returns null for an unknown key, and the
    // result is used without a check.
    _values.value("victorias")->set_text(QString::number(whole(profile, "victorias")));
    _values.value("partidas")->set_text(QString::number(whole(profile, "partidas")));
    // An absent accuracy is told apart from a real zero: no field shows a dash, while 0 shows "0
    // %".
    _values.value("precision")->set_text(
        profile.contains("precision")
            ? QString::asprintf("%d %%", whole(profile, "precision"))
            : QStringLiteral("\u2014"));

    // The league line needs at least one ranked match; until then any "liga" in the profile is
    // ignored. With ranked matches but no "liga", the league falls back to "bronce".
    if (whole(profile, "clasificadas") > 0) {
        const QString league = profile.value("liga").toString(QStringLiteral("bronce"));
        // Both the league name and the sentence around it are translated inside the function, so
        // they are in the same language whenever it runs. The values are captured by copy because
        // the profile need not outlive this call.
        _league->set_text_with([league, pr = whole(profile, "pr"),
                                pos = whole(profile, "posicion")] {
            return engine::Tr::t(
                QStringLiteral("LOBBY_STATS_LEAGUE"),
                {{"liga", engine::Tr::t(Palette::league_key(league))}, {"pr", pr}, {"pos", pos}});
        });
        _league->set_font_color(Palette::league_color(league));
    } else {
        _league->set_text_key(QStringLiteral("LOBBY_STATS_UNRANKED"));
        _league->set_font_color(Palette::TEXT_DIM);
    }
}

// Zero or less hides the badge. Counts up to 9 are shown as they are, and from 10 on the text is
// "9+", which keeps the badge small. The text is set before the size, since the size is measured
// from it.
void PlayerHeader::set_unread(int count) {
    _badge->setVisible(count > 0);
    _badge_text->set_text(count >= 10 ? QStringLiteral("9+") : QString::number(count));
    // Outside a container the badge keeps the size it is given: its content's.
    _badge->set_size(_badge->minimum_size());
}
