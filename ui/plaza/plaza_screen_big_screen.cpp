/*
 * Drives the square's big screen: three pages that turn by the clock, and an alarm page that takes
 * their place during an attack. _screen() builds the boxes, labels and dancers hidden,
 * _refresh_screen() writes the texts that change, and _step_screen() picks what is visible from
 * the time and the attack state. _screen() has to run before _step_screen(), which uses the boxes
 * without checking them. Page choice, record lines and promo choice are rules that read no built
 * screen.
 */
#include "ui/plaza/plaza_screen.h"

#include "client/session.h"
#include "core/cosmetics.h"
#include "engine/animated_sprite.h"
#include "engine/box_container.h"
#include "engine/label.h"
#include "engine/texture_rect.h"
#include "engine/tr.h"
#include "net/wire.h"
#include "ui/arte/netizen_art.h"
#include "ui/arte/plaza_art.h"
#include "ui/palette.h"

#include <QDateTime>
#include <QJsonArray>

#include <cmath>

using engine::Label;
using engine::Tr;

namespace {

// The page boxes cover the big screen at stage scale.
QRectF page_rect() {
    const QRect s = PlazaPlan::SCREEN;
    // Labels sit at two units per art pixel, so a SCREEN at x 10 and 40 wide gives a box at x 20
    // and 80 wide.
    return {2.0 * s.x(), 2.0 * s.y(), 2.0 * s.width(), 2.0 * s.height()};
}

} // namespace

// ---- rules ----

int PlazaScreen::page_at(double t, bool alarm) {
    // Time is cut into slots of PAGE_SECONDS counted modulo 3, so slot 4 shows page 1. The alarm's
    // -2 matches no page index, which makes _step_screen() hide all three pages and the dancers.
    return alarm ? -2 : int(std::floor(t / PAGE_SECONDS)) % 3;
}

// Returns three lines whatever the table holds, because _refresh_screen() indexes 0 to 2 without a
// check. A table with one row gives "1. ANA 00042", then the PLAZA_SCREEN_FIRST text, then an
// empty line; a table of three or more has no room for that text.
QStringList PlazaScreen::record_lines(const QJsonArray& rows) {
    QStringList lines;
    for (int i = 0; i < 3; ++i) {
        if (i < rows.size()) {
            const QJsonObject row = rows[i].toObject();
            // Names are shown as typed, cut to fit the screen.
            lines.append(QStringLiteral("%1. %2 %3")
                             .arg(i + 1)
                             .arg(row.value("nombre").toString().left(10))
                             .arg(row.value("puntos").toInt(), 5, 10, QLatin1Char('0')));
        } else if (i == rows.size()) {
            lines.append(Tr::t(QStringLiteral("PLAZA_SCREEN_FIRST")));
        } else {
            lines.append(QString());
        }
    }
    return lines;
}

// Part days round up before the test: an event 13.2 days ahead counts as 14 and gives "pronto",
// one 14.1 days ahead counts as 15 and gives "arcade". While the event is on, days is left
// unwritten, so the caller must give it a value first.
QString PlazaScreen::promo_kind(bool navidad, double now, int* days) {
    if (navidad)
        return QStringLiteral("navidad");
    const double start = Cosmetics::next_event_start(QStringLiteral("navidad"), now);
    const int left = int(std::ceil((start - now) / 86400.0));
    if (days)
        *days = left;
    return left <= 14 ? QStringLiteral("pronto") : QStringLiteral("arcade");
}

// ---- building ----

void PlazaScreen::_screen() {
    const QRectF area = page_rect();
    const auto page = [this, area](const QString& name, double height) {
        auto* box = new engine::VBoxContainer(name);
        box->set_mouse_filter(MouseFilter::Ignore);
        box->set_separation(0);
        box->set_alignment(engine::BoxContainer::Align::Center);
        box->set_rect(QRectF(area.topLeft(), QSizeF(area.width(), height)));
        box->setVisible(false);
        _labels->add_child(box);
        return box;
    };
    const auto line = [this](engine::BoxContainer* box, const QString& text, int size,
                             const QColor& color) {
        Label* l = _text(text, size, color, true);
        box->add_child(l);
        return l;
    };
    const auto key = [](const char* k, const QVariantMap& args = {}) {
        return Tr::t(QString::fromLatin1(k), args);
    };

    // Welcome: only the upper part, above the dancers.
    auto* welcome = page(QStringLiteral("PantallaBienvenida"), 52);
    line(welcome, key("PLAZA_SCREEN_TITLE"), 10, Palette::GREEN);
    _screen_online = line(welcome, QString(), 7, Palette::TEXT);
    _screen_online->set_name(QStringLiteral("EnLinea"));
    _screen_pages[0] = welcome;

    auto* records = page(QStringLiteral("PantallaRecords"), area.height());
    _screen_game_label = line(records, QString(), 9, Palette::TEXT);
    _screen_game_label->set_name(QStringLiteral("Juego"));
    for (int i = 0; i < 3; ++i) {
        _screen_records[i] = line(records, QString(), 7, Palette::TEXT);
        _screen_records[i]->set_name(QStringLiteral("Record_%1").arg(i));
    }
    _screen_pages[1] = records;

    auto* promo = page(QStringLiteral("PantallaPromo"), area.height());
    // The promo is settled while building and _refresh_screen() does not touch it, so a new date
    // shows when the screen is built again.
    int days = 0;
    const QString kind =
        promo_kind(navidad, double(QDateTime::currentSecsSinceEpoch()), &days);
    if (kind == QLatin1String("navidad")) {
        auto* row = new engine::HBoxContainer(QStringLiteral("FilaNavidad"));
        row->set_mouse_filter(MouseFilter::Ignore);
        row->set_alignment(engine::BoxContainer::Align::Center);
        auto* stack = new engine::VBoxContainer(QStringLiteral("Navidad"));
        stack->set_mouse_filter(MouseFilter::Ignore);
        stack->set_separation(-2);
        line(stack, key("PLAZA_SCREEN_XMAS_1"), 16, Palette::GREEN);
        line(stack, key("PLAZA_SCREEN_XMAS_2"), 16, Palette::RED);
        row->add_child(_screen_pine(false));
        row->add_child(stack);
        row->add_child(_screen_pine(true));
        promo->add_child(row);
        line(promo, key("PLAZA_SCREEN_XMAS_3"), 7, Palette::TEXT);
    } else if (kind == QLatin1String("pronto")) {
        line(promo, key("PLAZA_SCREEN_SOON_1"), 9, Palette::GREEN);
        line(promo, key("PLAZA_SCREEN_SOON_2"), 9, Palette::RED);
        line(promo,
             days == 1 ? key("PLAZA_SCREEN_SOON_DAY") : key("PLAZA_SCREEN_SOON_DAYS", {{"dias", days}}),
             7, Palette::TEXT);
    } else {
        line(promo, key("PLAZA_SCREEN_ARCADE_1"), 9, Palette::NEON_MAGENTA);
        line(promo, key("PLAZA_SCREEN_ARCADE_2"), 9, Palette::NEON_MAGENTA);
        line(promo, key("PLAZA_SCREEN_ARCADE_3"), 7, Palette::TEXT);
    }
    _screen_pages[2] = promo;

    auto* alarm = page(QStringLiteral("PantallaAtaque"), area.height());
    line(alarm, key("PLAZA_ATTACK_SCREEN_1"), 10, Palette::RED);
    line(alarm, key("PLAZA_ATTACK_SCREEN_2"), 7, Palette::TEXT);
    _screen_attack_count = line(alarm, QString(), 9, Palette::YELLOW);
    _screen_attack_count->set_name(QStringLiteral("Cuenta"));
    // Kept out of _screen_pages, since it blinks on its own beat instead of following the page
    // number.
    _screen_attack = alarm;

    // Dancers in their own copy of the frames, so looping "celebrar" changes no shared set.
    const QStringList looks = NetizenArt::variety(3);
    for (int i = 0; i < looks.size(); ++i) {
        engine::SpriteFrames frames = NetizenArt::frames(NetizenArt::parse(looks[i]).first);
        frames.set_animation_loop(QStringLiteral("celebrar"), true);
        auto* dancer = new engine::AnimatedSprite(frames, QStringLiteral("Bailarin_%1").arg(i));
        dancer->set_centered(false);
        // QRect::bottom() is the last row inside the rectangle, so + 1 gives the true lower edge.
        // The dancers stand in _world, in art pixels, so nothing is doubled here as it is for the
        // label pages; the first three are 20, 40 and 60 from the left edge.
        dancer->setPos(SCREEN.x() + 20 + 20 * i, SCREEN.bottom() + 1 - 27);
        dancer->setZValue(-8000);
        dancer->setVisible(false);
        _world->add_child(dancer);
        dancer->play(QStringLiteral("celebrar"));
        _screen_dancers.append(dancer);
    }
    // Comes last because it writes to the online, game and record labels created above.
    _refresh_screen();
}

// Paints a tree of 11 by 15 and shows it at three times that size. The flipped copy goes right of
// the text, so the edge with the other tone faces the middle on both sides.
engine::Control* PlazaScreen::_screen_pine(bool flip) {
    QImage pine(11, 15, QImage::Format_ARGB32);
    pine.fill(Qt::transparent);
    const auto c = [](const char* name) { return PlazaArt::c(QString::fromLatin1(name)); };
    // First and last column of each branch row, both included, for image rows 2 to 11: row 2 is
    // column 5 alone, row 11 spans all columns 0 to 10.
    const std::array<std::pair<int, int>, 10> rows{
        {{5, 5}, {4, 6}, {3, 7}, {4, 6}, {3, 7}, {2, 8}, {3, 7}, {2, 8}, {1, 9}, {0, 10}}};
    for (int i = 0; i < 10; ++i) {
        PlazaArt::box(pine, rows[i].first, i + 2, rows[i].second, i + 2, c("verde_3"));
        PlazaArt::px(pine, rows[i].second, i + 2, c("verde_0"));
    }
    PlazaArt::box(pine, 4, 12, 6, 14, c("cobre"));
    PlazaArt::px(pine, 5, 0, c("amarillo"));
    PlazaArt::box(pine, 4, 1, 6, 1, c("amarillo"));
    for (auto [x, y, name] : {std::tuple{5, 4, "rojo_3"}, std::tuple{4, 6, "cian_1"},
                              std::tuple{6, 8, "amarillo"}, std::tuple{3, 9, "rojo_3"},
                              std::tuple{7, 10, "cian_1"}, std::tuple{2, 11, "amarillo"},
                              std::tuple{8, 11, "rojo_3"}})
        PlazaArt::px(pine, x, y, c(name));
    auto* rect = new engine::TextureRect(flip ? pine.mirrored(true, false) : pine,
                                         flip ? QStringLiteral("PinoDerecho") : QStringLiteral("PinoIzquierdo"));
    rect->set_stretch(engine::TextureRect::Stretch::Scale);
    rect->set_custom_minimum_size(QSizeF(33, 45));
    rect->set_v_size_flags(engine::Control::SHRINK_CENTER);
    rect->set_mouse_filter(MouseFilter::Ignore);
    return rect;
}

// ---- filling and turning ----

void PlazaScreen::_refresh_screen() {
    if (!_screen_online)
        return;
    const int connected = _session ? _session->plaza().info.value(wire::key::ONLINE).toInt() : 0;
    // The larger count wins, so a session total that is absent or behind cannot show fewer than
    // people() finds: 0 reported and 3 found shows 3.
    const int online = std::max(connected, people());
    _screen_online->set_text(online <= 1 ? Tr::t(QStringLiteral("PLAZA_SCREEN_ONLINE_ONE"))
                                         : Tr::t(QStringLiteral("PLAZA_SCREEN_ONLINE"),
                                                 {{"n", online}}));
    const QString game = QString::fromLatin1(GAMES[_screen_game].id);
    _screen_game_label->set_text(Tr::t(QStringLiteral("PLAZA_TAB_") + game.toUpper()));
    _screen_game_label->set_font_color(PlazaArt::tone(QString::fromLatin1(GAMES[_screen_game].tone), 3));
    const QJsonArray rows = _session ? _session->plaza().minigame_tables.value(game).toArray()
                                     : QJsonArray();
    const QStringList lines = record_lines(rows);
    for (int i = 0; i < 3; ++i)
        _screen_records[i]->set_text(lines[i]);
}

void PlazaScreen::_step_screen() {
    const bool alarm = attack == QLatin1String("alerta") || attack == QLatin1String("ataque");
    // Set ahead of the early return, or the blinking would freeze while the page stays at -2. Of
    // three ticks a second the first is dark and two are lit: 5.1 s is tick 15 and dark, 5.4 s is
    // tick 16 and lit.
    _screen_attack->setVisible(alarm && int(std::floor(3 * time)) % 3 != 0);
    const int page = page_at(time, alarm);
    if (page == _page)
        return;
    _page = page;
    if (page == 1) {
        // Advances before filling, so each arrival on the records page shows the next game,
        // wrapping after the last. Coming out of an alarm onto this page counts as an arrival too.
        _screen_game = (_screen_game + 1) % int(GAMES.size());
        _refresh_screen();
    }
    for (int i = 0; i < 3; ++i)
        _screen_pages[i]->setVisible(i == page);
    for (engine::AnimatedSprite* d : _screen_dancers)
        d->setVisible(page == 0);
}
