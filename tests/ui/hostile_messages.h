#pragma once

// Server messages for the hostile-server test: real ones, taken from the server's lobby run
// in-process (a player who owns the whole catalogue, in the plaza, in a room, at a trivia table
// and at a duel), and altered copies of them as an attacker would send: counts and indices
// pushed far out, lists and texts grown to and past the client's bounds.
#include "core/cosmetics.h"
#include "net/wire_limits.h"
#include "server/stats_store.h"
#include "server/support/lobby_fixture.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace hostile {

// The largest message of each type that a player received.
inline void keep_largest(QHash<QString, QJsonObject>& into, const QList<QJsonObject>& sent) {
    for (const QJsonObject& m : sent) {
        const QString type = m.value("t").toString();
        const auto size = [](const QJsonObject& o) {
            return QJsonDocument(o).toJson(QJsonDocument::Compact).size();
        };
        if (!into.contains(type) || size(m) > size(into.value(type)))
            into.insert(type, m);
    }
}

inline QHash<QString, QJsonObject> real_messages() {
    static QHash<QString, QJsonObject> out;
    if (!out.isEmpty())
        return out;
    LobbyFixture f;
    LobbyHarness& h = f.h;
    for (int c = 1; c <= 5; ++c)
        f.greet(c, QStringList{"Ana", "Beto", "Caro", "Dani", "Eva"}.at(c - 1));
    // Enough ranked players for a full ranking page, who then leave.
    for (int c = 100; c < 160; ++c) {
        f.greet(c, QStringLiteral("Jugador%1").arg(c));
        f.lobby().on_disconnect(c);
    }
    const QString ana = f.lobby().peer(1)->identity();
    for (const CosmeticItem& item : Cosmetics::CATALOG)
        f.lobby().stats->give(ana, QString::fromLatin1(item.id));
    f.lobby().stats->add_bits(ana, 5000);
    for (const char* type : {"tienda", "pase", "carrera", "salas", "plaza_lista",
                             "minijuego_records", "mapa_jugadores"})
        h.send(1, {{"t", type}});
    h.send(1, {{"t", "netizen"}, {"color", "verde"}});
    for (const char* scope : {"global", "nacional", "instituciones"}) {
        h.send(1, {{"t", "ranking"}, {"alcance", scope}});
        h.advance(3.0);
    }
    h.send(2, {{"t", "agregar_amigo"}, {"id_jugador", f.lobby().peer(1)->player_id}});
    // The plaza.
    h.send(1, {{"t", "plaza_entrar"}});
    h.send(2, {{"t", "plaza_entrar"}});
    h.send(2, {{"t", "plaza_mover"}, {"x", 300}, {"y", 400}});
    h.send(2, {{"t", "chat"}, {"texto", "hola a todos en la plaza"}});
    h.advance(1.0);
    h.send(1, {{"t", "plaza_salir"}});
    h.send(2, {{"t", "plaza_salir"}});
    // A room, then its trivia match.
    const QString code = f.create_room(1, {{"jugadores", 3}});
    f.join(2, code);
    h.send(2, {{"t", "chat"}, {"texto", "listo cuando quieras"}});
    h.advance(2.5);
    h.send(2, {{"t", "sello"}, {"id", "gg"}});
    f.join(3, code);
    f.ready(2);
    f.ready(3);
    // With a loading phase, as the real server runs it, for the loading screen's messages.
    f.lobby().loading_seconds = 10.0;
    h.send(1, {{"t", "iniciar"}});
    h.advance(0.5);
    f.load_all({1, 2, 3});
    h.advance(8.0);
    f.lobby().loading_seconds = 0.0;
    // A search for a public match.
    f.greet(6, QStringLiteral("Fer"));
    h.send(6, {{"t", "buscar_partida"}, {"jugadores", 4}});
    // A duel.
    f.start_private({4, 5}, {{"modo", "pvp"}});
    f.load_all({4, 5});
    h.advance(8.0);
    keep_largest(out, h.sent(1));
    keep_largest(out, h.sent(4));
    keep_largest(out, h.sent(6));
    return out;
}

// A text of `size` characters.
inline QString long_text(int size) {
    return QString(size, QLatin1Char('W'));
}

// Copies of a list's first element up to `size`; a name in them made unique, as a flood of
// new people would be.
inline QJsonArray grown(const QJsonArray& list, int size) {
    QJsonArray out;
    const QJsonValue first = list.isEmpty() ? QJsonValue(QStringLiteral("x")) : list.first();
    for (int i = 0; i < size; ++i) {
        if (first.isObject()) {
            QJsonObject o = first.toObject();
            if (o.contains("nombre"))
                o.insert("nombre", QStringLiteral("N%1").arg(i));
            out.append(o);
        } else {
            out.append(first);
        }
    }
    return out;
}

struct Variant {
    QString name;
    QString kind; // "up", "down", "text", "list" or "nested"
    QJsonObject message;
};

// One variant per top-level key: a count far out either way, a list at the general bound, a
// text at the general bound; then every nested count, text and list changed at once.
inline QList<Variant> variants_of(const QJsonObject& m) {
    QList<Variant> out;
    const QString type = m.value("t").toString();
    QJsonObject nested = m;
    auto changed = [](QJsonObject o) {
        for (auto in = o.begin(); in != o.end(); ++in) {
            if (in->isDouble())
                *in = 1e9;
            else if (in->isString())
                *in = long_text(WireLimits::MAX_TEXT);
            else if (in->isArray())
                *in = grown(in->toArray(), WireLimits::MAX_LIST);
        }
        return o;
    };
    for (auto it = m.begin(); it != m.end(); ++it) {
        const QString key = it.key();
        if (key == "t")
            continue;
        QJsonObject v = m;
        if (it->isDouble()) {
            v.insert(key, 1e9);
            out.append({type + "." + key + "=1e9", "up", v});
            v.insert(key, -1e9);
            out.append({type + "." + key + "=-1e9", "down", v});
        } else if (it->isArray()) {
            v.insert(key, grown(it->toArray(), WireLimits::MAX_LIST));
            out.append({type + "." + key + " x1000", "list", v});
        } else if (it->isString()) {
            v.insert(key, long_text(WireLimits::MAX_TEXT));
            out.append({type + "." + key + " 2000 chars", "text", v});
        }
        if (it->isObject()) {
            nested.insert(key, changed(it->toObject()));
        } else if (it->isArray() && !it->toArray().isEmpty() && it->toArray().first().isObject()) {
            QJsonArray list = it->toArray();
            for (int i = 0; i < list.size(); ++i)
                list[i] = changed(list.at(i).toObject());
            nested.insert(key, list);
        }
    }
    out.append({type + " inner counts, texts and lists", "nested", nested});
    return out;
}

// What one frame receives.
struct Batch {
    QString name;
    QList<QJsonObject> messages;
};

// The variants as frames: those `accepted` refuses all in one frame (dropped, they cost next to
// nothing); of those it takes, the counts pushed up in one message, those pushed down in
// another, the long texts in a third, each grown list and the nested variant alone.
template <class Accepts>
QList<Batch> batches_of(const QJsonObject& m, Accepts accepted) {
    const QString type = m.value("t").toString();
    Batch refused{type + ": refused variants", {}};
    QHash<QString, QJsonObject> merged;
    QHash<QString, QStringList> merged_keys;
    QList<Batch> out;
    for (const Variant& v : variants_of(m)) {
        if (!accepted(v.message)) {
            refused.messages.append(v.message);
            continue;
        }
        if (v.kind == "list" || v.kind == "nested") {
            out.append({v.name, {v.message}});
            continue;
        }
        QJsonObject& into = merged[v.kind];
        if (into.isEmpty())
            into = m;
        for (auto it = v.message.begin(); it != v.message.end(); ++it)
            if (it.value() != m.value(it.key())) {
                into.insert(it.key(), it.value());
                merged_keys[v.kind].append(it.key());
            }
    }
    for (auto it = merged.begin(); it != merged.end(); ++it)
        out.append({type + " " + it.key() + ": " + merged_keys.value(it.key()).join(","),
                    {it.value()}});
    if (!refused.messages.isEmpty())
        out.prepend(refused);
    return out;
}

} // namespace hostile
