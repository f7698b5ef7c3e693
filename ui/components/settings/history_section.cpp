/*
 * Builds a scrolling column of two quote cards with a small picture between them, and animates the
 * picture while it can be seen. critter_picture() prepares the image once, in the constructor.
 * After that restart_bob() is the single place that starts or stops the hop: entering the tree and
 * visibility changes of the holder or the whole section lead to it. It works out the state afresh
 * on each call, so repeated calls do no harm.
 */
#include "ui/components/settings/history_section.h"

#include "engine/box_container.h"
#include "engine/label.h"
#include "engine/panel_container.h"
#include "engine/texture_rect.h"
#include "engine/tween.h"
#include "ui/art_palette.h"
#include "ui/components/concepts_view.h"
#include "ui/kit/lobby_ui.h"
#include "ui/motion.h"
#include "ui/palette.h"

#include <QList>
#include <QPoint>

namespace {
constexpr int CHANNEL_TOLERANCE = 8;

// Each channel is compared on its own and alpha counts too: 100 and 108 match, 100 and 109 do not.
bool near_colour(QRgb a, QRgb b) {
    return qAbs(qRed(a) - qRed(b)) <= CHANNEL_TOLERANCE &&
           qAbs(qGreen(a) - qGreen(b)) <= CHANNEL_TOLERANCE &&
           qAbs(qBlue(a) - qBlue(b)) <= CHANNEL_TOLERANCE &&
           qAbs(qAlpha(a) - qAlpha(b)) <= CHANNEL_TOLERANCE;
}
} // namespace

// Works in three passes: flood the background away, copy the result into a larger image, then draw
// the outline. Background-coloured areas closed in by the figure stay as they are, since the flood
// starts at the borders. A null source gives a null image.
QImage HistorySection::critter_picture(const QImage& source) {
    if (source.isNull())
        return {};
    QImage img = source.convertToFormat(QImage::Format_ARGB32);
    const int w = img.width(), h = img.height();
    const QRgb background = img.pixel(0, 0);
    // An explicit stack instead of recursion, so a large background cannot exhaust the call stack.
    QList<QPoint> todo;
    // Corners are seeded twice; the second visit finds a transparent pixel and stops there.
    auto seed = [&](int x, int y) { todo.append(QPoint(x, y)); };
    for (int x = 0; x < w; ++x)
        seed(x, 0), seed(x, h - 1);
    for (int y = 0; y < h; ++y)
        seed(0, y), seed(w - 1, y);
    while (!todo.isEmpty()) {
        const QPoint p = todo.takeLast();
        if (p.x() < 0 || p.y() < 0 || p.x() >= w || p.y() >= h)
            continue;
        // Compared with the corner's colour and not with the neighbour's, so a slow gradient
        // cannot lead the flood into the figure.
        const QRgb c = img.pixel(p);
        // Transparent pixels (already flooded ones included) stop the flood.
        if (qAlpha(c) == 0 || !near_colour(c, background))
            continue;
        img.setPixel(p, qRgba(0, 0, 0, 0));
        todo << QPoint(p.x() + 1, p.y()) << QPoint(p.x() - 1, p.y()) << QPoint(p.x(), p.y() + 1)
             << QPoint(p.x(), p.y() - 1);
    }
    // The extra pixel on each side leaves room for the outline where the figure touches the
    // border: a 16x16 source becomes 18x18.
    QImage padded(w + 2, h + 2, QImage::Format_ARGB32);
    padded.fill(Qt::transparent);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            padded.setPixel(x + 1, y + 1, img.pixel(x, y));
    // The outline is written to a copy while solid() keeps reading padded. With a single image,
    // fresh outline pixels would count as solid and the line would spread along the scan.
    QImage out = padded;
    const QRgb ring = ArtPalette::c(QStringLiteral("cian_2")).rgba();
    auto solid = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < padded.width() && y < padded.height() &&
               qAlpha(padded.pixel(x, y)) != 0;
    };
    for (int y = 0; y < padded.height(); ++y)
        for (int x = 0; x < padded.width(); ++x)
            if (qAlpha(padded.pixel(x, y)) == 0 &&
                (solid(x - 1, y) || solid(x + 1, y) || solid(x, y - 1) || solid(x, y + 1)))
                out.setPixel(x, y, ring);
    return out;
}

// Key "ZENTAVO" gives the card "Cita_zentavo" with the texts HISTORY_ZENTAVO,
// HISTORY_ZENTAVO_QUOTE and HISTORY_ZENTAVO_AUTHOR. The card comes back without a parent, so the
// caller has to add it to one.
engine::Control* HistorySection::quote_card(const QString& key) {
    auto* card = new engine::PanelContainer(QStringLiteral("Cita_") + key.toLower());
    auto box = ConceptsView::card_box(2);
    box->set_content_margins(8);
    card->add_stylebox_override("panel", box);
    auto* column = new engine::VBoxContainer(QStringLiteral("Columna"));
    column->set_separation(3);
    const QString base = QStringLiteral("HISTORY_") + key;
    auto* title = LobbyUi::label(base, 14, Palette::lightened(Palette::NEON_CYAN, 0.3));
    title->set_name(QStringLiteral("Titulo"));
    column->add_child(title);
    auto* quote = LobbyUi::label(base + QStringLiteral("_QUOTE"), 11);
    quote->set_name(QStringLiteral("Frase"));
    quote->set_autowrap(true);
    quote->set_custom_minimum_size(QSizeF(240, 0));
    column->add_child(quote);
    auto* author = LobbyUi::label(base + QStringLiteral("_AUTHOR"), 10, Palette::TEXT_DIM,
                                  engine::Label::HAlign::Right);
    author->set_name(QStringLiteral("Autor"));
    column->add_child(author);
    card->add_child(column);
    return card;
}

HistorySection::HistorySection(const QString& name) : engine::ScrollContainer(name) {
    set_custom_minimum_size(QSizeF(0, MIN_HEIGHT));
    set_h_mode(Mode::Disabled);
    set_v_size_flags(EXPAND_FILL);
    auto* column = new engine::VBoxContainer(QStringLiteral("Columna"));
    column->set_separation(10);
    column->set_h_size_flags(EXPAND_FILL);
    column->add_child(quote_card(QStringLiteral("ZENTAVO")));

    const QImage picture = critter_picture(QImage(QString::fromLatin1(PICTURE)));
    const QSizeF shown = QSizeF(picture.size()) * SCALE;
    _holder = new engine::Control(QStringLiteral("Bichito"));
    // Taller than the picture by HOP, so both positions of the hop fit and the layout does not
    // move. An 18x18 picture is shown at 36x36 in a holder of 36x38.
    _holder->set_custom_minimum_size(QSizeF(shown.width(), shown.height() + HOP));
    _holder->set_h_size_flags(SHRINK_CENTER);
    _holder->set_mouse_filter(MouseFilter::Ignore);
    _drawing = new engine::TextureRect(picture, QStringLiteral("Dibujo"));
    _drawing->set_stretch(engine::TextureRect::Stretch::Scale);
    _drawing->set_smooth(false);
    _drawing->set_mouse_filter(MouseFilter::Ignore);
    _drawing->set_rect(QRectF(QPointF(0, HOP), shown));
    _holder->add_child(_drawing);
    column->add_child(_holder);
    connect(_holder, &engine::Control::visibility_changed, this, &HistorySection::restart_bob);
    // The holder's own flag does not change when the whole section is hidden or shown.
    connect(this, &engine::Control::visibility_changed, this, &HistorySection::restart_bob);

    column->add_child(quote_card(QStringLiteral("NETIZENS")));
    add_child(column);
}

HistorySection::~HistorySection() {
    // The children go after this part of the object: their hiding must not call back.
    if (_holder)
        disconnect(_holder, nullptr, this, nullptr);
    disconnect(this, &engine::Control::visibility_changed, this, nullptr);
}

void HistorySection::_enter_tree() {
    engine::ScrollContainer::_enter_tree();
    // Deferred, so the visibility check in restart_bob() is made after the entry and not in the
    // middle of it.
    call_deferred([this] { restart_bob(); });
}

bool HistorySection::is_bobbing() const {
    return _bob && _bob->is_running();
}

void HistorySection::restart_bob() {
    if (_bob)
        _bob->kill();
    _bob = nullptr;
    // Rest is HOP pixels down. Setting it before the early return keeps a stopped picture from
    // staying in the raised position.
    _drawing->setPos(0, HOP);
    if (!_holder->is_visible_in_tree() || Motion::reduced)
        return;
    _bob = _drawing->create_tween();
    // Zero loops means repeat until killed. One round is 0.6 s at rest and 0.6 s raised, 1.2 s in
    // all.
    _bob->set_loops(0);
    _bob->tween_interval(HOP_EVERY / 2);
    _bob->tween_callback([this] { _drawing->setPos(0, 0); });
    _bob->tween_interval(HOP_EVERY / 2);
    _bob->tween_callback([this] { _drawing->setPos(0, HOP); });
}
