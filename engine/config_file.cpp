/*
 * Holds settings as an ordered list of sections, each an ordered list of keys with JSON values,
 * and turns them into text and back. load reads a file and passes it to parse; save writes what
 * to_text builds. Both load and parse replace the earlier contents, and a failure leaves the
 * object empty. Lookups walk the lists in order.
 */
#include "engine/config_file.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

namespace engine {

ConfigFile::Entries* ConfigFile::_find(const QString& section) {
    for (auto& s : _sections)
        if (s.first == section)
            return &s.second;
    return nullptr;
}

const ConfigFile::Entries* ConfigFile::_find(const QString& section) const {
    for (const auto& s : _sections)
        if (s.first == section)
            return &s.second;
    return nullptr;
}

ConfigFile::Result ConfigFile::load(const QString& path) {
    // Cleared before the file is touched, so Missing and Unreadable also leave no old values
    // behind.
    _sections.clear();
    _error_line = 0;
    QFile file(path);
    if (!file.exists())
        return Result::Missing;
    if (!file.open(QIODevice::ReadOnly))
        return Result::Unreadable;
    return parse(QString::fromUtf8(file.readAll()));
}

ConfigFile::Result ConfigFile::parse(const QString& text) {
    _sections.clear();
    _error_line = 0;
    QString section;
    const QStringList lines = text.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        // Notes are skipped without being stored, so text written after a load no longer has them.
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
            continue;
        if (line.startsWith('[')) {
            if (!line.endsWith(']') || line.size() < 3) {
                _error_line = i + 1;
                _sections.clear();
                return Result::ParseError;
            }
            section = line.mid(1, line.size() - 2).trimmed();
            // A header that appears twice continues the first section instead of starting a
            // second.
            if (!_find(section))
                _sections.append({section, {}});
            continue;
        }
        // The first '=' splits the line, so a value may contain more of them.
        const qsizetype eq = line.indexOf('=');
        const QString key = eq > 0 ? line.left(eq).trimmed() : QString();
        QJsonParseError err;
        // The brackets turn a bare literal into a JSON document: 3 is parsed as [3]. The size
        // check below then refuses both an empty value, which gives [], and "1, 2", which gives
        // two elements.
        const QJsonDocument doc =
            eq > 0 ? QJsonDocument::fromJson("[" + line.mid(eq + 1).trimmed().toUtf8() + "]", &err)
                   : QJsonDocument();
        // The empty-key test comes first because err is not filled in when there is no usable '='.
        if (key.isEmpty() || err.error != QJsonParseError::NoError || !doc.isArray() ||
            doc.array().size() != 1) {
            _error_line = i + 1;
            _sections.clear();
            return Result::ParseError;
        }
        // Going through set_value means a repeated key keeps its first place but takes the last
        // value.
        set_value(section, key, doc.array().at(0));
    }
    return Result::Ok;
}

static QString literal(const QJsonValue& v) {
    // Mirrors the wrapping in parse: the value is written as a one-element array, then the outer
    // brackets are cut off.
    QJsonArray wrap{v};
    const QByteArray text = QJsonDocument(wrap).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(text.mid(1, text.size() - 2));
}

QString ConfigFile::to_text() const {
    QString out;
    for (const auto& s : _sections) {
        if (!out.isEmpty())
            out += '\n';
        out += '[' + s.first + "]\n\n";
        for (const auto& e : s.second)
            out += e.first + " = " + literal(e.second) + '\n';
    }
    return out;
}

ConfigFile::Result ConfigFile::save(const QString& path) const {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Result::WriteFailed;
    file.write(to_text().toUtf8());
    // The write's result is not tested above because commit also fails after an earlier write
    // error, leaving the old file in place.
    return file.commit() ? Result::Ok : Result::WriteFailed;
}

QJsonValue ConfigFile::value(const QString& section, const QString& key,
                             const QJsonValue& fallback) const {
    if (const Entries* e = _find(section))
        for (const auto& kv : *e)
            if (kv.first == key)
                return kv.second;
    // Reached only when the section or key is absent; a stored null is returned as null.
    return fallback;
}

void ConfigFile::set_value(const QString& section, const QString& key, const QJsonValue& value) {
    Entries* e = _find(section);
    if (!e) {
        _sections.append({section, {}});
        // Taken after the append, which may move the list's storage.
        e = &_sections.last().second;
    }
    for (auto& kv : *e) {
        if (kv.first == key) {
            kv.second = value;
            return;
        }
    }
    e->append({key, value});
}

bool ConfigFile::has_section(const QString& section) const {
    return _find(section) != nullptr;
}

bool ConfigFile::has_key(const QString& section, const QString& key) const {
    if (const Entries* e = _find(section))
        for (const auto& kv : *e)
            if (kv.first == key)
                return true;
    return false;
}

QStringList ConfigFile::sections() const {
    QStringList out;
    for (const auto& s : _sections)
        out << s.first;
    return out;
}

QStringList ConfigFile::keys(const QString& section) const {
    QStringList out;
    if (const Entries* e = _find(section))
        for (const auto& kv : *e)
            out << kv.first;
    return out;
}

void ConfigFile::erase_key(const QString& section, const QString& key) {
    // Removing the last key leaves an empty section, which has_section still reports.
    if (Entries* e = _find(section))
        e->removeIf([&](const auto& kv) { return kv.first == key; });
}

void ConfigFile::erase_section(const QString& section) {
    _sections.removeIf([&](const auto& s) { return s.first == section; });
}

} // namespace engine
