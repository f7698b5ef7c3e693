// Frames of the duel table at 1280x720 rendered offscreen while battle shows play: a round
// revealed every 3 s (an attack into a raised shield, an attack against a wildcard with its
// smoke, and a clash of two attacks, in turn), each drawn from its first frame to its last.
#include "bench_session.h"
#include "engine/scene_tree.h"
#include "offscreen_frames.h"
#include "ui/game/pvp_battle.h"
#include "ui/game/pvp_table.h"
#include "ui/motion.h"

#include <QApplication>
#include <QJsonArray>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
// Feeds a Session hand-made duel messages and times the frames the table draws while its battle
// show plays. A round sends the revelation, its attack or wildcard events, the next round's
// announcement and a fresh snapshot, in that order. Frames are then timed until the show reports
// that it has ended, and a short untimed pause follows. Twelve rounds run through the three kinds
// of show four times.
const QSize SIZE(1280, 720);

QJsonObject card(const QString& malware, const QString& vector, int value) {
    return {{"malware", malware}, {"vector", vector}, {"valor", value}};
}

// Builds the state as seat 0 sees it, with the choosing phase open and the rival already
// confirmed. The same four cards serve as both catalogue and hand, so card names used in the
// attacks must be among them.
QJsonObject snapshot(int round, int mine, int theirs) {
    const QJsonArray hand = {card("Gusano", "USB", 4), card("Troyano", "Web", 5),
                             card("Ransomware", "Correo", 7), card("Adware", "Web", 3)};
    const QJsonArray players = {
        QJsonObject{{"nombre", "Ana"}, {"color", "azul"}, {"conectado", true}, {"confirmo", false}},
        QJsonObject{{"nombre", "Rival"}, {"color", "rojo"}, {"conectado", true}, {"confirmo", true}}};
    return {{"t", "estado_pvp"}, {"sala", "BENCH"}, {"publica", true}, {"ronda", round},
            {"rondas", 15}, {"resistencia_inicial", 60}, {"fase", "choosing"},
            {"tiempo_ronda", 30.0}, {"mazo", 18}, {"jugadores", players}, {"tu_asiento", 0},
            {"catalogo", hand}, {"mano", hand}, {"tu_resistencia", mine},
            {"resistencia_rival", theirs}, {"tu_vector", "USB"}, {"cartas_rival", 4},
            {"especial", "Clipper"}, {"comodin", "Polymorphic"}, {"av_listo", true},
            {"roba_listo", true}, {"rival_tiene_especial", true}};
}

// Works on a copy, so the caller's fields stay as they were, and adds the type that marks a duel
// event.
QJsonObject event(const QJsonObject& fields) {
    QJsonObject e = fields;
    e.insert("t", "evento_pvp");
    return e;
}

} // namespace

int main(int argc, char** argv) {
    offscreen_by_default();
    QApplication app(argc, argv);
    BenchSession bench(true);
    Session* session = bench.session;
    auto* table = fill_screen(bench.tree, new PvpTable, SIZE);
    // Motion is a global setting; with reduced motion on, the bench would not represent the full
    // show.
    Motion::reduced = false;

    OffscreenFrames offscreen = bench.offscreen(SIZE);
    auto draw = [&] { offscreen.draw(); };
    int mine = 60, theirs = 60;
    session->handle_message(snapshot(1, mine, theirs));
    for (int i = 0; i < 200; ++i)
        draw(); // the intro and warm caches

    // Actions are in seat order: the first belongs to seat 0, the second to the rival. The order
    // of the three entries must match the r % 3 tests in the loop below.
    const QList<QJsonArray> rounds = {
        {QJsonObject{{"tipo", "ataque"}, {"carta", "Gusano"}}, QJsonObject{{"tipo", "av"}}},
        {QJsonObject{{"tipo", "ataque"}, {"carta", "Troyano"}},
         QJsonObject{{"tipo", "comodin"}, {"comodin", "Polymorphic"}}},
        {QJsonObject{{"tipo", "ataque"}, {"carta", "Ransomware"}},
         QJsonObject{{"tipo", "ataque"}, {"visible", "Adware"}}}};
    FrameTimes frames;
    for (int r = 0; r < 12; ++r) {
        const QJsonArray actions = rounds.at(r % rounds.size());
        const int round = r + 1;
        session->handle_message(event({{"tipo", "revelacion"}, {"ronda", round}, {"acciones", actions}}));
        const bool shield = r % 3 == 0, clash = r % 3 == 2;
        session->handle_message(event({{"tipo", "ataque"}, {"jugador", 0}, {"dano", shield ? 2 : 4}, {"con_av", shield}}));
        if (clash)
            session->handle_message(event({{"tipo", "ataque"}, {"jugador", 1}, {"dano", 3}}));
        if (r % 3 == 1)
            session->handle_message(event({{"tipo", "comodin"}, {"jugador", 1}}));
        session->handle_message(event({{"tipo", "ronda"}, {"numero", round + 1}}));
        // The floor of 25 keeps both sides in play. The rival loses 2 + 4 + 4 = 10 in three
        // rounds, so 60 falls to 30 after nine, then to 28, and would reach 24 in the eleventh
        // without the floor.
        theirs = std::max(25, theirs - (shield ? 2 : 4));
        mine = std::max(25, mine - (clash ? 3 : 0));
        session->handle_message(snapshot(round + 1, mine, theirs));
        // Drawing is what moves the show forward, so this loop ends only because draw() is called
        // inside it.
        while (table->_battle->playing())
            frames.time(draw);
        // These frames are left out of the figures and separate one show from the next.
        for (int i = 0; i < 30; ++i)
            draw();
    }
    frames.print("bench_duel_table: battle show 1280x720");
    return 0;
}
