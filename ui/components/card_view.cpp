/*
 * Builds the card's nodes once and then rewrites those same nodes for each face, so a card can
 * change face at any time. The face on show is remembered in _named or _action_kind, of which at
 * most one is filled; the language handler uses them to decide which texts to write again. Points
 * pass through _write_points, which combines the stored value with the bonus stamp and the damage
 * flag. Each face ends in _fit, which derives the title size and star spacing from the current
 * width and therefore needs the texts, icon and stars in place first.
 */
#include "ui/components/card_view.h"

#include "core/bank_text.h"

#include "core/card_record.h"
#include "core/json_util.h"
#include "core/zenta_match.h"
#include "engine/box_container.h"
#include "engine/font_bank.h"
#include "engine/label.h"
#include "engine/margin_container.h"
#include "engine/panel.h"
#include "engine/style_box_flat.h"
#include "engine/style_box_texture.h"
#include "engine/texture_rect.h"
#include "engine/tr.h"
#include "ui/arte/icon_glyph.h"
#include "ui/components/card_points_line.h"
#include "ui/palette.h"

#include <QFile>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <cmath>

using namespace engine;

namespace {
// Loads a card image from the Qt resources once per file name. A failed load is cached too, as a
// null image, so a missing file is not tried again.
QImage art(const QString& file) {
    static QHash<QString, QImage> cache;
    auto it = cache.constFind(file);
    if (it != cache.constEnd())
        return *it;
    QImage img(QStringLiteral(":/") + QLatin1String(CardView::ART) + file);
    if (!img.isNull())
        img = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    cache.insert(file, img);
    return img;
}

std::shared_ptr<StyleBoxTexture> art_box(const QString& file, int corner,
                                         const QMarginsF& content) {
    auto box = std::make_shared<StyleBoxTexture>();
    box->texture = art(file);
    box->patch_margins = QMargins(corner, corner, corner, corner);
    box->content_margins = content;
    return box;
}
} // namespace

// Maps an action kind to the translation key of its name. _action_texts resolves the key, so the
// table itself does not depend on the language.
const QHash<QString, QString>& CardView::ACTION_NAMES() {
    static const QHash<QString, QString> m{
        {"ayuda", "GAME_HELP"}, {"alto", "GAME_STOP"}, {"roba", "GAME_STEAL"}};
    return m;
}

const QHash<QString, QString>& CardView::ACTION_EFFECTS() {
    static const QHash<QString, QString> m{
        {"ayuda", "CARD_FX_HELP"}, {"alto", "CARD_FX_STOP"}, {"roba", "CARD_FX_STEAL"}};
    return m;
}

// Names that get a fixed line break. The keys are upper case because display_name looks them up
// after toUpper(); title_fits then treats the "\n" as a forced new line.
const QHash<QString, QString>& CardView::TITLE_BREAKS() {
    static const QHash<QString, QString> m{
        {"CRYPTODRAINER", "CRYPTO\nDRAINER"}, {"CRYPTOMALWARE", "CRYPTO\nMALWARE"},
        {"INFOSTEALER", "INFO\nSTEALER"},     {"RANSOMWARE", "RANSOM\nWARE"},
        {"METAMORPHIC", "META\nMORPHIC"},     {"POLYMORPHIC", "POLY\nMORPHIC"},
        {"DOWNLOADER", "DOWN\nLOADER"},       {"KEYLOGGER", "KEY\nLOGGER"}};
    return m;
}

CardView::CardView(const QString& name) : PanelContainer(name) {
    set_mouse_filter(MouseFilter::Ignore);
    set_custom_minimum_size(QSizeF(60, 84));
    // The frame box is kept as a member because _set_frame recolours this same shared object
    // through its modulate.
    _frame_box = art_box(QStringLiteral("carta_marco.png"), 8, QMarginsF(SIDE, 5, SIDE, 5));
    add_stylebox_override("panel", _frame_box);
    // Only texts that depend on the language are written again. A move gets its title back but
    // keeps its caption, which came from the caller, and a blank card has neither name set, so
    // nothing happens.
    connect(&Tr::instance(), &Tr::language_changed, this, [this] {
        if (!_action_kind.isEmpty()) {
            _action_texts();
        } else if (!_named.isEmpty()) {
            _title->set_text(display_name(_named));
            if (_has_points)
                _write_points();
            _fit();
        }
    });

    // The glow behind the card, reaching 5 px past the inner area.
    _aura = new Panel("Aura");
    _aura->set_mouse_filter(MouseFilter::Ignore);
    // A child normally paints over its parent; this flag puts the glow under the card's own frame.
    _aura->setFlag(QGraphicsItem::ItemStacksBehindParent, true);
    // The fill is transparent, so only the shadow colour set in _set_frame is seen.
    _aura_box = StyleBoxFlat::make(Qt::transparent);
    _aura_box->set_corner_radius_all(4);
    _aura_box->anti_aliased = false;
    _aura_box->shadow_size = 7;
    _aura_box->expand_margins = QMarginsF(5, 5, 5, 5);
    _aura->setOpacity(0.0);
    add_child(_aura);

    // The face.
    auto* column = new VBoxContainer("Columna");
    column->set_separation(1);
    column->set_mouse_filter(MouseFilter::Ignore);

    auto* band = new PanelContainer("Banda");
    band->set_mouse_filter(MouseFilter::Ignore);
    band->add_stylebox_override("panel", art_box(QStringLiteral("carta_banda.png"), 4,
                                                 QMarginsF(1, BAND_MARGIN, 1, BAND_MARGIN)));
    _title = new Label(QString(), "Titulo");
    _title->set_mouse_filter(MouseFilter::Ignore);
    _title->set_theme_type_variation("Titulo");
    _title->set_font_size(8);
    _title->set_font_color(Palette::TEXT);
    _title->set_h_align(Label::HAlign::Center);
    _title->set_v_align(Label::VAlign::Center);
    _title->set_autowrap(true);
    _title->set_max_lines(TITLE_LINES);
    _title->set_line_spacing(-3);
    // The band is dark already; the title style's wide outline, drawn line by line, would
    // cover the lower half of the first line with the second line's outline at this spacing.
    _title->add_constant_override("outline_size", 0);
    band->add_child(_title);
    column->add_child(band);

    auto* row = new HBoxContainer("Atributos");
    row->set_separation(1);
    row->set_mouse_filter(MouseFilter::Ignore);
    _vector_icon = new IconGlyph(QString::fromLatin1(IconGlyph::FALLBACK), Qt::white, "Vector");
    _vector_icon->set_custom_minimum_size(QSizeF(9, 9));
    _vector_icon->set_v_size_flags(SHRINK_CENTER);
    _vector_icon->hide();
    row->add_child(_vector_icon);
    // The stretching gap pushes the stars to the right edge, also when the vector icon is hidden.
    auto* gap = new Control("Hueco");
    gap->set_mouse_filter(MouseFilter::Ignore);
    gap->set_h_size_flags(EXPAND_FILL);
    row->add_child(gap);
    _stars_row = new HBoxContainer("Estrellas");
    _stars_row->set_separation(0);
    _stars_row->set_mouse_filter(MouseFilter::Ignore);
    // Keeps the row at least 7 px high on faces that have no stars and no icon.
    _stars_row->set_custom_minimum_size(QSizeF(0, STAR));
    row->add_child(_stars_row);
    column->add_child(row);

    auto* window = new PanelContainer("Ventana");
    window->set_mouse_filter(MouseFilter::Ignore);
    window->set_v_size_flags(EXPAND_FILL);
    window->add_stylebox_override(
        "panel", art_box(QStringLiteral("carta_ventana.png"), 4, QMarginsF(3, 3, 3, 3)));
    // The fallback icon and the picture share the window; _set_picture shows exactly one of them.
    _fallback =
        new IconGlyph(QString::fromLatin1(IconGlyph::FALLBACK), Palette::PANEL_LIGHT, "Respaldo");
    _fallback->set_custom_minimum_size(QSizeF(0, 18));
    window->add_child(_fallback);
    _picture = new TextureRect(QImage(), "Ilustracion");
    _picture->set_mouse_filter(MouseFilter::Ignore);
    _picture->set_stretch(TextureRect::Stretch::KeepAspectCentered);
    _picture->set_expand(true);
    _picture->hide();
    window->add_child(_picture);
    column->add_child(window);

    auto* line = new MarginContainer("LineaPuntos");
    line->set_mouse_filter(MouseFilter::Ignore);
    line->set_margins(3, 0, 3, 0);
    _points_line = new CardPointsLine("Puntos");
    _points_line->set_theme_type_variation("Titulo");
    _points_line->set_font_size(7);
    _points_line->set_font_color(Palette::YELLOW);
    _points_line->set_outline(3, Palette::BG_DEEP);
    _points_line->set_h_align(Label::HAlign::Right);
    line->add_child(_points_line);
    column->add_child(line);
    add_child(column);

    // The shine layer, clipping its band.
    _shine_layer = new Control("Brillo");
    _shine_layer->set_mouse_filter(MouseFilter::Ignore);
    // The sweep starts and ends outside the layer, so without clipping the band would be seen
    // beside the card.
    _shine_layer->set_clip_contents(true);
    _shine_layer->hide();
    _shine_band = new TextureRect(art(QStringLiteral("carta_brillo.png")), "BandaBrillo");
    _shine_band->set_mouse_filter(MouseFilter::Ignore);
    _shine_band->set_additive(true);
    _shine_band->set_stretch(TextureRect::Stretch::Scale);
    _shine_band->hide();
    _shine_layer->add_child(_shine_band);
    add_child(_shine_layer);

    // The stamp layer with the x2 badge overhanging the top right corner.
    _stamp = new Control("Sello");
    _stamp->set_mouse_filter(MouseFilter::Ignore);
    _stamp->hide();
    _badge = bonus_badge();
    _stamp->add_child(_badge);
    add_child(_stamp);
    // The badge's place depends on the stamp's size and on its own minimum size, so a change in
    // either one places it again.
    connect(_stamp, &Control::resized, this, [this] { _place_badge(); });
    connect(_badge, &Control::minimum_size_changed, this, [this] { _place_badge(); });

    _set_frame(Palette::PANEL_LIGHT, Palette::PANEL_LIGHT);
    _place_badge();
}

CardView::~CardView() = default;

// Translates first and looks up the break afterwards, so a translated name that is not in the
// table is shown without a forced break. "Ransomware", if localize leaves it as it is, becomes
// "RANSOM" over "WARE".
QString CardView::display_name(const QString& malware) {
    const QString up = BankText::localize(malware).toUpper();
    return TITLE_BREAKS().value(up, up);
}

// Only case and spaces change; hyphens stay. "Logic Bomb" gives "logic_bomb.png" in the
// illustrations folder.
QString CardView::illustration_path(const QString& name) {
    QString file = name.toLower();
    file.replace(QLatin1Char(' '), QLatin1Char('_'));
    return QStringLiteral(":/") + QLatin1String(ART) + QStringLiteral("ilustraciones/") + file +
           QStringLiteral(".png");
}

QImage CardView::illustration(const QString& name) {
    // Names come from the match (the bank, a peer): never let one climb out of the folder.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return {};
    // The key is the finished path, so spellings that differ only in case share one entry. Missing
    // pictures are cached as null images, for which _set_picture shows the fallback icon.
    static QHash<QString, QImage> cache;
    const QString path = illustration_path(name);
    auto it = cache.constFind(path);
    if (it != cache.constEnd())
        return *it;
    QImage img(path);
    if (!img.isNull())
        img = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    cache.insert(path, img);
    return img;
}

// The first entry of VALUE_STEPS earns 4 stars and each later one a star less: index 0 gives 4,
// index 2 gives 2. A value that is not in the list gets 1. The steps must not outnumber MAX_STARS,
// since a fifth one would give 0.
int CardView::stars_for(int value) {
    const qsizetype at = ZentaMatch::VALUE_STEPS.indexOf(value);
    return at < 0 ? 1 : int(MAX_STARS - at);
}

// `color` is what frame_color() reports and `drawn` is the tint painted. They differ for the blank
// card, which reports PANEL_LIGHT but is drawn darker. With `aura` false the glow keeps its
// earlier colour.
void CardView::_set_frame(const QColor& color, const QColor& drawn, bool aura) {
    _frame_color = color;
    _frame_box->modulate = Tint::from_color(drawn);
    update();
    if (!aura)
        return;
    QColor glow = color;
    glow.setAlphaF(0.7f);
    _aura_box->shadow_color = glow;
    _aura->add_stylebox_override("panel", _aura_box);
    _aura->update();
    update();
}

// The nodes and the list go together: _fit counts _stars to space the row, and the pointers must
// not be used after the release.
void CardView::_clear_stars() {
    for (TextureRect* star : std::as_const(_stars))
        star->release();
    _stars.clear();
}

void CardView::_set_stars(int count) {
    // Clearing first makes a second call replace the stars instead of adding to them.
    _clear_stars();
    const QImage img = art(QStringLiteral("carta_estrella.png"));
    for (int i = 0; i < count; ++i) {
        auto* star = new TextureRect(img, QStringLiteral("Estrella%1").arg(i));
        star->set_mouse_filter(MouseFilter::Ignore);
        star->set_stretch(TextureRect::Stretch::Keep);
        _stars_row->add_child(star);
        _stars.append(star);
    }
}

void CardView::_set_picture(const QImage& picture) {
    _picture->set_texture(picture);
    _picture->setVisible(!picture.isNull());
    _fallback->setVisible(picture.isNull());
}

void CardView::show_card(const CardRecord& card, const QString& legendary) {
    QJsonObject record = card.to_json();
    // An empty card must reach the other overload without a "malware" entry, which is what selects
    // the blank face. A legendary name inserted below does not change that.
    if (card.is_empty())
        record = {};
    if (!legendary.isEmpty())
        record.insert(QStringLiteral("legendaria"), legendary);
    show_card(record);
}

// Resets what the previous face left behind, then fills either the blank face or the malware face.
// The malware face leaves the bonus stamp alone, so a bonus set beforehand still doubles the new
// points; the blank one hides it.
void CardView::show_card(const QJsonObject& record) {
    _action_kind.clear();
    _clear_stars();
    const QString malware = record.value(QStringLiteral("malware")).toString();
    // Stays empty on the blank face, so a language change has no title to bring back.
    _named.clear();
    if (malware.isEmpty()) {
        _title->set_text(QString());
        _has_points = false;
        _points = 0;
        _points_line->set_text(QString());
        _points_line->set_minus_text(QString());
        _stamp->hide();
        _fallback->set_color(Palette::PANEL_LIGHT);
        _set_picture(QImage());
        _vector_icon->hide();
        // The blank card leaves the aura as it was, colour included.
        _set_frame(Palette::PANEL_LIGHT, Palette::darkened(Palette::PANEL_LIGHT, 0.3), false);
        _fit();
        return;
    }
    const QString vector = record.value(QStringLiteral("vector")).toString();
    const bool legendary = !record.value(QStringLiteral("legendaria")).toString().isEmpty();
    const QColor color = legendary ? Palette::GOLD : Palette::vector_color(vector);
    // The colour goes in before the aura is started further down, so a legendary card glows gold
    // from its first frame.
    _set_frame(color, color);
    _named = malware;
    _title->set_text(display_name(malware));
    _points = int(json::to_int(record.value(QStringLiteral("valor"))));
    // Has to be set before _write_points, which otherwise empties the line.
    _has_points = true;
    _write_points();

    _fallback->set_color(Palette::lightened(color, 0.15));
    _set_picture(illustration(malware));
    if (legendary) {
        _vector_icon->hide();
    } else {
        _vector_icon->set_icon(Palette::vector_icon(vector));
        _vector_icon->set_color(Palette::lightened(color, 0.35));
        _vector_icon->show();
    }
    // A legendary card gets the full four stars whatever its value.
    _set_stars(legendary ? MAX_STARS : stars_for(_points));
    // Comes after the icon and the stars, because both enter the spacing that _fit computes.
    _fit();
    if (legendary)
        set_aura(true);
}

// An unknown kind still gives a card: a yellow frame with an empty title and effect line. Clearing
// _has_points makes set_bonus leave the effect text alone.
void CardView::show_action(const QString& kind) {
    _named.clear();
    _clear_stars();
    const QColor color = Palette::ACTIONS().value(kind, Palette::YELLOW);
    _set_frame(color, color);
    _stamp->hide();
    _has_points = false;
    _points_line->set_minus_text(QString());
    // _action_texts reads this field, so it is set before that call, and the language handler uses
    // it later.
    _action_kind = kind;
    _vector_icon->set_icon(kind);
    _vector_icon->set_color(Palette::lightened(color, 0.35));
    _vector_icon->show();
    _fallback->set_icon(kind);
    _fallback->set_color(Palette::lightened(color, 0.2));
    _set_picture(QImage());
    _action_texts();
}

// The action's name and effect, again after every language change while it shows.
void CardView::_action_texts() {
    // The tables are static, so the iterators stay valid while the texts are set. Refitting is
    // needed because a translated name can be longer or shorter than the one before.
    const auto name = ACTION_NAMES().constFind(_action_kind);
    _title->set_text(name != ACTION_NAMES().constEnd() ? Tr::t(*name).toUpper() : QString());
    const auto effect = ACTION_EFFECTS().constFind(_action_kind);
    _points_line->set_text(effect != ACTION_EFFECTS().constEnd() ? Tr::t(*effect) : QString());
    _fit();
}

// The picture is looked up by its own name, so a move can use an illustration that differs from
// its title. If none loads, the fallback icon is shown in a lighter shade of the frame colour.
void CardView::show_move(const QString& move, const QColor& color, const QString& picture,
                         const QString& caption) {
    _action_kind.clear();
    _clear_stars();
    _set_frame(color, color);
    _stamp->hide();
    _has_points = false;
    _points_line->set_minus_text(QString());
    _named = move;
    _title->set_text(display_name(move));
    _vector_icon->hide();
    _fallback->set_color(Palette::lightened(color, 0.2));
    _set_picture(illustration(picture));
    _points_line->set_text(caption);
    _fit();
}

// Doubling affects only the text: with _points at 30 and the badge on, the line gets 60, while
// points() still returns 30 and switching the badge off brings 30 back. A change of `damage` shows
// at the next call, since it is read here.
void CardView::_write_points() {
    if (!_has_points) {
        _points_line->set_text(QString());
        return;
    }
    const int shown = bonus() ? _points * 2 : _points;
    const QString text =
        Tr::t(QStringLiteral("GAME_POINTS"), {{QStringLiteral("n"), shown}}).toUpper();
    _points_line->set_text(text);
    // Remembering the very text just written makes the line draw its minus. Once set_caption puts
    // in a different text, the two no longer match and the sign goes away.
    _points_line->set_minus_text(damage ? text : QString());
}

// Lasts until the line is next rewritten: on a malware face, set_bonus or a language change puts
// the points back.
void CardView::set_caption(const QString& text) {
    _points_line->set_text(text);
}

bool CardView::shows_minus() const {
    return _points_line->shows_minus();
}

// The stamp's own visibility is the bonus state; there is no separate flag. Asking relative to
// this card keeps the answer true while the card or one of its ancestors is hidden.
bool CardView::bonus() const {
    return _stamp->isVisibleTo(this);
}

void CardView::_on_resized() {
    PanelContainer::_on_resized();
    _fit();
}

// Wraps the title greedily, piece by piece, and counts the lines. With 5 px per letter and 35 px
// of room, "MAN-IN-THE-BROWSER" becomes "MAN-IN-", "THE-" and "BROWSER": three lines, so it fails
// a limit of 2 and passes 3. A limit of 0 or less means any number of lines, and an empty title
// fits.
bool CardView::title_fits(const QString& title, const QFontMetricsF& fm, double room,
                          int max_lines) {
    int lines = 0;
    for (const QString& paragraph : title.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        QString line;
        ++lines;
        for (const QString& word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // Each piece of a word ends after its hyphen; pieces of one word join without a gap.
            const QStringList pieces =
                word.split(QRegularExpression(QStringLiteral("(?<=-)")), Qt::SkipEmptyParts);
            for (int i = 0; i < pieces.size(); ++i) {
                // A piece cannot be broken further, so one that is too wide fails the title
                // whatever the line limit.
                if (fm.horizontalAdvance(pieces[i]) > room)
                    return false;
                const QString joined =
                    line.isEmpty() ? pieces[i]
                                   : line + (i == 0 ? QStringLiteral(" ") : QString()) + pieces[i];
                if (fm.horizontalAdvance(joined) <= room) {
                    line = joined;
                } else {
                    // Reached only with text already on the line, since a lone piece has passed
                    // the width check above. The first word therefore never opens an extra line.
                    line = pieces[i];
                    ++lines;
                }
            }
        }
    }
    return max_lines <= 0 || lines <= max_lines;
}

// Does nothing before the card has a width; _on_resized runs it again once there is one.
void CardView::_fit() {
    const double width = size().width();
    if (width <= 0)
        return;
    // Title: the largest size at which it fits the band's lines, broken at its spaces and
    // after its hyphens (where the label wraps too: "MAN-IN-THE-BROWSER").
    const double room = width - 2 * SIDE - 2;
    // Starts near the size the width suggests, held between 7 and 9: a 60 px card starts at 9, a
    // 52 px card at 8, a 44 px card at 7. The room left on the 60 px card is 50, after the frame's
    // sides and the band's 1 px margins.
    const int start = std::clamp(int(width / 6.5), TITLE_MIN, TITLE_MAX);
    const auto fits = [&](int px, int lines) {
        return title_fits(_title->text(),
                          QFontMetricsF(engine::FontBank::font(_title->theme_font("font"), px)),
                          room, lines);
    };
    // The last resort, one below the minimum, is used without testing whether it fits.
    int chosen = TITLE_MIN - 1;
    for (int px = start; px >= TITLE_MIN; --px) {
        if (fits(px, TITLE_LINES)) {
            chosen = px;
            break;
        }
    }
    // The third line is tried only after every size down to TITLE_MIN has failed on two lines.
    const bool third_line =
        chosen < TITLE_MIN && width >= THIRD_LINE_FROM && fits(TITLE_MIN, TITLE_LINES_SMALL);
    _title->set_max_lines(third_line ? TITLE_LINES_SMALL : TITLE_LINES);
    _title->set_font_size(third_line ? TITLE_MIN : chosen);

    // Stars: closer together, overlapping by at most 3 px, when they do not fit.
    const double stars_room = width - 2 * SIDE - (_vector_icon->isVisibleTo(this) ? 10 : 0);
    const int n = int(_stars.size());
    int gap = 0;
    // Four stars need 28 px. A 40 px card with its icon has 22, so the gap is (22 - 28) / 3 = -2.
    // floor rounds toward more overlap, so the stars do not spill over until the -3 limit is
    // reached. Requiring n > 1 avoids dividing by zero.
    if (n > 1 && n * STAR > stars_room)
        gap = std::max(-3, int(std::floor((stars_room - n * STAR) / (n - 1))));
    _stars_row->set_separation(gap);
}

void CardView::_place_badge() {
    _badge->set_size(_badge->minimum_size());
    // It overhangs the corner, but never reaches down into the title's text: a title running
    // under it would lose its last letters.
    const auto* band = dynamic_cast<const Control*>(_title->parentItem());
    const double text_top = band ? band->mapToItem(_stamp, QPointF()).y() + BAND_MARGIN : 0.0;
    // The badge sits at least 6 px above the stamp's top, and higher if its bottom would pass the
    // title text. With a height of 12 and text starting at 4, top is -8; with text starting at 10,
    // the -6 applies.
    const double top = std::min(-6.0, std::floor(text_top - _badge->size().height()));
    _badge->setPos(_stamp->size().width() - 14, top);
    // A centred pivot lets the pop in set_bonus scale the badge around its middle.
    _badge->set_pivot(QPointF(_badge->size().width() / 2, _badge->size().height() / 2));
}
