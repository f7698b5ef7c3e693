#pragma once

#include <QHash>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

namespace engine {

// Translation over key catalogues: packaged JSON objects of key -> text at
// ":/data/i18n/<language>.json" ("es", "en"). A missing key is shown as the key itself.
// Changing the language while running tells every label with a text key to re-translate.
class Tr : public QObject {
    Q_OBJECT
public:
    static constexpr const char* DEFAULT_LANGUAGE = "es";

    static Tr& instance();

    // Loads the catalogue of `language` and makes it current; false (and nothing changes)
    // when it is missing or not a JSON object of strings.
    bool set_language(const QString& language);
    QString language() const { return _language; }
    // Reads a catalogue file into key -> text; false when it does not parse.
    static bool read_catalogue(const QString& path, QHash<QString, QString>* out);

    static QString t(const QString& key);
    // The translation with each {name} replaced by args[name]; unknown names stay as written.
    static QString t(const QString& key, const QVariantMap& args);
    static QString fill(const QString& text, const QVariantMap& args);
    // printf-style positional placeholders: %d, %s, %.Nf and %% in order.
    static QString format(const QString& text, const QVariantList& args);

    bool has(const QString& key) const { return _texts.contains(key); }

    // Runs `apply` now and again after every language change while `context` lives: for texts
    // a widget holds itself (tooltips, placeholders, texts put together from several keys).
    static void follow(QObject* context, std::function<void()> apply);

signals:
    void language_changed(const QString& language);

private:
    Tr() = default;
    QString _language;
    QHash<QString, QString> _texts;
};

} // namespace engine
