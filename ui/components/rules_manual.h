#pragma once

#include "core/card_spec.h"
#include "engine/control.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>

namespace engine {
class BoxContainer;
class Button;
class HBoxContainer;
class Label;
class PanelContainer;
class ScrollContainer;
class Tween;
class VBoxContainer;
} // namespace engine

// The illustrated rules manual of both modes: twenty pages (eleven of the trivia match, nine of
// the duel), each a title, a body, an optional example and rules box, and a row of live widgets
// built from the engines' own constants, so that the pictures always show the numbers the
// rules use. Every text is a catalogue key "MANUAL_<n>_TITLE|BODY|EXAMPLE|RULES" with n = page
// index + 1. The constructor lays out the scene's named parts; entering the tree adds the tabs
// and the index. Hidden until opened; the host frees or hides it on `closed`.
class RulesManual : public engine::Control {
    Q_OBJECT
public:
    static constexpr int SECTIONS = 20;
    static constexpr int PVP_FIRST = 11;
    static constexpr const char* KEY_PREFIX = "MANUAL_%1_";
    static constexpr double FADE_IN = 0.25;

    explicit RulesManual(const QString& name = QStringLiteral("ManualReglas"));

    void open(int section = 0);
    void close();
    void show_section(int index);
    int current() const { return _current; }

    static bool is_pvp(int index) { return index >= PVP_FIRST; }
    // The packaged bank's card spec of a malware (read once per process); a name the bank does
    // not hold is looked up under its equivalent bank name, and an unknown one gives an empty
    // spec.
    static CardSpec card_spec(const QString& malware);
    // The translation of a page's optional key: "" when the catalogue lacks it, else trimmed.
    static QString optional_text(const QString& key);
    static QString page_key(int index, const char* part);

signals:
    void closed();

protected:
    void _enter_tree() override;

private:
    void _build();
    void _style_tabs(bool pvp);
    void _style_index();
    void _rebuild_illustration();

    int _current = 0;
    bool _built = false;
    engine::Button* _tab_edu = nullptr;
    engine::Button* _tab_pvp = nullptr;
    QList<engine::Button*> _index_buttons;
    QPointer<engine::Tween> _fade;
};

// The illustration rows of the manual's pages, built from the rule constants (one function per
// page; the building blocks are shared).
namespace manual_art {
void build(engine::HBoxContainer* row, int index);
engine::Control* tile(const QString& icon, const QColor& color, const QString& caption = {},
                      bool small = false);
int caption_min_width(const QString& caption);
} // namespace manual_art
