// Chat filter throughput: lines cleaned and screened per second on one core, with the packaged
// vocabulary plus generated entries (at least 5,000 in all).
#include "core/rng.h"
#include "server/chat_filter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Times ChatFilter on generated chat, then counts how many lines of an ordinary sample it refuses.
// Random entries are merged into the packaged vocabulary and written to a temporary file, because
// load_vocabulary() takes a path. Lines of ordinary words, some ending in a disguised entry, go
// through clean() and then blocked(), first as they are and then mixed with other scripts. The
// vocabulary loaded last decides what a section measures, so the packaged file is loaded again
// before the sample. One generator feeds all the random choices, so adding or moving a draw
// changes the data after it.
QString pseudo_word(Rng& rng, int min_len, int max_len) {
    static const char* CONSONANTS = "bcdfghjklmnprstvz";
    static const char* VOWELS = "aeiou";
    const int len = static_cast<int>(rng.randi_range(min_len, max_len));
    QString w;
    // Even positions take a consonant and odd ones a vowel, so length 5 gives a shape like badeg.
    // The bounds 17 and 5 are the lengths of the two strings and must change with them.
    for (int i = 0; i < len; ++i)
        w.append(QLatin1Char(i % 2 == 0 ? CONSONANTS[rng.bounded(17)] : VOWELS[rng.bounded(5)]));
    return w;
}

// One of four disguises is drawn at random. The word badeg becomes b4d3g, b.a.d.e.g. with a
// closing dot, b a d e g, or badegggg.
QString disguise(Rng& rng, const QString& word) {
    QString out;
    switch (rng.bounded(4)) {
    case 0: // digits for letters
        for (QChar c : word)
            out.append(c == 'e' ? QChar('3') : c == 'o' ? QChar('0') : c == 'a' ? QChar('4') : c);
        return out;
    case 1: // dots between letters
        for (QChar c : word)
            out.append(c).append('.');
        return out;
    case 2: // spelled with spaces
        for (QChar c : word)
            out.append(c).append(' ');
        return out.trimmed();
    default: // repeated letter
        return word + word.right(1).repeated(3);
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The fixed seed gives the same vocabulary and lines on each run, so figures from two builds
    // can be compared.
    Rng rng(7);

    // Packaged categories plus a generated one.
    QFile packaged(QString::fromLatin1(ChatFilter::VOCABULARY_PATH));
    if (!packaged.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "no packaged vocabulary\n");
        return 1;
    }
    QJsonObject doc = QJsonDocument::fromJson(packaged.readAll()).object();
    // toObject() returns a copy, so the extended categories must be inserted back into doc before
    // it is written.
    QJsonObject categories = doc.value("categorias").toObject();
    QJsonArray words, starts, phrases;
    // Full words are also kept here because the hidden words are drawn from this list, not from
    // the starts or phrases.
    QStringList generated;
    for (int i = 0; i < 4000; ++i) {
        generated.append(pseudo_word(rng, 5, 9));
        words.append(generated.last());
    }
    // With the 4,000 words above, these 800 starts and the 600 phrases make 5,400 generated
    // entries, counting any repeats.
    for (int i = 0; i < 800; ++i)
        starts.append(pseudo_word(rng, 4, 6));
    for (int i = 0; i < 600; ++i)
        phrases.append(pseudo_word(rng, 3, 6) + " " + pseudo_word(rng, 2, 4) + " " +
                       pseudo_word(rng, 3, 7));
    categories.insert("generada",
                      QJsonObject{{"palabras", words}, {"comienzos", starts}, {"frases", phrases}});
    doc.insert("categorias", categories);
    QTemporaryDir dir;
    const QString path = dir.filePath("vocabulario.json");
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(QJsonDocument(doc).toJson()) < 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    // Closing flushes QFile's buffer; without it the loader could read a truncated file.
    out.close();
    if (!ChatFilter::load_vocabulary(path))
        return 1;

    // Ordinary chat with numbers and punctuation; one line in ten hides a vocabulary word.
    const QStringList ordinary = {
        "hola",   "todos",   "buena", "partida",  "jaja",     "gg",       "que",   "lag",
        "virus",  "malware", "clave", "segura",   "phishing", "ganamos",  "perdi", "otra",
        "vamos",  "equipo",  "nice",  "play",     "the",      "password", "is",    "weak",
        "mañana", "niño",    "qué",   "pregunta", "carta",    "ayuda",    "alto",  "robo",
        "3:30",   "100",     "!!",    "??",       "xd",       "pura",     "vida",  "mae"};
    QStringList lines;
    const int distinct = 20000;
    for (int i = 0; i < distinct; ++i) {
        QString line;
        // Whole words are added until the target is reached, so a line may run past it. The space
        // after the last word keeps a hidden word separate from it.
        const int target = static_cast<int>(rng.randi_range(8, 80));
        while (line.size() < target)
            line += ordinary[rng.bounded(static_cast<quint32>(ordinary.size()))] + " ";
        if (i % 10 == 0)
            line += disguise(rng, generated[rng.bounded(static_cast<quint32>(generated.size()))]);
        lines.append(line);
    }

    // Warm up, then measure.
    int blocked = 0;
    for (const QString& line : lines)
        blocked += ChatFilter::blocked(ChatFilter::clean(line)) ? 1 : 0;
    // Twenty passes over 20,000 lines make 400,000 screenings; if they took 2 s, that would be 5
    // microseconds per line.
    const int rounds = 20;
    // Drops the warm-up's count, so that the percentage refers to the timed rounds alone.
    blocked = 0;
    QElapsedTimer timer;
    timer.start();
    for (int r = 0; r < rounds; ++r) {
        for (const QString& line : lines)
            blocked += ChatFilter::blocked(ChatFilter::clean(line)) ? 1 : 0;
    }
    const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    const double total = static_cast<double>(rounds) * distinct;
    std::printf("vocabulary entries: %d\n", ChatFilter::vocabulary_size());
    std::printf("lines screened: %.0f in %.3f s (%.1f%% refused)\n", total, seconds,
                100.0 * blocked / total);
    std::printf("lines per second (clean + blocked, one core): %.0f\n", total / seconds);
    std::printf("microseconds per line: %.2f\n", 1e6 * seconds / total);

    // The same lines with one word in four in other forms: emoji, full width, other scripts.
    const QStringList unusual = {QString::fromUtf8("😀"), QString::fromUtf8("ｈｏｌａ"),
                                 QString::fromUtf8("привет"), QString::fromUtf8("👍👍"),
                                 QString::fromUtf8("ñandú"), QString::fromUtf8("schön"),
                                 QString::fromUtf8("𝐠𝐠"), QString::fromUtf8("¿qué?")};
    QStringList mixed;
    // Built before the timer restarts, so splitting and joining are not measured. Positions 0, 4,
    // 8 and so on are replaced, which can also overwrite letters of a hidden word spelled with
    // spaces.
    for (const QString& line : lines) {
        QStringList words = line.split(' ');
        for (qsizetype k = 0; k < words.size(); k += 4)
            words[k] = unusual[rng.bounded(static_cast<quint32>(unusual.size()))];
        mixed.append(words.join(' '));
    }
    blocked = 0;
    timer.restart();
    for (int r = 0; r < rounds; ++r) {
        for (const QString& line : mixed)
            blocked += ChatFilter::blocked(ChatFilter::clean(line)) ? 1 : 0;
    }
    const double mixed_seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    std::printf("lines per second with other scripts and emoji: %.0f\n", total / mixed_seconds);

    // False positives: ordinary chat of players in both languages, with the packaged vocabulary.
    ChatFilter::load_vocabulary(QString::fromLatin1(ChatFilter::VOCABULARY_PATH));
    // The path is fixed at compile time through ZV_SOURCE_DIR, so the source tree must still be
    // there when the bench runs.
    QFile sample(QStringLiteral(ZV_SOURCE_DIR "/bench/data/chat_ordinario.txt"));
    if (!sample.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "no sample %s\n", qPrintable(sample.fileName()));
        return 1;
    }
    int read = 0;
    int refused = 0;
    for (const QByteArray& raw : sample.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        // Skips blank lines, including the empty piece after a final newline, and lines starting
        // with #, so neither counts in the rate.
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        ++read;
        if (ChatFilter::blocked(ChatFilter::clean(line))) {
            ++refused;
            std::printf("  refused: %s\n", line.toUtf8().constData());
        }
    }
    std::printf("ordinary lines refused: %d of %d (%.1f%%)\n", refused, read,
                read ? 100.0 * refused / read : 0.0);
    return 0;
}
