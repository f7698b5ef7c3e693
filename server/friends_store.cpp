/*
 * Keeps friendships and requests in a hash of entries by identity, with a second hash from player
 * id back to identity. A request is stored only with its receiver, while a friendship stands in
 * the lists of both accounts; _make_friends turns the first into the second for send_request and
 * respond. Changes edit the entries in memory, report the touched identities through _changed and
 * end with save, which asks the database or the file for a write. Lookups use value or constFind,
 * so asking about an unknown account creates no entry.
 */
#include "server/friends_store.h"

#include "core/json_util.h"

#include <QJsonArray>

namespace {

// Items that are not strings are skipped, and a value that is not an array gives an empty list.
QStringList texts_of(const QJsonValue& value) {
    QStringList out;
    for (const QJsonValue& item : value.toArray())
        if (item.isString())
            out.append(item.toString());
    return out;
}

} // namespace

FriendsStore::FriendsStore(const QString& path)
    : _file(QStringLiteral("FriendsStore"), [this] { return _encode(); }) {
    _file.set_path(path);
    _load(_file.load());
}

FriendsStore::Entry FriendsStore::read_entry(const QJsonValue& value) {
    Entry e;
    const QJsonObject o = value.toObject();
    e.id = json::text_of(o.value(QStringLiteral("id")));
    e.nombre = json::text_of(o.value(QStringLiteral("nombre")));
    e.amigos = texts_of(o.value(QStringLiteral("amigos")));
    e.solicitudes = texts_of(o.value(QStringLiteral("solicitudes")));
    return e;
}

QJsonObject FriendsStore::to_json(const Entry& e) {
    return {{QStringLiteral("id"), e.id},
            {QStringLiteral("nombre"), e.nombre},
            {QStringLiteral("amigos"), QJsonArray::fromStringList(e.amigos)},
            {QStringLiteral("solicitudes"), QJsonArray::fromStringList(e.solicitudes)}};
}

// The index is not stored: it is rebuilt here from the id of each entry. Entries without an id are
// kept but not indexed, as they would all share the key "".
void FriendsStore::_load(const QJsonObject& all) {
    _entries.clear();
    _index.clear();
    _entries.reserve(all.size());
    _index.reserve(all.size());
    for (auto it = all.begin(); it != all.end(); ++it) {
        Entry e = read_entry(it.value());
        if (!e.id.isEmpty())
            _index.insert(e.id, it.key());
        _entries.insert(it.key(), std::move(e));
    }
}

void FriendsStore::use_database(Database* database, const Database::Table& table) {
    // Without a path the file mode is off; from here on save goes to the database.
    _file.set_path(QString());
    _db = database;
    QJsonObject all;
    for (auto it = table.begin(); it != table.end(); ++it)
        all.insert(it.key(), it.value());
    _load(all);
    if (_db)
        _db->connect_table(TABLE, [this](const QString& key) { return document(key); });
}

Database::Doc FriendsStore::document(const QString& identity) const {
    const auto it = _entries.constFind(identity);
    if (it == _entries.cend())
        return std::nullopt;
    return QJsonValue(to_json(*it));
}

QByteArray FriendsStore::_encode() const {
    QJsonObject all;
    for (auto it = _entries.cbegin(); it != _entries.cend(); ++it)
        all.insert(it.key(), to_json(it.value()));
    return JsonFile::encode(all, JsonFile::Style::Compact);
}

void FriendsStore::_changed(const QString& identity) {
    if (_db)
        _db->changed(TABLE, identity);
}

void FriendsStore::save() {
    if (_db)
        _db->flush_soon();
    else
        _file.save_soon();
}

void FriendsStore::register_player(const QString& identity, const QString& player_id,
                                   const QString& name) {
    if (identity.isEmpty())
        return;
    Entry& e = _entries[identity];
    if (!player_id.isEmpty())
        _index.insert(player_id, identity);
    // Registering again with the same id and name, as on a repeated sign-in, asks for no write.
    if (e.id == player_id && e.nombre == name)
        return;
    e.id = player_id;
    e.nombre = name;
    _changed(identity);
    save();
}

QString FriendsStore::player_id_of(const QString& identity) const {
    return _entries.value(identity).id;
}

QString FriendsStore::name_of(const QString& identity) const {
    return _entries.value(identity).nombre;
}

QStringList FriendsStore::friends(const QString& identity) const {
    return _entries.value(identity).amigos;
}

QStringList FriendsStore::requests(const QString& identity) const {
    return _entries.value(identity).solicitudes;
}

// Looking at one side is enough because _make_friends and remove update both lists together.
bool FriendsStore::are_friends(const QString& a, const QString& b) const {
    const auto it = _entries.constFind(a);
    return it != _entries.cend() && it->amigos.contains(b);
}

// The limit is checked before anything changes, so a refusal leaves both accounts and the pending
// request as they were: with 100 friends on one side and 3 on the other, neither list grows. On
// success requests in both directions are dropped, since either could still be pending.
bool FriendsStore::_make_friends(const QString& a, const QString& b) {
    if (friends(a).size() >= MAX_FRIENDS || friends(b).size() >= MAX_FRIENDS)
        return false;
    // Both inserted before taking references: an insertion may move the entries.
    _entries[a];
    _entries[b];
    Entry& ea = _entries[a];
    Entry& eb = _entries[b];
    ea.solicitudes.removeAll(b);
    eb.solicitudes.removeAll(a);
    ea.amigos.append(b);
    eb.amigos.append(a);
    _changed(a);
    _changed(b);
    save();
    return true;
}

// The order of the checks decides the answer. If B already asked A, A's request to B counts as
// accepting it and returns "aceptada" rather than leaving two crossed requests. Only after that
// are a repeated request and the limits looked at.
QString FriendsStore::send_request(const QString& from, const QString& to) {
    if (are_friends(from, to))
        return QStringLiteral("ya_son_amigos");
    if (requests(from).contains(to))
        return _make_friends(from, to) ? QStringLiteral("aceptada") : QStringLiteral("limite_amigos");
    if (requests(to).contains(from))
        return QStringLiteral("solicitud_pendiente");
    // Checked here and again in _make_friends, because either list may fill up between the request
    // and its acceptance.
    if (friends(from).size() >= MAX_FRIENDS || friends(to).size() >= MAX_FRIENDS)
        return QStringLiteral("limite_amigos");
    if (requests(to).size() >= MAX_REQUESTS)
        return QStringLiteral("limite_solicitudes");
    _entries[to].solicitudes.append(from);
    _changed(to);
    save();
    return QStringLiteral("enviada");
}

QString FriendsStore::respond(const QString& identity, const QString& from, bool accept) {
    if (!requests(identity).contains(from))
        return QStringLiteral("sin_solicitud");
    // On "limite_amigos" the request stays in the list, so it can be accepted later once there is
    // room.
    if (accept)
        return _make_friends(identity, from) ? QString() : QStringLiteral("limite_amigos");
    _entries[identity].solicitudes.removeAll(from);
    _changed(identity);
    save();
    return QString();
}

bool FriendsStore::remove(const QString& identity, const QString& other) {
    if (!are_friends(identity, other))
        return false;
    _entries[identity].amigos.removeAll(other);
    _changed(identity);
    // find instead of operator[], so that removing a friend whose entry is gone does not create an
    // empty one.
    auto it = _entries.find(other);
    if (it != _entries.end()) {
        it->amigos.removeAll(identity);
        _changed(other);
    }
    save();
    return true;
}
