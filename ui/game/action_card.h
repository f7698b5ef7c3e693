#pragma once

#include "engine/button.h"

class IconGlyph;
namespace engine {
class Label;
} // namespace engine

// One of the three action-card buttons of the player's bar (help, stop, steal) with the
// number of cards left in a badge. The table decides when it is enabled or selected.
class ActionCard : public engine::Button {
    Q_OBJECT
public:
    static constexpr QSizeF SIZE{40, 50};
    static constexpr const char* FRAME = "assets/arte/cartas/carta_marco.png";

    explicit ActionCard(const QString& kind = QStringLiteral("ayuda"), const QString& name = {});

    QString kind;
    void set_count(int count);
    void set_selected(bool on);
    void set_enabled(bool on);
    bool selected() const { return _selected; }
    bool lit() const { return _selected || !is_disabled(); }
    int count() const { return _count; }
    engine::Label* badge() const { return _badge; }
    IconGlyph* icon() const { return _icon; }
    engine::Label* caption() const { return _caption; }

protected:
    void _enter_tree() override;
    void _on_resized() override;

private:
    void _build();
    void _restyle();
    void _place_badge();

    IconGlyph* _icon = nullptr;
    engine::Label* _caption = nullptr;
    engine::Label* _badge = nullptr;
    bool _selected = false;
    int _count = 0;
};
