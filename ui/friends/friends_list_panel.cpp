/*
 * Shows a friends record as a list whose sections come and go with the number of friends. The
 * constructor builds the sections once; show_friends then rebuilds the rows, decides from the
 * count which sections are visible and passes the same friends on to the plaza. With 0 friends the
 * status stands alone, with 1 to 4 there are rows, hint button and plaza, with 5 rows and hint,
 * and from 6 on just the rows. Row buttons send the whole entry out by signal and leave the list
 * as it is.
 */
#include "ui/friends/friends_list_panel.h"

#include "engine/animated_sprite.h"
#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/label.h"
#include "engine/scroll_container.h"
#include "engine/style_box_flat.h"
#include "engine/tr.h"
#include "net/wire.h"
#include "ui/arte/netizen_art.h"
#include "ui/arte/avatar.h"
#include "ui/arte/icon_glyph.h"
#include "ui/components/report_dialog.h"
#include "ui/components/touch_button.h"
#include "ui/friends/friends_look.h"
#include "ui/friends/friends_plaza.h"
#include "ui/components/card_rows.h"
#include "ui/main_lobby/online_friends_panel.h"
#include "ui/kit/marquee_label.h"
#include "ui/kit/lobby_ui.h"
#include "ui/palette.h"

#include <QJsonArray>

using engine::Label;

namespace {
// Sets the alpha outright, whatever `c` had before. The colour comes in by value, so a palette
// constant passed in is not changed.
QColor with_alpha(QColor c, double alpha) {
    c.setAlphaF(float(alpha));
    return c;
}

// Makes a new box on each call, so that each row can have its own border colour without touching
// the others.
std::shared_ptr<engine::StyleBoxFlat> row_box(const QColor& border) {
    auto box = engine::StyleBoxFlat::make(QColor::fromRgbF(0.09f, 0.06f, 0.2f, 0.9f));
    box->set_border_width_all(1);
    box->border_color = border;
    box->set_corner_radius_all(3);
    box->content_margins = QMarginsF(4, 2, 4, 2);
    return box;
}
} // namespace

// Builds the sections but fills in no data: the title has no text and the visibility of the
// sections is not decided until show_friends is called.
FriendsListPanel::FriendsListPanel(const QString& name)
    : engine::PanelContainer(name) {
    FriendsLook::style_panel(this, FriendsLook::ACCENT);
    set_h_size_flags(EXPAND_FILL);
    set_v_size_flags(EXPAND_FILL);

    auto* column = new engine::VBoxContainer(QStringLiteral("Columna"));
    column->set_separation(6);
    add_child(column);
    _title = FriendsLook::title(FriendsLook::ACCENT);
    column->add_child(_title);

    _scroll = new engine::ScrollContainer(QStringLiteral("Desplazar"));
    _scroll->set_h_mode(engine::ScrollContainer::Mode::Disabled);
    column->add_child(_scroll);
    auto* content = new engine::VBoxContainer(QStringLiteral("Contenido"));
    content->set_separation(4);
    // The scrolled content holds the rows and the hint button as two siblings. The button thus
    // scrolls along after the last friend, yet survives a rebuild, because show_friends clears
    // _rows and not the content around it.
    FriendsLook::scroll_lane(_scroll, content);
    _rows = new engine::VBoxContainer(QStringLiteral("Filas"));
    _rows->set_separation(4);
    content->add_child(_rows);
    _more = _build_more();
    content->add_child(_more);

    _plaza = new FriendsPlaza(QStringLiteral("Plaza"));
    _plaza->set_custom_minimum_size(QSizeF(0, PLAZA_MIN_HEIGHT));
    _plaza->set_v_size_flags(EXPAND_FILL);
    column->add_child(_plaza);

    _status = LobbyUi::label(QString(), 11, Palette::TEXT_DIM, Label::HAlign::Center);
    _status->set_name(QStringLiteral("EstadoAmigos"));
    _status->set_v_align(Label::VAlign::Center);
    _status->set_autowrap(true);
    _status->set_v_size_flags(EXPAND_FILL);
    column->add_child(_status);
    LobbyUi::empty_netizen(_status, 2);
}

// Returns the button for the constructor to store in _more. _fit_more reads that field, so nothing
// in here may resize the button once the resized signal is connected.
engine::Button* FriendsListPanel::_build_more() {
    auto* more = new engine::Button(QString(), QStringLiteral("MasAmigos"));
    more->setFocusPolicy(Qt::NoFocus);
    more->set_custom_minimum_size(QSizeF(0, 40));
    auto faint = engine::StyleBoxFlat::make(QColor::fromRgbF(0.05f, 0.05f, 0.15f, 0.6f));
    faint->set_border_width_all(1);
    faint->border_color = with_alpha(Palette::TEXT_DIM, 0.35);
    faint->set_corner_radius_all(3);
    // A copy of the finished resting box, so that fill, border width and corners agree and the
    // border colour alone changes on hover or press. Changes made to `faint` after this line would
    // not reach it.
    auto lit = std::make_shared<engine::StyleBoxFlat>(*faint);
    lit->border_color = FriendsLook::ACCENT;
    more->add_stylebox_override("normal", faint);
    more->add_stylebox_override("hover", lit);
    more->add_stylebox_override("pressed", lit);
    more->add_stylebox_override("hover_pressed", lit);
    // An empty box, so the button draws no frame of its own for focus.
    more->add_stylebox_override("focus", std::make_shared<engine::StyleBox>());

    auto* face = new engine::HBoxContainer(QStringLiteral("Cara"));
    face->set_separation(8);
    // The face covers the button, so it has to let the pointer through for the press to reach the
    // button beneath.
    face->set_mouse_filter(MouseFilter::Ignore);
    engine::Control* shadow = NetizenArt::portrait_box(Avatar::NETIZENS().value(1));
    shadow->set_name(QStringLiteral("Silueta"));
    shadow->set_tint(engine::Tint(0.25f, 0.22f, 0.4f, 0.7f));
    shadow->set_v_size_flags(SHRINK_CENTER);
    face->add_child(shadow);
    Label* hint = LobbyUi::label(QStringLiteral("FRIENDS_MORE_HINT"), 10, Palette::TEXT_DIM);
    hint->set_name(QStringLiteral("Texto"));
    hint->set_autowrap(true);
    hint->set_h_size_flags(EXPAND_FILL);
    face->add_child(hint);
    face->add_child(LobbyUi::glyph(QStringLiteral("mas"), FriendsLook::ACCENT, 14));
    more->add_child(face);
    // Kept for _fit_more, and set before the connection below, since the handler uses it without a
    // null check.
    _more_face = face;
    connect(more, &engine::Control::resized, this, [this] { _fit_more(); });
    connect(more, &engine::Button::pressed, this, &FriendsListPanel::more_requested);
    return more;
}

// The button is no container: its face is laid out by hand and sets the button's height.
void FriendsListPanel::_fit_more() {
    const QSizeF size = _more->size();
    // Leaves 6 px on each side: a button 300 px wide gives a face of 288 px, and one narrower than
    // 12 px gives 0 instead of a negative width. The width is set before the height is asked for
    // below, because the hint wraps and its height depends on it.
    _more_face->set_rect(QRectF(6, 0, std::max(0.0, size.width() - 12), size.height()));
    // A face that needs 30 px keeps the base height of 40; one that needs 50 px gets 56.
    const double need = std::max(40.0, _more_face->minimum_size().height() + 6);
    // A new minimum height can resize the button, which calls this method again. Skipping
    // differences of up to half a pixel ends that cycle once the height has settled.
    if (std::abs(_more->custom_minimum_size().height() - need) > 0.5)
        _more->set_custom_minimum_size(QSizeF(0, need));
}

void FriendsListPanel::show_friends(const QJsonObject& record, bool online) {
    CardRows::clear(_rows);
    const QJsonArray friends = record.value(wire::key::FRIENDS).toArray();
    const int count = int(friends.size());
    _title->set_text_key(QStringLiteral("FRIENDS_LIST_TITLE"), {{"n", count}});
    for (const QJsonValue& v : friends)
        _rows->add_child(_row(v.toObject()));

    // The status and the scroll view exclude each other. With no friends the hint button
    // disappears too, as it sits inside the hidden scroll view, although its own test below would
    // show it.
    _status->setVisible(count == 0);
    _scroll->setVisible(count > 0);
    // The offline text needs both conditions: no connection and an empty record. A record that
    // came in earlier with an empty list still gives the "none" text while offline.
    _status->set_text_key(!online && record.isEmpty() ? QStringLiteral("LOBBY_RANKING_OFFLINE")
                                                       : QStringLiteral("FRIENDS_LIST_NONE"));
    _more->setVisible(count < MORE_HINT_BELOW);

    const bool plaza = count >= 1 && count <= PLAZA_UP_TO;
    _plaza->setVisible(plaza);
    // Out of its range the plaza gets an empty array, which drops its old friends and ends their
    // animation instead of leaving it running while hidden.
    _plaza->show_friends(plaza ? friends : QJsonArray());
    // With the plaza the list keeps its natural height and the plaza takes the rest.
    _scroll->set_v_mode(plaza ? engine::ScrollContainer::Mode::Disabled
                              : engine::ScrollContainer::Mode::Auto);
    _scroll->set_v_size_flags(plaza ? FILL : EXPAND_FILL);
}

// Builds one friend's panel; state decides the border, the tint, the name's colour and whether
// there is an invite button.
engine::Control* FriendsListPanel::_row(const QJsonObject& entry) {
    const QString id = entry.value(wire::key::PLAYER_ID).toString();
    const QString player = entry.value(wire::key::NAME).toString();
    const QString state = entry.value(wire::key::STATUS).toString();
    // `first` is the text key of the state and `second` its colour; both fall back to the
    // "desconectado" pair together.
    const auto shown = OnlineFriendsPanel::STATES().value(
        state, OnlineFriendsPanel::STATES().value(QStringLiteral("desconectado")));
    // An unknown state shows as offline, so it counts as offline too.
    const bool connected =
        OnlineFriendsPanel::STATES().contains(state) && state != QLatin1String("desconectado");
    QString look = entry.value(wire::key::NETIZEN).toString();
    if (look.isEmpty())
        look = Avatar::color_for(player);

    auto* panel = new engine::PanelContainer(QStringLiteral("Amigo_") + id);
    // The border takes the state's colour, at 0.7 alpha for a connected friend and 0.3 otherwise,
    // so connected rows stand out.
    panel->add_stylebox_override("panel", row_box(with_alpha(shown.second, connected ? 0.7 : 0.3)));
    auto* row = new engine::HBoxContainer(QStringLiteral("Fila"));
    row->set_separation(6);
    row->set_custom_minimum_size(QSizeF(0, ROW_MIN_HEIGHT));
    panel->add_child(row);

    engine::Control* portrait = NetizenArt::portrait_box(look);
    portrait->set_v_size_flags(SHRINK_CENTER);
    if (!connected)
        portrait->set_tint(engine::Tint(0.5f, 0.5f, 0.65f));
    row->add_child(portrait);

    engine::VBoxContainer* texts = CardRows::add_texts(row);
    texts->add_child(CardRows::name_label(player, entry.value(wire::key::STYLE).toString(), 12,
                                          connected ? Palette::TEXT : Palette::TEXT_DIM));
    auto* info = new engine::HBoxContainer(QStringLiteral("Info"));
    info->set_separation(6);
    info->set_mouse_filter(MouseFilter::Ignore);
    // The bullet and the state's name form one string, so the key is translated here and the label
    // gets finished text.
    Label* state_line = LobbyUi::plain_label(
        QStringLiteral("\u25CF ") + engine::Tr::t(shown.first), 10, shown.second);
    state_line->set_name(QStringLiteral("Estado"));
    info->add_child(state_line);
    Label* id_line = FriendsLook::dim_text(id, 10);
    id_line->set_name(QStringLiteral("Id"));
    info->add_child(id_line);
    texts->add_child(info);

    // Tests for this one state and not for `connected`: a friend in another connected state has a
    // bright row but no invite button.
    if (state == QLatin1String("en_linea")) {
        engine::Button* invite = FriendsLook::small_button(
            QStringLiteral("Invitar"), QStringLiteral("LOBBY_INVITE"), FriendsLook::ACCENT, true);
        // The entry is captured by value in all three handlers, because the reference points to a
        // temporary of the loop in show_friends. Listeners get the entry as it was when the row
        // was built.
        connect(invite, &engine::Button::pressed, this, [this, entry] { emit invite_requested(entry); });
        row->add_child(invite);
    }
    TouchButton* flag = ReportDialog::flag_button();
    connect(flag, &engine::Button::pressed, this, [this, entry] { emit report_requested(entry); });
    row->add_child(flag);
    engine::Button* remove = FriendsLook::small_button(QStringLiteral("Quitar"),
                                                       QStringLiteral("FRIENDS_REMOVE"), Palette::RED);
    connect(remove, &engine::Button::pressed, this, [this, entry] { emit remove_requested(entry); });
    row->add_child(remove);
    return panel;
}
