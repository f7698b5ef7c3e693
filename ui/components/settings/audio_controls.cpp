/*
 * Builds three volume rows and a mute row and keeps them in step with the session. Input goes from
 * a slider or the switch to a session setter, and the display comes back when audio_changed runs
 * refresh(). The rows are not held in members: refresh() finds each slider and value label by node
 * name, so the names given in _add_row() must match the lookups. Without a session the controls
 * are built but stay unfilled.
 */
#include "ui/components/settings/audio_controls.h"

#include "client/session.h"
#include "engine/check_box.h"
#include "engine/label.h"
#include "engine/slider.h"
#include "ui/kit/lobby_ui.h"
#include "ui/palette.h"

#include <QAbstractButton>
#include <QSlider>

namespace {
const char* const VALUE_PREFIX = "Valor";
// refresh() pairs PARTS[i] with values[i], so master, music and effects must keep the same order
// in both places.
const QString PARTS[3] = {QStringLiteral("General"), QStringLiteral("Musica"),
                          QStringLiteral("Efectos")};

QString percent(int value) {
    return QStringLiteral("%1 %").arg(value);
}
} // namespace

AudioControls::AudioControls(Session* session, const QString& name)
    : engine::VBoxContainer(name), _session(session) {
    set_separation(8);
    _add_row(PARTS[0], QStringLiteral("SETTINGS_MASTER"), &Session::set_master_volume);
    _add_row(PARTS[1], QStringLiteral("SETTINGS_MUSIC"), &Session::set_music_volume);
    _add_row(PARTS[2], QStringLiteral("SETTINGS_SFX"), &Session::set_sfx_volume);

    auto* row = new engine::HBoxContainer(QStringLiteral("FilaSilenciar"));
    row->set_separation(8);
    auto* caption = LobbyUi::label(QStringLiteral("SETTINGS_MUTE"), 10);
    caption->set_h_size_flags(EXPAND_FILL);
    row->add_child(caption);
    _mute = new engine::CheckBox(QString(), true, QStringLiteral("Silenciar"));
    row->add_child(_mute);
    add_child(row);
    connect(_mute, &engine::CheckBox::toggled, this, [this](bool on) {
        if (_session)
            _session->set_muted(on);
    });
    if (_session)
        connect(_session, &Session::audio_changed, this, &AudioControls::refresh);
    // Comes last because refresh() uses the three rows and _mute without checking that they exist.
    refresh();
}

engine::Slider* AudioControls::_add_row(const QString& part, const QString& caption,
                                        void (Session::*setter)(int)) {
    auto* column = new engine::VBoxContainer(QStringLiteral("Fila") + part);
    column->set_separation(2);
    auto* head = new engine::HBoxContainer;
    auto* title = LobbyUi::label(caption, 10);
    title->set_h_size_flags(EXPAND_FILL);
    head->add_child(title);
    auto* value = LobbyUi::label(QString(), 10, Palette::CYAN, engine::Label::HAlign::Right);
    // Part "Musica" gives the label "ValorMusica", the name value_label() looks for; the slider
    // below takes the bare part name.
    value->set_name(VALUE_PREFIX + part);
    value->set_custom_minimum_size(QSizeF(44, 0));
    head->add_child(value);
    column->add_child(head);
    auto* slider = new engine::Slider(0, 100, 1, part);
    slider->set_h_size_flags(EXPAND_FILL);
    slider->set_custom_minimum_size(QSizeF(200, 20));
    column->add_child(slider);
    add_child(column);
    connect(slider, &engine::Slider::value_changed, this, [this, setter](double v) {
        // QPointer has no ->* operator, hence data(). The value label is not written here: its
        // text changes in refresh().
        if (_session)
            (_session.data()->*setter)(qRound(v));
    });
    return slider;
}

engine::Slider* AudioControls::slider(const QString& part) const {
    return find<engine::Slider>(part);
}

engine::Label* AudioControls::value_label(const QString& part) const {
    return find<engine::Label>(VALUE_PREFIX + part);
}

void AudioControls::refresh() {
    if (!_session)
        return;
    const int values[3] = {_session->settings().master_volume, _session->settings().music_volume,
                           _session->settings().sfx_volume};
    for (int i = 0; i < 3; ++i) {
        engine::Slider* s = slider(PARTS[i]);
        // Set without the signal, or value_changed would send the session's own value back to its
        // setter.
        s->set_value_no_signal(values[i]);
        // Muting keeps the volumes on show, but the sliders are disabled and drawn at half
        // opacity.
        s->slider()->setEnabled(!_session->settings().muted);
        s->set_self_tint(engine::Tint(1, 1, 1, _session->settings().muted ? 0.5f : 1.0f));
        value_label(PARTS[i])->set_text(percent(values[i]));
    }
    _mute->set_pressed_no_signal(_session->settings().muted);
}
