/*
 * Checks that each cosmetic id has a usable display name in both languages and that no two items
 * of one kind share one. Both tests take their ids from every_item(), so an item added to the
 * catalogue or a free list is covered without a new row. The language is state of the Tr
 * singleton, so each test sets it before reading a name, and cleanupTestCase() puts the default
 * back.
 */
#include "ui/arte/cosmetic_art.h"

#include "core/cosmetics.h"
#include "engine/tr.h"

#include <QHash>
#include <QtTest>

namespace {

const QStringList LANGUAGES = {"es", "en"};

// Every item a player can own: the catalogue and the free colours, accessories and emotes.
QStringList every_item() {
    QStringList ids;
    for (const auto& item : Cosmetics::CATALOG)
        ids << QString::fromLatin1(item.id);
    // The free lists hold bare names; the prefix gives them the "kind:name" form of an id.
    for (const QString& c : Cosmetics::FREE_COLORS)
        ids << "color:" + c;
    for (const QString& a : Cosmetics::FREE_ACCESSORIES)
        ids << "accesorio:" + a;
    for (const QString& e : Cosmetics::FREE_EMOTES)
        ids << "emote:" + e;
    return ids;
}

} // namespace

class TstCosmeticNames : public QObject {
    Q_OBJECT

private slots:
    void cleanupTestCase() { engine::Tr::instance().set_language(engine::Tr::DEFAULT_LANGUAGE); }

    void every_item_has_a_name_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("id");
        for (const QString& lang : LANGUAGES)
            for (const QString& id : every_item())
                QTest::newRow(qPrintable(lang + " " + id)) << lang << id;
    }
    void every_item_has_a_name() {
        QFETCH(QString, language);
        QFETCH(QString, id);
        QVERIFY(engine::Tr::instance().set_language(language));
        const QString key = CosmeticArt::display_key(id);
        const QString name = CosmeticArt::display_name(id);
        QVERIFY2(engine::Tr::instance().has(key), qPrintable(key));
        QVERIFY(!name.isEmpty());
        // Catches a lookup that hands the key itself back as the name.
        QVERIFY2(name != key, qPrintable(key));
        QCOMPARE(name, name.trimmed());
    }

    // Items of one kind share a locker tab, so two of them with the same name could not be
    // told apart there.
    void names_differ_within_a_kind_data() {
        QTest::addColumn<QString>("language");
        for (const QString& lang : LANGUAGES)
            QTest::newRow(qPrintable(lang)) << lang;
    }
    void names_differ_within_a_kind() {
        QFETCH(QString, language);
        QVERIFY(engine::Tr::instance().set_language(language));
        QHash<QString, QString> seen; // kind + name -> id
        for (const QString& id : every_item()) {
            // The kind is part of the slot, so an accessory and an emote may share a name while
            // two colours may not.
            const QString slot = Cosmetics::kind(id) + "|" + CosmeticArt::display_name(id);
            QVERIFY2(!seen.contains(slot),
                     qPrintable(QStringLiteral("%1 and %2 are both called \"%3\"")
                                    .arg(seen.value(slot), id, CosmeticArt::display_name(id))));
            seen.insert(slot, id);
        }
    }
};

QTEST_MAIN(TstCosmeticNames)
#include "tst_cosmetic_names.moc"
