/*
 * Shows the game's rules as numbered pages in two parts, educational and battle, within one
 * reusable window. The constructor makes a hidden skeleton of named nodes, and a one-time build
 * step adds the tabs, the index buttons and the connections. Tabs, index and arrows all lead to
 * show_section, which sets the current page and refills the same labels, boxes and illustration by
 * looking the nodes up by name. Page numbers shown to the player restart in each part, while the
 * code counts sections from 0 across both. Closing hides the window and keeps it for the next
 * opening.
 */
#include "ui/components/rules_manual.h"

#include "core/question_bank.h"
#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/label.h"
#include "engine/margin_container.h"
#include "engine/panel.h"
#include "engine/panel_container.h"
#include "engine/scroll_container.h"
#include "engine/style_box_flat.h"
#include "engine/tr.h"
#include "engine/tween.h"
#include "ui/kit/lobby_ui.h"
#include "ui/motion.h"
#include "ui/palette.h"

#include <QHash>

using engine::Button;
using engine::HBoxContainer;
using engine::Label;
using engine::PanelContainer;
using engine::ScrollContainer;
using engine::VBoxContainer;

namespace {
const QColor WINDOW_FILL = QColor::fromRgbF(0.04f, 0.03f, 0.13f, 0.97f);
const QColor BOX_FILL = QColor::fromRgbF(0.06f, 0.04f, 0.16f, 0.9f);

// The name is what show_section later finds the label by. Wrapping together with the expanding
// width lets long text grow downward instead of widening the page.
Label* text_label(const QString& name, int size, const QColor& color) {
    auto* l = LobbyUi::label(QString(), size, color);
    l->set_name(name);
    l->set_autowrap(true);
    l->set_v_align(Label::VAlign::Top);
    l->set_h_size_flags(engine::Control::EXPAND_FILL);
    return l;
}

// An empty key leaves the text unset, which lets the close button put a literal sign there. The
// minimum width of 0 is a default that the callers replace.
Button* nav_button(const QString& name, const QString& key, const QColor& color) {
    auto* b = new Button(QString(), name);
    if (!key.isEmpty())
        b->set_text_key(key);
    b->set_custom_minimum_size(QSizeF(0, 28));
    b->set_font_size(12);
    b->setFocusPolicy(Qt::NoFocus);
    LobbyUi::neon_button(b, color);
    return b;
}

// Returns a new box for each call, so its margins can be set without touching another node's
// frame.
std::shared_ptr<engine::StyleBoxFlat> boxed(const QColor& border, int width, double glow) {
    auto box = Palette::neon_box(border, BOX_FILL, width, glow);
    box->content_margins = QMarginsF(8, 6, 8, 6);
    return box;
}

// Bank names for rule examples written with the common English names of the malware kinds.
const QHash<QString, QString>& EQUIVALENTS() {
    static const QHash<QString, QString> m{
        {"Trojan", "Troyano"}, {"Web Skimmer", "Formjacking"}, {"Spyware", "Keylogger"}};
    return m;
}
} // namespace

// Builds the fixed frame without connections or section buttons; _build adds those. The node names
// are part of the contract: _build and show_section fetch the nodes with find(), so renaming one
// here means renaming it there too.
RulesManual::RulesManual(const QString& name) : engine::Control(name) {
    set_full_rect();
    // The manual covers the full area and stops the pointer, so clicks beside the window do not
    // reach the screen beneath.
    set_mouse_filter(MouseFilter::Stop);

    auto* veil = new engine::Panel(QStringLiteral("Fondo"));
    veil->add_stylebox_override(
        "panel", engine::StyleBoxFlat::make(QColor::fromRgbF(0.02f, 0.02f, 0.08f, 0.82f)));
    veil->set_full_rect();
    add_child(veil);

    auto* margin = new engine::MarginContainer(QStringLiteral("Margen"));
    margin->set_full_rect();
    margin->set_mouse_filter(MouseFilter::Ignore);
    for (const char* side : {"margin_left", "margin_right"})
        margin->add_constant_override(side, 14);
    for (const char* side : {"margin_top", "margin_bottom"})
        margin->add_constant_override(side, 10);
    add_child(margin);

    auto* window = new PanelContainer(QStringLiteral("Ventana"));
    auto window_box = Palette::neon_box(Palette::NEON_CYAN, WINDOW_FILL, 2, 8);
    window_box->content_margins = QMarginsF(10, 8, 10, 8);
    window->add_stylebox_override("panel", window_box);
    margin->add_child(window);

    auto* body = new HBoxContainer(QStringLiteral("Cuerpo"));
    body->set_separation(10);
    window->add_child(body);

    auto* side = new VBoxContainer(QStringLiteral("Lateral"));
    side->set_separation(6);
    side->set_custom_minimum_size(QSizeF(150, 0));
    body->add_child(side);
    auto* index = new VBoxContainer(QStringLiteral("Indice"));
    index->set_separation(3);
    side->add_child(index);

    auto* page = new VBoxContainer(QStringLiteral("Pagina"));
    page->set_separation(6);
    page->set_h_size_flags(EXPAND_FILL);
    body->add_child(page);

    auto* head = new HBoxContainer(QStringLiteral("Cabecera"));
    head->set_separation(8);
    page->add_child(head);
    auto* number_box = new PanelContainer(QStringLiteral("MarcoNumero"));
    number_box->add_stylebox_override("panel", boxed(Palette::YELLOW, 2, 4));
    number_box->set_v_size_flags(SHRINK_CENTER);
    head->add_child(number_box);
    auto* number = LobbyUi::label(QString(), 16, Palette::YELLOW, Label::HAlign::Center);
    number->set_name(QStringLiteral("Numero"));
    number->set_custom_minimum_size(QSizeF(18, 0));
    number_box->add_child(number);
    auto* title = text_label(QStringLiteral("Titulo"), 16, Palette::YELLOW);
    title->set_v_align(Label::VAlign::Center);
    head->add_child(title);
    auto* close_button = nav_button(QStringLiteral("CerrarManual"), QString(), Palette::NEON_CYAN);
    close_button->set_text(QStringLiteral("✕"));
    close_button->set_custom_minimum_size(QSizeF(30, 28));
    close_button->set_v_size_flags(SHRINK_CENTER);
    head->add_child(close_button);

    auto* scroll = new ScrollContainer(QStringLiteral("Desplazable"));
    // Without sideways scrolling the content keeps to the page's width, so the labels wrap and the
    // page scrolls downward.
    scroll->set_h_mode(ScrollContainer::Mode::Disabled);
    scroll->set_v_size_flags(EXPAND_FILL);
    page->add_child(scroll);
    auto* content = new VBoxContainer(QStringLiteral("Contenido"));
    content->set_separation(8);
    content->set_h_size_flags(EXPAND_FILL);
    scroll->add_child(content);

    auto* picture = new HBoxContainer(QStringLiteral("Ilustracion"));
    picture->set_h_size_flags(SHRINK_CENTER);
    picture->set_mouse_filter(MouseFilter::Ignore);
    content->add_child(picture);
    content->add_child(text_label(QStringLiteral("Texto"), 11, Palette::TEXT));

    // The frame and its label get separate names because show_section fills the label but shows or
    // hides the frame as a whole.
    auto make_box = [content](const QString& box_name, const QString& text_name) {
        auto* box = new PanelContainer(box_name);
        box->set_h_size_flags(EXPAND_FILL);
        content->add_child(box);
        box->add_child(text_label(text_name, 10, Palette::TEXT));
        return box;
    };
    make_box(QStringLiteral("Ejemplo"), QStringLiteral("TextoEjemplo"));
    make_box(QStringLiteral("Reglas"), QStringLiteral("TextoReglas"));

    auto* foot = new HBoxContainer(QStringLiteral("Pie"));
    foot->set_separation(8);
    page->add_child(foot);
    auto* previous =
        nav_button(QStringLiteral("Anterior"), QStringLiteral("MANUAL_PREV"), Palette::NEON_CYAN);
    previous->set_custom_minimum_size(QSizeF(96, 28));
    foot->add_child(previous);
    auto* counter = LobbyUi::label(QString(), 10, Palette::TEXT_DIM, Label::HAlign::Center);
    counter->set_name(QStringLiteral("Contador"));
    counter->set_h_size_flags(EXPAND_FILL);
    foot->add_child(counter);
    auto* next =
        nav_button(QStringLiteral("Siguiente"), QStringLiteral("MANUAL_NEXT"), Palette::NEON_CYAN);
    next->set_custom_minimum_size(QSizeF(96, 28));
    foot->add_child(next);

    hide();
}

// Does nothing more if open() or show_section() has already built the manual, so the tabs and
// connections are not made twice.
void RulesManual::_enter_tree() {
    engine::Control::_enter_tree();
    if (!_built)
        _build();
}

void RulesManual::_build() {
    _built = true;
    // Building hides the manual, which is why open() builds first and shows afterwards; the other
    // order would leave it hidden on the first opening.
    hide();
    auto* index = find<VBoxContainer>(QStringLiteral("Indice"));
    auto* side = dynamic_cast<engine::Control*>(index->parentItem());

    // The index scrolls on its own, so twenty titles fit a phone's height.
    auto* index_scroll = new ScrollContainer(QStringLiteral("IndiceDesplazable"));
    index_scroll->set_h_mode(ScrollContainer::Mode::Disabled);
    index_scroll->set_v_size_flags(EXPAND_FILL);
    // The index's old place is reused twice: the scroll area is moved to it first, then the tabs,
    // which push the scroll area down by one. With the index alone in the column `at` is 0, and
    // the result is tabs at 0 and scroll area at 1.
    const int at = int(side->childItems().indexOf(index));
    side->add_child(index_scroll);
    side->move_child(index_scroll, at);
    // The same index node moves into the scroll area and is not rebuilt, so the buttons made below
    // still go to `index`.
    index->setParentItem(nullptr);
    index->set_h_size_flags(EXPAND_FILL);
    index_scroll->add_child(index);

    auto* tabs = new HBoxContainer(QStringLiteral("Pestanas"));
    tabs->set_separation(3);
    side->add_child(tabs);
    side->move_child(tabs, at);
    // `page` is the 0-based section the tab jumps to: 0 for the educational part, PVP_FIRST for
    // the battle part. Pressing a tab therefore returns to the first page of its part, even from a
    // later page of it.
    auto make_tab = [this, tabs](const QString& tab_name, const QString& key, int page) {
        auto* b = new Button(QString(), tab_name);
        b->set_text_key(key);
        b->set_h_size_flags(EXPAND_FILL);
        b->set_custom_minimum_size(QSizeF(0, 30));
        b->set_font_size(8);
        b->label()->set_autowrap(true);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &Button::pressed, this, [this, page] { show_section(page); });
        tabs->add_child(b);
        return b;
    };
    _tab_edu = make_tab(QStringLiteral("PestanaEducativo"), QStringLiteral("MANUAL_TAB_EDU"), 0);
    _tab_pvp =
        make_tab(QStringLiteral("PestanaBatalla"), QStringLiteral("MANUAL_TAB_PVP"), PVP_FIRST);

    // Names count from 1 and sections from 0: "Seccion1" opens section 0 and sits at
    // _index_buttons[0]. _style_index relies on that order. The lambda copies `k`, since the loop
    // variable is gone by the time of a press.
    for (int k = 1; k <= SECTIONS; ++k) {
        auto* b = new Button(QString(), QStringLiteral("Seccion%1").arg(k));
        b->set_custom_minimum_size(QSizeF(0, 20));
        b->set_font_size(9);
        b->label()->set_autowrap(true);
        b->label()->set_h_align(Label::HAlign::Left);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &Button::pressed, this, [this, k] { show_section(k - 1); });
        index->add_child(b);
        _index_buttons.append(b);
    }

    find<engine::Control>(QStringLiteral("Ejemplo"))
        ->add_stylebox_override("panel", boxed(Palette::NEON_CYAN, 1, 3));
    find<engine::Control>(QStringLiteral("Reglas"))
        ->add_stylebox_override("panel", boxed(Palette::ORANGE, 1, 3));

    connect(find<Button>(QStringLiteral("CerrarManual")), &Button::pressed, this,
            &RulesManual::close);
    // A step past either end of the manual would be clamped by show_section. Crossing from one
    // part to the other is prevented by the disabled state of the arrows, not by these handlers.
    connect(find<Button>(QStringLiteral("Anterior")), &Button::pressed, this,
            [this] { show_section(_current - 1); });
    connect(find<Button>(QStringLiteral("Siguiente")), &Button::pressed, this,
            [this] { show_section(_current + 1); });
}

void RulesManual::open(int section) {
    if (!_built)
        _build();
    show();
    show_section(section);
}

// Hides without releasing, so open() can show the same node again. The signal goes out even if the
// manual was already hidden.
void RulesManual::close() {
    hide();
    emit closed();
}

// Sections count from 0 but the text keys from 1: index 0 with "TITLE" puts 1 into the prefix and
// appends TITLE.
QString RulesManual::page_key(int index, const char* part) {
    return QString::fromLatin1(KEY_PREFIX).arg(index + 1) + QLatin1String(part);
}

// Gives an empty string for a missing key and also for one whose translation is the key itself, so
// a raw key is not shown to the player. Trimming makes a text of blanks count as empty, which
// hides its box.
QString RulesManual::optional_text(const QString& key) {
    if (!engine::Tr::instance().has(key))
        return {};
    const QString text = engine::Tr::t(key);
    return text == key ? QString() : text.trimmed();
}

void RulesManual::show_section(int index) {
    if (!_built)
        _build();
    // An index outside the range is pulled to the nearest page: -1 gives section 0, and SECTIONS
    // gives SECTIONS - 1.
    _current = std::clamp(index, 0, SECTIONS - 1);
    const bool pvp = is_pvp(_current);
    const int first = pvp ? PVP_FIRST : 0;
    const int count = pvp ? SECTIONS - PVP_FIRST : PVP_FIRST;
    // Position within the part, from 1: section PVP_FIRST shows as 1 and PVP_FIRST + 2 as 3. The
    // counter pairs it with the size of the part, not of the whole manual.
    const int within = _current - first + 1;

    find<Label>(QStringLiteral("Numero"))->set_text(QString::number(within));
    find<Label>(QStringLiteral("Titulo"))->set_text_key(page_key(_current, "TITLE"));
    find<Label>(QStringLiteral("Texto"))->set_text_key(page_key(_current, "BODY"));
    const QString example = optional_text(page_key(_current, "EXAMPLE"));
    const QString rules = optional_text(page_key(_current, "RULES"));
    find<Label>(QStringLiteral("TextoEjemplo"))->set_text(example);
    find<Label>(QStringLiteral("TextoReglas"))->set_text(rules);
    // A page without an example or rules loses the whole frame, not just the text, so no empty box
    // is left behind.
    find<engine::Control>(QStringLiteral("Ejemplo"))->setVisible(!example.isEmpty());
    find<engine::Control>(QStringLiteral("Reglas"))->setVisible(!rules.isEmpty());

    find<Label>(QStringLiteral("Contador"))
        ->set_text(QStringLiteral("%1 / %2").arg(within).arg(count));
    // The arrows stop at the ends of the current part: the first battle page has no way back to
    // the educational pages except through the tabs.
    find<Button>(QStringLiteral("Anterior"))->set_disabled(_current == first);
    find<Button>(QStringLiteral("Siguiente"))->set_disabled(_current == first + count - 1);

    _style_tabs(pvp);
    _style_index();
    _rebuild_illustration();
    // The scroll area is shared by the pages and would otherwise keep the offset of the page just
    // left.
    find<ScrollContainer>(QStringLiteral("Desplazable"))->set_scroll_v(0);
}

void RulesManual::_style_tabs(bool pvp) {
    auto style = [](Button* tab, const QColor& color, bool current) {
        std::shared_ptr<engine::StyleBoxFlat> box;
        if (current) {
            box = Palette::neon_box(color, BOX_FILL, 2, 4);
        } else {
            QColor faint = color;
            // The faint border keeps the tab's own colour at 35 percent opacity, so the inactive
            // tab still shows which part it stands for.
            faint.setAlphaF(0.35f);
            box = Palette::neon_box(faint, BOX_FILL, 1, 0);
        }
        box->content_margins = QMarginsF(4, 2, 4, 2);
        // The same box in every state: hovering does not restyle a tab.
        for (const char* state : {"normal", "hover", "pressed", "hover_pressed", "disabled"})
            tab->add_stylebox_override(state, box);
        const QColor text = current ? Palette::lightened(color, 0.3) : Palette::TEXT_DIM;
        for (const char* state :
             {"font_color", "font_hover_color", "font_pressed_color", "font_hover_pressed_color"})
            tab->add_color_override(state, text);
    };
    style(_tab_edu, Palette::NEON_CYAN, !pvp);
    style(_tab_pvp, Palette::NEON_MAGENTA, pvp);
}

// Needs the buttons that _build made, one for each section in section order. Buttons of the other
// part are hidden, not removed, so changing part is a matter of visibility.
void RulesManual::_style_index() {
    const bool pvp = is_pvp(_current);
    const int first = pvp ? PVP_FIRST : 0;
    for (int i = 0; i < SECTIONS; ++i) {
        Button* b = _index_buttons[i];
        b->setVisible(is_pvp(i) == pvp);
        // The number is filled in before the title, so a percent sign followed by a digit in a
        // translated title is not taken for a placeholder.
        b->set_text(
            QStringLiteral("%1. %2").arg(i - first + 1).arg(engine::Tr::t(page_key(i, "TITLE"))));
        const bool current = i == _current;
        auto box = current ? Palette::neon_box(Palette::YELLOW, BOX_FILL, 2, 4)
                           : Palette::neon_box(Palette::PANEL_LIGHT, BOX_FILL, 1, 0);
        box->content_margins = QMarginsF(6, 2, 4, 2);
        for (const char* state : {"normal", "hover", "pressed", "hover_pressed"})
            b->add_stylebox_override(state, box);
        const QColor text = current ? Palette::YELLOW : Palette::TEXT;
        for (const char* state :
             {"font_color", "font_hover_color", "font_pressed_color", "font_hover_pressed_color"})
            b->add_color_override(state, text);
    }
}

void RulesManual::_rebuild_illustration() {
    auto* row = find<HBoxContainer>(QStringLiteral("Ilustracion"));
    // childItems() returns a list of its own, so detaching children inside the loop does not
    // disturb the iteration. Items that are not engine nodes are left in the row.
    for (QGraphicsItem* child : row->childItems()) {
        if (auto* node = engine::NodeBase::of(child)) {
            child->hide();
            // Detached right away, so the row no longer holds the old pieces when the new ones are
            // built, whenever release() frees them.
            child->setParentItem(nullptr);
            node->release();
        }
    }
    const bool tight = _current == 0 || _current == 3 || _current == 13;
    row->set_separation(tight ? 6 : 8);
    manual_art::build(row, _current);
    row->show();
    // Quick paging can arrive here during the previous fade. Without the kill, two tweens would
    // write the same row's opacity.
    if (_fade)
        _fade->kill();
    // Set after the old fade has been stopped, so the new picture starts fully transparent.
    row->setOpacity(0.0);
    _fade = Motion::tween(this);
    _fade->tween_property(row, "opacity", 1.0, FADE_IN);
}

CardSpec RulesManual::card_spec(const QString& malware) {
    // The bank is read on the first call and the table is kept for the rest of the run. If two
    // specs carry the same malware name, the later one wins.
    static const QHash<QString, CardSpec> specs = [] {
        QHash<QString, CardSpec> out;
        for (const CardSpec& spec : QuestionBank::load_from_file().card_specs())
            out.insert(spec.malware, spec);
        return out;
    }();
    // The bank's own name goes first and the equivalents are a fallback: "Trojan", if the bank
    // lacks it, is looked up as "Troyano". A name found neither way gives a default-built
    // CardSpec, so callers get a value and no error.
    if (specs.contains(malware))
        return specs.value(malware);
    return specs.value(EQUIVALENTS().value(malware));
}
