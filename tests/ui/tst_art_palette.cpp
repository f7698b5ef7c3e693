#include "ui/art_palette.h"

#include <QtTest>

class TstArtPalette : public QObject {
    Q_OBJECT
private slots:
    void colours_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("hex");
        QTest::newRow("darkest") << "noche" << "#0d0a1f";
        QTest::newRow("box") << "caja_cafe_claro" << "#33251d";
        QTest::newRow("skin grey") << "blanco_1" << "#7c7a9c";
        QTest::newRow("white") << "blanco_4" << "#ffffff";
        QTest::newRow("malware") << "malware_3" << "#b866bf";
        QTest::newRow("ink") << "tinta" << "#3b2b22";
        QTest::newRow("moon shade") << "luna_sombra" << "#6aa6b0";
    }
    void colours() {
        QFETCH(QString, name);
        QFETCH(QString, hex);
        QCOMPARE(ArtPalette::c(name).name(), hex);
        // QColor::name() gives "#rrggbb" without the alpha, so a see-through tone would pass the
        // hex check; this line catches it.
        QCOMPARE(ArtPalette::c(name).alpha(), 255);
    }

    // Art code asks for tones by name, so the exact set of names is part of the contract.
    void name_set() {
        QCOMPARE(ArtPalette::COLORS().size(), 85);
        QVERIFY(ArtPalette::has("lima"));
        QVERIFY(!ArtPalette::has("lima_3"));
        QVERIFY(ArtPalette::has("cafe"));
        QVERIFY(!ArtPalette::has("cafe_2"));
        for (const char* family : {"verde", "rojo", "dorado", "blanco", "naranja", "negro"})
            QVERIFY2(ArtPalette::has(QStringLiteral("%1_3").arg(family)), family);
    }

    void unknown_name_is_loud() {
        // The expected warning has to be registered before the lookup that raises it. QtTest fails
        // the test if the message never comes.
        QTest::ignoreMessage(QtWarningMsg, "ArtPalette: unknown colour no_such");
        QCOMPARE(ArtPalette::c("no_such"), QColor(0xff, 0x00, 0xff));
        ArtPalette::c("no_such"); // warned once only
    }
};

// Colour values need no GUI application, so a plain QCoreApplication without a display is enough.
QTEST_GUILESS_MAIN(TstArtPalette)
#include "tst_art_palette.moc"
