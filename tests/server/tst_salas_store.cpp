// Event-room store: validation messages, states, listing and reading the operators' file.
#include "server/salas_store.h"

#include "fixtures/stores/backends.h"

#include <QJsonDocument>
#include <QtTest>

using namespace stores;

namespace {

// A definition that passes validation as it stands: a trivia room for four, open for ten days.
// Each test changes only the fields it is about, so any problem reported comes from that change.
QJsonObject room(const QString& id = "evento-1") {
    return {{"id", id},
            {"nombre", QJsonObject{{"es", "Noche"}, {"en", "Night"}}},
            {"descripcion", QJsonObject{{"es", "Una sala"}, {"en", "A room"}}},
            {"modo", "educativo"},
            {"jugadores", 4},
            {"inicio", "2027-01-10T00:00:00Z"},
            {"fin", "2027-01-20T00:00:00Z"}};
}

// Takes the object by value, so the caller's room stays unchanged and calls can be nested to alter
// several fields. An Undefined value removes the key, which is how a row describes a definition
// that lacks a field.
QJsonObject with(QJsonObject o, const QString& key, const QJsonValue& v) {
    if (v.isUndefined())
        o.remove(key);
    else
        o.insert(key, v);
    return o;
}

// Text without a zone is parsed as local time. setTimeSpec keeps the clock reading and relabels it
// as UTC, whereas a conversion would shift it by the machine's offset and make the state edges
// depend on where the test runs.
double utc(const char* text) {
    QDateTime t = QDateTime::fromString(QString(text), Qt::ISODate);
    t.setTimeSpec(Qt::UTC);
    return double(t.toSecsSinceEpoch());
}

} // namespace

class TstSalasStore : public QObject {
    Q_OBJECT

private slots:
    void validate_data() {
        QTest::addColumn<QJsonValue>("definition");
        QTest::addColumn<QStringList>("problems");
        // Both fields have to change together: a pvp room that kept the four players of room()
        // would be a problem of its own in each row built on this one.
        const QJsonObject pvp = with(with(room(), "modo", "pvp"), "jugadores", 2);
        QTest::newRow("valid") << QJsonValue(room()) << QStringList();
        QTest::newRow("valid pvp with rules")
            << QJsonValue(with(pvp, "reglas", QJsonObject{{"rondas", 25}, {"resistencia", 20}}))
            << QStringList();
        QTest::newRow("not an object") << QJsonValue(5) << QStringList{"no es un objeto"};
        QTest::newRow("bad id") << QJsonValue(with(room(), "id", "Evento"))
                                << QStringList{"«id» debe tener de 3 a 40 letras minúsculas, números, _ o -"};
        QTest::newRow("short id") << QJsonValue(with(room(), "id", "ab"))
                                  << QStringList{"«id» debe tener de 3 a 40 letras minúsculas, números, _ o -"};
        // A name made only of spaces counts as missing, and one bad language is enough to refuse
        // the field even though the Spanish text is fine.
        QTest::newRow("blank english name")
            << QJsonValue(with(room(), "nombre", QJsonObject{{"es", "x"}, {"en", "  "}}))
            << QStringList{"«nombre» necesita «es» y «en» (hasta 40 caracteres)"};
        // 241 characters is one over the limit of 240.
        QTest::newRow("long description")
            << QJsonValue(with(room(), "descripcion",
                               QJsonObject{{"es", QString(241, 'a')}, {"en", "x"}}))
            << QStringList{"«descripcion» necesita «es» y «en» (hasta 240 caracteres)"};
        QTest::newRow("empty image") << QJsonValue(with(room(), "imagen", "")) << QStringList();
        // Ending in .png is not enough: the value must be a bare file name, so one that climbs to
        // another directory is refused.
        QTest::newRow("image path") << QJsonValue(with(room(), "imagen", "../x.png"))
                                    << QStringList{"«imagen» debe ser el nombre de un .png de assets/salas/"};
        QTest::newRow("pvp of four") << QJsonValue(with(pvp, "jugadores", 4))
                                     << QStringList{"el 1 vs 1 es de 2 jugadores"};
        QTest::newRow("trivia of two") << QJsonValue(with(room(), "jugadores", 2))
                                       << QStringList{"el educativo es de 3 o 4 jugadores"};
        // Numbers written as text are not converted. "4" gets the same message as a wrong count,
        // and the "rule as text" row below expects the same strictness for rules.
        QTest::newRow("players as text") << QJsonValue(with(room(), "jugadores", "4"))
                                         << QStringList{"el educativo es de 3 o 4 jugadores"};
        QTest::newRow("bad mode") << QJsonValue(with(room(), "modo", "otro"))
                                  << QStringList{"«modo» debe ser «educativo» o «pvp»"};
        QTest::newRow("rules not an object") << QJsonValue(with(room(), "reglas", QJsonArray()))
                                             << QStringList{"«reglas» debe ser un objeto"};
        // The message names the permitted rules of both modes, in a fixed order that this text has
        // to match.
        QTest::newRow("unknown rule")
            << QJsonValue(with(room(), "reglas", QJsonObject{{"velocidad", 1}}))
            << QStringList{"regla desconocida «velocidad» (se permiten: duracion_minutos, "
                           "probabilidad_fileless, probabilidad_especial, rondas, resistencia)"};
        // The rule itself is known and 5 is within its range of 3 to 15, so the mode is the only
        // thing wrong with it.
        QTest::newRow("rule of the other mode")
            << QJsonValue(with(pvp, "reglas", QJsonObject{{"duracion_minutos", 5}}))
            << QStringList{"la regla «duracion_minutos» es solo para el modo «educativo»"};
        QTest::newRow("rule out of range")
            << QJsonValue(with(room(), "reglas", QJsonObject{{"probabilidad_fileless", 0.06}}))
            << QStringList{"«probabilidad_fileless» debe estar entre 0.0 y 0.05"};
        QTest::newRow("rule as text")
            << QJsonValue(with(room(), "reglas", QJsonObject{{"duracion_minutos", "5"}}))
            << QStringList{"«duracion_minutos» debe estar entre 3 y 15"};
        QTest::newRow("start without Z")
            << QJsonValue(with(room(), "inicio", "2027-01-10T00:00:00"))
            << QStringList{"«inicio» y «fin» deben ser fechas como 2026-11-10T00:00:00Z"};
        // The text has the right shape, but February has no day 30. The date must exist as well as
        // match the pattern, and both failures share one message.
        QTest::newRow("impossible date")
            << QJsonValue(with(room(), "fin", "2027-02-30T00:00:00Z"))
            << QStringList{"«inicio» y «fin» deben ser fechas como 2026-11-10T00:00:00Z"};
        // The end here equals the start, which is the edge case: a room of zero length is refused,
        // so «fin» must be strictly later.
        QTest::newRow("end before start") << QJsonValue(with(room(), "fin", "2027-01-10T00:00:00Z"))
                                          << QStringList{"«fin» debe ser después de «inicio»"};
        // Validation does not stop at the first problem. The missing id is reported before the
        // mode, and with an unknown mode no message about the number of players is added.
        QTest::newRow("several problems in order")
            << QJsonValue(with(with(room(), "id", QJsonValue::Undefined), "modo", "x"))
            << QStringList{"«id» debe tener de 3 a 40 letras minúsculas, números, _ o -",
                           "«modo» debe ser «educativo» o «pvp»"};
    }
    void validate() {
        QFETCH(QJsonValue, definition);
        QFETCH(QStringList, problems);
        // The whole list is compared, so an extra, missing or reordered message fails the row as
        // much as a wrong one.
        QCOMPARE(SalasStore::validate(definition), problems);
    }

    // The rows sit on both edges of the room's window. The start second already belongs to it and
    // the end second no longer does: 23:59:59 on the 19th is active, 00:00:00 on the 20th is
    // finished.
    void states_data() {
        QTest::addColumn<double>("now");
        QTest::addColumn<QString>("state");
        QTest::newRow("before") << utc("2027-01-09T23:59:59") << "programada";
        QTest::newRow("at start") << utc("2027-01-10T00:00:00") << "activa";
        QTest::newRow("before end") << utc("2027-01-19T23:59:59") << "activa";
        QTest::newRow("at end") << utc("2027-01-20T00:00:00") << "finalizada";
    }
    void states() {
        QFETCH(double, now);
        QFETCH(QString, state);
        QCOMPARE(SalasStore::state_of(room(), now), state);
        SalasStore s;
        s.set_all({room()});
        // A finished room is left out of the list, while a scheduled one is still shown.
        QCOMPARE(s.listed(now).size(), state == "finalizada" ? 0 : 1);
    }

    void set_all_drops_invalid_and_repeated() {
        SalasStore s;
        // Expected messages must be registered before the call that logs them, and the test fails
        // if one never arrives. The number 3 has no id to show, so its warning carries a question
        // mark.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("SalasStore: \\?: no es un objeto"));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("SalasStore: evento-1: el id «evento-1» está repetido"));
        // The last room is valid alone, since three players are allowed. It is dropped only
        // because its id is already taken, and its different player count shows which of the two
        // was kept.
        s.set_all({room(), 3, with(room(), "jugadores", 3)});
        QCOMPARE(s.errors().size(), 2);
        QCOMPARE(s.find("evento-1").value("jugadores").toInt(), 4); // the first one wins
        QCOMPARE(s.find("nada"), QJsonObject());
    }

    void listed_order() {
        SalasStore s;
        // The rooms go in out of order. On 15 January those begun on the 10th and the 12th are
        // active, in that order, the one starting in February follows, and the one that ended in
        // December is gone.
        s.set_all({with(with(room("tarde"), "inicio", "2027-01-12T00:00:00Z"), "fin", "2027-03-01T00:00:00Z"),
                   with(with(room("futura"), "inicio", "2027-02-01T00:00:00Z"), "fin", "2027-03-01T00:00:00Z"),
                   room("temprana"),
                   with(with(room("vieja"), "inicio", "2026-12-01T00:00:00Z"), "fin", "2026-12-02T00:00:00Z")});
        const QJsonArray list = s.listed(utc("2027-01-15T00:00:00"));
        QStringList ids;
        for (const QJsonValue& r : list)
            ids.append(r.toObject().value("id").toString() + ":" +
                       r.toObject().value("estado").toString());
        QCOMPARE(ids, QStringList({"temprana:activa", "tarde:activa", "futura:programada"}));
        // The state depends on the time asked about, so it is added only to the listed objects and
        // never to the stored room.
        QVERIFY(!s.find("temprana").contains("estado"));
    }

    void set_docs_orders_by_key() {
        SalasStore s;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("repetido"));
        // Both rows hold the same room id, and the row keyed "b" is passed first. Row "a" still
        // wins with its four players, so duplicates are settled by key and not by the order of
        // arrival.
        s.set_docs({{"b", with(room("xyz"), "jugadores", 3)}, {"a", room("xyz")}});
        QCOMPARE(s.find("xyz").value("jugadores").toInt(), 4);
    }

    // A changed file is seen at the next request; one that is not {"salas": [...]} logs the
    // format message and keeps the rooms held.
    void refresh_reads_new_versions() {
        QTemporaryDir dir;
        const QString path = dir.filePath("salas.json");
        SalasStore s(path);
        // The file does not exist yet, and that simply means no rooms. Time 0 lies long before the
        // end of any room used here, so an empty list cannot come from rooms being finished.
        QVERIFY(s.listed(0).isEmpty());
        write_all(path, QJsonDocument(QJsonObject{{"salas", QJsonArray{room("uno")}}}).toJson());
        s.refresh();
        QVERIFY(!s.find("uno").isEmpty());
        // This is valid JSON with a good room in it, but the root is an array. The room "dos" is
        // not taken, and "uno" stays available.
        write_all(path, QJsonDocument(QJsonArray{room("dos")}).toJson());
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("SalasStore: .* no tiene el formato \\{\"salas\": \\[...\\]\\}"));
        s.refresh();
        QVERIFY(!s.find("uno").isEmpty());
        QCOMPARE(s.errors().size(), 1);
        // Text cut off halfway, as a reader might find it during a save, is handled like a wrong
        // root: a warning, and the rooms held stay.
        write_all(path, "{\"salas\": [");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no tiene el formato"));
        s.refresh();
        QVERIFY(!s.find("uno").isEmpty());
        // A good version replaces the whole set instead of adding to it, so "uno" disappears, and
        // the errors left by the earlier versions are cleared.
        write_all(path, QJsonDocument(QJsonObject{{"salas", QJsonArray{room("tres")}}}).toJson());
        s.refresh();
        QVERIFY(s.find("uno").isEmpty());
        QVERIFY(!s.find("tres").isEmpty());
        QVERIFY(s.errors().isEmpty());
        QCOMPARE(read_all(path).isEmpty(), false); // never written by the server
    }
};

QTEST_GUILESS_MAIN(TstSalasStore)
#include "tst_salas_store.moc"
