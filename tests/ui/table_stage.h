#pragma once

#include "client/support/session_harness.h"
#include "ui/game/game_table.h"

#include <QJsonArray>
#include <QJsonObject>

// Records of the trivia match as the server sends them to one seat.
namespace match_records {

inline QJsonObject seat(const QString& name, const QString& vector, const QJsonArray& cards = {},
                        const QString& look = QStringLiteral("azul")) {
    return QJsonObject{{"nombre", name}, {"vector", vector}, {"ayuda", 2},     {"alto", 2},
                       {"roba", 1},      {"cartas", cards},  {"legendarias", QJsonArray()},
                       {"conectado", true}, {"color", look}, {"aciertos", 0}};
}

inline QJsonObject card(const QString& malware, const QString& vector, int value) {
    return QJsonObject{{"malware", malware}, {"vector", vector}, {"valor", value}};
}

// The snapshot seat `me` receives on turn `turn` of round `round`; the options come only to the
// seat on turn, as the server sends them.
inline QJsonObject snapshot(int me, int turn, int seats = 3, int round = 1,
                            const QString& malware = QStringLiteral("Troyano"),
                            const QString& phase = QStringLiteral("pregunta")) {
    static const QStringList names{"Ana", "Beto", "Caro", "Dani"};
    static const QStringList vectors{"Web", "Correo", "USB", "Redes"};
    QJsonArray players;
    for (int i = 0; i < seats; ++i)
        players.append(seat(names[i], vectors[i]));
    QJsonObject question{{"malware", malware}, {"vector", "Web"}, {"valor", 3},
                         {"legendaria", ""}};
    if (me == turn)
        question.insert("opciones", QJsonArray{"Roba datos", "Cifra archivos", "Muestra anuncios",
                                               "Se replica solo"});
    if (phase == QLatin1String("terminada"))
        question = {};
    return QJsonObject{{"t", "estado"},          {"sala", "ABCD"},       {"publica", true},
                       {"fase", phase},          {"ronda", round},       {"ronda_final", false},
                       {"turno", turn},          {"tiempo_turno", 30.0}, {"tiempo_general", 300.0},
                       {"mazo", 20},             {"pregunta", question}, {"ayuda_usada", false},
                       {"accion", QJsonObject()}, {"puede_alto", true},  {"puede_roba", false},
                       {"jugadores", players},   {"tu_asiento", me},     {"mesa_mascota", false}};
}

inline QJsonObject match_event(const QString& type, const QJsonObject& fields = {}) {
    QJsonObject e = fields;
    e.insert("t", "evento");
    e.insert("tipo", type);
    return e;
}

inline QJsonObject score(int seat, int total, int right = 0) {
    return QJsonObject{{"jugador", seat}, {"nombre", "?"},     {"malware", total}, {"ayuda", 0},
                       {"legendarias", 0}, {"alto", 0},        {"alto_de", ""},   {"total", total},
                       {"aciertos", right}};
}

// The snapshot with two cards in every rival's hand, a card and a legendary in the player's,
// and a steal allowed.
inline QJsonObject with_cards(QJsonObject view) {
    QJsonArray players = view.value("jugadores").toArray();
    for (int i = 1; i < players.size(); ++i) {
        QJsonObject p = players[i].toObject();
        p.insert("cartas", QJsonArray{card("Gusano", "USB", 2), card("Spyware", "Web", 3)});
        players[i] = p;
    }
    QJsonObject me = players[0].toObject();
    me.insert("cartas", QJsonArray{card("Ransomware", "Web", 4)});
    me.insert("legendarias", QJsonArray{"Fileless"});
    players[0] = me;
    view.insert("jugadores", players);
    view.insert("puede_roba", true);
    return view;
}

} // namespace match_records

// The trivia table on a signed-in Session with a scripted server: messages go in through
// handle(), what the table sends comes out of the harness.
struct TableStage {
    SessionHarness h;
    GameTable* table = nullptr;

    explicit TableStage(QSizeF size = QSizeF(1280, 720)) {
        h.session->go_online();
        h.connect_and_welcome();
        h.tree.setSceneRect(QRectF(QPointF(), size));
        table = new GameTable(h.session);
        h.tree.screen_root()->add_child(table);
        table->set_size(size);
        h.step();
    }
    void handle(const QJsonObject& m) {
        h.handle(m);
        h.step();
    }
    QStringList sent_types() const { return h.sent_types(); }
};
