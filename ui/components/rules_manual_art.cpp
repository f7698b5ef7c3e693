/*
 * Fills a row with the small widgets that illustrate one page of the manual. The exported build()
 * hands over to page(), a switch on the zero-based page index that adds widgets from left to right
 * using the builder functions of this file. The builders return a widget without a parent, which
 * the caller must add to a container, except bank_card(), legendary() and vectors(), which add to
 * the container they are given. Numbers taken from ZentaMatch, PvpMatch or the card bank are read
 * while the row is being built.
 */
#include "core/card_record.h"
#include "core/pvp_match.h"
#include "core/question_bank.h"
#include "core/zenta_match.h"
#include "engine/box_container.h"
#include "engine/label.h"
#include "engine/panel_container.h"
#include "engine/style_box_texture.h"
#include "engine/texture_rect.h"
#include "engine/tr.h"
#include "ui/arte/avatar.h"
#include "ui/arte/icon_glyph.h"
#include "ui/components/card_view.h"
#include "ui/components/deck_view.h"
#include "ui/components/hint_panel.h"
#include "ui/components/rules_manual.h"
#include "ui/components/turn_timer.h"
#include "ui/kit/lobby_ui.h"
#include "ui/palette.h"

#include <QRegularExpression>
#include <cmath>

using engine::Control;
using engine::HBoxContainer;
using engine::Label;
using engine::PanelContainer;
using engine::VBoxContainer;

namespace {
// Colours of the duel's moves. In this file they are reached only through move_color().
const QColor ATTACK(0xff, 0x4d, 0x5e);
const QColor SHIELD(0x2a, 0xc3, 0xde);
const QColor SWAP(0xf2, 0xa0, 0x3a);
const QColor SPECIAL(0xe8, 0xb9, 0x23);
const QColor WILDCARD(0xe0, 0x36, 0x9e);

// Matches the move's name exactly. Whatever is none of the four names takes the wildcard colour,
// so an unknown or misspelt move still gets a colour and raises no error.
QColor move_color(const QString& move) {
    if (move == QLatin1String("ataque"))
        return ATTACK;
    if (move == QLatin1String("av"))
        return SHIELD;
    if (move == QLatin1String("roba"))
        return SWAP;
    if (move == QLatin1String("especial"))
        return SPECIAL;
    return WILDCARD;
}

// The picture is loaded on the first call and kept for the rest of the process, so the reference
// stays valid and the many tiles of a page do not read it again.
const QImage& frame_image() {
    static const QImage img(QStringLiteral(":/") + QLatin1String(CardView::ART) +
                            QStringLiteral("carta_marco.png"));
    return img;
}

PanelContainer* frame_panel(const QColor& color, const QSizeF& size) {
    auto* panel = new PanelContainer(QStringLiteral("Marco"));
    panel->set_mouse_filter(Control::MouseFilter::Ignore);
    auto box = std::make_shared<engine::StyleBoxTexture>();
    box->texture = frame_image();
    // The outer 8 pixels of the picture are the nine-patch border, which keeps its size while the
    // middle stretches, so one picture serves frames of different sizes. The content margins are
    // narrower: a 34 by 46 panel leaves 26 by 38 for its child, enough for a 24 pixel glyph.
    box->patch_margins = QMargins(8, 8, 8, 8);
    box->content_margins = QMarginsF(4, 4, 4, 4);
    box->modulate = engine::Tint::from_color(Palette::darkened(color, 0.15));
    panel->add_stylebox_override("panel", box);
    panel->set_custom_minimum_size(size);
    // Shrinking on both axes keeps the frame at its own size in the middle of its cell; a
    // container could otherwise stretch it to the height of the row.
    panel->set_h_size_flags(Control::SHRINK_CENTER);
    panel->set_v_size_flags(Control::SHRINK_CENTER);
    return panel;
}

// Callers pass either a catalogue key, such as PVP_ATTACK, or a finished string, such as a number
// or an arrow.
Label* text(const QString& t, int size, const QColor& color) {
    auto* l = LobbyUi::label(t, size, color, Label::HAlign::Center);
    l->set_v_size_flags(Control::SHRINK_CENTER);
    return l;
}

Label* dim(const QString& t, int size = 18) {
    return text(t, size, Palette::TEXT_DIM);
}

// Ignores the mouse, like the frames and boxes here, so that a column does not take clicks meant
// for what lies under it.
VBoxContainer* column(int spacing = 2) {
    auto* c = new VBoxContainer;
    c->set_separation(spacing);
    c->set_mouse_filter(Control::MouseFilter::Ignore);
    c->set_v_size_flags(Control::SHRINK_CENTER);
    return c;
}

// The minimum size repeats the side so that a container does not squeeze the glyph to less than
// its square.
IconGlyph* glyph(const QString& icon, const QColor& color, int side) {
    auto* g = LobbyUi::glyph(icon, color, side);
    g->set_custom_minimum_size(QSizeF(side, side));
    return g;
}

// The icon keeps the size of its file here, inside a coloured frame; move_icon() shows the same
// file doubled, without a frame and with a caption.
Control* move_tile(const QString& move) {
    auto* panel = frame_panel(move_color(move), QSizeF(34, 46));
    const QImage icon(QStringLiteral(":/assets/arte/ui/barra/accion_%1.png").arg(move));
    auto* pic = new engine::TextureRect(icon);
    pic->set_h_size_flags(Control::SHRINK_CENTER);
    pic->set_v_size_flags(Control::SHRINK_CENTER);
    panel->add_child(pic);
    return panel;
}

Control* move_icon(const QString& move, const QString& caption) {
    auto* c = column();
    c->set_custom_minimum_size(QSizeF(56, 0));
    QImage icon(QStringLiteral(":/assets/arte/ui/barra/accion_%1.png").arg(move));
    // Doubled with the fast transformation, which repeats pixels rather than blending them, so
    // pixel art keeps its hard edges: 16 by 16 becomes 32 by 32. The check is there because
    // scaling a null image makes Qt print a warning.
    if (!icon.isNull())
        icon = icon.scaled(icon.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    auto* pic = new engine::TextureRect(icon);
    pic->set_h_size_flags(Control::SHRINK_CENTER);
    c->add_child(pic);
    c->add_child(text(caption, 10, move_color(move)));
    return c;
}

// Cards join their row before they show a face, so their glow tweens belong to the tree.
CardView* bank_card(engine::BoxContainer* parent, const QString& malware, bool battle) {
    // The vector and the points come from the bank, so callers name only the malware.
    const CardSpec spec = RulesManual::card_spec(malware);
    auto* card = new CardView;
    card->damage = battle;
    card->set_custom_minimum_size(QSizeF(56, 70));
    card->set_v_size_flags(Control::SHRINK_CENTER);
    parent->add_child(card);
    // A concept the bank lacks shows a blank card rather than invented numbers.
    if (!spec.malware.isEmpty())
        card->show_card(QJsonObject{{"malware", spec.malware},
                                    {"vector", spec.vector},
                                    {"valor", spec.puntos},
                                    {"legendaria", QString()}});
    else
        card->show_card(QJsonObject{});
    return card;
}

// The name goes into both malware and legendaria and the vector stays empty, whereas bank_card()
// fills the vector and leaves legendaria empty. Size and points are the caller's, because the
// pages use different card sizes.
CardView* legendary(engine::BoxContainer* parent, const QString& malware, const QSizeF& size,
                    int points) {
    auto* card = new CardView;
    card->set_custom_minimum_size(size);
    card->set_v_size_flags(Control::SHRINK_CENTER);
    parent->add_child(card);
    card->show_card(QJsonObject{
        {"malware", malware}, {"vector", QString()}, {"valor", points}, {"legendaria", malware}});
    return card;
}

// The text is set once and does not count down; callers hand over a string that is already
// formatted.
PanelContainer* clock_box(const QString& t, const QColor& color) {
    auto* box = new PanelContainer(QStringLiteral("Reloj"));
    auto style = Palette::neon_box(color, QColor::fromRgbF(0.05f, 0.04f, 0.15f, 0.92f), 2, 4);
    style->content_margins = QMarginsF(8, 4, 8, 4);
    box->add_stylebox_override("panel", style);
    box->set_v_size_flags(Control::SHRINK_CENTER);
    box->set_mouse_filter(Control::MouseFilter::Ignore);
    box->add_child(text(t, 18, color));
    return box;
}

// The number stands over its caption. The box is at least 92 wide and the caption wraps, so a
// longer translation can add lines instead of widening the row.
PanelContainer* number_box(const QString& number, const QString& caption, const QColor& color) {
    auto* box = new PanelContainer(QStringLiteral("Cifra"));
    auto style = Palette::neon_box(color, QColor::fromRgbF(0.05f, 0.04f, 0.15f, 0.92f), 2, 6);
    style->content_margins = QMarginsF(6, 4, 6, 4);
    box->add_stylebox_override("panel", style);
    box->set_custom_minimum_size(QSizeF(92, 0));
    box->set_v_size_flags(Control::SHRINK_CENTER);
    box->set_mouse_filter(Control::MouseFilter::Ignore);
    auto* c = column();
    box->add_child(c);
    c->add_child(text(number, 22, color));
    auto* cap = text(caption, 9, Palette::TEXT_DIM);
    cap->set_autowrap(true);
    c->add_child(cap);
    return box;
}

Avatar* avatar(const QString& name, const QColor& ring) {
    auto* a = new Avatar;
    a->set_player_name(name);
    a->set_ring_color(ring);
    a->set_custom_minimum_size(QSizeF(36, 36));
    a->set_v_size_flags(Control::SHRINK_CENTER);
    return a;
}

engine::TextureRect* card_back() {
    auto* back =
        new engine::TextureRect(QImage(QStringLiteral(":/") + QLatin1String(DeckView::BACK)));
    back->set_v_size_flags(Control::SHRINK_CENTER);
    return back;
}

// With caption off, tile() receives an empty string and returns the bare frame. The result is
// therefore either a frame or a column with a label under it, and callers should rely on it only
// as a Control.
Control* vector_tile(const QString& vector, bool caption, bool small) {
    return manual_art::tile(Palette::vector_icon(vector), Palette::vector_color(vector),
                            caption ? Palette::vector_key(vector) : QString(), small);
}

void vectors(HBoxContainer* row, bool captions) {
    for (const QString& v : QuestionBank::PRINCIPAL_VECTORS) {
        Control* t = vector_tile(v, captions, true);
        // A captioned tile is a column, and the common least width keeps the row even where
        // captions are short; a longer word can still widen its own column through
        // caption_min_width().
        if (captions)
            t->set_custom_minimum_size(QSizeF(46, 0));
        row->add_child(t);
    }
}

// Both parts are padded to two digits: 605 seconds give 10 and 5, shown as 10:05. From 100 minutes
// on, the first part grows to three digits.
QString mmss(int seconds) {
    return QStringLiteral("%1:%2")
        .arg(seconds / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// Asks the duel's own damage rule instead of multiplying here, so the picture follows a change to
// that rule. The card's own vector is passed along with its record.
int card_damage(const QString& malware, bool shielded) {
    const CardSpec spec = RulesManual::card_spec(malware);
    return PvpMatch::damage_of(CardRecord::from_spec(spec), spec.vector, shielded);
}

// Typographic signs rather than a hyphen, a letter x and a typed arrow.
const QString MINUS = QStringLiteral("−");
const QString TIMES = QStringLiteral("×");
const QString ARROW = QStringLiteral("→");

// Adds only to the end of the row, so the order of the calls in a case is the order of the
// picture. An index with no case leaves the row as it was.
void page(HBoxContainer* row, int index) {
    switch (index) {
    // Page 0 opens the trivia match and page 11, which is RulesManual::PVP_FIRST, opens the duel.
    // Both start with the vectors; the first goes on with action tiles, the second with move
    // tiles. The case numbers are written out, so moving PVP_FIRST means renumbering the duel's
    // cases too.
    case 0:
    case 11:
        vectors(row, false);
        row->add_child(dim(QStringLiteral("|"), 20));
        if (index == 0) {
            // Each word is both the glyph's name and the key of its colour in Palette::ACTIONS(),
            // so the two must stay spelt alike.
            for (const char* a : {"ayuda", "alto", "roba"})
                row->add_child(manual_art::tile(a, Palette::ACTIONS().value(a), {}, true));
        } else {
            for (const char* m : {"ataque", "roba", "av"})
                row->add_child(move_tile(m));
        }
        break;
    case 1: {
        const QString email = QStringLiteral("Correo electrónico");
        row->add_child(avatar(QStringLiteral("Ana"), Palette::vector_color(email)));
        row->add_child(vector_tile(email, true, false));
        for (int seats : {3, 4}) {
            row->add_child(dim(QStringLiteral("|"), 20));
            auto* group = column(3);
            group->add_child(text(
                engine::Tr::t(QStringLiteral("MANUAL_PLAYERS"), {{QStringLiteral("n"), seats}}), 10,
                Palette::NEON_CYAN));
            auto* cards = new HBoxContainer;
            cards->set_separation(4);
            // The counts come from the match's own table for that number of seats. With hand.ayuda
            // at 2, its tile would read ×2.
            const ZentaMatch::ActionCards hand = ZentaMatch::ACTION_CARDS.value(seats);
            const QList<QPair<QString, int>> counts{
                {"ayuda", hand.ayuda}, {"alto", hand.alto}, {"roba", hand.roba}};
            for (const auto& [kind, n] : counts)
                cards->add_child(manual_art::tile(kind, Palette::ACTIONS().value(kind),
                                                  TIMES + QString::number(n), true));
            group->add_child(cards);
            row->add_child(group);
        }
        break;
    }
    case 2: {
        // The match length depends on the number of players; the page shows the one for the
        // smallest table.
        row->add_child(clock_box(mmss(ZentaMatch::match_seconds(ZentaMatch::MIN_PLAYERS)),
                                 Palette::NEON_CYAN));
        row->add_child(dim(QStringLiteral("+")));
        auto* timer = new TurnTimer(QStringLiteral("Turno"));
        // With processing off, the sample timer gets no frame updates and stays a still picture.
        timer->set_process(false);
        timer->set_custom_minimum_size(QSizeF(56, 56));
        timer->set_v_size_flags(Control::SHRINK_CENTER);
        row->add_child(timer);
        row->add_child(text(ARROW + QStringLiteral(" ✓"), 18, Palette::GREEN));
        break;
    }
    case 3:
    case 13:
        vectors(row, true);
        break;
    case 4:
        // The same card three times with two crosses and then a check, which reads as two wrong
        // answers before a right one.
        for (const auto& [icon, color] : QList<QPair<QString, QColor>>{
                 {"cruz", Palette::RED}, {"cruz", Palette::RED}, {"check", Palette::GREEN}}) {
            bank_card(row, QStringLiteral("Rootkit"), false);
            row->add_child(glyph(icon, color, 22));
        }
        break;
    case 5: {
        row->add_child(manual_art::tile("ayuda", Palette::YELLOW, QStringLiteral("GAME_HELP")));
        row->add_child(text(ARROW, 18, Palette::YELLOW));
        auto* hint = new HintPanel(QStringLiteral("PistaEjemplo"));
        hint->set_custom_minimum_size(QSizeF(170, 0));
        hint->set_v_size_flags(Control::SHRINK_CENTER);
        row->add_child(hint);
        hint->show_hint(engine::Tr::t(QStringLiteral("MANUAL_5_HINT_SAMPLE")));
        break;
    }
    case 6:
        row->add_child(manual_art::tile("alto", Palette::RED, QStringLiteral("GAME_STOP")));
        row->add_child(text(ARROW, 18, Palette::RED));
        row->add_child(avatar(QStringLiteral("Beto"), Palette::RED));
        row->add_child(glyph(QStringLiteral("alto"), Palette::RED, 22));
        break;
    case 7:
        row->add_child(avatar(QStringLiteral("Diego"), Palette::ORANGE));
        // Three backs are a fixed part of the picture, not a number read from the rules.
        for (int i = 0; i < 3; ++i)
            row->add_child(card_back());
        row->add_child(text(ARROW, 18, Palette::ORANGE));
        row->add_child(manual_art::tile("roba", Palette::ORANGE, QStringLiteral("GAME_STEAL")));
        break;
    case 8:
        // Only the names are taken from the table; the value is asked of golden_points(), as on
        // pages 9 and 18. Q_UNUSED keeps the compiler from warning about the other half of the
        // binding.
        for (const auto& [name, points] : ZentaMatch::GOLDEN_POINTS) {
            Q_UNUSED(points);
            auto* c = column(3);
            // The column joins the row before legendary() adds the card to it, so the card is
            // already under the row when it shows its face.
            row->add_child(c);
            const int base = ZentaMatch::golden_points(name);
            legendary(c, name, QSizeF(50, 66), base);
            // Base points, arrow, multiplied points: a base of 5 with a multiplier of 3 would read
            // 5 → 15.
            c->add_child(text(QStringLiteral("%1 %2 %3")
                                  .arg(base)
                                  .arg(ARROW)
                                  .arg(base * ZentaMatch::GOLDEN_MULTIPLIER),
                              12, Palette::GOLD));
            c->add_child(text(QStringLiteral("MANUAL_GOLDEN_POINTS"), 9, Palette::TEXT_DIM));
        }
        break;
    case 9:
        bank_card(row, QStringLiteral("Ransomware"), false);
        // The ×2 here and the 0 on the steal tile are written out, while the help bonus, the
        // golden points and the golden multiplier are read from ZentaMatch.
        row->add_child(text(TIMES + QStringLiteral("2"), 16, Palette::YELLOW));
        row->add_child(manual_art::tile("ayuda", Palette::YELLOW,
                                        QStringLiteral("+%1").arg(ZentaMatch::AYUDA_BONUS)));
        row->add_child(manual_art::tile("roba", Palette::ORANGE, QStringLiteral("0")));
        legendary(row, QStringLiteral("Fileless"), QSizeF(40, 54),
                  ZentaMatch::golden_points(QStringLiteral("Fileless")));
        row->add_child(
            text(TIMES + QString::number(ZentaMatch::GOLDEN_MULTIPLIER), 16, Palette::GOLD));
        break;
    case 10:
        row->add_child(clock_box(QStringLiteral("00:00"), Palette::RED));
        row->add_child(dim(QStringLiteral("/")));
        row->add_child(manual_art::tile("mazo", Palette::NEON_CYAN, QStringLiteral("0")));
        row->add_child(dim(ARROW));
        row->add_child(glyph(QStringLiteral("corona"), Palette::YELLOW, 36));
        break;
    case 12: {
        // Whole minutes by integer division: 10 rounds of 30 seconds would give 300 / 60 = 5,
        // while 7 rounds would give 210 / 60 = 3 and drop the half minute.
        const int minutes = PvpMatch::MAX_ROUNDS * PvpMatch::ROUND_SECONDS / 60;
        row->add_child(number_box(QString::number(PvpMatch::MAX_ROUNDS),
                                  QStringLiteral("MANUAL_PVP_ROUNDS"), Palette::NEON_CYAN));
        row->add_child(dim(TIMES, 16));
        row->add_child(number_box(QStringLiteral("%1 s").arg(PvpMatch::ROUND_SECONDS),
                                  QStringLiteral("MANUAL_PVP_PER_ROUND"), Palette::NEON_MAGENTA));
        row->add_child(dim(QStringLiteral("="), 16));
        row->add_child(number_box(QStringLiteral("%1 min").arg(minutes),
                                  QStringLiteral("MANUAL_PVP_MATCH"), Palette::YELLOW));
        break;
    }
    case 14:
        // The minutes are fixed at 00, unlike in mmss(), so this reads as a clock only while a
        // round lasts less than 60 seconds. The padding turns 5 into 00:05.
        row->add_child(
            clock_box(QStringLiteral("00:%1").arg(PvpMatch::ROUND_SECONDS, 2, 10, QLatin1Char('0')),
                      Palette::NEON_CYAN));
        row->add_child(dim(ARROW));
        row->add_child(move_icon("ataque", QStringLiteral("PVP_ATTACK")));
        row->add_child(move_icon("roba", QStringLiteral("PVP_STEAL")));
        row->add_child(move_icon("av", QStringLiteral("PVP_AV")));
        break;
    case 15: {
        // One name serves the card, its vector and its damage, so the three parts of the picture
        // cannot speak of different cards.
        const QString botnet = QStringLiteral("Botnet");
        bank_card(row, botnet, true);
        row->add_child(dim(ARROW));
        row->add_child(vector_tile(RulesManual::card_spec(botnet).vector, true, false));
        row->add_child(text(QStringLiteral("%1%2 = %3")
                                .arg(TIMES)
                                .arg(PvpMatch::MULTIPLIER)
                                .arg(card_damage(botnet, false)),
                            16, Palette::YELLOW));
        break;
    }
    case 16: {
        // The first result is the damage without a shield, the last one what is left when the av
        // move answers it. Both come from card_damage() with only the flag changed.
        const QString skimmer = QStringLiteral("Web Skimmer");
        bank_card(row, skimmer, true);
        row->add_child(text(QStringLiteral("%1%2 = %3")
                                .arg(TIMES)
                                .arg(PvpMatch::MULTIPLIER)
                                .arg(card_damage(skimmer, false)),
                            16, Palette::YELLOW));
        row->add_child(dim(ARROW));
        row->add_child(move_icon("av", QStringLiteral("PVP_AV")));
        row->add_child(dim(ARROW));
        row->add_child(text(MINUS + QString::number(card_damage(skimmer, true)), 22, Palette::RED));
        break;
    }
    case 17:
        bank_card(row, QStringLiteral("Spyware"), true);
        row->add_child(dim(ARROW));
        row->add_child(move_icon("roba", QStringLiteral("PVP_STEAL")));
        row->add_child(dim(ARROW));
        row->add_child(card_back());
        row->add_child(dim(QStringLiteral("=")));
        bank_card(row, QStringLiteral("Trojan"), true);
        break;
    case 18:
        // The specials are the duel's, but their points come from ZentaMatch::golden_points(), as
        // on page 8.
        for (const QString& special : PvpMatch::SPECIALS) {
            CardView* card =
                legendary(row, special, QSizeF(44, 60), ZentaMatch::golden_points(special));
            // Cleared here and not in legendary(), because pages 8 and 9 use the same helper and
            // leave the caption alone.
            card->set_caption(QString());
        }
        break;
    case 19:
        // A wildcard is shown as a move, with its name as both the first and the last argument.
        // The card joins the row before that, as in bank_card().
        for (const QString& wildcard : PvpMatch::WILDCARDS) {
            auto* card = new CardView;
            card->set_custom_minimum_size(QSizeF(64, 86));
            card->set_v_size_flags(Control::SHRINK_CENTER);
            row->add_child(card);
            card->show_move(wildcard, Palette::NEON_MAGENTA, wildcard);
        }
        row->add_child(text(ARROW, 18, Palette::NEON_MAGENTA));
        row->add_child(clock_box(QStringLiteral("???"), Palette::TEXT_DIM));
        row->add_child(text(ARROW, 18, Palette::NEON_MAGENTA));
        row->add_child(vector_tile(QStringLiteral("Red"), true, false));
        break;
    default:
        break;
    }
}
} // namespace

namespace manual_art {

// Finds the narrowest width that splits no word: a wrapped label can break between words, so the
// widest single word sets the limit. For Correo electrónico that is the width of electrónico. The
// text is translated first, since each language has its own longest word.
int caption_min_width(const QString& caption) {
    const QString shown = engine::Tr::t(caption);
    Label probe;
    // Must equal the font size of the label in tile(), or the measured width would not fit the
    // drawn text. The probe is a local that joins no scene.
    probe.set_font_size(10);
    double widest = 0;
    for (const QString& word :
         shown.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        probe.set_text(word);
        widest = std::max(widest, probe.text_width());
    }
    // Two pixels of slack, then rounded up: a word 40.3 wide gives 43. An empty caption gives 2.
    return int(std::ceil(widest + 2));
}

// Returns the framed glyph alone when there is no caption; otherwise the frame becomes the first
// child of a column with the label under it. A size or flag set on the result thus applies to the
// frame in one case and to the whole column in the other.
Control* tile(const QString& icon, const QColor& color, const QString& caption, bool small) {
    const QSizeF size = small ? QSizeF(34, 46) : QSizeF(44, 58);
    auto* panel = frame_panel(color, size);
    // The large frame leaves 36 by 50 inside its margins for a glyph of 30.
    const int side = small ? 24 : 30;
    auto* g = glyph(icon, Palette::lightened(color, 0.4), side);
    g->set_h_size_flags(Control::SHRINK_CENTER);
    g->set_v_size_flags(Control::SHRINK_CENTER);
    panel->add_child(g);
    if (caption.isEmpty())
        return panel;
    auto* c = column();
    c->add_child(panel);
    auto* label =
        LobbyUi::label(caption, 10, Palette::lightened(color, 0.45), Label::HAlign::Center);
    label->set_autowrap(true);
    label->set_v_align(Label::VAlign::Top);
    // With wrapping on, the label could be laid out narrower than a word, so the widest word is
    // kept as its least width.
    label->set_custom_minimum_size(QSizeF(caption_min_width(caption), 0));
    c->add_child(label);
    return c;
}

// Appends without clearing, so the caller passes an empty row for each page. page() is local to
// this file and is reached only through here.
void build(HBoxContainer* row, int index) {
    page(row, index);
}

} // namespace manual_art
