// Pictures of the plaza for a person to look at (written when ZV_SNAPSHOT_DIR is set): the
// square by day with sixteen players, and at Christmas with snow, at phone and desktop sizes in
// both languages. Each also checks that the square was built and every figure placed.
#include "plaza_stage.h"

#include "engine/label.h"
#include "engine/tr.h"
#include "ui/arte/netizen_art.h"

#include <QJsonArray>
#include <QTest>


class TestPlazaShots : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { NetizenArt::festive.clear(); }

    void the_square_data() {
        QTest::addColumn<QString>("festive");
        QTest::addColumn<QSize>("view");
        QTest::addColumn<QString>("language");
        for (const QString festive : {"dia", "navidad"})
            for (const QSize view : {QSize(1280, 720), QSize(844, 390), QSize(390, 844)})
                for (const QString language : {"es", "en"})
                    QTest::addRow("%s_%dx%d_%s", qPrintable(festive), view.width(), view.height(),
                                  qPrintable(language))
                        << festive << view << language;
    }
    void the_square() {
        QFETCH(QString, festive);
        QFETCH(QSize, view);
        QFETCH(QString, language);
        // Any event but Christmas gives the everyday square.
        NetizenArt::festive = festive == "navidad" ? festive : QStringLiteral("halloween");
        PlazaStage s(view, language, true);
        QJsonArray people{person("Ana", 300, 232, {{"color", "verde"}, {"mascota", "bichito"}})};
        const QStringList names{"Beto", "Caro", "Dani", "Eva", "Fede", "Gala", "Hugo", "Iris",
                                "Juan", "Kira", "Lalo", "Mora", "Nilo", "Olga", "Pía_99"};
        for (int i = 0; i < names.size(); ++i)
            people.append(person(names[i], 40 + 34 * i, 160 + (i * 37) % 125,
                                 {{"color", NetizenArt::COLORS[i % NetizenArt::COLORS.size()]},
                                  {"asiento", i == 4 ? 0 : -1}}));
        s.h.handle(plaza_of(1, "Ana", people));
        s.h.handle({{"t", "minijuego_records"},
                    {"tablas", QJsonObject{{"corredor", QJsonArray{QJsonObject{{"nombre", "Pía_99"}, {"puntos", 1234}},
                                                                    QJsonObject{{"nombre", "Beto"}, {"puntos", 87}}}}}}});
        s.h.advance(1.0);
        // By day the records page shows, at Christmas the greeting page.
        s.h.advance(festive == "navidad" ? 8.0 : 4.0);
        s.h.handle({{"t", "chat"}, {"plaza", 1}, {"nombre", "Beto"}, {"texto", "¿Vamos al portal? <b>ya</b>"}});
        s.h.handle({{"t", "chat"}, {"plaza", 1}, {"nombre", "Ana"}, {"frase", 1}});
        s.h.advance(0.3);
        PlazaScreen* p = s.plaza();
        QCOMPARE(p->actors.size(), 16);
        QCOMPARE(p->labels()->find<engine::Label>("LetreroSalida")->text(),
                 language == "en" ? QStringLiteral("EXIT") : QStringLiteral("SALIDA"));
        s.snapshot(QStringLiteral("plaza_%1_%2x%3_%4")
                       .arg(festive)
                       .arg(view.width())
                       .arg(view.height())
                       .arg(language));
    }
};

QTEST_MAIN(TestPlazaShots)
#include "tst_plaza_shots.moc"
