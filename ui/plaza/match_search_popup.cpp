/*
 * Builds the popup's column from top to bottom and keeps one piece of state, the chosen size. The
 * size buttons and the constructor set it through choose(), which stores the size, repaints the
 * buttons and rewrites the description. Presses leave the popup as signals; nothing here starts a
 * search. The constructor calls choose() last, since it needs the buttons and the description
 * label to exist.
 */
#include "ui/plaza/match_search_popup.h"

#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/label.h"
#include "engine/tr.h"
#include "net/lobby_rules.h"
#include "ui/arte/icon_glyph.h"
#include "ui/kit/lobby_ui.h"
#include "ui/main_lobby/matchmaking_panel.h"
#include "ui/palette.h"

QString MatchSearchPopup::mode_of(int players) {
    return players == LobbyRules::PVP_SIZE ? QStringLiteral("pvp") : QStringLiteral("educativo");
}

MatchSearchPopup::MatchSearchPopup(int chosen, bool online)
    : PlazaPopup(QStringLiteral("Buscar"), Palette::NEON_MAGENTA) {
    add_line(QStringLiteral("TituloBuscar"), QStringLiteral("LOBBY_SEARCH_TITLE"), 12,
             Palette::NEON_MAGENTA);
    add_line(QStringLiteral("Quedate"), QStringLiteral("PLAZA_SEARCH_STAY"), 10, Palette::TEXT_DIM,
             false, 280);
    auto* row = new engine::HBoxContainer(QStringLiteral("Tamanos"));
    row->set_separation(6);
    row->set_alignment(engine::BoxContainer::Align::Center);
    column()->add_child(row);
    for (int players : MatchmakingPanel::SIZES()) {
        const bool duel = players == LobbyRules::PVP_SIZE;
        auto* b = new engine::Button(QString(), QStringLiteral("Jugadores%1").arg(players));
        b->set_custom_minimum_size(QSizeF(duel ? 96 : 64, 34));
        b->setFocusPolicy(Qt::NoFocus);
        // The button's own text is empty: the icon and the label lie in this row on top of it. Row
        // and icon ignore the mouse so that a press lands on the button itself.
        auto* inside = new engine::HBoxContainer(QStringLiteral("Dentro"));
        inside->set_mouse_filter(MouseFilter::Ignore);
        inside->set_alignment(engine::BoxContainer::Align::Center);
        inside->set_separation(4);
        IconGlyph* glyph = LobbyUi::glyph(duel ? QStringLiteral("persona") : QStringLiteral("grupo"),
                                          Palette::TEXT, 12);
        glyph->set_mouse_filter(MouseFilter::Ignore);
        inside->add_child(glyph);
        engine::Label* text = duel ? LobbyUi::label(QStringLiteral("PVP_MODE_SHORT"), 11)
                                   : LobbyUi::plain_label(QString::number(players), 11);
        inside->add_child(text);
        b->add_child(inside);
        inside->set_full_rect();
        row->add_child(b);
        _sizes.insert(players, b);
        // The size is captured by value because the loop variable is gone when the press comes.
        // choose() runs before the signal, so a listener that reads chosen() gets the new size.
        connect(b, &engine::Button::pressed, this, [this, players] {
            choose(players);
            emit size_chosen(players);
        });
    }
    _description = add_line(QStringLiteral("Descripcion"), QString(), 10, Palette::TEXT, true, 280);

    auto* actions = new engine::HBoxContainer(QStringLiteral("Acciones"));
    actions->set_separation(6);
    actions->set_alignment(engine::BoxContainer::Align::Center);
    column()->add_child(actions);
    auto action = [actions](const QString& name, const QString& key, const QColor& color,
                            bool filled) {
        auto* b = new engine::Button(QString(), name);
        b->set_text_key(key);
        b->set_custom_minimum_size(QSizeF(120, 32));
        b->set_font_size(11);
        b->setFocusPolicy(Qt::NoFocus);
        LobbyUi::neon_button(b, color, filled);
        actions->add_child(b);
        return b;
    };
    _search = action(QStringLiteral("Buscar"), QStringLiteral("LOBBY_SEARCH_BUTTON"),
                     Palette::NEON_MAGENTA, true);
    // The online flag is read once, here; it does not affect the private room button.
    _search->set_disabled(!online);
    _private = action(QStringLiteral("SalaPrivada"), QStringLiteral("PLAZA_PRIVATE"),
                      Palette::NEON_CYAN, false);
    // _chosen is read at the press, so the signal carries the latest size.
    connect(_search, &engine::Button::pressed, this, [this] { emit search_asked(_chosen); });
    connect(_private, &engine::Button::pressed, this, &MatchSearchPopup::private_asked);
    add_close_button();
    // The description is set as translated text, not as a key, so it has to be written again when
    // the language changes.
    connect(&engine::Tr::instance(), &engine::Tr::language_changed, this,
            &MatchSearchPopup::_describe);
    // A size without a button falls back to the default. Calling choose() directly keeps
    // size_chosen silent while the popup opens.
    choose(MatchmakingPanel::SIZES().contains(chosen) ? chosen : MatchmakingPanel::DEFAULT_PLAYERS);
}

void MatchSearchPopup::choose(int players) {
    _chosen = players;
    // Fills the matching button and unfills the rest; a size with no button would leave them all
    // unfilled.
    for (auto it = _sizes.cbegin(); it != _sizes.cend(); ++it)
        LobbyUi::neon_button(it.value(), Palette::NEON_MAGENTA, it.key() == players);
    _describe();
}

void MatchSearchPopup::_describe() {
    _description->set_text(
        _chosen == LobbyRules::PVP_SIZE
            ? engine::Tr::t(QStringLiteral("PLAZA_SIZE_DESC_PVP"))
            : engine::Tr::format(engine::Tr::t(QStringLiteral("PLAZA_SIZE_DESC")), {_chosen}));
}
