/*
 * Fills a pop-up with one button per emote of the session's bar and reports the one pressed. The
 * frame, grid and mute switch are built once, on entering the tree or at the first toggle(),
 * whichever comes first. The buttons are made anew at each opening, so they follow the current
 * bar, cooldown and connection. A press stores the end of the cooldown in _ready, which the next
 * opening compares with the clock. Without a session the menu still opens, but holds no emotes.
 */
#include "ui/components/emote_menu.h"

#include "client/session.h"
#include "core/cosmetics.h"
#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/check_box.h"
#include "engine/grid_container.h"
#include "engine/label.h"
#include "engine/scene_tree.h"
#include "engine/tr.h"
#include "net/lobby_rules.h"
#include "ui/arte/cosmetic_art.h"
#include "ui/kit/lobby_ui.h"
#include "ui/palette.h"

#include <QAbstractButton>
#include <QElapsedTimer>

EmoteMenu::EmoteMenu() : engine::PanelContainer(QStringLiteral("MenuEmotes")) {
    hide();
}

void EmoteMenu::_enter_tree() {
    engine::PanelContainer::_enter_tree();
    if (!_built)
        _build();
}

void EmoteMenu::_build() {
    _built = true;
    auto box =
        Palette::neon_box(Palette::YELLOW, QColor::fromRgbF(0.06f, 0.05f, 0.16f, 0.97f), 1, 4);
    box->set_content_margins(4);
    add_stylebox_override("panel", box);
    set_mouse_filter(MouseFilter::Stop);

    auto* column = new engine::VBoxContainer(QStringLiteral("Columna"));
    column->set_separation(3);
    add_child(column);

    engine::Label* title = LobbyUi::label(QStringLiteral("EMOTES_TITLE"), 9, Palette::YELLOW);
    title->set_name(QStringLiteral("Titulo"));
    title->set_h_size_flags(EXPAND_FILL);
    column->add_child(title);

    _grid = new engine::GridContainer(COLUMNS, QStringLiteral("Emotes"));
    _grid->add_constant_override("h_separation", 4);
    _grid->add_constant_override("v_separation", 4);
    column->add_child(_grid);

    // The engine's switch draws no text of its own: the text stands before it in a row.
    auto* mute_row = new engine::HBoxContainer(QStringLiteral("FilaSilenciar"));
    mute_row->set_separation(4);
    engine::Label* mute_text = LobbyUi::label(QStringLiteral("EMOTES_MUTE"), 8, Palette::TEXT_DIM);
    mute_text->set_h_size_flags(EXPAND_FILL);
    mute_row->add_child(mute_text);
    _mute = new engine::CheckBox(QString(), true, QStringLiteral("Silenciar"));
    _mute->add_font_size_override("font_size", 8);
    _mute->button()->setFocusPolicy(Qt::NoFocus);
    _mute->set_h_size_flags(SHRINK_END);
    _mute->set_v_size_flags(SHRINK_CENTER);
    // The session is looked up at each switch, so one that was set later is used; without one the
    // choice is not stored.
    connect(_mute, &engine::CheckBox::toggled, this, [this](bool on) {
        if (Session* s = _session())
            s->set_mute_emotes(on);
    });
    mute_row->add_child(_mute);
    column->add_child(mute_row);
}

Session* EmoteMenu::_session() const {
    if (_session_override)
        return _session_override;
    return tree() ? qobject_cast<Session*>(tree()->find_node(QStringLiteral("Session"))) : nullptr;
}

// An injected clock comes first, then the session's, then a local one. _ready is a reading of the
// clock in use at the press, so the source must not change during a cooldown.
double EmoteMenu::_now() const {
    if (_clock)
        return _clock();
    if (Session* s = _session())
        return s->now();
    // Shared by all menus and started at the first call, so it counts from about zero; elapsed()
    // is in milliseconds.
    static QElapsedTimer since_start = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return since_start.elapsed() / 1000.0;
}

QList<engine::Button*> EmoteMenu::buttons() const {
    QList<engine::Button*> out;
    for (const auto& b : _buttons)
        if (b)
            out << b;
    return out;
}

QImage EmoteMenu::button_picture(const QImage& picture) {
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        return {};
    const int room_w = ICON_MAX_WIDTH;
    const int room_h = BUTTON_SIZE.height() - 8; // inside the neon box's margins
    QSize size;
    // Integer division: an 8x8 picture in the 20x20 room gives a factor of 2 and becomes 16x16. A
    // 32x16 one is too wide, gives 0 and goes to the other branch.
    const int whole = std::min(room_w / picture.width(), room_h / picture.height());
    if (whole >= 1) {
        size = picture.size() * whole; // whole factors keep the pixels square
    } else {
        // The tighter side sets the ratio, so the shape is kept: 32x16 gives k = 0.625 and 20x10.
        // The lower bound of 1 keeps a very thin picture from vanishing.
        const double k =
            std::min(double(room_w) / picture.width(), double(room_h) / picture.height());
        size = QSize(std::max(1, int(picture.width() * k)), std::max(1, int(picture.height() * k)));
    }
    return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation)
        .convertToFormat(QImage::Format_RGBA8888);
}

void EmoteMenu::toggle() {
    if (!_built)
        _build();
    if (isVisible()) {
        hide();
        return;
    }
    Session* session = _session();
    // Set without a signal, or showing the stored value would run the toggled handler and write it
    // back.
    _mute->set_pressed_no_signal(session && session->settings().mute_emotes);

    for (const auto& old : std::as_const(_buttons)) {
        if (old) {
            old->hide();
            old->release();
        }
    }
    _buttons.clear();

    const bool waiting = _ready > _now();
    const bool online = session && session->connection().online;
    if (session) {
        for (const QString& id : session->emote_bar())
            _add_button(id, !waiting && online);
    }
    show();
    _grid->update_minimum_size();
    set_size(minimum_size());
}

void EmoteMenu::_add_button(const QString& id, bool enabled) {
    const QString name = Cosmetics::value(id);
    auto* b = new engine::Button(QString(), QString::fromLatin1(BUTTON_PREFIX) + name);
    b->set_custom_minimum_size(QSizeF(BUTTON_SIZE));
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolTip(CosmeticArt::display_name(id));
    const QImage picture = button_picture(CosmeticArt::emote_texture(name));
    if (!picture.isNull())
        b->set_icon(picture);
    LobbyUi::neon_button(b, Cosmetics::is_free(id) ? Palette::NEON_CYAN
                                                   : CosmeticArt::rarity_color(id));
    b->set_disabled(!enabled);
    // The id is captured by value because it must outlive the list it came from. _ready is set
    // before the signal, so a listener already sees the new cooldown; the menu hides after
    // directly connected listeners have run.
    connect(b, &engine::Button::pressed, this, [this, id] {
        _ready = _now() + LobbyRules::EMOTE_COOLDOWN;
        emit emote_chosen(id);
        hide();
    });
    _grid->add_child(b);
    _buttons << b;
}
