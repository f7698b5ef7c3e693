#pragma once

#include "engine/box_container.h"

#include <QMap>
#include <QStringList>

namespace engine {
class Button;
class Control;
class Panel;
} // namespace engine

// The main lobby's column of seven sections (the shop and the pass left out where sales are
// hidden). A press reports the section; the lobby decides what it opens.
class LobbySidebar : public engine::VBoxContainer {
    Q_OBJECT
public:
    static constexpr int ROW_HEIGHT = 38;
    static constexpr int SPACING = 2;
    static constexpr const char* MENU_ICONS = ":/assets/arte/ui/menu/%1.png";
    static const QList<QPair<QString, QString>>& SECTIONS(); // id, label key, in menu order

    explicit LobbySidebar(const QString& name = QStringLiteral("Menu"));

    void set_active(const QString& section);
    void set_dot(const QString& section, bool on);
    QString active() const { return _active; }
    engine::Button* button(const QString& section) const { return _buttons.value(section); }
    QStringList shown_sections() const { return _order; }
    // The game's logo, the sidebar's first child; a phone's page shows it at its own top.
    engine::Control* logo() const { return _logo; }

signals:
    void section_selected(const QString& section);

protected:
    void _enter_tree() override;

private:
    void _build_logo();
    void _build(bool sales_hidden);

    QString _active = QStringLiteral("inicio");
    engine::Control* _logo = nullptr;
    QMap<QString, engine::Button*> _buttons;
    QStringList _order;
    bool _built = false;
};
