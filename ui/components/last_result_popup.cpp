/*
 * Shows how one match ended as lines of text over a modal veil, filled from a JSON record. follow
 * ties it to a session: new results arrive by signal, one already stored is picked up on the next
 * frame, and both go through show_result. The confirm button hides the window and emits `closed`,
 * on which the session forgets its stored record. The same labels serve record after record, so
 * show_result has to set each of them again every time.
 */
#include "ui/components/last_result_popup.h"
#include "ui/components/modal_layers.h"

#include "client/session.h"
#include "core/json_util.h"
#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/center_container.h"
#include "engine/label.h"
#include "engine/panel.h"
#include "engine/panel_container.h"
#include "engine/style_box_flat.h"
#include "ui/kit/lobby_ui.h"
#include "ui/palette.h"

#include <QPointer>

const QColor& LastResultPopup::COLOR() {
    return Palette::YELLOW;
}

// Zero takes the plus sign. For -20 the cast gives 2^64 - 20, and subtracting that from 0 wraps
// round to 20. The lowest qint64 gives 9223372036854775808 this way, a magnitude that qint64
// itself cannot hold.
QString LastResultPopup::signed_points(qint64 change) {
    if (change >= 0)
        return QStringLiteral("+") + QString::number(change);
    // The magnitude as unsigned, so that the most negative number keeps its digits.
    return QString(QChar(MINUS)) + QString::number(quint64(0) - quint64(change));
}

LastResultPopup::LastResultPopup() : engine::Control(QStringLiteral("UltimoResultado")) {
    set_full_rect();
    set_mouse_filter(MouseFilter::Ignore); // the veil takes the pointer

    engine::CenterContainer* centre =
        ModalLayers::add_to(this, QColor::fromRgbF(0.02f, 0.02f, 0.08f, 0.75f)).centre;

    _window = new engine::PanelContainer(QStringLiteral("Ventana"));
    _window->set_custom_minimum_size(QSizeF(WINDOW_MIN_WIDTH, 0));
    auto box = Palette::neon_box(COLOR(), QColor::fromRgbF(0.04f, 0.05f, 0.15f, 0.98f), 2, 12);
    box->set_content_margins(10);
    _window->add_stylebox_override("panel", box);
    centre->add_child(_window);

    auto* column = new engine::VBoxContainer(QStringLiteral("Columna"));
    column->set_separation(6);
    _window->add_child(column);

    engine::Label* title = LobbyUi::label(QStringLiteral("LAST_RESULT_TITLE"), 13, COLOR(),
                                          engine::Label::HAlign::Center);
    title->set_name(QStringLiteral("Titulo"));
    column->add_child(title);

    // The lines start empty and get their text in show_result. The name given here is the one that
    // line() looks up, so the two must stay in step. The wrap width of 250 fits in the 260 left
    // between the window's margins.
    auto make_line = [column](const QString& name, int size, const QColor& color) {
        engine::Label* l = LobbyUi::label(QString(), size, color, engine::Label::HAlign::Center);
        l->set_name(name);
        l->set_autowrap(true);
        l->set_custom_minimum_size(QSizeF(LINE_MIN_WIDTH, 0));
        column->add_child(l);
        return l;
    };
    _mode = make_line(QStringLiteral("Modo"), 9, Palette::TEXT_DIM);
    _result = make_line(QStringLiteral("Resultado"), 16, Palette::TEXT);
    _reason = make_line(QStringLiteral("Motivo"), 9, Palette::TEXT_DIM);
    _points = make_line(QStringLiteral("CambioPR"), 11, COLOR());

    _ok = new engine::Button(QString(), QStringLiteral("Entendido"));
    _ok->set_text_key(QStringLiteral("LAST_RESULT_OK"));
    _ok->set_custom_minimum_size(QSizeF(0, 28));
    _ok->setFocusPolicy(Qt::NoFocus);
    LobbyUi::neon_button(_ok, COLOR(), true);
    column->add_child(_ok);
    connect(_ok, &engine::Button::pressed, this, &LastResultPopup::_on_ok);
    hide();
}

engine::Label* LastResultPopup::line(const QString& name) const {
    return find<engine::Label>(name);
}

// Each path sets the mode, the outcome with its colour and the reason, and either shows or hides
// the points. Leaving one out would let the value of an earlier record show through.
void LastResultPopup::show_result(const QJsonObject& result) {
    const bool duel = result.value("modo").toString() == QLatin1String("pvp");
    // For a match that is not a duel this short name stays only on an annulled record; otherwise
    // the branch below replaces it with the name that carries the number of players.
    _mode->set_text_key(duel ? QStringLiteral("PVP_MODE")
                             : QStringLiteral("LAST_RESULT_EDU_SHORT"));

    if (result.value("anulada").toBool()) {
        _result->set_text_key(QStringLiteral("LAST_RESULT_ANNULLED"));
        _result->set_font_color(Palette::TEXT);
        _reason->set_text_key(QStringLiteral("LAST_RESULT_ANNULLED_WHY"));
        // An annulled match shows no points, even if the record has a change in it.
        _points->hide();
        show();
        return;
    }

    // The upper-cased reason becomes the end of a translation key: "abc" gives PVP_END_ABC in a
    // duel and END_ABC otherwise. A new reason therefore needs a text for each mode it can occur
    // in.
    const QString reason = result.value("motivo").toString().toUpper();
    if (duel) {
        const QString outcome = result.value("resultado").toString();
        if (outcome == QLatin1String("victoria")) {
            _result->set_text_key(QStringLiteral("PVP_WIN"));
            _result->set_font_color(Palette::GOLD);
        } else if (outcome == QLatin1String("derrota")) {
            _result->set_text_key(QStringLiteral("PVP_LOSE"));
            _result->set_font_color(Palette::RED);
        } else {
            // Any outcome other than the two above, a missing one included, reads as a draw.
            _result->set_text_key(QStringLiteral("PVP_DRAW"));
            _result->set_font_color(Palette::TEXT);
        }
        _reason->set_text_key(QStringLiteral("PVP_END_") + reason);
    } else {
        const qint64 seats = json::int_of(result, "jugadores", 0);
        const qint64 place = json::int_of(result, "puesto", 0);
        _mode->set_text_key(QStringLiteral("LAST_RESULT_EDU"), {{"n", QString::number(seats)}});
        _result->set_text_key(QStringLiteral("LAST_RESULT_PLACE"),
                              {{"puesto", QString::number(place)}, {"n", QString::number(seats)}});
        // Only first place is gold; a missing place is read as 0 and keeps the plain colour.
        _result->set_font_color(place == 1 ? Palette::GOLD : Palette::TEXT);
        _reason->set_text_key(QStringLiteral("END_") + reason);
    }

    // Tests for the field and not for its value, so a change of 0 still shows as "+0" while a
    // record without the field shows no points line.
    if (result.contains("cambio_pr")) {
        const qint64 change = json::int_of(result, "cambio_pr", 0);
        _points->set_text_key(QStringLiteral("LAST_RESULT_PR"),
                              {{"cambio", signed_points(change)}});
        // An earlier record may have hidden this line.
        _points->show();
    } else {
        _points->hide();
    }
    show();
}

void LastResultPopup::follow(Session* session) {
    if (!session)
        return;
    QPointer<Session> guard(session);
    connect(session, &Session::pending_result_received, this, &LastResultPopup::show_result);
    // The session is the context object, so this connection ends with either side. As each call of
    // follow connects again, one call per session is enough.
    connect(this, &LastResultPopup::closed, session, [guard] {
        if (guard)
            guard->forget_pending_result();
    });
    // The record is read when the frame comes, not now: one forgotten in the meantime is not
    // shown, and one that arrived in the meantime is.
    call_next_frame([this, guard] {
        if (guard && !guard->match().pending_result.isEmpty())
            show_result(guard->match().pending_result);
    });
}

void LastResultPopup::_on_ok() {
    // Hiding comes first, so a result shown by a handler of `closed` stays visible.
    hide();
    emit closed();
}

void LastResultPopup::_enter_tree() {
    set_full_rect(); // anchors take effect against the parent it has now
}
