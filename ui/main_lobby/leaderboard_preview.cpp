/*
 * Builds a panel with a title, a column of rows and a status line, then fills it from the
 * ranking's JSON. The constructor makes the fixed parts once; show_ranking swaps only the rows and
 * shows either them or the status line, never both. A press on the title's link is passed on as
 * full_ranking_requested, so the owner decides what opens.
 */
#include "ui/main_lobby/leaderboard_preview.h"

#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/label.h"
#include "engine/panel_container.h"
#include "engine/style_box_flat.h"
#include "engine/texture_rect.h"
#include "net/wire.h"
#include "ui/arte/avatar.h"
#include "ui/kit/marquee_label.h"
#include "ui/components/card_rows.h"
#include "ui/kit/lobby_ui.h"
#include "ui/palette.h"

#include <QJsonArray>

LeaderboardPreview::LeaderboardPreview(const QString& name) : engine::PanelContainer(name) {
    LobbyUi::style_panel(this);
    auto* column = new engine::VBoxContainer(QStringLiteral("Columna"));
    column->set_separation(4);
    add_child(column);
    engine::HBoxContainer* title =
        LobbyUi::panel_title(QStringLiteral("LOBBY_RANKING_TITLE"),
                             QStringLiteral("LOBBY_SEE_ALL_RANKING"));
    column->add_child(title);
    if (auto* link = title->find<engine::Button>(QString::fromLatin1(LobbyUi::LINK_NAME)))
        connect(link, &engine::Button::pressed, this, &LeaderboardPreview::full_ranking_requested);
    _rows = new engine::VBoxContainer(QStringLiteral("Filas"));
    _rows->set_separation(2);
    column->add_child(_rows);
    // Starts with the loading text, so the panel has something to say before the first
    // show_ranking.
    _status = LobbyUi::label(QStringLiteral("LOBBY_RANKING_LOADING"), 10, Palette::TEXT_DIM,
                             engine::Label::HAlign::Center);
    _status->set_name(QStringLiteral("EstadoRanking"));
    _status->set_autowrap(true);
    _status->set_custom_minimum_size(QSizeF(0, 34));
    column->add_child(_status);
    LobbyUi::empty_netizen(_status);
}

void LeaderboardPreview::show_ranking(const QJsonObject& ranking, bool online) {
    // Cleared before the early return below, so old rows can't remain beside a status text.
    CardRows::clear(_rows);
    const QJsonArray players = ranking.value(wire::key::PLAYERS).toArray();
    if (players.isEmpty()) {
        _status->show();
        // A ranking object that has content but no players is really empty. An empty object means
        // no ranking is at hand: still loading when online, unavailable when offline.
        _status->set_text_key(!ranking.isEmpty() ? QStringLiteral("LOBBY_RANKING_EMPTY")
                              : online           ? QStringLiteral("LOBBY_RANKING_LOADING")
                                                 : QStringLiteral("LOBBY_RANKING_OFFLINE"));
        return;
    }
    _status->hide();
    for (int i = 0; i < players.size() && i < ROWS; ++i)
        _rows->add_child(_row(players.at(i).toObject()));
}

engine::Control* LeaderboardPreview::_row(const QJsonObject& entry) {
    // The place comes from the entry, not from its index, so two players sharing place 1 both get
    // the first icon. A missing place reads as 0 and takes the ring below.
    const int place = int(entry.value("posicion").toDouble());
    auto* row = new engine::HBoxContainer(QStringLiteral("Fila%1").arg(place));
    row->set_separation(6);
    row->set_custom_minimum_size(QSizeF(0, 28));
    // The range check also guards the array: place 2 reads ICONS[1], "medalla_2".
    if (place >= 1 && place <= 3) {
        static const char* ICONS[] = {"victorias", "medalla_2", "medalla_3"};
        engine::TextureRect* icon = LobbyUi::color_icon(QString::fromLatin1(ICONS[place - 1]));
        icon->set_expand(true);
        icon->set_stretch(engine::TextureRect::Stretch::KeepAspectCentered);
        icon->set_custom_minimum_size(QSizeF(28, 28));
        row->add_child(icon);
    } else {
        auto* ring = new engine::PanelContainer(QStringLiteral("Puesto"));
        auto box = engine::StyleBoxFlat::make(QColor(0, 0, 0, 0));
        box->set_border_width_all(1);
        box->border_color = Palette::NEON_CYAN;
        box->set_corner_radius_all(8);
        ring->add_stylebox_override("panel", box);
        ring->set_v_size_flags(SHRINK_CENTER);
        auto* number = LobbyUi::label(QString::number(place), 10, Palette::TEXT,
                                      engine::Label::HAlign::Center);
        number->set_custom_minimum_size(QSizeF(18, 16));
        ring->add_child(number);
        row->add_child(ring);
    }
    const QString player = entry.value("nombre").toString();
    const QString look = entry.value("netizen").toString();
    // Without a look of their own, the player's colour is derived from the name.
    CardRows::add_avatar(row, player, look, 22,
                         Palette::netizen_color(look.isEmpty() ? Avatar::color_for(player) : look));
    engine::VBoxContainer* texts = CardRows::add_texts(row);
    // The player's own row stands out by its cyan name.
    const bool mine = entry.value("eres_tu").toBool();
    texts->add_child(CardRows::name_label(player, entry.value("estilo").toString(), 11,
                                          mine ? Palette::NEON_CYAN : Palette::TEXT));
    auto* points = LobbyUi::label(QString(), 10, place == 1 ? Palette::YELLOW : Palette::TEXT_DIM);
    points->set_name(QStringLiteral("Puntos"));
    // Set as a key with its number, not as finished text; a missing "pr" shows as 0.
    points->set_text_key(QStringLiteral("RANKING_PR"), {{"n", int(entry.value("pr").toDouble())}});
    texts->add_child(points);
    return row;
}
