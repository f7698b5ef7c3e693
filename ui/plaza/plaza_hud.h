#pragma once

#include <QObject>
#include <QRectF>
#include <QString>

namespace engine {
class BoxContainer;
class Button;
class Control;
class Label;
class PanelContainer;
} // namespace engine

class PlazaToast;
class WaitJoystick;

// The plaza's head-up display, built once per visit as children of the screen: "Interfaz"
// (the title with its people count, "Salir", the side buttons "Plazas", "Chat" and "Emotes",
// the joystick "Palanca", the spot's action "Usar" and "BuscarPartida"), the notices column
// "Avisos" with the search bar "Busqueda" (the raid bar and the pair invitation join it from
// the screen's activities) and the toast "Aviso". Every part lets taps
// through to the square except its buttons, panels and the joystick. It sends nothing: each
// button raises its signal and the screen acts. No button is ever disabled: a control is
// shown and usable, or hidden.
class PlazaHud : public QObject {
    Q_OBJECT
public:
    static constexpr int MARGIN = 8;
    static constexpr int NOTICES_TOP = 44;

    explicit PlazaHud(engine::Control* screen);

    // "PLAZA_TITLE" with the number once a snapshot gave one, else "PLAZA_SCREEN_TITLE"; the
    // count "people/capacity".
    void set_head(int number, int people, int capacity);
    // The action for the spot the own figure stands at; hidden for an empty text.
    void set_action(const QString& text);
    // Brings the notices and then the toast in front of everything else on the screen.
    void raise_notices();
    // Moves the notices column off `content`, what an open game shows (empty for none), by
    // NoticesPlacement, and a showing toast off both; true when no band holds the column and
    // it must wait behind the game.
    bool keep_notices_clear_of(const QRectF& content);
    // Puts `overlay` in front of the notices, and the toast in front of both.
    void lower_notices_under(engine::Control* overlay);
    // Where a card sliding down may rest without hiding a notice: below what the column
    // shows now (a search, a raid), at NOTICES_TOP when it shows nothing.
    double notices_bottom() const;

    engine::Control* root() const { return _root; }
    engine::Label* title() const { return _title; }
    engine::Label* count() const { return _count; }
    engine::Button* action() const { return _action; }
    WaitJoystick* joystick() const { return _joystick; }
    engine::BoxContainer* notices() const { return _notices; }
    engine::PanelContainer* search_bar() const { return _search_bar; }
    engine::Label* search_label() const { return _search_label; }
    engine::Button* search_cancel() const { return _search_cancel; }
    PlazaToast* toast() const { return _toast; }
    engine::Button* button(const QString& name) const;

signals:
    void leave_pressed();
    void list_pressed();
    void chat_pressed();
    void emotes_pressed();
    void use_pressed();
    void search_pressed();
    void cancel_search_pressed();

private:
    engine::Control* _head();
    engine::Control* _middle();
    engine::Control* _bottom();
    void _build_notices();
    engine::Button* _hud_button(const QString& name, const QString& key, const QColor& color,
                                double width, double height, int font, bool filled = false);

    engine::Control* _screen;
    engine::Control* _root = nullptr;
    engine::Label* _title = nullptr;
    engine::Label* _count = nullptr;
    engine::Button* _action = nullptr;
    WaitJoystick* _joystick = nullptr;
    engine::BoxContainer* _notices = nullptr;
    double _notices_top = NOTICES_TOP;
    engine::PanelContainer* _search_bar = nullptr;
    engine::Label* _search_label = nullptr;
    engine::Button* _search_cancel = nullptr;
    PlazaToast* _toast = nullptr;
};
