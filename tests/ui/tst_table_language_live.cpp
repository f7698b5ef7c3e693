// The tables teach in the player's language: against the real lobby in this process, with the
// player signed in on the Auth emulator, a practice trivia match and a public trivia match with
// computer players are played by taps in English and in Spanish, and a duel in English. Each
// frame the labels on the table are read: every answer option, the hint, every card name and
// every line of the turn results and the final results must be a text of the chosen language
// (the bank's English form in English), and no label may show a text of the other language.
#include "engine/label.h"
#include "live_tables.h"
#include "server/bot_brain.h"
#include "server/support/auth_emulator.h"
#include "support/language_audit.h"
#include "table_players.h"
#include "ui/components/card_view.h"
#include "ui/components/hint_panel.h"
#include "ui/game/practice_coach.h"
#include "ui/motion.h"

#include <QFile>
#include <QJsonDocument>
#include <QtTest>

namespace {
using namespace table_players;

// The cards' names of the bank in each language (Spanish, English), upper case.
QSet<QString> card_names(bool english) {
    QFile file(BankText::ENGLISH);
    QSet<QString> out;
    if (!file.open(QIODevice::ReadOnly))
        return out;
    const QJsonObject names =
        QJsonDocument::fromJson(file.readAll()).object().value("nombres").toObject();
    for (auto it = names.constBegin(); it != names.constEnd(); ++it)
        out.insert(LanguageAudit::norm(english ? it.value().toString() : it.key()));
    return out;
}

// What one player saw at its table, read from the labels frame by frame.
struct Reading {
    QSet<QString> options, hints, cards, results;
    QStringList wrong; // "what: text" of every label that was not in the player's language
};

// A player who plays by taps (a trivia table or a duel table) and reads the table's labels
// after each frame.
struct ReadingPlayer {
    TablePlayer trivia;
    DuelPlayer duel;
    const LanguageAudit* audit = nullptr;
    QString language;
    Reading seen;

    void attach(SessionHarness& h) {
        trivia.attach(h);
        duel.attach(h);
    }
    engine::Control* table() const {
        return trivia.table ? static_cast<engine::Control*>(trivia.table) : duel.table;
    }
    void act() {
        if (trivia.table && trivia.table->coach() && trivia.table->coach()->showing()) {
            click(trivia.h->tree, trivia.table->coach()->next_button());
            return;
        }
        trivia.act();
        duel.act();
        read();
    }
    void note(const QString& what, const QString& text) {
        const QString entry = what + ": " + text;
        if (!seen.wrong.contains(entry))
            seen.wrong.append(entry);
    }
    void read() {
        engine::Control* root = table();
        if (!root || !audit)
            return;
        const bool english = language == "en";
        if (trivia.table && trivia.table->active_view()->isVisible()) {
            for (engine::Button* b : trivia.table->active_view()->buttons()) {
                const QString text = b->text();
                if (!b->isVisible() || text.isEmpty())
                    continue;
                seen.options.insert(text);
                if (!audit->is_bank_text(text, language))
                    note("option", text);
            }
        }
        if (trivia.table && trivia.table->hint_panel()->isVisible()) {
            auto* hint = trivia.table->hint_panel()->find<engine::Label>("TextoPista");
            if (hint && !hint->text().isEmpty()) {
                seen.hints.insert(hint->text());
                if (!audit->is_bank_text(hint->text(), language))
                    note("hint", hint->text());
            }
        }
        static const QSet<QString> names[2] = {card_names(false), card_names(true)};
        for (CardView* card : items_of<CardView>(root)) {
            auto* title = card->find<engine::Label>("Titulo");
            if (!card->is_visible_in_tree() || !title || title->text().isEmpty())
                continue;
            const QString name = LanguageAudit::norm(QString(title->text()).replace('\n', ' '));
            const QString joined = LanguageAudit::norm(QString(title->text()).remove('\n'));
            const bool ours = names[english].contains(name) || names[english].contains(joined);
            const bool theirs = names[!english].contains(name) || names[!english].contains(joined);
            if (ours || theirs)
                seen.cards.insert(name);
            if (theirs && !ours)
                note("card " + card->name(), title->text());
        }
        for (const QString& hit : audit->foreign(root, language))
            note("label", hit);
        if (trivia.table && trivia.table->results_panel()->isVisible())
            for (engine::Label* l : items_of<engine::Label>(trivia.table->results_panel()))
                if (l->is_visible_in_tree() && !l->text().isEmpty())
                    seen.results.insert(l->text());
    }
};

} // namespace

class TestTableLanguageLive : public QObject, public LiveTables<ReadingPlayer> {
    Q_OBJECT

    LanguageAudit audit;

    Client* player(const QString& name, const QString& language) {
        Client* c = join(name);
        if (!c)
            return nullptr;
        c->h->session->set_language(language);
        c->player.audit = &audit;
        c->player.language = language;
        return c;
    }
    static QString report(const Reading& r) {
        return QStringLiteral("options %1, hints %2, cards %3, result lines %4; not in the "
                              "language:\n%5")
            .arg(r.options.size())
            .arg(r.hints.size())
            .arg(r.cards.size())
            .arg(r.results.size())
            .arg(r.wrong.join('\n'));
    }
    // The whole of a trivia match was read: options, a hint, cards and the results.
    static void check_trivia(const Reading& r) {
        qInfo("read %d options, %d hints, %d card names, %d result lines", int(r.options.size()),
              int(r.hints.size()), int(r.cards.size()), int(r.results.size()));
        QVERIFY2(r.wrong.isEmpty(), qPrintable(report(r)));
        QVERIFY2(r.options.size() >= 4, qPrintable(report(r)));
        QVERIFY2(!r.hints.isEmpty(), qPrintable(report(r)));
        QVERIFY2(!r.cards.isEmpty(), qPrintable(report(r)));
        QVERIFY2(!r.results.isEmpty(), qPrintable(report(r)));
    }

private slots:
    void initTestCase() {
        QVERIFY2(!auth_emulator::host().isEmpty(),
                 "FIREBASE_AUTH_EMULATOR_HOST is not set: run through ./test.sh");
        Motion::reduced = true;
        audit.ignore(BotBrain::NAMES); // computer players' names are names, whatever they mean
    }
    void init() { start_lobby(); }
    void cleanup() { stop_lobby(); }

    void trivia_matches_in_the_players_language_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("english") << "en";
        QTest::newRow("spanish") << "es";
    }
    void trivia_matches_in_the_players_language() {
        QFETCH(QString, language);
        // A practice match, started while signed in, played to its results.
        Client* me = player(language == "en" ? "Reader" : "Lectora", language);
        QVERIFY(me && signed_in(me));
        Session* s = me->h->session;
        QVERIFY(s->start_practice(QStringLiteral("educativo")));
        me->player.trivia.open_table();
        QVERIFY(run([&] { return me->player.trivia.table->results_panel()->isVisible(); }, 600));
        run([] { return false; }, 0.5);
        check_trivia(me->player.seen);
        s->stop_practice();
        me->player.trivia.table->deleteLater();
        me->player.trivia.table = nullptr;
        me->player.seen = {};
        me->player.trivia = {}; // its hint notice still reaches the same player
        me->player.trivia.h = me->h.get();

        // A public match of three, two seats taken by computer players.
        s->search_public(3);
        QVERIFY(run([&] { return s->in_game(); }, 90));
        me->player.trivia.open_table();
        QVERIFY(run([&] { return me->player.trivia.table->results_panel()->isVisible(); }, 600));
        run([] { return false; }, 0.5);
        check_trivia(me->player.seen);
    }

    void a_duel_in_english_names_and_tells_its_cards_in_english() {
        Client* me = seated_in_public("Duelist", 2, &Session::in_pvp);
        QVERIFY(me);
        me->h->session->set_language(QStringLiteral("en"));
        me->player.audit = &audit;
        me->player.language = QStringLiteral("en");
        me->player.duel.open_table();
        QVERIFY(run([&] { return me->player.duel.moves >= 6; }, 600));
        const Reading& r = me->player.seen;
        QVERIFY2(r.wrong.isEmpty(), qPrintable(report(r)));
        QVERIFY2(r.cards.size() >= 3, qPrintable(report(r)));
    }
};

QTEST_MAIN(TestTableLanguageLive)
#include "tst_table_language_live.moc"
