#pragma once

#include "engine/control.h"

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QStringList>

namespace engine {
class BoxContainer;
class Button;
class Label;
class PanelContainer;
class Tween;
} // namespace engine
class AccountSection;
class AudioControls;
class ConfirmDialog;
class GraphicsControls;
class HistorySection;
class ConceptsView;
class CreditsRoll;
class RulesManual;
class Session;

// The settings window: a modal panel over a backdrop, hidden until its host opens it, with a
// tab per section (audio, graphics, language, story, rules and, for hosts that allow it, the
// account). Settings change through the session's setters, which apply and save them; account
// requests go through its request helpers. The window itself writes no file and sends nothing.
//
// Set allow_logout and allow_account before the window enters the tree: the tabs, the
// guided-practice row and the account rows are built from them once, on entering.
class SettingsPanel : public engine::Control {
    Q_OBJECT
public:
    static const QStringList SECTIONS;
    static const QHash<QString, QString>& SECTION_NODES();
    static const QHash<QString, QString>& LANGUAGE_NAMES();
    static constexpr const char* TAB_ICON = ":/assets/arte/ui/menu/config_%1.png";
    static constexpr double OPEN_SECONDS = 0.15;
    static constexpr double FADE_SECONDS = 0.12;
    static constexpr double OPEN_FROM_SCALE = 0.9;
    // Below this width the tabs show their icons alone and the sections take what is left.
    static constexpr double NARROW_BELOW = 480;

    explicit SettingsPanel(Session* session, const QString& name = QStringLiteral("Configuracion"));

    bool allow_logout = false;
    bool allow_account = false;
    // The page the rules manual opens at (read at each press): 0 for the trivia pages,
    // RulesManual::PVP_FIRST for the duel's.
    int manual_section = 0;

    void open(const QString& start_section = QStringLiteral("audio"));
    void close();
    void show_section(const QString& key);
    QString section() const { return _section; }
    bool is_open() const { return isVisible(); }

    // The keys that have a tab, in tab order.
    QStringList tab_keys() const { return _tabs.keys_in_order; }
    engine::Button* tab(const QString& key) const { return _tabs.buttons.value(key); }
    // The tab's text (the button itself draws none).
    engine::Label* tab_label(const QString& key) const;
    engine::Button* language_button(const QString& code) const;
    engine::Label* server_status() const { return _status; }
    engine::Control* window_panel() const;
    AudioControls* audio() const { return _audio; }
    GraphicsControls* graphics() const { return _graphics; }
    HistorySection* history() const { return _history; }
    AccountSection* account() const { return _account; }
    ConfirmDialog* deletion_dialog() const { return _confirm; }
    RulesManual* manual() const { return _manual; }
    ConceptsView* glossary() const { return _glossary; }
    CreditsRoll* credits() const { return _credits; }

    void refresh_server_status();
    void refresh_languages();

signals:
    void closed();
    void logout_requested();
    void practice_requested(const QString& mode);

protected:
    void _enter_tree() override;
    void _on_resized() override { _fit_width(); }

private:
    struct Tabs {
        QStringList keys_in_order;
        QHash<QString, engine::Button*> buttons;
        QHash<QString, QImage> icons;
    };
    void _build();
    void _build_tabs();
    void _build_rules();
    void _build_languages();
    void _style_tab(const QString& key, bool current);
    void _fit_width();
    void _on_profile_or_name();

    QPointer<Session> _session;
    bool _built = false;
    bool _account_connected = false;
    QString _section = QStringLiteral("audio");
    Tabs _tabs;
    engine::Control* _backdrop = nullptr;
    engine::PanelContainer* _window = nullptr;
    engine::BoxContainer* _tab_strip = nullptr;
    engine::BoxContainer* _sections = nullptr;
    engine::BoxContainer* _rules = nullptr;
    engine::BoxContainer* _languages = nullptr;
    engine::Label* _status = nullptr;
    engine::Button* _close = nullptr;
    engine::Button* _close_x = nullptr;
    AudioControls* _audio = nullptr;
    GraphicsControls* _graphics = nullptr;
    HistorySection* _history = nullptr;
    AccountSection* _account = nullptr;
    ConfirmDialog* _confirm = nullptr;
    RulesManual* _manual = nullptr;
    ConceptsView* _glossary = nullptr;
    CreditsRoll* _credits = nullptr;
    QPointer<engine::Tween> _opening;
};
