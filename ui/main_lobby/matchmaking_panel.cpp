/*
 * Lays out the match card and keeps one size chosen out of a row of toggle buttons. select is the
 * single place where the choice changes; it restyles each button and then refits its face. Layout
 * works in two steps: _share_row decides how wide the buttons must be at least, and _fit_face
 * chooses icon, lines and font size for the width a button really got. Both run again on resizing
 * and on a language change, since either can alter what fits.
 */
#include "ui/main_lobby/matchmaking_panel.h"

#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/font_bank.h"
#include "engine/label.h"
#include "engine/tr.h"
#include "net/lobby_rules.h"
#include "ui/arte/icon_glyph.h"
#include "ui/arte/netizen_group.h"
#include "ui/kit/lobby_ui.h"
#include "ui/palette.h"

namespace {

// The longest word of `text` in `font`.
QString widest_word(const QString& text, const QFontMetricsF& font) {
    // Width is measured in pixels, not letters, so a short word with wide letters can win. The
    // first of equally wide words is kept, and blank text gives an empty string.
    QString widest;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (font.horizontalAdvance(word) > font.horizontalAdvance(widest))
            widest = word;
    return widest;
}

} // namespace

// The order here is the order of the buttons in the row.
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
    sizes->set_separation(ROW_GAP);
    column->add_child(sizes);
    _row = sizes;
    // The share of each button depends on the width of the row, so it is worked out again whenever
    // that changes.
    connect(sizes, &engine::Control::resized, this, &MatchmakingPanel::_share_row);
    for (int players : SIZES()) {
        auto* b = new engine::Button(QString(), QStringLiteral("Jugadores%1").arg(players));
        // The words say what the choice is: "Duel", "3 players", "4 players".
        if (players == LobbyRules::PVP_SIZE)
            b->set_text_key(QStringLiteral("PVP_MODE_SHORT"));
        else
            b->set_text_key(QStringLiteral("LOBBY_PLAYERS_N"), {{"n", players}});
        b->setFocusPolicy(Qt::NoFocus);
        b->set_toggle_mode(true);
        b->set_custom_minimum_size(QSizeF(0, 32));
        b->set_h_size_flags(EXPAND_FILL);
        b->set_font_size(FONT_SIZE);
        b->label()->set_ellipsis(true); // the face fits the words; the row never grows for them
        auto* icon = new IconGlyph(players == LobbyRules::PVP_SIZE ? QStringLiteral("persona")
                                                                   : QStringLiteral("grupo"));
        icon->set_name(QStringLiteral("Icono"));
        icon->set_color(light);
        icon->set_custom_minimum_size(QSizeF(16, 16));
        icon->set_size(QSizeF(16, 16));
        // Centres the 16 px icon in the 32 px button: 8 above, 16 of icon, 8 below. It ends at x
        // 22, 4 px before the words begin at TEXT_FROM.
        icon->setPos(6, 8);
        // Lets a press on the icon reach the button beneath it.
        icon->set_mouse_filter(MouseFilter::Ignore);
        b->add_child(icon);
        connect(b, &engine::Button::pressed, this, [this, players] { select(players); });
        // The container can give a button a new width at any time, and the face is chosen again
        // from that width.
        connect(b, &engine::Control::resized, this, [this, b] { _fit_face(b); });
        sizes->add_child(b);
        _sizes.insert(players, b);
    }
    // Translated words have other widths. The row is shared first because the minimum widths set
    // there affect the room that each face has; a later change of width refits the button through
    // its resized signal.
    connect(&engine::Tr::instance(), &engine::Tr::language_changed, this, [this] {
        _share_row();
        for (engine::Button* b : std::as_const(_sizes))
            _fit_face(b);
    });

    _search = new engine::Button(QString(), QStringLiteral("Buscar"));
    _search->set_text_key(QStringLiteral("LOBBY_SEARCH_BUTTON"));
    _search->set_custom_minimum_size(QSizeF(0, 36));
    _search->set_font_size(15);
    _search->setFocusPolicy(Qt::NoFocus);
    LobbyUi::neon_button(_search, COLOR, true);
    column->add_child(_search);
    // Reads _selected at the moment of the press, so the signal carries the latest choice.
    connect(_search, &engine::Button::pressed, this, [this] { emit search_requested(_selected); });

    // Comes last because it needs the filled _sizes map. It also gives the size buttons their
    // first style and face, which they have not had until now.
    select(DEFAULT_PLAYERS);
}

void MatchmakingPanel::select(int players) {
    // A size without a button is ignored and the former choice stays.
    if (!_sizes.contains(players))
        return;
    _selected = players;
    for (auto it = _sizes.begin(); it != _sizes.end(); ++it) {
        engine::Button* b = it.value();
        const bool on = it.key() == players;
        // Pressing the chosen toggle again would switch it off, so its state is set from the
        // choice each time. Doing it without a signal keeps this update from being taken for
        // another press.
        b->set_pressed_no_signal(on);
        _style_size(b, on);
        // Must follow _style_size, which installs new style boxes; _fit_face then writes the
        // margins into them.
        _fit_face(b);
    }
}

// Chosen: a filled, glowing neon button with white words. Not chosen: the same frame unfilled,
// its border at half strength and its words in the card's light blue, at full opacity so that
// it reads as another choice rather than as switched off.
void MatchmakingPanel::_style_size(engine::Button* b, bool on) {
    const QColor text = Palette::lightened(COLOR, 0.4);
    if (on) {
        LobbyUi::neon_button(b, COLOR, true);
        // Building the colour from rgb() drops any alpha, so the fill is opaque. The same box
        // serves both pressed states, and the chosen button keeps its look under the mouse.
        auto lit = Palette::neon_box(Palette::lightened(COLOR, 0.4),
                                     QColor(Palette::darkened(COLOR, 0.15).rgb()), 2, 8);
        b->add_stylebox_override("pressed", lit);
        b->add_stylebox_override("hover_pressed", lit);
    } else {
        QColor border = COLOR;
        border.setAlphaF(UNSELECTED_BORDER_ALPHA);
        LobbyUi::neon_button(b, border, false);
        b->add_color_override("font_color", text);
    }
    b->setOpacity(1.0);
}

// The row is shared equally. When an equal share cannot hold a size's icon and words, each
// button is kept at least as wide as its longest word, so that "Duel" gives way to
// "3 players" and no word is ever broken.
void MatchmakingPanel::_share_row() {
    if (_sizes.isEmpty())
        return;
    // One button stands for all, since they share a font. Measuring at the smallest size asks
    // whether the words can fit at all, not whether they fit at full size.
    const QString family = _sizes.first()->label()->theme_font(QStringLiteral("font"));
    const QFontMetricsF smallest(engine::FontBank::font(family, MIN_FONT_SIZE));
    const double gaps = ROW_GAP * (_sizes.size() - 1);
    // For a row of 300 px with three buttons: gaps 2 * 6 = 12, share 288 / 3 = 96, and 96 - 26 - 4
    // = 66 px left for the words. The normal gap is used here even if the tight one is chosen
    // below, so that choice cannot alter its own test.
    const double share = (_row->size().width() - gaps) / _sizes.size();
    bool equal = true;
    // A single button whose words do not fit ends the equal split for the whole row.
    for (engine::Button* b : std::as_const(_sizes))
        equal = equal && smallest.horizontalAdvance(b->text()) <= share - TEXT_FROM - TEXT_SIDE;
    for (engine::Button* b : std::as_const(_sizes)) {
        const double word = smallest.horizontalAdvance(widest_word(b->text(), smallest));
        // A longest word of 41.3 px gives 42 + 8 + 1 = 51 px. With equal shares the minimum is 0,
        // and no button claims more than the others.
        const double least = equal ? 0 : std::ceil(word) + 2 * TEXT_SIDE + 1;
        b->set_custom_minimum_size(QSizeF(least, b->custom_minimum_size().height()));
    }
    _row->set_separation(equal ? ROW_GAP : TIGHT_ROW_GAP);
}

// The face of a size button, the first that fits at a legible size: icon and words on one
// line; the words alone on one line; the words alone on two lines (a narrow button).
void MatchmakingPanel::_fit_face(engine::Button* b) {
    engine::Label* label = b->label();
    const QString words = label->text();
    const QString family = label->theme_font(QStringLiteral("font"));
    const QFontMetricsF smallest(engine::FontBank::font(family, MIN_FONT_SIZE));
    const double width = b->size().width();
    // A width of 0 means that the button has not been laid out yet; it takes the icon face for now
    // and is fitted once it is resized.
    const bool with_icon =
        width <= 0 || smallest.horizontalAdvance(words) <= width - TEXT_FROM - TEXT_SIDE;
    const double left = with_icon ? TEXT_FROM : TEXT_SIDE;
    const double room = width - left - TEXT_SIDE;
    // At 96 px the icon face has 66 px for words and the plain face 88. Words 60 px wide keep the
    // icon, 80 px drop it, and 95 px go onto two lines.
    const bool two_lines = !with_icon && smallest.horizontalAdvance(words) > room;
    // Every state gets the same margins, so the words do not shift when the button is hovered or
    // pressed.
    for (const char* state : {"normal", "hover", "pressed", "hover_pressed", "disabled"}) {
        const engine::StyleRef box = b->theme_stylebox(QString::fromLatin1(state));
        if (!box)
            continue;
        // Two lines need height: margins of 1 px leave 30 of the 32 px, where the usual 4 px would
        // leave 24.
        box->content_margins = QMarginsF(left, two_lines ? 1 : 4, TEXT_SIDE, two_lines ? 1 : 4);
        b->add_stylebox_override(QString::fromLatin1(state), box);
    }
    if (auto* icon = b->find<IconGlyph>(QStringLiteral("Icono")))
        icon->setVisible(with_icon);
    label->set_autowrap(two_lines);
    label->set_max_lines(two_lines ? 2 : 1);
    label->set_line_spacing(two_lines ? -2 : 0);
    // Without a real width there is no room to fit a font size to.
    if (width <= 0)
        return;
    // On two lines the longest word decides.
    const QString widest = two_lines ? widest_word(words, smallest) : words;
    b->set_font_size(engine::Label::fit_font_size(
        widest, family, two_lines ? TWO_LINES_FONT_SIZE : FONT_SIZE, MIN_FONT_SIZE, room));
}

// Only the search button is switched off; a size can still be chosen meanwhile.
void MatchmakingPanel::set_available(bool on) {
    _search->set_disabled(!on);
}

// The size buttons are left out because _fit_face sets their font from their width.
void MatchmakingPanel::set_compact(bool on) {
    _title->set_font_size(on ? 14 : 16);
    _search->set_font_size(on ? 13 : 15);
}
