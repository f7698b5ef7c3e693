/*
 * Gives the friends panels their common frame, title, small button, dim text and scroll lane. The
 * functions keep no state: each styles or builds what it is given and hands the result to the
 * caller, who places it. The one lasting effect is the connection made by scroll_lane, which goes
 * on adjusting the lane's margin.
 */
#include "ui/friends/friends_look.h"

#include "engine/button.h"
#include "engine/label.h"
#include "engine/margin_container.h"
#include "engine/panel_container.h"
#include "engine/scroll_container.h"
#include "ui/kit/lobby_ui.h"
#include "ui/palette.h"
#include "ui/text_floor.h"

const QColor FriendsLook::ACCENT = QColor(0x36, 0xe0, 0xff);
const QColor FriendsLook::PANEL_FILL = QColor::fromRgbF(0.04f, 0.04f, 0.13f, 0.92f);

void FriendsLook::style_panel(engine::PanelContainer* panel, const QColor& color) {
    auto box = Palette::neon_box(color, PANEL_FILL);
    box->content_margins = QMarginsF(8, 8, 8, 8);
    panel->add_stylebox_override("panel", box);
}

// The text starts empty; the panels set it with a text key and a count whenever their data
// changes.
engine::Label* FriendsLook::title(const QColor& color) {
    engine::Label* t = LobbyUi::label(QString(), 12, color);
    t->set_name(QStringLiteral("Titulo"));
    return t;
}

engine::Button* FriendsLook::small_button(const QString& name, const QString& key,
                                          const QColor& color, bool filled) {
    auto* b = new engine::Button(QString(), name);
    // The label is given as a key, while the constructor above gets empty text and the name by
    // which the button is found.
    b->set_text_key(key);
    b->set_font_size(SMALL_FONT);
    b->set_meta(TextFloor::EXEMPT_META, true); // the rows' small buttons keep their size
    b->set_custom_minimum_size(QSizeF(48, 20));
    b->set_v_size_flags(engine::Control::SHRINK_CENTER);
    b->setFocusPolicy(Qt::NoFocus);
    LobbyUi::neon_button(b, color, filled);
    return b;
}

engine::Label* FriendsLook::dim_text(const QString& text, int size) {
    return LobbyUi::plain_label(text, size, Palette::TEXT_DIM);
}

// `lane` is the context of the connection, so the handler ends with it and never uses a deleted
// lane.
engine::MarginContainer* FriendsLook::scroll_lane(engine::ScrollContainer* scroll,
                                                  engine::Control* content) {
    auto* lane = new engine::MarginContainer(QStringLiteral("Carril"));
    scroll->add_child(lane);
    lane->add_child(content);
    // Only a view that scrolls shows its bar; one that does not keeps its full width.
    QObject::connect(scroll, &engine::Container::sort_children, lane, [scroll, lane] {
        const int right = scroll->can_scroll_v() ? SCROLL_LANE : 0;
        // The margin is 6 px or 0. Setting it can bring on another layout pass, which runs this
        // handler again, so an unchanged value is left alone and the passes come to an end.
        if (lane->margins().right() != right)
            lane->set_margins(0, 0, right, 0);
    });
    return lane;
}
