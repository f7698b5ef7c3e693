/*
 * Loads one language's texts from a JSON resource, looks them up by key and fills in placeholders.
 * A single shared instance holds the current table; set_language() replaces it and then signals,
 * and follow() ties a callback to that signal. fill() and format() work on the text they are given
 * and need no catalogue.
 */
#include "engine/tr.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace engine {

Tr& Tr::instance() {
    static Tr* tr = [] {
        // Calls set_language() on the new object directly, because going through instance() here
        // would re-enter the static's own initialisation. If the default catalogue fails to load,
        // the table stays empty and t() returns its keys.
        auto* t = new Tr();
        t->set_language(QString::fromLatin1(DEFAULT_LANGUAGE));
        return t;
    }();
    return *tr;
}

bool Tr::read_catalogue(const QString& path, QHash<QString, QString>* out) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    // Collected locally so that `out` is untouched on failure; a single non-string value rejects
    // the whole catalogue.
    QHash<QString, QString> texts;
    const QJsonObject obj = doc.object();
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        if (!it.value().isString())
            return false;
        texts.insert(it.key(), it.value().toString());
    }
    *out = std::move(texts);
    return true;
}

bool Tr::set_language(const QString& language) {
    QHash<QString, QString> texts;
    if (!read_catalogue(QStringLiteral(":/data/i18n/%1.json").arg(language), &texts)) {
        qWarning("Tr: no usable catalogue for language \"%s\"", qPrintable(language));
        return false;
    }
    // Compared before _language is overwritten, and signalled after both members are set, so that
    // listeners calling t() get the new texts. Loading the current language again refreshes the
    // table without a signal.
    const bool changed = language != _language;
    _texts = std::move(texts);
    _language = language;
    if (changed)
        emit language_changed(language);
    return true;
}

void Tr::follow(QObject* context, std::function<void()> apply) {
    // The first run must come before the connect below, which moves `apply` away.
    apply();
    connect(&instance(), &Tr::language_changed, context, [apply = std::move(apply)] { apply(); });
}

QString Tr::t(const QString& key) {
    const Tr& tr = instance();
    auto it = tr._texts.constFind(key);
    return it == tr._texts.constEnd() ? key : it.value();
}

QString Tr::t(const QString& key, const QVariantMap& args) {
    return fill(t(key), args);
}

// Replaces names in one pass, so braces inside an inserted value are not expanded. With name =
// "Ana", "{name} has {n}" becomes "Ana has {n}".
QString Tr::fill(const QString& text, const QVariantMap& args) {
    if (args.isEmpty() || !text.contains('{'))
        return text;
    static const QRegularExpression re(QStringLiteral("\\{([A-Za-z_][A-Za-z0-9_]*)\\}"));
    QString out;
    qsizetype last = 0;
    for (auto it = re.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out += text.mid(last, m.capturedStart() - last);
        const QString name = m.captured(1);
        out += args.contains(name) ? args.value(name).toString() : m.captured(0);
        last = m.capturedEnd();
    }
    return out + text.mid(last);
}

QString Tr::format(const QString& text, const QVariantList& args) {
    // "%%" is matched as a pair and takes no argument, so "%%d" prints "%d". For "%.2f" the second
    // capture is the digit 2, the number of decimals.
    static const QRegularExpression re(QStringLiteral("%(%|d|s|\\.(\\d)f)"));
    QString out;
    qsizetype last = 0;
    int next = 0;
    for (auto it = re.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out += text.mid(last, m.capturedStart() - last);
        last = m.capturedEnd();
        const QString spec = m.captured(1);
        if (spec == "%") {
            out += '%';
            continue;
        }
        if (next >= args.size()) {
            out += m.captured(0); // nothing to put there: leave it as written
            continue;
        }
        const QVariant v = args.at(next++);
        if (spec == "d")
            out += QString::number(v.toLongLong());
        else if (spec == "s")
            out += v.toString();
        else
            out += QString::number(v.toDouble(), 'f', m.captured(2).toInt());
    }
    return out + text.mid(last);
}

} // namespace engine
