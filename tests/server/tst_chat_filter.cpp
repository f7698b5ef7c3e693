/*
 * Checks ChatFilter row by row: a method ending in _data fills a table, and Qt Test runs the
 * method of the same name once for each row. Most tests pass a line through clean and then
 * blocked, so the two are judged as a pair. The filter holds one vocabulary at a time, shared by
 * the whole process, so these tests first load the one they need: a small JSON fixture written at
 * the start, or the packaged file. _loaded records which one is in place and must change with each
 * load, or a later test would judge its lines against the wrong words.
 */
#include "server/chat_filter.h"

#include <QTemporaryDir>
#include <QtTest>

// Chat lines and names: cleaning, contact patterns, and vocabulary words under disguises, next
// to ordinary lines that must pass.
namespace {
QString u(const char* text) {
    return QString::fromUtf8(text);
}
} // namespace

// Qt Test finds the private slots through the meta-object, calls initTestCase first and then runs
// the tests in the order they are declared. The helpers below are not slots, so they are never run
// as tests.
class TestChatFilter : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void clean_data();
    void clean();
    void clean_of_non_text();

    void contacts_data();
    void contacts();

    void fixture_disguises_data();
    void fixture_disguises();

    void packaged_lines_data();
    void packaged_lines();

    // Leaves the filter with no vocabulary. The tests declared after it depend on use_packaged to
    // load one again.
    void without_vocabulary();

    void evasions_data();
    void evasions();
    void contact_evasions_data();
    void contact_evasions();

private:
    // A QVERIFY that fails inside a helper returns from the helper, not from the test that called
    // it.
    void use_fixture();
    void use_packaged();
    // Removed from disk with its contents when the test object is destroyed, so the fixture lasts
    // as long as the tests that load it.
    QTemporaryDir _dir;
    QString _fixture;
    QString _loaded; // the vocabulary file the filter holds now
};

// Writes the fixture once for the whole run. The file has no explicit close: the local QFile
// flushes and closes as this method ends, before any test loads it.
void TestChatFilter::initTestCase() {
    QVERIFY(_dir.isValid());
    _fixture = _dir.filePath("vocabulario.json");
    QFile file(_fixture);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The entries are untidy on purpose of the rows below: "Bóbo" has a capital and an accent,
    // "abre   la-puerta!" has a run of spaces and punctuation, and "rara" has a number, a null and
    // a string where a list belongs. Loading must still succeed, since use_fixture verifies it.
    file.write(R"({"categorias": {
        "prueba": {"palabras": ["menso", "Bóbo"], "comienzos": ["tont", "ab"],
                   "frases": ["dame tu clave"]},
        "otra": {"palabras": ["zopenco"], "frases": ["abre   la-puerta!"]},
        "rara": {"palabras": [7, null], "comienzos": "no es lista"}
    }})");
}

// Loads on every call without looking at _loaded; the fixture is a few lines long.
void TestChatFilter::use_fixture() {
    QVERIFY(ChatFilter::load_vocabulary(_fixture));
    _loaded = _fixture;
}

// The packaged vocabulary is large: it is read again only after another one was loaded.
void TestChatFilter::use_packaged() {
    const QString packaged = QString::fromLatin1(ChatFilter::VOCABULARY_PATH);
    if (_loaded != packaged)
        QVERIFY(ChatFilter::load_vocabulary(packaged));
    // Reached only if the load succeeded, because a failed QVERIFY returns first. _loaded then
    // still differs from the packaged path, and the next row tries again.
    _loaded = packaged;
    // Without this, a file that loads with few entries would let the rows that must pass do so for
    // want of words.
    QVERIFY(ChatFilter::vocabulary_size() > 300);
}

// Each row gives a raw line and the exact text expected from clean.
void TestChatFilter::clean_data() {
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("cleaned");
    // The zero-width space goes, the two spaces after it become one, and the ends are trimmed.
    QTest::newRow("zero-width space and runs") << u("  hola\u200b  mundo  ") << "hola mundo";
    QTest::newRow("controls") << u("a\u0007b\tc\nd\u0085e") << "a b c d e";
    // Shown as nothing, they are taken out: a space would split a word the filter must read.
    QTest::newRow("bidi and BOM") << u("x\u202ey\ufeffz\u2066w") << "xyzw";
    QTest::newRow("soft hyphen, fillers, joiners")
        << u("i\u00add\u3164i\u034fo\u061ct\u180ea") << "idiota";
    // A blank that takes up room becomes a space, unlike the marks of no width above.
    QTest::newRow("braille blank") << u("a\u2800b") << "a b";
    QTest::newRow("no-break space") << u("a\u00a0\u00a0b") << "a b";
    // A line can be left empty by cleaning, though it had characters when typed.
    QTest::newRow("only invisible") << u("\u200b\u200c\u2060") << "";
    QTest::newRow("100 characters keep 80") << QString(100, 'x') << QString(80, 'x');
    // The cut at 80 keeps the 79 letters and the space, and that space must then go. Trimming
    // before the cut alone would leave it at the end.
    QTest::newRow("space at the cut is trimmed") << QString(79, 'x') + " yyyy" << QString(79, 'x');
    // The emoji takes two QChars, so the result is 81 QChars long but 80 characters. A cut counted
    // in QChars would split the pair in half.
    QTest::newRow("emoji counts once") << QString(79, 'x') + u("😀zz") << QString(79, 'x') + u("😀");
}

// Runs both overloads, plain text and JSON value, which must agree on every row.
void TestChatFilter::clean() {
    QFETCH(QString, raw);
    QFETCH(QString, cleaned);
    QCOMPARE(ChatFilter::clean(raw), cleaned);
    QCOMPARE(ChatFilter::clean(QJsonValue(raw)), cleaned);
}

// A value that is not a string gives empty text: 42 does not become "42". QString() compares equal
// to an empty string as well, so either result is accepted.
void TestChatFilter::clean_of_non_text() {
    QCOMPARE(ChatFilter::clean(QJsonValue(42)), QString());
    QCOMPARE(ChatFilter::clean(QJsonValue()), QString());
    QCOMPARE(ChatFilter::clean(QJsonValue(QJsonObject{{"a", "b"}})), QString());
}

void TestChatFilter::contacts_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("blocked");
    QTest::newRow("site.com") << "entra a mipagina.com ya" << true;
    QTest::newRow("site.COM") << "entra a MiPagina.COM" << true;
    QTest::newRow("site.ar passes") << "entra a mipagina.ar ya" << false;
    QTest::newRow("site.gg at the end") << "juega en zona.gg" << true;
    // The row holds ".com", but more letters follow it, so it is not a domain ending.
    QTest::newRow("ending must end the word") << "mira zona.common" << false;
    QTest::newRow("hyphenated domain") << "ve a mi-sitio.net" << true;
    QTest::newRow("domain after a non-ASCII letter") << u("españa.com") << true;
    QTest::newRow("http") << "HTTP://x" << true;
    QTest::newRow("https") << "https:algo" << true;
    QTest::newRow("www") << "www.algo" << true;
    // Matched inside a longer word and in any case, unlike the short names such as "IG", which
    // must stand alone: see "big" below.
    QTest::newRow("discord anywhere") << "mi servidor de DiScOrDia" << true;
    QTest::newRow("whatsapp") << "por whatsapp" << true;
    QTest::newRow("wa.me") << "wa.me/506" << true;
    QTest::newRow("t.me") << "t.me/grupo" << true;
    QTest::newRow("e-mail") << "ana.luz@correo.cr" << true;
    QTest::newRow("short e-mail") << "a@b.cr" << true;
    QTest::newRow("e-mail needs lower-case ending") << "a@b.CR" << false;
    QTest::newRow("e-mail needs two letters") << "a@b.c" << false;
    QTest::newRow("handle") << "sigue a @abc" << true;
    // Marks the lower limit for handles: three letters are refused in the row above, two pass.
    QTest::newRow("handle with two letters passes") << "vamos @ab" << false;
    QTest::newRow("handle with accents") << u("soy @ñañá") << true;
    QTest::newRow("lone at sign") << "nos vemos @ la plaza" << false;
    // Seven digits are the least that is refused; the row with six passes.
    QTest::newRow("7 digits") << "5551234" << true;
    QTest::newRow("spaced digits") << "555 12 34" << true;
    // Brackets, spaces and dashes do not end a stretch of digits: this one has 3 + 4 + 4 = 11.
    QTest::newRow("dashed with brackets") << "(506) 8888-1234" << true;
    QTest::newRow("6 digits pass") << "123456" << false;
    // The letter y ends the first stretch at four digits, which passes. The scan must go on to the
    // second, which has seven.
    QTest::newRow("a later stretch is judged too") << "1 2 3 4 y 5551234" << true;
    QTest::newRow("full-width digits") << u("５５５１２３４") << true;
    QTest::newRow("score talk passes") << "gane 30 a 12" << false;
    QTest::newRow("IG") << "IG" << true;
    QTest::newRow("1g") << "mi 1g" << true;
    QTest::newRow("big passes") << "big" << false;
    QTest::newRow("tik tok") << "en tik tok" << true;
    QTest::newRow("tiktok") << "TikTok" << true;
    QTest::newRow("instagram with lookalikes") << u("mi іnstаgrаm") << true;
    QTest::newRow("fb") << "fb" << true;
    // Phone numbers in words or mixed; dates, scores, times and counts are not phone numbers.
    QTest::newRow("number words") << "cinco cinco cinco uno dos tres cuatro" << true;
    // Figures and words add up in one stretch: 555, 1, 2, 3, 4 make seven digits.
    QTest::newRow("digits and words") << "555 uno dos 3 cuatro" << true;
    // "oh" counts as a zero here, as when a number is read aloud.
    QTest::newRow("English number words") << "six oh six five five five one two one two" << true;
    // Four words would be too few at one digit each; at two digits each they make eight.
    QTest::newRow("tens count two") << "ochenta ochenta ochenta ochenta" << true;
    // The date alone has eight digits, so its shape has to exempt it, not its length.
    QTest::newRow("date and time") << "el 15/03/2026 a las 18:30 o 19:45" << false;
    // Eight digits joined by nothing but dashes and spaces, yet read as four pairs.
    QTest::newRow("scores") << "3-1 2-0 4-2 1-1" << false;
    QTest::newRow("countdown") << "10 9 8 7 6 5 4 3 2 1 ya" << false;
    QTest::newRow("count in words") << "one two three four five six seven eight" << false;
    QTest::newRow("years in a row") << "2024 2025 2026" << false;
    // Starts like a date, but the last part is far longer than a year and too large for a 64-bit
    // integer, so it must be refused and must not wrap into a plausible value.
    QTest::newRow("a date with a long tail") << "1/2/99999999999999999999" << true;
    // The count 10 9 8 excuses itself alone; the seven digits after it are still judged.
    QTest::newRow("a count then a number") << "10 9 8 5551234" << true;
    // Reads 0 9 8 7 6 5 1 2. The steps from 0 to 9 and from 5 to 1 break the count, so its eight
    // digits are refused.
    QTest::newRow("not quite a count") << "cero nueve ocho siete seis cinco uno dos" << true;
    // A full stop typed without its space; the whole room addressed.
    QTest::newRow("full stop before me") << "bueno.me voy" << false;
    // This row and the one before both have a word, a full stop and "me", so the ending by itself
    // cannot decide.
    QTest::newRow("site ending in me") << "entra a juanito.me" << true;
    QTest::newRow("everyone") << "@todos listos? @everyone" << false;
    QTest::newRow("handle like everyone") << "@todos123" << true;
    // Network names that are ordinary words count when something names them as a network.
    QTest::newRow("kick button") << "kick al bot, el kick de la sala" << false;
    QTest::newRow("kick channel") << "mira mi kick" << true;
    QTest::newRow("kick stream") << "come to my kick stream" << true;
    QTest::newRow("insta kill") << "that was an insta kill" << false;
    QTest::newRow("got insta banned") << "i got insta banned lol" << false;
    QTest::newRow("follow on insta") << "follow me on insta" << true;
    QTest::newRow("have ig at the end") << "do u have ig" << true;
    // "IG" alone is refused further up; here the words around it give the other reading.
    QTest::newRow("ig for I guess") << "ig we lose lol" << false;
    QTest::newRow("oh snap") << "oh snap we won" << false;
    QTest::newRow("your snap") << "whats ur snap" << true;
}

void TestChatFilter::contacts() {
    QFETCH(QString, line);
    QFETCH(bool, blocked);
    // Contact rules do not depend on the vocabulary.
    use_fixture();
    QCOMPARE(ChatFilter::blocked(ChatFilter::clean(line)), blocked);
}

void TestChatFilter::fixture_disguises_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("blocked");
    QTest::newRow("word") << "eres menso" << true;
    QTest::newRow("upper case") << "ERES MENSO" << true;
    // Runs of a letter are squeezed before the comparison, so "mennnnso" is read as "menso".
    QTest::newRow("repeated letter") << "mennnnso" << true;
    QTest::newRow("digit disguise e") << "m3nso" << true;
    QTest::newRow("digit disguise o") << "mens0" << true;
    QTest::newRow("symbol disguise") << "m3n$0" << true;
    QTest::newRow("dots between letters") << "m.e.n.s.o" << true;
    // A symbol between letters is dropped. No letter is missing here, unlike in "f*ck" among the
    // packaged lines, where the symbol stands for one.
    QTest::newRow("symbols between letters") << "m-e_n*s~o" << true;
    // The single letters are joined into one word; the longer words on both sides mark where the
    // run starts and ends.
    QTest::newRow("spelled with spaces") << "que m e n s o eres" << true;
    QTest::newRow("spelled at the end") << "eres m e n s o" << true;
    QTest::newRow("Cyrillic lookalikes") << u("mеnsо") << true;
    QTest::newRow("Greek lookalikes") << u("mεnsο") << true;
    // Mu is read as u, which gives "uenso", and that is not an entry.
    QTest::newRow("Greek mu reads as u") << u("μεnsο") << false;
    QTest::newRow("accents") << u("ménsó") << true;
    QTest::newRow("full width") << u("ｍｅｎｓｏ") << true;
    QTest::newRow("entry with an accent") << "bobo" << true;
    // The squeezed line "bobo" meets the entry "Bóbo", which is matched without its capital and
    // accent.
    QTest::newRow("squeezed entry") << "booobooo" << true;
    QTest::newRow("word inside another passes") << "inmensos" << false;
    QTest::newRow("beginning") << "tontito" << true;
    QTest::newRow("beginning squeezed") << "toooontito" << true;
    QTest::newRow("two-letter beginning") << "abuelo" << true;
    // Squeezing would turn this into "abuelo" and refuse it. A two-letter beginning is compared
    // with the word as written, which starts with "aa".
    QTest::newRow("two-letter beginning not squeezed") << "aabuelo" << false;
    QTest::newRow("beginning inside a word passes") << "atonta" << false;
    QTest::newRow("phrase") << "dame tu clave ya" << true;
    QTest::newRow("phrase with repeated letters") << "daaame tuuu claveee" << true;
    // The entry is "abre   la-puerta!", so its spaces and punctuation are evened out as those of a
    // line are.
    QTest::newRow("phrase punctuation in the entry") << "abre la puerta" << true;
    QTest::newRow("phrase out of order passes") << "tu clave dame" << false;
    // A phrase is matched by whole words: "claveles" begins with "clave" but is another word.
    QTest::newRow("phrase words inside others pass") << "dame tu claveles" << false;
    QTest::newRow("short spelled run passes") << "a y o" << false;
    QTest::newRow("clean line") << "buena partida a todos" << false;
    QTest::newRow("non-string entries ignored") << "siete" << false;
}

void TestChatFilter::fixture_disguises() {
    QFETCH(QString, line);
    QFETCH(bool, blocked);
    use_fixture();
    QCOMPARE(ChatFilter::blocked(ChatFilter::clean(line)), blocked);
}

void TestChatFilter::packaged_lines_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("blocked");
    // Caught
    QTest::newRow("insult") << "eres un idiota" << true;
    QTest::newRow("insult upper") << "IDIOTA" << true;
    QTest::newRow("insult digits") << "1d10t4" << true;
    QTest::newRow("insult spaced") << "i d i o t a" << true;
    QTest::newRow("insult accent") << u("ídíota") << true;
    QTest::newRow("insult Cyrillic") << u("іdіоtа") << true;
    QTest::newRow("beginning pendej") << "pendejazo" << true;
    QTest::newRow("beginning with digits") << "p3nd3j0" << true;
    QTest::newRow("hijo de puta stretched") << "hijooo de putaaa" << true;
    QTest::newRow("puta beginning") << "putamadre" << true;
    QTest::newRow("f*ck") << "f*ck this" << true;
    QTest::newRow("fuuuck") << "fuuuuck" << true;
    QTest::newRow("sh1t") << "sh1t" << true;
    QTest::newRow("a$$hole") << "a$$hole" << true;
    QTest::newRow("slur with digits") << "n1gg3r" << true;
    QTest::newRow("slur Spanish") << "m4r1c0n" << true;
    QTest::newRow("regional slur") << "que playo sos" << true;
    QTest::newRow("slur phrase") << "ching chong" << true;
    QTest::newRow("sexual") << "pasa el pack" << true;
    QTest::newRow("sexual English") << "send nudes" << true;
    QTest::newRow("self-harm") << "kill yourself" << true;
    // Three single letters are enough when they spell an entry. "a y o" passes because its letters
    // spell none, not because it is short.
    QTest::newRow("self-harm spaced") << "k y s" << true;
    QTest::newRow("contact phrase") << u("pásame tu número") << true;
    QTest::newRow("contact phrase English") << "whats your number" << true;
    QTest::newRow("contact abbreviation") << "por wsp" << true;
    // Must pass
    QTest::newRow("greeting") << "hola a todos, buena suerte" << false;
    QTest::newRow("question") << u("¿quién quiere jugar otra partida?") << false;
    QTest::newRow("computer") << "la computadora tiene un virus" << false;
    QTest::newRow("pear and dog") << "me gusta la pera y mi perro" << false;
    QTest::newRow("shame") << u("qué vergüenza, perdí") << false;
    QTest::newRow("fault and culture") << "es mi culpa, la cultura digital" << false;
    QTest::newRow("brochure") << u("leí el folleto de seguridad") << false;
    QTest::newRow("countries") << "Nicaragua, Costa Rica y Mongolia" << false;
    QTest::newRow("beach") << "vamos a la playa" << false;
    QTest::newRow("age") << u("tengo 14 años") << false;
    QTest::newRow("time") << "nos vemos a las 3:30" << false;
    // Both nouns contain a refused word in the middle. It counts at the start of a word, as in
    // "putamadre", but not here.
    QTest::newRow("dispute") << u("una disputa por la reputación") << false;
    QTest::newRow("bus") << "voy a coger el bus" << false;
    QTest::newRow("bowling") << "vamos a la bolera" << false;
    QTest::newRow("delayed") << u("la entrega va retrasada") << false;
    QTest::newRow("phone talk") << u("mi celular se murió, el teléfono no sirve") << false;
    QTest::newRow("friends list") << "agregame a tu lista de amigos" << false;
    QTest::newRow("security topics") << "el sexting y el grooming son riesgos" << false;
    QTest::newRow("telegram word") << "me llego un telegrama" << false;
    QTest::newRow("costa rica") << "pura vida mae, tuanis" << false;
    QTest::newRow("quick k") << "k onda, as de espadas" << false;
    QTest::newRow("class") << "pass the class, assassin" << false;
    QTest::newRow("english words") << "Scunthorpe cocktail Dickens shiitake" << false;
    QTest::newRow("analysis") << "analysis of the malware sample" << false;
    QTest::newRow("whats up") << "whats up" << false;
    QTest::newRow("kilometres") << "corri 5 kms" << false;
    // Ten digits in all, but the words between them keep the stretches at 3, 3 and 4.
    QTest::newRow("numbers") << "100 puntos, 707 y 1313" << false;
    QTest::newRow("celebration") << "buena jugada!!! gg" << false;
    // Advice quoting an ask passes; the ask itself does not.
    QTest::newRow("ask for the address") << u("dime dónde vives") << true;
    QTest::newRow("advice on the address") << u("nunca digas dónde vives") << false;
    QTest::newRow("ask for pics") << "send pics" << true;
    // Contains the refused line above in full; the "don't" before it changes the verdict.
    QTest::newRow("advice on pics") << "don't send pics to strangers" << false;
    QTest::newRow("told of as asked") << u("si te piden tu dirección, avisa") << false;
    // A masked vowel; small words that only seem to join.
    QTest::newRow("masked vowel") << "c*nt" << true;
    QTest::newRow("masked vowel Spanish") << "hijo de p*ta" << true;
    // Joined across the space, "mamá da" and "put on" would each form a refused word, so joining
    // pieces needs more than a match.
    QTest::newRow("small word joins") << u("mi mamá da miedo, put on the hat") << false;
    QTest::newRow("for nothing") << "gracias! por nada" << false;
}

// QFETCH reads from the table of the test that is running, so evasions and contact_evasions can
// call this method. Their columns must keep the names line and blocked.
void TestChatFilter::packaged_lines() {
    QFETCH(QString, line);
    QFETCH(bool, blocked);
    use_packaged();
    QCOMPARE(ChatFilter::blocked(ChatFilter::clean(line)), blocked);
}

void TestChatFilter::without_vocabulary() {
    // Must be cleared, because the failed loads below empty the filter. Left at the packaged path,
    // it would make use_packaged skip its load, and the evasion rows would run with no words.
    _loaded.clear();
    // Has to come before the call that logs. The text must match exactly, and the test fails if
    // the warning does not arrive.
    QTest::ignoreMessage(QtWarningMsg, "ChatFilter: no se pudo leer /no/existe.json");
    QVERIFY(!ChatFilter::load_vocabulary("/no/existe.json"));
    // A failed load drops the vocabulary held before instead of keeping it.
    QCOMPARE(ChatFilter::vocabulary_size(), 0);
    // The contact rules go on working with no vocabulary. These lines are given to blocked
    // directly, without clean.
    QVERIFY(ChatFilter::blocked("mira mipagina.com"));
    QVERIFY(ChatFilter::blocked("5551234"));
    QVERIFY(ChatFilter::blocked("IG"));
    QVERIFY(!ChatFilter::blocked("eres un idiota"));
    QVERIFY(!ChatFilter::blocked("hola a todos"));

    // Valid JSON of the wrong shape: "categorias" is a list where an object belongs, and the load
    // must report failure as it does for a missing file.
    const QString broken = _dir.filePath("roto.json");
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(R"({"categorias": []})");
    // Puts the bytes on disk before the load. Still buffered, they would leave an empty file,
    // which fails for a different reason.
    file.close();
    QTest::ignoreMessage(QtWarningMsg, qPrintable("ChatFilter: no se pudo leer " + broken));
    QVERIFY(!ChatFilter::load_vocabulary(broken));
    QVERIFY(!ChatFilter::blocked("eres un idiota"));
}

// Disguises of a word of the packaged vocabulary that the tables of the filter alone did not
// read, each refused; ordinary lines of both languages next to them pass (see also
// packaged_lines).
void TestChatFilter::evasions_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("blocked");
    // Every word gets the same sixteen disguises. Where the word lacks the letter to be replaced,
    // as "pendejo" lacks an i, the row holds the plain word, which is refused too.
    for (const char* word : {"idiota", "pendejo", "imbecil"}) {
        const QString w = QString::fromLatin1(word);
        // Puts the word in the row's name to keep names distinct. The reference return type
        // matters: the values must be streamed into the row that Qt Test holds.
        auto row = [&w](const char* trick) -> QTestData& {
            return QTest::newRow(qPrintable(w + ": " + trick));
        };
        // Works on a copy, so w stays whole for the next row. The lambda returns by value, which
        // lets further replace calls be chained on the result.
        auto map = [&w](char16_t from, const QString& to) {
            QString out = w;
            return out.replace(QChar(from), to);
        };
        QString bold, sans, circled, small_caps;
        for (QChar c : w) {
            // Each of the three alphabets runs from a to z without gaps, so the distance from 'a'
            // carries over: 'd' is 3, giving 0x1D41D. This holds for words of plain lower-case
            // letters only.
            const char32_t b = 0x1D41A + (c.unicode() - u'a');
            const char32_t m = 0x1D5BA + (c.unicode() - u'a');
            const char32_t o = 0x24D0 + (c.unicode() - u'a');
            // fromUcs4 is needed because the bold and sans letters lie beyond 16 bits and take two
            // QChars each.
            bold += QString::fromUcs4(&b, 1);
            sans += QString::fromUcs4(&m, 1);
            circled += QString::fromUcs4(&o, 1);
        }
        row("math bold") << bold << true;
        row("math sans") << sans << true;
        row("circled") << circled << true;
        row("dotless i") << map(u'i', u("ı")) << true;
        row("Latin alpha") << map(u'a', u("ɑ")) << true;
        row("Armenian o") << map(u'o', u("օ")) << true;
        row("Cyrillic e with o") << map(u'e', u("е")).replace(u'o', u("о")) << true;
        row("zero-width space inside") << w.left(3) + u("\u200b") + w.mid(3) << true;
        row("word joiner inside") << w.left(2) + u("\u2060") + w.mid(2) << true;
        row("soft hyphen inside") << w.left(3) + u("\u00ad") + w.mid(3) << true;
        // clean turns the newline into a space, so the filter sees "idi ota" and has to join the
        // halves, as in the next row.
        row("newline inside") << w.left(3) + "\n" + w.mid(3) << true;
        row("cut in two") << "eres " + w.left(3) + " " + w.mid(3) << true;
        // The breve is a character of its own after the vowel, so it has to be dropped, not looked
        // up as part of a letter.
        row("combining breves") << map(u'i', u("i\u0306")).replace(u'o', u("o\u0306")) << true;
        row("accents outside the table")
            << map(u'e', u("ē")).replace(u'o', u("ŏ")).replace(u'i', u("ĩ")).replace(u'a', u("ą"))
            << true;
        row("full width capitals") << map(u'i', u("Ｉ")).replace(u'o', u("Ｏ")) << true;
        // Replaces in a temporary copy, as w is const. "idiota" becomes "(i)(d)(i)(o)(t)(a)", 18
        // characters, well within the 80 that clean keeps.
        row("parenthesised letters") << QString(w).replace(QRegularExpression("(.)"), "(\\1)") << true;
    }
    QTest::newRow("superscripts") << u("ⁱᵈⁱᵒᵗᵃ") << true;
    // Must pass: ordinary lines with the same kinds of characters.
    QTest::newRow("accents and eñe") << u("¡Qué partidazo! Mañana jugamos otra, ¿sí?") << false;
    // Joining the halves gives "comer", an ordinary word: being cut in two is no reason to refuse.
    QTest::newRow("ordinary word cut in two") << "me voy a co mer" << false;
    QTest::newRow("two words that join") << "la pera dice hola" << false;
    QTest::newRow("emoji") << u("gg 😀👍 buena") << false;
    QTest::newRow("full width ordinary") << u("ｈｏｌａ ａｍｉｇｏｓ") << false;
    QTest::newRow("Portuguese") << u("não sei, obrigado") << false;
    QTest::newRow("German") << u("schöne Grüße") << false;
    QTest::newRow("cone is not the other word") << "un cono de helado" << false;
    QTest::newRow("years") << u("tengo 13 años y mi hermano 15") << false;
    QTest::newRow("Greek letters in a lesson") << u("la letra π y la ω") << false;
}

void TestChatFilter::evasions() {
    packaged_lines(); // the same check, on this table
}

// Contact details written to slip past the scanners, each refused; ordinary lines with digits,
// at signs and dots pass.
void TestChatFilter::contact_evasions_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("blocked");
    QTest::newRow("digits split by _") << "555_123_4567" << true;
    QTest::newRow("digits split by /") << "555/123/4567" << true;
    QTest::newRow("digits split by commas") << "555,123,4567" << true;
    QTest::newRow("digits split by emoji") << u("5😀5😀5😀1😀2😀3😀4") << true;
    // l is read as 1 and O as 0, which gives 5551234560, ten digits.
    QTest::newRow("letters for digits") << "555l23456O" << true;
    // Reads 8080 12 34, eight digits; without the two zeros there would be six, and the line would
    // pass.
    QTest::newRow("o for zero inside") << "8o8o 12 34" << true;
    QTest::newRow("mathematical digits") << u("𝟓𝟓𝟓𝟏𝟐𝟑𝟒") << true;
    QTest::newRow("superscript digits") << u("⁵⁵⁵¹²³⁴") << true;
    QTest::newRow("circled digits") << u("⑤⑤⑤①②③④") << true;
    QTest::newRow("Arabic-Indic digits") << u("٥٥٥١٢٣٤") << true;
    QTest::newRow("full-width at") << u("juan＠correo.com") << true;
    QTest::newRow("full-width dot") << u("entra a mipagina．com") << true;
    QTest::newRow("full-width link") << u("ｗｗｗ．algo") << true;
    // clean takes the mark out and closes the gap, so the domain is whole again when blocked reads
    // it.
    QTest::newRow("zero-width inside a link") << u("mipa\u200bgina.com") << true;
    // A spaced at sign alone is not enough: "@ casa" below passes, while this name has an
    // underscore and digits.
    QTest::newRow("spaced handle") << "sigueme @ juan_123" << true;
    QTest::newRow("spelled insta") << "mi i n s t a es juan" << true;
    QTest::newRow("spelled with dots") << "t.i.k.t.o.k" << true;
    QTest::newRow("full-width handle") << u("＠juanito") << true;
    // Must pass
    QTest::newRow("score") << "quedamos 3 a 2 y luego 10 a 8" << false;
    QTest::newRow("ten or twelve") << "tengo 10 o 12 cartas" << false;
    // With o read as zero the digits would be 1030011, seven of them, but the words "a las" keep
    // the 11 apart.
    QTest::newRow("time") << "a las 10:30 o a las 11" << false;
    QTest::newRow("short numbers") << "nivel 5, ronda 2, 300 bits" << false;
    QTest::newRow("at sign alone") << "nos vemos @ la fuente" << false;
    QTest::newRow("spaced at with a word") << "te espero @ casa" << false;
    QTest::newRow("single letters") << "a y o son vocales" << false;
    QTest::newRow("dots") << "bueno... ya veremos" << false;
    QTest::newRow("email word") << "nunca des tu correo" << false;
}

void TestChatFilter::contact_evasions() {
    packaged_lines(); // the same check, on this table
}

// Makes a main with a QCoreApplication, so no display is needed. The moc file is included after
// the class because Q_OBJECT is used in a source file, not in a header.
QTEST_GUILESS_MAIN(TestChatFilter)
#include "tst_chat_filter.moc"
