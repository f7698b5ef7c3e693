/*
 * Builds the how-to-play card, runs it while it is open and keeps the record of the cards already
 * opened. button() and open_first_time() both lead to open(), which returns the card already on
 * the host or adds a new one and records its id. Entering the tree stops the game and hooks the
 * keyboard; close(), reached from the OK button or a key, undoes the stop, reports and releases
 * the card.
 */
#include "ui/components/mini_help.h"

#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/center_container.h"
#include "engine/config_file.h"
#include "engine/label.h"
#include "engine/panel_container.h"
#include "engine/scene_tree.h"
#include "ui/kit/lobby_ui.h"
#include "ui/palette.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QStandardPaths>

// Worked out on every call, so a change of save_path counts from the next read or write.
QString MiniHelp::save_file() {
    if (!save_path.isEmpty())
        return save_path;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/minijuegos.cfg");
}

bool MiniHelp::seen(const QString& id) {
    engine::ConfigFile file;
    // A file that is missing or does not parse reads as "not seen". In the second case mark_seen()
    // writes nothing either, so the card keeps coming until the file can be read.
    if (file.load(save_file()) != engine::ConfigFile::Result::Ok)
        return false;
    return file.value(SECTION, id).toBool(false);
}

void MiniHelp::mark_seen(const QString& id) {
    const QString path = save_file();
    engine::ConfigFile file;
    // An existing file that does not parse keeps the games' records: it is not replaced.
    if (file.load(path) != engine::ConfigFile::Result::Ok && QFileInfo::exists(path))
        return;
    // The value is set on top of what was loaded, so the save writes the other sections of the
    // shared file back too.
    file.set_value(SECTION, id, true);
    // The folder may not exist before the first save, and saving a file does not create it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    file.save(path); // a failed write only means the card comes again next time
}

engine::Button* MiniHelp::button(const QString& id, const QColor& color, engine::Control* host,
                                 engine::Control* game) {
    auto* b = new engine::Button(QString(), QStringLiteral("ComoSeJuega"));
    b->set_text_key(QStringLiteral("MINI_HELP"));
    b->set_font_size(8);
    b->set_custom_minimum_size(QSizeF(0, 22));
    b->setFocusPolicy(Qt::NoFocus);
    LobbyUi::neon_button(b, color, false);
    // The button can outlive both controls. With the host gone a press does nothing; with only the
    // game gone the card still opens and has nothing to freeze.
    QPointer<engine::Control> host_guard(host);
    QPointer<engine::Control> game_guard(game);
    QObject::connect(b, &engine::Button::pressed, b, [id, color, host_guard, game_guard] {
        if (host_guard)
            open(id, color, host_guard, game_guard);
    });
    return b;
}

MiniHelp* MiniHelp::open(const QString& id, const QColor& color, engine::Control* host,
                         engine::Control* game) {
    if (!host)
        return nullptr;
    // Only direct children of the host are searched. A card found here keeps its own id, colour
    // and game: the arguments of this call are dropped and nothing is marked.
    for (QGraphicsItem* child : host->childItems()) {
        auto* existing = dynamic_cast<MiniHelp*>(child);
        if (existing && existing->name() == NAME)
            return existing;
    }
    auto* card = new MiniHelp(id, color, game);
    host->add_child(card);
    // Marked on opening, not on closing, so a card that is left without pressing OK still counts
    // as seen.
    mark_seen(id);
    return card;
}

MiniHelp* MiniHelp::open_first_time(const QString& id, const QColor& color, engine::Control* host,
                                    engine::Control* game) {
    // Null means that the card was seen before or that there is no host.
    return seen(id) ? nullptr : open(id, color, host, game);
}

MiniHelp::MiniHelp(const QString& id, const QColor& color, engine::Control* game)
    : engine::Control(NAME), game_id(id), _game(game) {
    set_full_rect();
    set_mouse_filter(MouseFilter::Stop); // the shade takes every press but does not close

    auto* centre = new engine::CenterContainer(QStringLiteral("Centro"));
    centre->set_full_rect();
    // This box is as large as the shade, so it lets the pointer through and leaves presses beside
    // the panel to the shade.
    centre->set_mouse_filter(MouseFilter::Ignore);
    add_child(centre);

    auto* card = new engine::PanelContainer(QStringLiteral("Cartel"));
    auto box = Palette::neon_box(color, QColor::fromRgbF(0.08f, 0.06f, 0.2f, 0.98f), 2, 8);
    box->set_content_margins(12);
    card->add_stylebox_override("panel", box);
    centre->add_child(card);
    _card = card;

    auto* column = new engine::VBoxContainer(QStringLiteral("Columna"));
    column->set_separation(8);
    card->add_child(column);

    // The id decides the text keys: "snake" gives MINI_NAME_SNAKE and MINI_HELP_SNAKE. A new game
    // needs both texts.
    const QString upper = id.toUpper();
    auto* title = LobbyUi::label(QStringLiteral("MINI_NAME_") + upper, 12, color,
                                 engine::Label::HAlign::Center);
    title->set_name(QStringLiteral("Titulo"));
    column->add_child(title);
    auto* sub = LobbyUi::label(QStringLiteral("MINI_HELP"), 8, Palette::TEXT_DIM,
                               engine::Label::HAlign::Center);
    sub->set_name(QStringLiteral("Subtitulo"));
    column->add_child(sub);
    auto* text = LobbyUi::label(QStringLiteral("MINI_HELP_") + upper, 9, Palette::TEXT,
                                engine::Label::HAlign::Left);
    text->set_name(QStringLiteral("Explicacion"));
    text->set_autowrap(true);
    // Wrapping needs a fixed width; the height of 0 lets the text grow downwards as far as it
    // needs.
    text->set_custom_minimum_size(QSizeF(TEXT_WIDTH, 0));
    column->add_child(text);

    _ok = new engine::Button(QString(), QStringLiteral("Entendido"));
    _ok->set_text_key(QStringLiteral("MINI_HELP_OK"));
    _ok->set_font_size(9);
    _ok->set_custom_minimum_size(QSizeF(120, 26));
    _ok->set_h_size_flags(SHRINK_CENTER);
    // Without focus the button takes no keys itself, so Space and Enter reach the card through
    // _on_key().
    _ok->setFocusPolicy(Qt::NoFocus);
    LobbyUi::neon_button(_ok, color, true);
    column->add_child(_ok);
    connect(_ok, &engine::Button::pressed, this, &MiniHelp::close);
}

void MiniHelp::_enter_tree() {
    if (auto* parent = dynamic_cast<engine::Control*>(parentItem()))
        apply_anchors(parent->local_rect());
    // Stopped here and not in the constructor, so a card that is built but never shown leaves the
    // game running. close() is the counterpart that sets the mode back.
    if (_game)
        _game->set_process_mode(engine::ProcessMode::Disabled);
    tree()->add_unhandled_hook(this, [this](const engine::InputEvent& e) { return _on_key(e); });
}

// Takes only a fresh press while the card is visible. Repeats of a held key are refused, so a key
// still down from playing does not close the card as it appears. True tells the hook that the key
// was used.
bool MiniHelp::_on_key(const engine::InputEvent& e) {
    if (_closing || !e.is_key() || !e.pressed || e.echo || !is_visible_in_tree())
        return false;
    if (e.key != Qt::Key_Space && e.key != Qt::Key_Return && e.key != Qt::Key_Enter &&
        e.key != Qt::Key_Escape)
        return false;
    close();
    return true;
}

// Runs once: a second press or key before the card is gone finds _closing set. The game gets its
// mode back before closed() is emitted, so listeners find it resumed, and the release comes last,
// so they still have a live card.
void MiniHelp::close() {
    if (_closing)
        return;
    _closing = true;
    if (_game)
        _game->set_process_mode(engine::ProcessMode::Inherit);
    emit closed();
    release();
}

void MiniHelp::_draw(QPainter* painter) {
    QColor shade = Palette::BG_DEEP;
    shade.setAlphaF(0.7f);
    // This colour goes straight to the painter, so the tint is applied to it by hand.
    painter->fillRect(local_rect(), effective_tint().apply(shade));
}
