#pragma once

#include "core/bank_text.h"
#include "engine/label.h"
#include "support/catalogues.h"
#include "ui/components/pixel_text.h"

#include <QGraphicsItem>
#include <QHash>
#include <QSet>
#include <QStringList>

// Every item of type T under `root` (itself included), in the scene's parent-child order.
template <class T> QList<T*> items_of(QGraphicsItem* root) {
    QList<T*> out;
    if (!root)
        return out;
    if (auto* t = dynamic_cast<T*>(root))
        out.append(t);
    for (QGraphicsItem* child : root->childItems())
        out += items_of<T>(child);
    return out;
}

// Finds shown texts of the other language: every visible label (or pixel text) under a root
// whose text (or a piece of it between separators such as " · " or a line break) is a Spanish
// text of the catalogue or the bank that has a different English form, or the other way round.
// Texts that read the same in both languages, or that one language uses for another meaning,
// never count.
class LanguageAudit {
public:
    LanguageAudit() {
        const QHash<QString, QString> es = catalogue(QStringLiteral("es"));
        const QHash<QString, QString> en = catalogue(QStringLiteral("en"));
        for (auto it = es.constBegin(); it != es.constEnd(); ++it) {
            if (!en.contains(it.key()))
                continue;
            pair(it.value(), en.value(it.key()));
            // A text both languages use for one key reads right in either, whatever else it is.
            if (norm(it.value()) == norm(en.value(it.key())))
                _same.insert(norm(it.value()));
        }
        const QHash<QString, QString> bank = BankText::build_map(BankText::BANK, BankText::ENGLISH);
        for (auto it = bank.constBegin(); it != bank.constEnd(); ++it)
            pair(it.key(), it.value());
        add_bank(bank);
        _shared = _same;
        for (const QString& t : std::as_const(_forms[0]))
            if (_forms[1].contains(t))
                _shared.insert(t);
    }

    // "where: text" for each label under `root` showing a text of the language other than
    // `language`; `where` names the label by its path of node names below `root`.
    QStringList foreign(QGraphicsItem* root, const QString& language) const {
        QStringList out;
        walk(root, QString(), language.startsWith(QLatin1String("en")) ? 0 : 1, &out);
        return out;
    }
    // Whether `text` is a text of `language` ("es", "en") of the catalogue or the bank.
    bool is_form_of(const QString& text, const QString& language) const {
        return _forms[language.startsWith(QLatin1String("en")) ? 1 : 0].contains(norm(text));
    }
    // Whether `text` is a bank text of `language` (its Spanish or English form).
    bool is_bank_text(const QString& text, const QString& language) const {
        return _bank[language.startsWith(QLatin1String("en")) ? 1 : 0].contains(norm(text));
    }
    // Whether `text` reads differently in the two languages (a text worth checking).
    bool differs(const QString& text) const {
        const QString n = norm(text);
        return (_forms[0].contains(n) || _forms[1].contains(n)) && !_shared.contains(n);
    }

    // Texts shown as typed (player names) that happen to be a text of one language.
    void ignore(const QStringList& texts) {
        for (const QString& t : texts)
            _shared.insert(norm(t));
    }

    // Parts named `name` hold chat, shown as it was said: never read.
    void skip(const QString& name) { _skipped.insert(name); }

    void add_bank(const QHash<QString, QString>& map) {
        for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
            _bank[0].insert(norm(it.key()));
            _bank[1].insert(norm(it.value()));
        }
    }

    static QString norm(const QString& text) { return text.simplified().toUpper(); }

private:
    QSet<QString> _forms[2]; // Spanish, English: texts whose other form differs
    QSet<QString> _bank[2];
    QSet<QString> _shared;   // texts that read right in both languages
    QSet<QString> _same;
    QSet<QString> _skipped;

    void pair(const QString& spanish, const QString& english) {
        const QString s = norm(spanish), e = norm(english);
        if (s.isEmpty() || e.isEmpty())
            return;
        if (s == e) {
            _same.insert(s);
            return;
        }
        _forms[0].insert(s);
        _forms[1].insert(e);
    }

    // The pieces a composed text is read in: the whole, its lines, and the parts between the
    // separators the screens put between texts, without the bullets and marks around them.
    static QStringList pieces(const QString& text) {
        QStringList out{text};
        static const QStringList SEPARATORS{QStringLiteral("\n"), QStringLiteral(" · "),
                                            QStringLiteral(" • "), QStringLiteral(" - "),
                                            QStringLiteral(" — "), QStringLiteral(" | "),
                                            QStringLiteral(": ")};
        QStringList parts{text};
        for (const QString& sep : SEPARATORS) {
            QStringList next;
            for (const QString& p : std::as_const(parts))
                next += p.split(sep, Qt::SkipEmptyParts);
            parts = next;
        }
        static const QString MARKS = QStringLiteral("●•·★☆✓✔✗✕×+-–—:!¡?¿()[]%0123456789 ");
        for (QString p : std::as_const(parts)) {
            while (!p.isEmpty() && MARKS.contains(p.front()))
                p.remove(0, 1);
            while (!p.isEmpty() && MARKS.contains(p.back()))
                p.chop(1);
            if (!p.isEmpty())
                out.append(p);
        }
        return out;
    }

    void walk(QGraphicsItem* item, const QString& path, int other, QStringList* out) const {
        if (!item->isVisible())
            return;
        QString here = path;
        if (QGraphicsObject* object = item->toGraphicsObject()) {
            const QString name = object->objectName();
            if (_skipped.contains(name))
                return;
            here = path.isEmpty() ? name : path + QLatin1Char('/') + name;
            QString text;
            if (auto* label = qobject_cast<engine::Label*>(object))
                text = label->text();
            else if (auto* pixels = dynamic_cast<PixelText*>(object))
                text = pixels->text();
            for (const QString& piece : pieces(text)) {
                const QString n = norm(piece);
                if (_forms[other].contains(n) && !_shared.contains(n)) {
                    out->append(here + QStringLiteral(": ") + text);
                    break;
                }
            }
        }
        for (QGraphicsItem* child : item->childItems())
            walk(child, here, other, out);
    }
};
