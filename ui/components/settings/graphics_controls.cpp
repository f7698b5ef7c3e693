/*
 * Lays out the quality toggles, the effects intensity slider and the reduce-motion switch, and
 * ties them to the session. Each control hands its new value to a session setter, and refresh()
 * copies the settings back into the controls, on graphics_changed and after a press on a quality.
 * The quality buttons are found by node name, while the other controls are kept in members.
 * Without a session the section is built, but refresh() leaves it unfilled.
 */
#include "ui/components/settings/graphics_controls.h"

#include "client/session.h"
#include "engine/button.h"
#include "engine/check_box.h"
#include "engine/label.h"
#include "engine/slider.h"
#include "ui/components/settings/settings_look.h"
#include "ui/kit/lobby_ui.h"
#include "ui/palette.h"

namespace {
// Shared by the constructor, which names the buttons, and quality_button(), which finds them; the
// two must agree.
const QString QUALITY_PREFIX = QStringLiteral("Calidad_");

// Makes a small wrapping description label. An empty key is allowed for text that refresh() fills
// in later, as with the quality description.
engine::Label* hint(const QString& key, const QString& name) {
    auto* l = LobbyUi::label(key, 9, SettingsLook::HINT_COLOR());
    l->set_name(name);
    l->set_autowrap(true);
    l->set_custom_minimum_size(QSizeF(220, 0));
    return l;
}
} // namespace

GraphicsControls::GraphicsControls(Session* session, const QString& name)
    : engine::VBoxContainer(name), _session(session) {
    set_separation(ROW_GAP);

    add_child(LobbyUi::label(QStringLiteral("SETTINGS_QUALITY"), 10));
    auto* qualities = new engine::HBoxContainer(QStringLiteral("Calidades"));
    qualities->set_separation(6);
    for (const QString& q : Session::QUALITIES) {
        auto* b = new engine::Button(QString(), QUALITY_PREFIX + q);
        b->set_text_key(QStringLiteral("SETTINGS_QUALITY_") + q.toUpper());
        b->set_toggle_mode(true);
        b->set_font_size(10);
        b->set_custom_minimum_size(QSizeF(64, 24));
        b->set_h_size_flags(EXPAND_FILL);
        qualities->add_child(b);
        // q is captured by copy, because the loop's reference is gone by the time the button is
        // pressed.
        connect(b, &engine::Button::pressed, this, [this, q] {
            if (_session)
                _session->set_graphics_quality(q);
            refresh(); // a press on the current one leaves it pressed
        });
    }
    add_child(qualities);
    _description = hint(QString(), QStringLiteral("DescCalidad"));
    add_child(_description);

    auto* effects = new engine::HBoxContainer(QStringLiteral("FilaIntensidad"));
    effects->set_separation(8);
    effects->add_child(LobbyUi::label(QStringLiteral("SETTINGS_EFFECTS"), 10));
    _intensity = new engine::Slider(0, 100, 1, QStringLiteral("Intensidad"));
    _intensity->set_h_size_flags(EXPAND_FILL);
    _intensity->set_custom_minimum_size(QSizeF(120, 20));
    effects->add_child(_intensity);
    _intensity_value = LobbyUi::label(QString(), 10, Palette::CYAN, engine::Label::HAlign::Right);
    _intensity_value->set_name(QStringLiteral("ValorIntensidad"));
    _intensity_value->set_custom_minimum_size(QSizeF(44, 0));
    effects->add_child(_intensity_value);
    add_child(effects);
    add_child(hint(QStringLiteral("SETTINGS_EFFECTS_DESC"), QStringLiteral("DescIntensidad")));
    // The slider works in doubles and the setting is a whole percentage, so 49.6 is stored as 50.
    // The number beside it follows in refresh().
    connect(_intensity, &engine::Slider::value_changed, this, [this](double v) {
        if (_session)
            _session->set_effects_intensity(qRound(v));
    });

    auto* motion = new engine::HBoxContainer(QStringLiteral("FilaReducir"));
    motion->set_separation(8);
    auto* caption = LobbyUi::label(QStringLiteral("SETTINGS_REDUCE_MOTION"), 10);
    caption->set_h_size_flags(EXPAND_FILL);
    motion->add_child(caption);
    _reduce = new engine::CheckBox(QString(), true, QStringLiteral("ReducirAnimaciones"));
    motion->add_child(_reduce);
    add_child(motion);
    add_child(hint(QStringLiteral("SETTINGS_REDUCE_MOTION_DESC"), QStringLiteral("DescReducir")));
    connect(_reduce, &engine::CheckBox::toggled, this, [this](bool on) {
        if (_session)
            _session->set_reduce_motion(on);
    });

    if (_session)
        connect(_session, &Session::graphics_changed, this, &GraphicsControls::refresh);
    // All the members that refresh() writes to must be set by this point.
    refresh();
}

engine::Button* GraphicsControls::quality_button(const QString& quality) const {
    return find<engine::Button>(QUALITY_PREFIX + quality);
}

void GraphicsControls::refresh() {
    if (!_session)
        return;
    const QString current = _session->settings().graphics_quality;
    // Goes through every quality, not just the new one, so that the button chosen before loses its
    // pressed look.
    for (const QString& q : Session::QUALITIES)
        SettingsLook::choice(quality_button(q), q == current, Palette::NEON_CYAN);
    // The key is built from the quality's own name, so each entry of Session::QUALITIES needs a
    // matching SETTINGS_QUALITY_DESC_ text as well as its button text.
    _description->set_text_key(QStringLiteral("SETTINGS_QUALITY_DESC_") + current.toUpper());
    // This and the switch below are set without signals, so showing a setting does not write it to
    // the session again.
    _intensity->set_value_no_signal(_session->settings().effects_intensity);
    _intensity_value->set_text(QStringLiteral("%1 %").arg(_session->settings().effects_intensity));
    _reduce->set_pressed_no_signal(_session->settings().reduce_motion);
}
