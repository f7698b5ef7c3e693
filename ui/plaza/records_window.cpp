/*
 * Shows one game's record table at a time under a row of game tabs. The constructor, show_tab and
 * set_tables change the state and then call _build, which throws the previous content away and
 * assembles tabs, sheet and footer anew from _games, _tables and _tab. The title and the close
 * button lie outside that content and survive each rebuild. Widgets are found again by object
 * name, so names and lookups must stay in step.
 */
#include "ui/plaza/records_window.h"

#include "core/json_util.h"
#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/grid_container.h"
#include "engine/label.h"
#include "engine/panel_container.h"
#include "engine/style_box_flat.h"
#include "engine/tr.h"
#include "ui/arte/plaza_art.h"
#include "ui/components/runner/net_runner.h"
#include "ui/kit/lobby_ui.h"
#include "ui/palette.h"
#include "ui/plaza/minijuegos/mini_juego.h"

#include <QJsonArray>

namespace {
// This id is the default tab and the fallback icon, and it decides where device_best reads from.
const QString RUNNER = QStringLiteral("corredor");
const QChar DASH(0x2014);

QColor with_alpha(QColor c, double a) {
    c.setAlphaF(float(a));
    return c;
}

// A game's icon, each lit cell one pixel, at twice its size.
QImage icon(const QString& game, const QColor& color) {
    // A game without a mask of its own borrows the runner's.
    const QStringList mask = PlazaArt::ICONS.value(game, PlazaArt::ICONS.value(RUNNER));
    // Room for a mask of 6 by 5 cells at double size.
    QImage image(12, 10, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // Each lit cell becomes a 2 by 2 block: cell x 3, y 1 fills pixels 6 and 7 in rows 2 and 3 as
    // d runs from 0 to 3.
    for (int y = 0; y < mask.size(); ++y)
        for (int x = 0; x < mask.at(y).size(); ++x)
            if (mask.at(y).at(x) == QLatin1Char('#'))
                for (int d = 0; d < 4; ++d)
                    image.setPixelColor(2 * x + d % 2, 2 * y + d / 2, color);
    return image;
}

// The open tab passes false for `bottom` and loses its lower edge, so it seems to run into the
// sheet below; closed tabs keep all four edges.
std::shared_ptr<engine::StyleBoxFlat> flat(const QColor& fill, const QColor& border, bool bottom) {
    auto box = engine::StyleBoxFlat::make(fill);
    box->border_color = border;
    box->border = {2, 2, 2, bottom ? 2 : 0};
    box->set_content_margins(4);
    return box;
}
} // namespace

// The runner's best is loaded through NetRunner and every other id's through MiniJuego.
int RecordsWindow::device_best(const QString& game) {
    return game == RUNNER ? NetRunner::load_best() : MiniJuego::load_best(game);
}

RecordsWindow::RecordsWindow(const QList<Game>& games, const QJsonObject& tables,
                             const QString& own_name, const QString& tab, BestFn best)
    : PlazaPopup(QStringLiteral("Records"), Palette::YELLOW), _games(games), _tables(tables),
      _own(own_name), _best(std::move(best)) {
    add_line(QStringLiteral("TituloRecords"), QStringLiteral("PLAZA_RECORDS_TITLE"), 12,
             Palette::YELLOW);
    _tab = tab.isEmpty() ? RUNNER : tab;
    _build();
    add_close_button();
}

// An unknown id falls back to the first game. With no games at all a stand-alone entry with that
// id is returned, so _sheet still has something to draw.
RecordsWindow::Game RecordsWindow::_game(const QString& id) const {
    for (const Game& g : _games)
        if (g.id == id)
            return g;
    return _games.isEmpty() ? Game{id, QStringLiteral("verde")} : _games.first();
}

void RecordsWindow::show_tab(const QString& game) {
    // Going through _game turns an unknown id into the first listed game, so the sheet and the
    // open tab agree.
    _tab = _game(game).id;
    _build();
}

// The open tab is kept, so new tables arriving do not move the player to another game.
void RecordsWindow::set_tables(const QJsonObject& tables) {
    _tables = tables;
    _build();
}

void RecordsWindow::_build() {
    if (_content) {
        // A tab's press rebuilds from inside that tab's signal: the old content goes at the end
        // of the frame, out of the window at once.
        engine::Control* old = std::exchange(_content, nullptr);
        old->hide();
        // Unparenting at once matters because the new content reuses the same object names.
        // Outside the tree the old content is deleted on the spot.
        if (old->is_inside_tree()) {
            old->release();
            old->setParentItem(nullptr);
        } else {
            delete old;
        }
    }
    auto* content = new engine::VBoxContainer(QStringLiteral("Contenido"));
    // No gap, so the open tab touches the sheet.
    content->set_separation(0);
    content->add_child(_tabs());
    content->add_child(_sheet(_game(_tab)));
    // Asked for the open tab on each build. Without a callback, or with a best of 0 or less, the
    // footer shows only the reset note.
    const int mine = _best ? _best(_tab) : 0;
    auto* below = new engine::VBoxContainer(QStringLiteral("Pie"));
    below->set_separation(4);
    content->add_child(below);
    if (mine > 0) {
        engine::Label* l = LobbyUi::plain_label(QString(), 10, Palette::GREEN,
                                                engine::Label::HAlign::Center);
        l->set_name(QStringLiteral("Mio"));
        engine::Tr::follow(l, [l, mine] {
            l->set_text(engine::Tr::format(engine::Tr::t(QStringLiteral("PLAZA_RECORDS_MINE")),
                                           {mine}));
        });
        below->add_child(l);
    }
    engine::Label* reset = LobbyUi::label(QStringLiteral("PLAZA_RECORDS_RESET"), 9,
                                          Palette::TEXT_DIM, engine::Label::HAlign::Center);
    reset->set_name(QStringLiteral("Reinicio"));
    below->add_child(reset);
    _content = content;
    column()->add_child(content);
    // add_child appends, which on a rebuild lands after the close button; index 1 brings the
    // content back to just under the title.
    column()->move_child(content, 1);
}

engine::Control* RecordsWindow::_tabs() {
    auto* row = new engine::HBoxContainer(QStringLiteral("Pestanas"));
    row->set_separation(2);
    row->set_alignment(engine::BoxContainer::Align::Center);
    for (const Game& g : std::as_const(_games)) {
        const bool open = g.id == _tab;
        const QColor tone = PlazaArt::tone(g.tone, 3);
        auto* b = new engine::Button(QString(), QStringLiteral("Pestana_") + g.id);
        b->set_text_key(QStringLiteral("PLAZA_TAB_") + g.id.toUpper());
        b->set_icon(icon(g.id, open ? Qt::white : tone));
        b->set_icon_above(true); // keeps the long game names inside the tab
        // The open tab is 4 taller, and aligning at the lower end makes it stick out at the top
        // while all the tabs meet the sheet.
        b->set_custom_minimum_size(QSizeF(TAB_WIDTH, open ? 38 : 34));
        b->set_v_size_flags(engine::Control::SHRINK_END);
        b->set_font_size(10);
        b->setFocusPolicy(Qt::NoFocus);
        const auto box = open ? flat(Palette::darkened(tone, 0.45), tone, false)
                              : flat(QColor::fromRgbF(0.05f, 0.05f, 0.13f, 0.95f),
                                     with_alpha(tone, 0.45), true);
        // One box for all these states, so hovering or pressing does not change a tab's
        // background.
        for (const char* state : {"normal", "hover", "pressed", "hover_pressed"})
            b->add_stylebox_override(state, box);
        // A plain StyleBox in place of the focus style.
        b->add_stylebox_override("focus", std::make_shared<engine::StyleBox>());
        const QColor ink = open ? QColor(Qt::white) : tone;
        for (const char* state : {"font_color", "font_hover_color", "font_pressed_color"})
            b->add_color_override(state, ink);
        // Copied for the handler, which runs after the loop variable is gone. The open tab gets no
        // handler, so pressing it rebuilds nothing.
        const QString id = g.id;
        if (!open)
            connect(b, &engine::Button::pressed, this, [this, id] { show_tab(id); });
        row->add_child(b);
    }
    return row;
}

engine::Control* RecordsWindow::_sheet(const Game& game) {
    const QColor tone = PlazaArt::tone(game.tone, 3);
    auto* sheet = new engine::PanelContainer(QStringLiteral("Tabla"));
    auto box = Palette::neon_box(tone, QColor::fromRgbF(0.04f, 0.04f, 0.12f, 0.98f), 2, 4);
    box->set_content_margins(8);
    sheet->add_stylebox_override("panel", box);
    auto* column = new engine::VBoxContainer(QStringLiteral("Hoja"));
    column->set_separation(4);
    sheet->add_child(column);
    engine::Label* name = LobbyUi::label(QStringLiteral("MINI_NAME_") + game.id.toUpper(), 12,
                                         tone, engine::Label::HAlign::Center);
    name->set_name(QStringLiteral("NombreJuego"));
    column->add_child(name);

    // A game missing from the tables reads as an empty array and takes the same path as one
    // without entries.
    const QJsonArray rows = _tables.value(game.id).toArray();
    if (rows.isEmpty()) {
        engine::Label* empty = LobbyUi::label(QStringLiteral("PLAZA_RECORDS_EMPTY"), 10,
                                              Palette::TEXT_DIM, engine::Label::HAlign::Center);
        empty->set_name(QStringLiteral("SinRecords"));
        empty->set_autowrap(true);
        // 308 is two rows of 150 plus the gap of 8 between the columns, so an empty sheet asks for
        // the same width as a filled one.
        empty->set_custom_minimum_size(QSizeF(2 * 150 + 8, 0));
        column->add_child(empty);
        return sheet;
    }
    auto* grid = new engine::HBoxContainer(QStringLiteral("Columnas"));
    grid->set_separation(8);
    column->add_child(grid);
    for (int half = 0; half < 2; ++half) {
        auto* places = new engine::VBoxContainer(QStringLiteral("Puestos%1").arg(half + 1));
        places->set_separation(1);
        places->set_h_size_flags(engine::Control::EXPAND_FILL);
        grid->add_child(places);
        // The first column holds places 1 to 5, the second 6 to 10. With 7 entries, places 8 to 10
        // are drawn unfilled; entries after the tenth are not shown.
        for (int place = half * 5 + 1; place <= half * 5 + 5; ++place) {
            const bool filled = place <= rows.size();
            places->add_child(
                _row(place, filled ? rows.at(place - 1).toObject() : QJsonObject(), filled, tone));
        }
    }
    return sheet;
}

engine::Control* RecordsWindow::_row(int place, const QJsonObject& entry, bool filled,
                                     const QColor& tone) {
    Q_UNUSED(tone);
    const QString name = entry.value("nombre").toString();
    // The check on _own keeps an entry without a name from being marked as the player's when no
    // own name is known.
    const bool own = filled && !_own.isEmpty() && name == _own;
    auto* panel = new engine::PanelContainer(QStringLiteral("Puesto%1").arg(place));
    panel->set_mouse_filter(engine::Control::MouseFilter::Ignore);
    // Odd and even places alternate in brightness; the own row's green replaces that stripe.
    const QColor back = own ? with_alpha(Palette::GREEN, 0.22)
                            : QColor::fromRgbF(1, 1, 1, place % 2 ? 0.08f : 0.04f);
    auto box = engine::StyleBoxFlat::make(back);
    box->set_content_margins(2);
    panel->add_stylebox_override("panel", box);
    panel->set_custom_minimum_size(QSizeF(150, 0));
    auto* line = new engine::HBoxContainer(QStringLiteral("Linea"));
    line->set_separation(4);
    panel->add_child(line);

    static const QStringList medals{QStringLiteral("dorado_3"), QStringLiteral("blanco_3"),
                                    QStringLiteral("naranja_3")};
    auto* disc = new engine::PanelContainer(QStringLiteral("Disco"));
    // medals has three entries, so the place must be tested before indexing: place 3 reads index
    // 2.
    auto disc_box = engine::StyleBoxFlat::make(filled && place <= 3
                                                   ? PlazaArt::c(medals.at(place - 1))
                                                   : QColor::fromRgbF(1, 1, 1, 0.14f));
    // Half of the 18 by 18 size, which rounds the square into a circle.
    disc_box->set_corner_radius_all(9);
    disc->add_stylebox_override("panel", disc_box);
    disc->set_custom_minimum_size(QSizeF(18, 18));
    engine::Label* number = LobbyUi::plain_label(QString::number(place), 10,
                                                 filled && place <= 3 ? Palette::BG_DEEP
                                                                      : Palette::TEXT,
                                                 engine::Label::HAlign::Center);
    disc->add_child(number);
    line->add_child(disc);

    engine::Label* who = LobbyUi::plain_label(filled ? name : QString(DASH), 10,
                                              own ? Palette::GREEN : Palette::TEXT);
    who->set_name(QStringLiteral("Nombre"));
    // A long name is cut with an ellipsis and takes the width left between disc and score, with 70
    // as its minimum.
    who->set_ellipsis(true);
    who->set_h_size_flags(engine::Control::EXPAND_FILL);
    who->set_custom_minimum_size(QSizeF(70, 0));
    line->add_child(who);
    if (filled) {
        const qint64 points = json::int_of(entry, "puntos", 0);
        // Padded with zeros to five digits: 420 shows as 00420, while 123456 keeps all six. Own
        // green takes precedence over the first place's yellow.
        engine::Label* score = LobbyUi::plain_label(
            QStringLiteral("%1").arg(points, 5, 10, QLatin1Char('0')), 10,
            own ? Palette::GREEN : place == 1 ? Palette::YELLOW : Palette::TEXT);
        score->set_name(QStringLiteral("Puntos"));
        line->add_child(score);
    }
    return panel;
}

// The button belongs to the current content, so a pointer to it must not be kept across a tab
// change or new tables.
engine::Button* RecordsWindow::tab_button(const QString& game) const {
    return find<engine::Button>(QStringLiteral("Pestana_") + game);
}

// Once the table has one entry, places 1 to 10 all have a panel, unfilled ones included; an empty
// table has none. The pointer lasts no longer than a tab button's.
engine::Control* RecordsWindow::row(int place) const {
    return find<engine::Control>(QStringLiteral("Puesto%1").arg(place));
}
