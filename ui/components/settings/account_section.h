#pragma once

#include "engine/box_container.h"
#include "net/code_rules.h"

#include <QPointer>
#include <QStringList>

namespace engine {
class Button;
class Control;
class Label;
class LineEdit;
class OptionButton;
class PanelContainer;
} // namespace engine
class ConfirmDialog;
class Session;

// The account section: the profile card (avatar, name, player id with a copy button), the
// account fields (e-mail, country, institution), the log-out row and the account-deletion row.
// Everything but the fixed rows is rebuilt from the session on every rebuild(); requests go
// through the session's request helpers.
class AccountSection : public engine::VBoxContainer {
    Q_OBJECT
public:
    static constexpr int INSTITUTION_CODE_LENGTH = CodeRules::INSTITUTION_LENGTH;

    AccountSection(Session* session, ConfirmDialog* confirm, bool allow_logout,
                   const QString& name = QStringLiteral("Cuenta"));

    // Empties and refills the profile row and the fields, and refreshes the fixed rows.
    void rebuild();
    void refresh_deletion();
    // Local day/month/year hour:minute of a Unix time, every part with two digits.
    static QString local_date(double unix_seconds);
    // The country codes in the list's order ("" first, for no country).
    QStringList country_codes() const { return _codes; }

    engine::Control* profile_row() const { return _profile; }
    engine::Control* fields() const { return _fields; }
    engine::Button* logout_button() const { return _logout; }
    engine::Control* deletion_row() const { return _deletion; }
    engine::Label* deletion_note() const { return _note; }
    engine::Button* deletion_button() const { return _delete; }

signals:
    void logout_pressed();

private:
    static void _clear(engine::Control* box);
    void _build_profile();
    engine::HBoxContainer* _field_row(const QString& name, const QString& icon,
                                      const QString& caption);
    void _build_country();
    void _build_institution();
    void _on_delete_pressed();

    QPointer<Session> _session;
    QPointer<ConfirmDialog> _confirm;
    bool _allow_logout;
    QStringList _codes;
    engine::PanelContainer* _card = nullptr;
    engine::HBoxContainer* _profile = nullptr;
    engine::VBoxContainer* _fields = nullptr;
    engine::Control* _line = nullptr;
    engine::HBoxContainer* _logout_row = nullptr;
    engine::Button* _logout = nullptr;
    engine::HBoxContainer* _deletion = nullptr;
    engine::Label* _note = nullptr;
    engine::Button* _delete = nullptr;
};
