#pragma once

#include "engine/control.h"

namespace engine {
class Button;
class CheckBox;
class HBoxContainer;
class Label;
class LineEdit;
class RichLabel;
class TextureRect;
class VBoxContainer;
} // namespace engine

// The sign-in screen's scene: the cover behind, and a centred panel with the title, the two
// tabs, the name, e-mail and password fields, the forgotten-password link, the action button
// with the terms row and the remember box above it, the status line, the providers row and the
// language button. Everything is named as the screen looks it up; the form itself does nothing.
class LoginForm : public engine::Control {
    Q_OBJECT
public:
    static constexpr int PANEL_WIDTH = 340;
    static constexpr const char* LOGO = ":/assets/arte/ui/logo.png";
    static constexpr int FIELD_HEIGHT = 30;
    static constexpr int BUTTON_HEIGHT = 32;

    LoginForm();

    engine::Control* backdrop = nullptr;
    engine::TextureRect* title = nullptr;
    engine::Button* sign_in_tab = nullptr;
    engine::Button* sign_up_tab = nullptr;
    engine::LineEdit* name = nullptr;
    engine::LineEdit* email = nullptr;
    engine::LineEdit* password = nullptr;
    engine::Button* forgot = nullptr;
    engine::VBoxContainer* action_box = nullptr;
    engine::Button* action = nullptr;
    engine::Label* status = nullptr;
    engine::HBoxContainer* providers = nullptr;
    engine::Button* google = nullptr;
    engine::Button* language = nullptr;

private:
    engine::LineEdit* _field(const QString& node, const QString& placeholder);
};
