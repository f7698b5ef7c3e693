#include "ui/main_lobby/matchmaking_panel.h"

#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/label.h"
#include "engine/tr.h"
#include "net/lobby_rules.h"
#include "ui/arte/icon_glyph.h"
#include "ui/arte/netizen_group.h"
#include "ui/kit/lobby_ui.h"
#include "ui/palette.h"

const QList<int>& MatchmakingPanel::SIZES() {
    static const QList<int> sizes{LobbyRules::PVP_SIZE, 3, 4};
    return sizes;
}

MatchmakingPanel::MatchmakingPanel(const QString& name) : engine::PanelContainer(name) {
    set_h_size_flags(EXPAND_FILL);
    add_stylebox_override("panel", Palette::neon_box(COLOR));
    const QColor light = Palette::lightened(COLOR, 0.4);

    auto* column = new engine::VBoxContainer(QStringLiteral("Columna"));
    column->set_separation(6);
    add_child(column);

    auto* art = new NetizenGroup(QStringLiteral("Ilustracion"));
    art->set_accent(Palette::lightened(COLOR, 0.15));
    art->set_emblem(QStringLiteral("triangulo"));
    art->set_custom_minimum_size(QSizeF(0, 54));
    column->add_child(art);

    auto* heading = new engine::HBoxContainer(QStringLiteral("Encabezado"));
    heading->set_separation(8);
    column->add_child(heading);
    heading->add_child(LobbyUi::glyph(QStringLiteral("grupo"), light, 26));
    auto* texts = new engine::VBoxContainer(QStringLiteral("Textos"));
    texts->set_separation(0);
    texts->set_h_size_flags(EXPAND_FILL);
    heading->add_child(texts);
    _title = LobbyUi::label(QStringLiteral("LOBBY_SEARCH_TITLE"), 16);
    _title->set_name(QStringLiteral("Titulo"));
    texts->add_child(_title);
    auto* desc = LobbyUi::label(QStringLiteral("LOBBY_SEARCH_DESC"), 11, Palette::TEXT_DIM);
    desc->set_name(QStringLiteral("Descripcion"));
    desc->set_autowrap(true);
    texts->add_child(desc);

    auto* sizes = new engine::HBoxContainer(QStringLiteral("Tamanos"));
    sizes->set_separation(6);
    column->add_child(sizes);
    for (int players : SIZES()) {
        auto* b = new engine::Button(QString(), QStringLiteral("Jugadores%1").arg(players));
        // Room on the left for the icon.
        const QString spaces = QStringLiteral("    ");
        if (players == LobbyRules::PVP_SIZE)
            b->set_text_with(
                [spaces] { return spaces + engine::Tr::t(QStringLiteral("PVP_MODE_SHORT")); });
        else
            b->set_text(spaces + QString::number(players));
        b->setFocusPolicy(Qt::NoFocus);
        b->set_toggle_mode(true);
        b->set_custom_minimum_size(QSizeF(0, 32));
        b->set_h_size_flags(EXPAND_FILL);
        b->set_font_size(14);
        auto* icon = new IconGlyph(players == LobbyRules::PVP_SIZE ? QStringLiteral("persona")
                                                                   : QStringLiteral("grupo"));
        icon->set_color(light);
        icon->set_custom_minimum_size(QSizeF(16, 16));
        icon->set_size(QSizeF(16, 16));
        icon->setPos(6, 8);
        icon->set_mouse_filter(MouseFilter::Ignore);
        b->add_child(icon);
        connect(b, &engine::Button::pressed, this, [this, players] { select(players); });
        sizes->add_child(b);
        _sizes.insert(players, b);
    }

    _search = new engine::Button(QString(), QStringLiteral("Buscar"));
    _search->set_text_key(QStringLiteral("LOBBY_SEARCH_BUTTON"));
    _search->set_custom_minimum_size(QSizeF(0, 36));
    _search->set_font_size(15);
    _search->setFocusPolicy(Qt::NoFocus);
    LobbyUi::neon_button(_search, COLOR, true);
    column->add_child(_search);
    connect(_search, &engine::Button::pressed, this, [this] { emit search_requested(_selected); });

    select(DEFAULT_PLAYERS);
}

void MatchmakingPanel::select(int players) {
    if (!_sizes.contains(players))
        return;
    _selected = players;
    const QColor text = Palette::lightened(COLOR, 0.4);
    for (auto it = _sizes.begin(); it != _sizes.end(); ++it) {
        engine::Button* b = it.value();
        const bool on = it.key() == players;
        b->set_pressed_no_signal(on);
        LobbyUi::neon_button(b, COLOR, on);
        b->setOpacity(on ? 1.0 : 0.5);
        if (!on) {
            b->add_color_override("font_color", text);
            b->add_color_override("font_hover_color", text);
        }
    }
}

void MatchmakingPanel::set_available(bool on) {
    _search->set_disabled(!on);
}

void MatchmakingPanel::set_compact(bool on) {
    _title->set_font_size(on ? 14 : 16);
    _search->set_font_size(on ? 13 : 15);
}
