#pragma once

#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace engine {

// A sectioned settings file: "[section]" lines, then "key = <JSON literal>" lines (a number,
// "string", true/false, null, [array] or {object}); lines starting with ';' or '#' are notes.
// Sections and keys keep their order. save() writes atomically (QSaveFile): a crash mid-write
// leaves the old file whole.
class ConfigFile {
public:
    enum class Result { Ok, Missing, Unreadable, ParseError, WriteFailed };

    Result load(const QString& path);
    Result parse(const QString& text);
    Result save(const QString& path) const;
    QString to_text() const;
    // The line of the first error of the last load or parse (1-based), 0 when none.
    int error_line() const { return _error_line; }

    QJsonValue value(const QString& section, const QString& key,
                     const QJsonValue& fallback = {}) const;
    void set_value(const QString& section, const QString& key, const QJsonValue& value);
    bool has_section(const QString& section) const;
    bool has_key(const QString& section, const QString& key) const;
    QStringList sections() const;
    QStringList keys(const QString& section) const;
    void erase_key(const QString& section, const QString& key);
    void erase_section(const QString& section);
    void clear() { _sections.clear(); }

private:
    using Entries = QList<QPair<QString, QJsonValue>>;
    Entries* _find(const QString& section);
    const Entries* _find(const QString& section) const;

    QList<QPair<QString, Entries>> _sections;
    int _error_line = 0;
};

} // namespace engine
