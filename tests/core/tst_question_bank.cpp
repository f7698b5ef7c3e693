/*
 * Checks how QuestionBank turns a JSON document into cards, legendaries, errors and warnings.
 * Generators build complete valid documents in memory, and small edit helpers then break one thing
 * at a time before from_data() reads the result. The broken cases compare the whole error list, so
 * the wording, the order and the absence of follow-up errors are all part of the contract. Other
 * slots read the packaged bank and fixture files from disk, or check text normalisation, the
 * distractor filter and the pools kept for each entry. No slot leaves state behind for another.
 */
#include "core/question_bank.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <functional>

namespace {

// ZV_SOURCE_DIR must be defined by the build as a string literal, since it is joined to the rest
// of the path at compile time.
const QString FIXTURES = QStringLiteral(ZV_SOURCE_DIR "/tests/fixtures/bank/");

// A card whose ids all start with "c<n>-": five definitions, four distractors of other
// concepts and one text hint. Every card of a generated bank is valid on its own.
QJsonObject card(int n, const QString& vector) {
    // The number in the prefix keeps ids apart across a whole bank: card 4 has ids from "c4-k0" to
    // "c4-p0" and the name "M4".
    const QString p = QStringLiteral("c%1-").arg(n);
    const QString name = QStringLiteral("M%1").arg(n);
    QJsonArray correctas, distractores;
    for (int k = 0; k < 5; ++k)
        correctas.append(
            QJsonObject{{"id", p + QStringLiteral("k%1").arg(k)},
                        {"texto", QStringLiteral("Definición %1 de %2").arg(k).arg(name)}});
    // One more than the three distractors that a question needs, so a test can spoil one without
    // also causing the error for too few. The texts differ from the definitions and the concepts
    // differ from the card's name, which the reader checks as well.
    for (int d = 0; d < 4; ++d)
        distractores.append(
            QJsonObject{{"id", p + QStringLiteral("d%1").arg(d)},
                        {"texto", QStringLiteral("Otra cosa %1 junto a %2").arg(d).arg(name)},
                        {"concepto_descrito", QStringLiteral("Concepto %1").arg(d)}});
    // The value 3 is allowed in format 5, and "vectores" includes the principal vector as that
    // format demands.
    return QJsonObject{
        {"malware", name},
        {"vector", vector},
        {"vectores", QJsonArray{vector}},
        {"puntos_iniciales", 3},
        {"correctas", correctas},
        {"distractores", distractores},
        {"pistas", QJsonArray{QJsonObject{{"id", p + "p0"}, {"texto", "Una pista"}}}}};
}

// The smallest legendary that reads without errors: one definition, three distractors and a hint.
// It has no vector and no points. The prefix must differ from those of the cards and of other
// legendaries, because ids are unique across the bank.
QJsonObject legendary(const QString& name, const QString& prefix) {
    return QJsonObject{
        {"malware", name},
        {"legendaria", true},
        {"correctas", QJsonArray{QJsonObject{{"id", prefix + "k0"}, {"texto", "La definición"}}}},
        {"distractores",
         QJsonArray{
             QJsonObject{{"id", prefix + "d0"}, {"texto", "Uno"}, {"concepto_descrito", "A"}},
             QJsonObject{{"id", prefix + "d1"}, {"texto", "Dos"}, {"concepto_descrito", "B"}},
             QJsonObject{{"id", prefix + "d2"}, {"texto", "Tres"}, {"concepto_descrito", "C"}}}},
        {"pistas", QJsonArray{QJsonObject{{"id", prefix + "p0"}, {"texto", "Pista"}}}}};
}

// Cards 4v..4v+3 have vector v: card 0-3 "Red", 4-7 "Sistema operativo" and so on.
QJsonObject valid_v5() {
    // Integer division puts four cards in a row on each vector: 0 to 3 get the first, and 24 to 27
    // the seventh. The rows below rely on this to know which vector falls short when a card is
    // rejected.
    QJsonArray list;
    for (int n = 0; n < 28; ++n)
        list.append(card(n, QuestionBank::PRINCIPAL_VECTORS.at(n / 4)));
    return QJsonObject{{"formato", 5}, {"conceptos", list}};
}

QJsonObject valid_v4() {
    QJsonArray list;
    // Twenty cards over five vectors, four each. The document has no "formato" key, and a bank
    // without it is read as format 4.
    for (int n = 0; n < 20; ++n) {
        QJsonObject c = card(n, QuestionBank::VECTORS.at(n / 4));
        // Text in place of a list would be an error in format 5. Here it proves that the field is
        // not looked at.
        c.insert("vectores", "ignorado en el formato 4");
        // Allowed in format 4 and refused in format 5, where a row of the broken documents uses
        // the same number.
        c.insert("puntos_iniciales", 9);
        list.append(c);
    }
    return QJsonObject{{"conceptos", list}};
}

using Edit = std::function<void(QJsonObject&)>;

// Applies an edit to card n of the document's list.
QJsonObject with_card(QJsonObject doc, int n, const Edit& edit) {
    // The document comes in by value, so the caller's own stays unchanged. JSON elements are read
    // out as copies, so the card must be written back into the list and the list into the
    // document, or the edit is lost.
    QJsonArray list = doc["conceptos"].toArray();
    QJsonObject c = list[n].toObject();
    edit(c);
    list[n] = c;
    doc["conceptos"] = list;
    return doc;
}

// Adds an entry after the existing ones. In a valid format 5 document it gets index 28, the number
// seen in the expected messages.
QJsonObject appended(QJsonObject doc, const QJsonValue& item) {
    QJsonArray list = doc["conceptos"].toArray();
    list.append(item);
    doc["conceptos"] = list;
    return doc;
}

// Edits element i of array `key` of a record.
void edit_item(QJsonObject& record, const QString& key, int i, const Edit& edit) {
    // Changes the record in place, unlike with_card, and writes back at both levels for the same
    // reason. Element i must exist.
    QJsonArray items = record[key].toArray();
    QJsonObject item = items[i].toObject();
    edit(item);
    items[i] = item;
    record[key] = items;
}

// The closing error of most rows: a rejected card among 0 to 3 leaves its vector one short. It
// comes last because vectors are counted after all cards have been read.
const QString RED_3 = QStringLiteral("El vector «Red» debe tener 4 cartas y tiene 3.");

} // namespace

// The large table in broken_documents_data feeds broken_documents. The later slots look at what a
// readable bank holds.
class TstQuestionBank : public QObject {
    Q_OBJECT
private slots:
    void generated_documents_are_valid() {
        // Must pass before the broken rows mean anything: they blame an error on their single
        // edit, which holds only if the unedited documents have none.
        const QuestionBank v5 = QuestionBank::from_data(valid_v5());
        QCOMPARE(v5.errors(), QStringList());
        QCOMPARE(v5.format(), 5);
        QCOMPARE(v5.vectors(), QuestionBank::PRINCIPAL_VECTORS);
        QCOMPARE(v5.concepts().size(), 28);
        const QuestionBank v4 = QuestionBank::from_data(valid_v4());
        QCOMPARE(v4.errors(), QStringList());
        QCOMPARE(v4.format(), 4);
        // The format chooses the list of vectors, and the two formats have different ones.
        QCOMPARE(v4.vectors(), QuestionBank::VECTORS);
        // Format 4 never reads `vectores`: the card's list is its one vector.
        QCOMPARE(v4.concept_entry("M0").vectores, QStringList{"Correo electrónico"});
        QCOMPARE(v4.concept_entry("M0").puntos_iniciales, 9);
    }

    void packaged_bank_is_valid() {
        const QuestionBank bank = QuestionBank::load_from_file();
        // Prints every error before the comparison, which on failure shows only the first
        // difference between two lists.
        for (const QString& e : bank.errors())
            qWarning().noquote() << e;
        QCOMPARE(bank.errors(), QStringList());
        QCOMPARE(bank.warnings(), QStringList());
        QCOMPARE(bank.format(), 5);
        QCOMPARE(bank.concepts().size(), QuestionBank::CARD_COUNT_V5);
        // Compares lists, so the packaged file must have the legendaries in the same order as the
        // constant, not just the same names.
        QCOMPARE(bank.legendary_names(), QuestionBank::LEGENDARIES);
        // Counted by principal vector, so secondary vectors do not add to the total.
        QHash<QString, int> per_vector;
        for (const BankEntry& e : bank.concepts()) {
            per_vector[e.vector] += 1;
            // Room for different questions: more safe distractors than a question needs.
            QVERIFY2(QuestionBank::safe_distractors(e).size() >
                         QuestionBank::DISTRACTORS_PER_QUESTION,
                     qPrintable(e.malware));
            QVERIFY2(!e.pistas.isEmpty(), qPrintable(e.malware));
        }
        for (const QString& v : QuestionBank::PRINCIPAL_VECTORS)
            QCOMPARE(per_vector.value(v), QuestionBank::CARDS_PER_VECTOR);
        // A legendary may have just the minimum of three, while the cards above need more than a
        // question uses.
        for (const QString& name : bank.legendary_names())
            QVERIFY(QuestionBank::safe_distractors(bank.legendary(name)).size() >= 3);
    }

    void broken_documents_data() {
        QTest::addColumn<QJsonValue>("doc");
        QTest::addColumn<QStringList>("expected");
        // Errors about a card start with its position in the list and, once it is known, its name.
        const QString m0 = QStringLiteral("conceptos[0] (M0)");

        // A root of the wrong type stops the reading, so one error is all there is. The same holds
        // for the missing list and for a bad format below.
        QTest::newRow("root array") << QJsonValue(QJsonArray{valid_v5()})
                                    << QStringList{"La raíz del banco debe ser un objeto JSON."};
        QTest::newRow("no list") << QJsonValue(QJsonObject{{"formato", 5}})
                                 << QStringList{"Falta la lista «conceptos»."};
        QJsonObject doc = valid_v5();
        // The digit is right but the type is not: text is never converted to a number.
        doc["formato"] = "5";
        QTest::newRow("format as text")
            << QJsonValue(doc) << QStringList{"«formato» debe ser 4 o 5."};
        doc["formato"] = 6;
        QTest::newRow("format 6") << QJsonValue(doc) << QStringList{"«formato» debe ser 4 o 5."};

        QJsonObject short_doc = valid_v5();
        QJsonArray list = short_doc["conceptos"].toArray();
        // Card 27 is the last of the seventh vector, so the total and that vector are both short.
        // The total counts the entries of the list: rows with 28 entries, one of them rejected, do
        // not report it.
        list.removeAt(27);
        short_doc["conceptos"] = list;
        QTest::newRow("27 cards")
            << QJsonValue(short_doc)
            << QStringList{"El banco debe tener 28 conceptos y tiene 27.",
                           "El vector «Correo electrónico» debe tener 4 cartas y tiene 3."};

        list = valid_v5()["conceptos"].toArray();
        // The bad entry still counts towards the 28, so only its vector is reported as short.
        list[2] = 17;
        QTest::newRow("not an object")
            << QJsonValue(QJsonObject{{"formato", 5}, {"conceptos", list}})
            << QStringList{"conceptos[2] no es un objeto.", RED_3};

        // Names are trimmed before the check, so blanks count as no name. The message has no name
        // in brackets because there is none to show.
        QTest::newRow("no name") << QJsonValue(with_card(valid_v5(), 1, [](QJsonObject& c) {
            c["malware"] = "   ";
        })) << QStringList{"conceptos[1] no tiene «malware».", RED_3};

        // The renamed card keeps its own ids, so only the name clashes.
        QTest::newRow("repeated name")
            << QJsonValue(with_card(valid_v5(), 4, [](QJsonObject& c) { c["malware"] = " M0 "; }))
            << QStringList{"El malware «M0» está repetido.",
                           "El vector «Sistema operativo» debe tener 4 cartas y tiene 3."};

        // «Redes sociales» is known and may stand in "vectores", but it cannot be a card's main
        // vector. The list here includes it, so the wrong principal is the one thing reported
        // about the card.
        QTest::newRow("secondary vector as principal")
            << QJsonValue(with_card(valid_v5(), 0,
                                    [](QJsonObject& c) {
                                        c["vector"] = "Redes sociales";
                                        c["vectores"] = QJsonArray{"Redes sociales", "Red"};
                                    }))
            << QStringList{m0 + ": «Redes sociales» no es un vector principal (Red, Sistema "
                                "operativo, USB, Web, Aplicaciones móviles, Navegador, Correo "
                                "electrónico).",
                           RED_3};

        // The first "Web" passes, the second is a repeat, "Marte" is unknown and the number is
        // reported as text. With "Red" missing as well, one list gives four errors in order.
        QTest::newRow("vectores bad items")
            << QJsonValue(with_card(valid_v5(), 0,
                                    [](QJsonObject& c) {
                                        c["vectores"] = QJsonArray{"Web", "Web", "Marte", 3};
                                    }))
            << QStringList{m0 + ": «vectores» tiene un vector desconocido o repetido «Web».",
                           m0 + ": «vectores» tiene un vector desconocido o repetido «Marte».",
                           m0 + ": «vectores» tiene un vector desconocido o repetido «3».",
                           m0 + ": «vectores» tiene que incluir su vector principal «Red».", RED_3};

        // Without the list the check for the principal vector still runs, so a single removal
        // gives two errors.
        QTest::newRow("vectores not a list")
            << QJsonValue(with_card(valid_v5(), 0, [](QJsonObject& c) { c.remove("vectores"); }))
            << QStringList{m0 + ": «vectores» debe ser una lista con al menos un vector.",
                           m0 + ": «vectores» tiene que incluir su vector principal «Red».", RED_3};

        QTest::newRow("points of format 4 in format 5")
            << QJsonValue(
                   with_card(valid_v5(), 0, [](QJsonObject& c) { c["puntos_iniciales"] = 9; }))
            << QStringList{m0 + ": «puntos_iniciales» debe ser uno de [3, 4, 5, 7].", RED_3};

        // The value would be right as a number; as text it is refused with the same message as a
        // wrong number.
        QTest::newRow("points as text") << QJsonValue(with_card(valid_v5(), 0, [](QJsonObject& c) {
            c["puntos_iniciales"] = "3";
        })) << QStringList{m0 + ": «puntos_iniciales» debe ser uno de [3, 4, 5, 7].", RED_3};

        // Element 1 has only blanks as text and element 2 is no object. Both are dropped before
        // counting, so 5 - 2 = 3 definitions remain and the count is reported too.
        QTest::newRow("bad definitions")
            << QJsonValue(with_card(valid_v5(), 0,
                                    [](QJsonObject& c) {
                                        QJsonArray k = c["correctas"].toArray();
                                        k[1] = QJsonObject{{"id", "x"}, {"texto", "  "}};
                                        k[2] = "texto suelto";
                                        c["correctas"] = k;
                                    }))
            << QStringList{m0 + ": «correctas» tiene un elemento sin «id» o sin «texto».",
                           m0 + ": «correctas» tiene un elemento que no es un objeto.",
                           m0 + ": debe tener 5 definiciones correctas y tiene 3.", RED_3};

        // A number in place of the list is treated as a missing list, and the count of definitions
        // then reports 0.
        QTest::newRow("no definitions list")
            << QJsonValue(with_card(valid_v5(), 0, [](QJsonObject& c) { c["correctas"] = 5; }))
            << QStringList{m0 + ": falta la lista «correctas».",
                           m0 + ": debe tener 5 definiciones correctas y tiene 0.", RED_3};

        // Two faults in one card: an object where the help list of definition 0 should be, and a
        // help text in definition 1 that uses the id of a distractor.
        QTest::newRow("help texts")
            << QJsonValue(with_card(valid_v5(), 0,
                                    [](QJsonObject& c) {
                                        edit_item(c, "correctas", 0, [](QJsonObject& k) {
                                            k["ayudas"] = QJsonObject{};
                                        });
                                        edit_item(c, "correctas", 1, [](QJsonObject& k) {
                                            k["ayudas"] = QJsonArray{
                                                QJsonObject{{"id", "c0-d0"}, {"texto", "Ayuda"}}};
                                        });
                                    }))
            // The help text takes the id first; the distractor that owned it is the repeat.
            << QStringList{m0 + ": falta la lista «ayudas de c0-k0».",
                           m0 + ": el id «c0-d0» está repetido.", RED_3};

        // Ids are unique across the bank, not just inside a card. Card 0 is read first and keeps
        // the id. Card 1 loses one distractor of four, which still leaves enough, so no count
        // error follows.
        QTest::newRow("id of an earlier card")
            << QJsonValue(with_card(valid_v5(), 1,
                                    [](QJsonObject& c) {
                                        edit_item(c, "distractores", 3,
                                                  [](QJsonObject& d) { d["id"] = "c0-d3"; });
                                    }))
            << QStringList{"conceptos[1] (M1): el id «c0-d3» está repetido.", RED_3};

        // The dropped distractor keeps its id taken: the next card cannot reuse it.
        QJsonObject undescribed = with_card(valid_v5(), 0, [](QJsonObject& c) {
            edit_item(c, "distractores", 1, [](QJsonObject& d) { d.remove("concepto_descrito"); });
        });
        undescribed = with_card(undescribed, 1, [](QJsonObject& c) {
            edit_item(c, "distractores", 0, [](QJsonObject& d) { d["id"] = "c0-d1"; });
        });
        QTest::newRow("distractor without concept")
            << QJsonValue(undescribed)
            << QStringList{m0 + ": el distractor «c0-d1» no dice qué concepto describe.",
                           "conceptos[1] (M1): el id «c0-d1» está repetido.",
                           "El vector «Red» debe tener 4 cartas y tiene 2."};

        // Texts are compared without regard to case or extra blanks: the distractor equals
        // "Definición 4 de M0" once normalised. Clashes among definitions are reported before
        // those with distractors, whatever the order of the edits.
        QTest::newRow("same text as a definition")
            << QJsonValue(with_card(valid_v5(), 0,
                                    [](QJsonObject& c) {
                                        edit_item(c, "distractores", 2, [](QJsonObject& d) {
                                            d["texto"] = "  DEFINICIÓN 4   de  m0 ";
                                        });
                                        edit_item(c, "correctas", 1, [](QJsonObject& k) {
                                            k["texto"] = "Definición 0 de M0";
                                        });
                                    }))
            << QStringList{m0 + ": «c0-k0» y «c0-k1» tienen el mismo texto.",
                           m0 + ": «c0-k4» y «c0-d2» tienen el mismo texto.", RED_3};

        // A distractor that describes the card's own malware would be another right answer, so it
        // rejects the card even though its text differs from all the definitions.
        QTest::newRow("describes itself")
            << QJsonValue(with_card(valid_v5(), 0,
                                    [](QJsonObject& c) {
                                        edit_item(c, "distractores", 0, [](QJsonObject& d) {
                                            d["concepto_descrito"] = "M0";
                                        });
                                    }))
            << QStringList{m0 + ": el distractor «c0-d0» describe al mismo malware (sería otra "
                                "respuesta correcta).",
                           RED_3};

        // Every exclusion is reported; the safe-distractor count is not reached.
        QTest::newRow("all excluded")
            << QJsonValue(with_card(valid_v5(), 0,
                                    [](QJsonObject& c) {
                                        c["distractores_excluidos"] =
                                            QJsonArray{QJsonObject{{"id", "c0-d0"}},
                                                       QJsonObject{{"id", "c0-d1"}},
                                                       QJsonObject{{"id", "c0-d2"}},
                                                       QJsonObject{{"id", "c0-d3"}}};
                                    }))
            << QStringList{m0 + ": el distractor «c0-d0» está excluido pero sigue en la lista de "
                                "distractores.",
                           m0 + ": el distractor «c0-d1» está excluido pero sigue en la lista de "
                                "distractores.",
                           m0 + ": el distractor «c0-d2» está excluido pero sigue en la lista de "
                                "distractores.",
                           m0 + ": el distractor «c0-d3» está excluido pero sigue en la lista de "
                                "distractores.",
                           RED_3};

        // An excluded id that matches no distractor is accepted, as "otro" shows. The bare text
        // and the object without "id" each give the same error.
        QTest::newRow("exclusions malformed")
            << QJsonValue(with_card(valid_v5(), 0,
                                    [](QJsonObject& c) {
                                        c["distractores_excluidos"] =
                                            QJsonArray{QJsonObject{{"id", "otro"}}, "c0-d0",
                                                       QJsonObject{{"nota", "x"}}};
                                    }))
            << QStringList{m0 + ": hay un distractor excluido sin «id».",
                           m0 + ": hay un distractor excluido sin «id».", RED_3};

        QTest::newRow("exclusions not a list")
            << QJsonValue(with_card(valid_v5(), 0,
                                    [](QJsonObject& c) { c["distractores_excluidos"] = "c0-d0"; }))
            << QStringList{m0 + ": «distractores_excluidos» debe ser una lista.", RED_3};

        // Taking two of the four distractors leaves 2, one fewer than a question needs.
        QTest::newRow("too few safe distractors")
            << QJsonValue(with_card(valid_v5(), 0,
                                    [](QJsonObject& c) {
                                        QJsonArray d = c["distractores"].toArray();
                                        d.removeLast();
                                        d.removeLast();
                                        c["distractores"] = d;
                                    }))
            << QStringList{
                   m0 + ": tiene menos de 3 distractores seguros; no se pueden armar preguntas.",
                   RED_3};

        // A missing list is reported once; the count of usable distractors adds nothing to it.
        QTest::newRow("no distractor list")
            << QJsonValue(
                   with_card(valid_v5(), 0, [](QJsonObject& c) { c.remove("distractores"); }))
            << QStringList{m0 + ": falta la lista «distractores».", RED_3};

        // A hint field of the wrong type is an error, while a card with no hint field just gets a
        // warning, as warnings_keep_the_bank_valid shows.
        QTest::newRow("hints not a list")
            << QJsonValue(with_card(valid_v5(), 0, [](QJsonObject& c) { c["pistas"] = "pista"; }))
            << QStringList{m0 + ": «pistas» debe ser una lista.", RED_3};

        // Each hint reports its first failing check only.
        QTest::newRow("bad hints")
            << QJsonValue(with_card(
                   valid_v5(), 0,
                   [](QJsonObject& c) {
                       // Ten hints give eight errors. The first h5 and the second h1 are accepted.
                       // Between h3 and h5 only the ":/" at the start of the asset differs, so an
                       // image path must be a Qt resource path.
                       c["pistas"] = QJsonArray{
                           7, QJsonObject{{"texto", "sin id"}},
                           QJsonObject{{"id", "c0-k2"}, {"texto", "id de una definición"}},
                           QJsonObject{{"id", "h1"}, {"modalidad", "audio"}},
                           QJsonObject{{"id", "h2"}, {"modalidad", "texto"}, {"texto", " "}},
                           QJsonObject{
                               {"id", "h3"}, {"modalidad", "imagen"}, {"asset", "assets/x.png"}},
                           QJsonObject{{"id", "h4"}, {"modalidad", "imagen"}},
                           QJsonObject{
                               {"id", "h5"}, {"modalidad", "imagen"}, {"asset", ":/assets/x.png"}},
                           // h1 failed, so its id was never taken.
                           QJsonObject{{"id", "h1"}, {"texto", "bien"}},
                           QJsonObject{{"id", "h5"}, {"texto", "repetida"}}};
                   }))
            << QStringList{m0 + ": «pistas» tiene un elemento que no es un objeto.",
                           m0 + ": hay una pista sin «id».",
                           m0 + ": el id «c0-k2» está repetido.",
                           m0 + ": la pista «h1» tiene una modalidad desconocida «audio».",
                           m0 + ": la pista «h2» es de texto y está sin «texto».",
                           m0 + ": la pista «h3» es de imagen y está sin «asset».",
                           m0 + ": la pista «h4» es de imagen y está sin «asset».",
                           m0 + ": el id «h5» está repetido.",
                           RED_3};

        // Names outside the fixed five are refused. The legendary does not count among the 28
        // cards, so no error about the total or a vector follows.
        QTest::newRow("bad legendary name")
            << QJsonValue(appended(valid_v5(), legendary("Zeus", "z-")))
            << QStringList{"conceptos[28] (Zeus): las cartas legendarias son Fileless, AV Killer, "
                           "Clipper, Jackware, Loader."};

        // One definition is enough for a legendary where a card needs five, but an empty list is
        // refused.
        QJsonObject empty_legend = legendary("Loader", "l-");
        empty_legend["correctas"] = QJsonArray{};
        QTest::newRow("legendary without definitions")
            << QJsonValue(appended(valid_v5(), empty_legend))
            << QStringList{"conceptos[28] (Loader): necesita al menos una definición correcta."};

        // Different prefixes keep the ids apart, so the repeated name is the only clash.
        QTest::newRow("legendary twice")
            << QJsonValue(appended(appended(valid_v5(), legendary("Clipper", "a-")),
                                   legendary("Clipper", "b-")))
            << QStringList{"La carta legendaria «Clipper» está dos veces."};

        // The legendary at the end of the list is read before every card, so the card is the
        // one whose id is repeated.
        QJsonObject first = legendary("Jackware", "j-");
        // Gives the legendary an id that card 0 also uses. Card 0 loses that definition and
        // reports 4 of 5.
        first["correctas"] = QJsonArray{QJsonObject{{"id", "c0-k0"}, {"texto", "Definición"}}};
        QTest::newRow("legendaries read first")
            << QJsonValue(appended(valid_v5(), first))
            << QStringList{m0 + ": el id «c0-k0» está repetido.",
                           m0 + ": debe tener 5 definiciones correctas y tiene 4.", RED_3};

        QJsonObject twice = appended(valid_v5(), legendary("Fileless", "f-"));
        QJsonObject outside = legendary("Fileless", "g-");
        // The object under "fileless" needs no "legendaria" mark: its place in the document is
        // enough to have it read as a legendary.
        outside.remove("legendaria");
        twice["fileless"] = outside;
        QTest::newRow("fileless twice")
            << QJsonValue(twice)
            << QStringList{"Fileless está dos veces (en «conceptos» y en «fileless»)."};

        // A key that is present with the wrong type is an error, whereas documents without the key
        // are valid.
        QJsonObject bad_outside = valid_v5();
        bad_outside["fileless"] = QJsonArray{};
        QTest::newRow("fileless not an object")
            << QJsonValue(bad_outside) << QStringList{"fileless no es un objeto."};

        // "Red" belongs to format 5 only. Card 0 of the format 4 document had "Correo
        // electrónico", so that vector comes out short.
        QTest::newRow("format 4 unknown vector")
            << QJsonValue(with_card(valid_v4(), 0, [](QJsonObject& c) { c["vector"] = "Red"; }))
            << QStringList{"conceptos[0] (M0): vector desconocido «Red».",
                           "El vector «Correo electrónico» debe tener 4 cartas y tiene 3."};
    }

    void broken_documents() {
        QFETCH(QJsonValue, doc);
        QFETCH(QStringList, expected);
        const QuestionBank bank = QuestionBank::from_data(doc);
        // Compares the complete list in order: a missing, an extra or a moved message fails the
        // row.
        QCOMPARE(bank.errors(), expected);
        QVERIFY(!bank.is_valid());
    }

    void rejected_card_is_absent() {
        const QuestionBank bank = QuestionBank::from_data(
            with_card(valid_v5(), 2, [](QJsonObject& c) { c["puntos_iniciales"] = 6; }));
        QCOMPARE(bank.concepts().size(), 27);
        QVERIFY(bank.concept_entry("M2").is_empty());
        QCOMPARE(bank.concept_entry("M3").malware, QString("M3"));
    }

    void legendaries_and_lookups() {
        // Two legendaries in the list and one in the root object, so both places are read in a
        // single bank.
        QJsonObject doc = appended(appended(valid_v5(), legendary("Clipper", "a-")),
                                   legendary("AV Killer", "b-"));
        QJsonObject outside = legendary("Fileless", "f-");
        outside["legendaria"] = false; // not read for the root object
        doc["fileless"] = outside;
        doc["formato"] = 5.9; // counts by its integer part
        const QuestionBank bank = QuestionBank::from_data(doc);
        QCOMPARE(bank.errors(), QStringList());
        QCOMPARE(bank.format(), 5);
        QCOMPARE(bank.concepts().size(), 28);
        // Names come in reading order, first those in the list and then the one from the root
        // object.
        QCOMPARE(bank.legendary_names(), (QStringList{"Clipper", "AV Killer", "Fileless"}));
        QVERIFY(bank.has_legendary("Fileless"));
        QVERIFY(!bank.has_legendary("Loader"));
        // legendary() writes no points, so these numbers come from the reader itself, by name.
        QCOMPARE(bank.legendary("Clipper").puntos_iniciales, 5);
        QCOMPARE(bank.legendary("AV Killer").puntos_iniciales, 4);
        QCOMPARE(bank.legendary("Fileless").puntos_iniciales, 3);
        QCOMPARE(bank.legendary("Clipper").vector, QString());
        QVERIFY(bank.legendary("Clipper").vectores.isEmpty());
        // entry_for() finds cards and legendaries alike. concept_entry() and legendary() each
        // answer for their own kind and give an empty entry for the other.
        QCOMPARE(bank.entry_for("Clipper").malware, QString("Clipper"));
        QCOMPARE(bank.entry_for("M5").malware, QString("M5"));
        QVERIFY(bank.entry_for("Nada").is_empty());
        QVERIFY(bank.concept_entry("Clipper").is_empty());
        QVERIFY(bank.legendary("M5").is_empty());

        // The specs describe the ordinary cards alone: the three legendaries of this document are
        // not among the 28.
        const QList<CardSpec> specs = bank.card_specs();
        QCOMPARE(specs.size(), 28);
        QCOMPARE(specs.at(5).malware, QString("M5"));
        QCOMPARE(specs.at(5).vector, QString("Sistema operativo"));
        QCOMPARE(specs.at(5).vectores, QStringList{"Sistema operativo"});
        QCOMPARE(specs.at(5).puntos, 3);
    }

    void secondary_vector_and_entry_fields() {
        const QuestionBank bank =
            QuestionBank::from_data(with_card(valid_v5(), 0, [](QJsonObject& c) {
                c["vectores"] = QJsonArray{"Red", "Redes sociales"};
                // Fractions are cut, not rounded: 7.8 is read as 7, which is an allowed value.
                c["puntos_iniciales"] = 7.8;
                edit_item(c, "correctas", 0, [](QJsonObject& k) {
                    // Blanks around a text are removed on reading, for definitions, help texts and
                    // hints alike.
                    k["texto"] = "  con blancos  ";
                    k["ayudas"] = QJsonArray{QJsonObject{{"id", "a0"}, {"texto", " Ayuda "}}};
                });
                // The hint has no "modalidad" and is read as a text hint.
                c["pistas"] =
                    QJsonArray{QJsonObject{{"id", "h"}, {"tipo", "ejemplo"}, {"texto", " Pista "}}};
            }));
        QCOMPARE(bank.errors(), QStringList());
        const BankEntry& e = bank.concept_entry("M0");
        QCOMPARE(e.vectores, (QStringList{"Red", "Redes sociales"}));
        QCOMPARE(e.puntos_iniciales, 7);
        QCOMPARE(e.correctas.at(0).texto, QString("con blancos"));
        QCOMPARE(e.correctas.at(0).ayudas.size(), 1);
        QCOMPARE(e.correctas.at(0).ayudas.at(0).texto, QString("Ayuda"));
        QCOMPARE(e.pistas.at(0).modalidad, QString("texto"));
        QCOMPARE(e.pistas.at(0).tipo, QString("ejemplo"));
        QCOMPARE(e.pistas.at(0).texto, QString("Pista"));
        QCOMPARE(e.distractores.at(2).concepto_descrito, QString("Concepto 2"));
    }

    void warnings_keep_the_bank_valid() {
        // Card 0 loses its hints and only definition 0 gets a help text, so the warning counts the
        // other 4 of 5.
        QJsonObject doc = with_card(valid_v5(), 0, [](QJsonObject& c) {
            c.remove("pistas");
            edit_item(c, "correctas", 0, [](QJsonObject& k) {
                k["ayudas"] = QJsonArray{QJsonObject{{"id", "a0"}, {"texto", "Ayuda"}}};
            });
        });
        // Card 1 has an image hint and nothing else. The reader accepts the asset by the form of
        // its path and warns that the picture itself has to exist.
        doc = with_card(doc, 1, [](QJsonObject& c) {
            c["pistas"] = QJsonArray{QJsonObject{
                {"id", "img"}, {"modalidad", "imagen"}, {"asset", ":/assets/pistas/x.png"}}};
        });
        // The other 26 cards have a text hint and give no warning, so the list holds exactly these
        // two.
        const QuestionBank bank = QuestionBank::from_data(doc);
        QCOMPARE(bank.errors(), QStringList());
        QVERIFY(bank.is_valid());
        QCOMPARE(bank.warnings(),
                 (QStringList{"conceptos[0] (M0): 4 de 5 definiciones no tienen pistas; Ayuda no "
                              "se podrá usar con ellas.",
                              "conceptos[1] (M1): solo tiene pistas de imagen; Ayuda depende de "
                              "que existan sus ilustraciones."}));
    }

    void files_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("error");
        // The message repeats the full path, so it is built here from the same prefix.
        QTest::newRow("missing") << FIXTURES + "no_existe.json"
                                 << "No existe el archivo del banco: " + FIXTURES +
                                        "no_existe.json";
        // Only the start of the message is given, since the parser's own text follows the line
        // number.
        QTest::newRow("syntax") << FIXTURES + "sintaxis_rota.json"
                                << "El banco no es JSON válido (línea 4): ";
        QTest::newRow("scalar root") << FIXTURES + "raiz_texto.json"
                                     << "La raíz del banco debe ser un objeto JSON.";
    }

    void files() {
        QFETCH(QString, path);
        QFETCH(QString, error);
        const QuestionBank bank = QuestionBank::load_from_file(path);
        // A file that cannot be read gives exactly one error and an empty bank; no messages about
        // missing cards follow.
        QCOMPARE(bank.errors().size(), 1);
        QVERIFY2(bank.errors().at(0).startsWith(error), qPrintable(bank.errors().at(0)));
        QVERIFY(bank.concepts().isEmpty());
        QVERIFY(bank.legendary_names().isEmpty());
    }

    void normalize_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // A tab, a line break and a run of spaces each become one space, and the ends are trimmed.
        QTest::newRow("blanks") << "  Un   texto\t con\nblancos "
                                << "un texto con blancos";
        // Letters become lower case but keep their accents, so two texts that differ in an accent
        // remain different.
        QTest::newRow("accents") << "ÁRBOL Ñandú"
                                 << "árbol ñandú";
        QTest::newRow("empty") << "   "
                               << "";
    }

    void normalize() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(QuestionBank::normalize(text), expected);
    }

    // The generator filters distractors itself, also for entries that never went through the
    // reader.
    void safe_distractors_filter() {
        // Filled in by hand with one distractor per reason for exclusion, plus two good ones.
        BankEntry e;
        e.malware = "Gusano";
        e.correctas = {{"k0", "Se copia solo por la red", {}}};
        // d1 equals the definition after normalising, and d2 describes the card's own malware. d0
        // and d3 should remain, in their original order.
        e.distractores = {{"d0", "Cifra archivos", "Ransomware"},
                          {"d1", "se copia  SOLO por la red", "Otro"},
                          {"d2", "Se propaga solo", "Gusano"},
                          {"d3", "Espía lo que tecleas", "Keylogger"},
                          {"d4", "Muestra anuncios", "Adware"}};
        // The blanks around the id show that it is trimmed before the comparison, so d4 is
        // excluded.
        e.distractores_excluidos = QJsonArray{QJsonObject{{"id", " d4 "}}};
        const QList<BankDistractor> safe = QuestionBank::safe_distractors(e);
        QCOMPARE(safe.size(), 2);
        QCOMPARE(safe.at(0).id, QString("d0"));
        QCOMPARE(safe.at(1).id, QString("d3"));
    }

    // The per-entry pools are worked out once at reading and must still answer for a copy
    // that outlived the bank it came from.
    void pools_survive_copy() {
        // Declared outside the inner block so that the bank it is copied from is destroyed before
        // the first lookup. A pool that pointed into the old bank would be left dangling.
        QuestionBank copy;
        {
            // Card 0: a distractor with a character outside the basic plane and two
            // distractors of the same concept.
            const QuestionBank read =
                QuestionBank::from_data(with_card(valid_v5(), 0, [](QJsonObject& c) {
                    edit_item(c, "distractores", 1, [](QJsonObject& d) {
                        d["texto"] = QStringLiteral("Roba \U0001F511 claves");
                    });
                    // Distractor 3 now shares its concept with distractor 0. Both stay in the
                    // pool, so equal concepts can be tested below.
                    edit_item(c, "distractores", 3,
                              [](QJsonObject& d) { d["concepto_descrito"] = "Concepto 0"; });
                }));
            QVERIFY2(read.is_valid(), qPrintable(read.errors().join('\n')));
            copy = read;
        }
        // An unknown name gives an empty pool, so callers may ask without checking first.
        QVERIFY(copy.pool_for("No existe").distractors.isEmpty());
        for (const BankEntry& e : copy.concepts()) {
            const QuestionBank::Pool& pool = copy.pool_for(e.malware);
            const QList<BankDistractor> safe = QuestionBank::safe_distractors(e);
            // The three lists run in parallel: position i in each belongs to the same distractor,
            // in the order that safe_distractors() gives.
            QCOMPARE(pool.distractors.size(), safe.size());
            QCOMPARE(pool.lengths.size(), safe.size());
            QCOMPARE(pool.concepts.size(), safe.size());
            for (qsizetype i = 0; i < safe.size(); ++i) {
                QCOMPARE(pool.distractors.at(i).id, safe.at(i).id);
                // Checks each pair, since what matters about the stored concepts is whether two of
                // them are equal and not which value stands for which concept.
                for (qsizetype j = 0; j < safe.size(); ++j)
                    QCOMPARE(pool.concepts.at(i) == pool.concepts.at(j),
                             safe.at(i).concepto_descrito == safe.at(j).concepto_descrito);
            }
            QCOMPARE(pool.correct_lengths.size(), e.correctas.size());
        }
        const QuestionBank::Pool& first = copy.pool_for("M0");
        // Lengths count characters and not UTF-16 units: 4 + 1 + 1 + 1 + 6 = 13, where size() on
        // the same text gives 14.
        QCOMPARE(first.lengths.at(1), qsizetype(13)); // the key is one character, two units
        // Without such characters both ways of counting agree, so size() can serve as the expected
        // value here and for the definition below.
        QCOMPARE(first.lengths.at(0), qsizetype(QStringLiteral("Otra cosa 0 junto a M0").size()));
        QCOMPARE(first.concepts.at(3), first.concepts.at(0));
        QCOMPARE(first.correct_lengths.at(0),
                 qsizetype(QStringLiteral("Definición 0 de M0").size()));
    }
};

// Supplies main() with a core application and no GUI. The moc output is included after it because
// the test class is declared in this .cpp.
QTEST_GUILESS_MAIN(TstQuestionBank)
#include "tst_question_bank.moc"
