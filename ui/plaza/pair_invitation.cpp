/*
 * Holds one pair invitation at a time. offer() stores and shows it, tick() runs its seconds down,
 * and answer() reports the choice made on a button. A non-empty `_inviter` marks an invitation as
 * waiting; without one, tick(), answer() and _refresh() do nothing.
 */
#include "ui/plaza/pair_invitation.h"

#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/label.h"
#include "engine/tr.h"
#include "net/plaza_rules.h"
#include "ui/kit/lobby_ui.h"
#include "ui/palette.h"

namespace {
engine::Button* small_button(const QString& name, const QString& key, const QColor& color,
                             bool filled) {
    auto* b = new engine::Button(QString(), name);
    b->set_text_key(key);
    b->set_custom_minimum_size(QSizeF(52, 30));
    b->set_font_size(10);
    b->setFocusPolicy(Qt::NoFocus);
    LobbyUi::neon_button(b, color, filled);
    return b;
}
} // namespace

PairInvitation::PairInvitation() : engine::PanelContainer(QStringLiteral("Invitacion")) {
    auto box = Palette::neon_box(Palette::NEON_MAGENTA, QColor::fromRgbF(0.04f, 0.05f, 0.15f, 0.95f),
                                 2, 8);
    box->set_content_margins(5);
    add_stylebox_override("panel", box);
    auto* row = new engine::HBoxContainer(QStringLiteral("Fila"));
    row->set_separation(6);
    add_child(row);
    _text = LobbyUi::plain_label(QString(), 10, Palette::TEXT);
    _text->set_name(QStringLiteral("TextoInvitacion"));
    row->add_child(_text);
    _yes = small_button(QStringLiteral("AceptarPareja"), QStringLiteral("PLAZA_INVITE_YES"),
                        Palette::GREEN, true);
    _no = small_button(QStringLiteral("RechazarPareja"), QStringLiteral("PLAZA_INVITE_NO"),
                       Palette::TEXT_DIM, false);
    row->add_child(_yes);
    row->add_child(_no);
    connect(_yes, &engine::Button::pressed, this, [this] { answer(true); });
    connect(_no, &engine::Button::pressed, this, [this] { answer(false); });
    // The line is composed from a translation and a name, so it has to be built again when the
    // language changes.
    connect(&engine::Tr::instance(), &engine::Tr::language_changed, this,
            &PairInvitation::_refresh);
    hide();
}

bool PairInvitation::offer(const QString& inviter, const QString& kind, double seconds) {
    if (inviter.isEmpty() || !PlazaRules::is_pair(kind))
        return false;
    _inviter = inviter;
    _kind = kind;
    // Zero or negative seconds fall back to the default time, which keeps the next tick from
    // ending the invitation at once.
    _left = seconds > 0 ? seconds : PlazaRules::PAIR_INVITE_SECONDS;
    _refresh();
    show();
    return true;
}

void PairInvitation::tick(double delta) {
    if (!waiting())
        return;
    _left -= delta;
    // Running out is silent: the box hides and `answered` is not emitted.
    if (_left <= 0.0)
        _forget();
}

void PairInvitation::answer(bool accepted) {
    if (!waiting())
        return;
    // The name is copied because _forget() clears it. Forgetting comes before the signal, so a
    // listener may call offer() straight away without its new invitation being wiped.
    const QString inviter = _inviter;
    _forget();
    emit answered(inviter, accepted);
}

void PairInvitation::_refresh() {
    if (!waiting())
        return;
    // The inviter's name is player text inside the translated line.
    const QString key = QStringLiteral("PLAZA_INVITE_") + _kind.toUpper();
    _text->set_text(engine::Tr::format(engine::Tr::t(key), {_inviter}));
}

void PairInvitation::_forget() {
    _inviter.clear();
    _kind.clear();
    _left = 0.0;
    hide();
}
