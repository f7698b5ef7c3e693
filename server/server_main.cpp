#include "server/server_main.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSocketNotifier>
#include <QStandardPaths>

#include <csignal>
#include <cstdio>
#include <sys/signalfd.h>
#include <unistd.h>

#include "core/cosmetics.h"
#include "core/question_bank.h"
#include "net/firebase_config.h"
#include "net/protocol.h"
#include "server/feature_switch.h"
#include "server/firebase_verifier.h"
#include "server/friends_store.h"
#include "server/grants_store.h"
#include "server/institution_store.h"
#include "server/lobby_server.h"
#include "server/maintenance.h"
#include "server/minigame_records.h"
#include "server/moderation_store.h"
#include "server/neon_database.h"
#include "server/reports_store.h"
#include "server/salas_store.h"
#include "server/season_start.h"
#include "server/stats_store.h"
#include "server/ws_server.h"

namespace {

sigset_t stop_signals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

void print_err(const QString& text) {
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    std::fflush(stderr);
}

// The Auth emulator takes unsigned tokens for any account: fine for tests, never for players.
QString emulator_host() {
    return qEnvironmentVariable("FIREBASE_AUTH_EMULATOR_HOST").trimmed();
}

QString emulator_warning(const QString& host) {
    return QStringLiteral("ATENCIÓN: el inicio de sesión usa el emulador de Firebase Auth (%1), "
                          "que acepta cualquier cuenta sin comprobarla. Solo para pruebas: no "
                          "abra este servidor a jugadores reales.")
        .arg(host);
}

} // namespace

ServerMain::Options ServerMain::parse_options(const QStringList& arguments, const QString& dir) {
    Options o;
    auto in_dir = [&dir](const char* name) { return QDir(dir).filePath(QString::fromLatin1(name)); };
    o.datos = in_dir("estadisticas.json");
    o.amigos = in_dir("amigos.json");
    o.instituciones = in_dir("instituciones.json");
    o.incidentes = in_dir("incidentes.log");
    o.salas = in_dir("salas.json");
    o.avisos = in_dir("avisos.json");
    o.sanciones = in_dir("sanciones.json");
    o.entregas = in_dir("entregas.json");
    o.minijuegos = in_dir("minijuegos.json");
    o.reportes = in_dir("reportes.json");

    QStringList own = arguments.mid(1);
    const qsizetype separator = own.indexOf(QStringLiteral("--"));
    if (separator >= 0)
        own = own.mid(separator + 1);

    o.firebase_key = qEnvironmentVariable("ZENTAVO_FIREBASE_API_KEY").trimmed();
    o.firebase_project = qEnvironmentVariable("ZENTAVO_FIREBASE_PROJECT").trimmed();

    QString port_text;
    bool port_given = false;
    const std::pair<const char*, QString*> texts[] = {
        {"--datos=", &o.datos},         {"--amigos=", &o.amigos},
        {"--instituciones=", &o.instituciones}, {"--incidentes=", &o.incidentes},
        {"--salas=", &o.salas},         {"--avisos=", &o.avisos},
        {"--sanciones=", &o.sanciones}, {"--entregas=", &o.entregas},
        {"--minijuegos=", &o.minijuegos}, {"--direccion=", &o.address},
        {"--clave-firebase=", &o.firebase_key}, {"--proyecto-firebase=", &o.firebase_project},
        {"--puerto=", &port_text}};
    QHash<QString, QString> limit_texts;
    const std::pair<const char*, int*> limits[] = {{"--max-conexiones=", &o.max_connections},
                                                   {"--max-por-direccion=", &o.max_per_address},
                                                   {"--max-sin-sesion=", &o.max_not_signed_in},
                                                   {"--incidentes-max-kb=", &o.incidents_max_kb},
                                                   {"--hilos-io=", &o.io_threads},
                                                   {"--reserva=", &o.lease_seconds},
                                                   {"--renovar-reserva=", &o.lease_renew_seconds}};
    for (const QString& arg : std::as_const(own)) {
        // The value is everything after the first "=", so paths may hold "=" themselves.
        const QString value = arg.mid(arg.indexOf(QLatin1Char('=')) + 1);
        port_given = port_given || arg.startsWith(QStringLiteral("--puerto="));
        for (const auto& [prefix, target] : texts) {
            if (arg.startsWith(QLatin1StringView(prefix))) {
                *target = value;
                break;
            }
        }
        for (const auto& [prefix, target] : limits)
            if (arg.startsWith(QLatin1StringView(prefix)))
                limit_texts.insert(QString::fromLatin1(prefix), value);
    }
    o.firebase_key = o.firebase_key.trimmed();
    o.firebase_project = o.firebase_project.trimmed();
    if (port_given) {
        bool ok = false;
        const int port = port_text.trimmed().toInt(&ok);
        if (!ok || port < 0 || port > 65535)
            o.error = QStringLiteral("El puerto «%1» no es un número de 0 a 65535; el servidor no "
                                     "arranca.")
                          .arg(port_text);
        else
            o.port = port;
    }
    for (const auto& [prefix, target] : limits) {
        const QString name = QString::fromLatin1(prefix);
        if (!limit_texts.contains(name) || !o.error.isEmpty())
            continue;
        bool ok = false;
        const int value = limit_texts.value(name).trimmed().toInt(&ok);
        if (ok && value >= 1)
            *target = value;
        else
            o.error = QStringLiteral("%1 «%2» no es un número entero mayor que 0; el servidor no "
                                     "arranca.")
                          .arg(name.chopped(1), limit_texts.value(name));
    }
    if (o.error.isEmpty() && o.lease_renew_seconds >= o.lease_seconds)
        o.error = QStringLiteral("--renovar-reserva (%1 s) debe ser menor que --reserva (%2 s); el "
                                 "servidor no arranca.")
                      .arg(o.lease_renew_seconds)
                      .arg(o.lease_seconds);
    return o;
}

QString ServerMain::data_dir() {
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(dir);
    return dir;
}

ServerMain::ServerMain(const QStringList& arguments, QObject* parent)
    : QObject(parent), _arguments(arguments) {
    _reload.setSingleShot(true);
    // ZV_RELOAD_SECONDS (a positive number) shortens the reload period for live tests, which
    // must not wait a minute for a grant or a sanction; operators leave it unset.
    bool custom = false;
    const double every = qEnvironmentVariable("ZV_RELOAD_SECONDS").toDouble(&custom);
    _reload.setInterval(int((custom && every > 0.0 ? every : RELOAD_EVERY) * 1000));
    connect(&_reload, &QTimer::timeout, this, &ServerMain::_reload_pass);
}

ServerMain::~ServerMain() {
    if (_signal_fd < 0)
        return;
    delete _signals;
    ::close(_signal_fd);
    pthread_sigmask(SIG_SETMASK, &_old_signal_mask, nullptr);
}

void ServerMain::launch() {
    _take_stop_signals();
    QMetaObject::invokeMethod(this, &ServerMain::_start, Qt::QueuedConnection);
}

void ServerMain::_take_stop_signals() {
    // Blocked before any thread of ours exists, so every later thread inherits the mask and the
    // signals wait in the descriptor for the lobby's loop. A handler instead may run on any
    // thread, and under ThreadSanitizer it waited for that thread's next intercepted call.
    const sigset_t set = stop_signals();
    if (pthread_sigmask(SIG_BLOCK, &set, &_old_signal_mask) != 0)
        return;
    _signal_fd = ::signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
    if (_signal_fd < 0) {
        pthread_sigmask(SIG_SETMASK, &_old_signal_mask, nullptr);
        return;
    }
    _signals = new QSocketNotifier(_signal_fd, QSocketNotifier::Read, this);
    connect(_signals, &QSocketNotifier::activated, this, [this]() {
        signalfd_siginfo info{};
        while (::read(_signal_fd, &info, sizeof info) == ssize_t(sizeof info)) {
        }
        shutdown();
    });
}

void ServerMain::_fail(const QString& message) {
    print_err(message);
    _stopping = true;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [] { QCoreApplication::exit(1); },
                              Qt::QueuedConnection);
}

void ServerMain::_start() {
    // Options.
    _options = parse_options(_arguments, data_dir());
    if (!_options.error.isEmpty()) {
        _fail(_options.error);
        return;
    }
    // The question bank.
    const QuestionBank bank = QuestionBank::load_from_file();
    if (!bank.is_valid()) {
        QString text = QStringLiteral("El banco de preguntas no es válido; el servidor no arranca:");
        for (const QString& error : bank.errors())
            text += QStringLiteral("\n  ") + error;
        _fail(text);
        return;
    }
    // The sign-in key: the option or the environment, else the packaged file.
    const QString key =
        _options.firebase_key.isEmpty() ? FirebaseConfig::api_key() : _options.firebase_key;
    if (key.isEmpty()) {
        _fail(QStringLiteral("Falta la clave de Firebase en config/firebase.json; el servidor no "
                             "arranca (guía: docs/firebase.md)."));
        return;
    }
    const QString emulator = emulator_host();
    if (!emulator.isEmpty())
        print_err(emulator_warning(emulator));
    // Storage.
    const QString url = NeonDatabase::database_url();
    if (url.isEmpty()) {
        // Nothing is read or written before the data files are this server's alone.
        if (!_lock_data_dirs())
            return;
        _open_files(_options);
        _listen(bank, key);
        return;
    }
    // Database mode: no store gets a file (only the incidents log stays one), and nothing is
    // listened on before every table has arrived. No table is touched before the lease is ours.
    _open_files(Options{});
    _db = new NeonDatabase(url, QString(), this);
    _lease = new DatabaseLease(_db, _options.lease_seconds, _options.lease_renew_seconds, this);
    connect(_lease, &DatabaseLease::lost, this, &ServerMain::_on_lease_lost);
    _lease->acquire([this, bank, key](const QString& refusal) {
        if (_stopping)
            return;
        if (!refusal.isEmpty()) {
            _fail(refusal);
            return;
        }
        std::printf("Reserva de la base de datos tomada: %s (vence a los %d s sin renovar).\n",
                    _lease->id().toUtf8().constData(), _options.lease_seconds);
        std::fflush(stdout);
        _db->open([this, bank, key](std::optional<QHash<QString, Database::Table>> tables) {
            _on_tables(std::move(tables), bank, key);
        });
    });
}

bool ServerMain::_lock_data_dirs() {
    // The directories of every file the server writes (the event rooms' file is only read).
    QStringList dirs;
    for (const QString& path :
         {_options.datos, _options.amigos, _options.instituciones, _options.reportes,
          _options.sanciones, _options.entregas, _options.minijuegos, _options.avisos,
          _options.incidentes})
        dirs.append(QFileInfo(path).absolutePath());
    const QString refusal = _dir_lock.lock(dirs);
    if (refusal.isEmpty())
        return true;
    _fail(refusal);
    return false;
}

void ServerMain::_on_lease_lost(const QString& message) {
    if (_stopping)
        return;
    // Whatever this server still holds is older than what the new holder loaded: writing it
    // would undo the other's work, so nothing more goes out.
    print_err(message);
    _stopping = true;
    _reload.stop();
    if (_ws != nullptr)
        _ws->stop();
    QCoreApplication::exit(1);
}

void ServerMain::_on_tables(std::optional<QHash<QString, Database::Table>> tables,
                            const QuestionBank& bank, const QString& key) {
    if (_stopping)
        return;
    if (!tables) {
        // last_error() never holds the connection string.
        _fail(QStringLiteral("No se pudo leer la base de datos (%1); el servidor no arranca.")
                  .arg(_db->last_error()));
        return;
    }
    auto table = [&tables](const char* name) { return tables->value(QString::fromLatin1(name)); };
    _stats->use_database(_db, table("cuentas"), table("partidas"));
    _friends->use_database(_db, table("amigos"));
    _institutions->use_database(_db, table("instituciones"));
    _reports->use_database(_db, table("reportes"));
    _moderation->use_database(_db, table("sanciones"));
    _grants->use_database(_db, table("entregas"));
    _records->use_database(_db, table("minijuegos"));
    // The operators' event rooms: read, never written back. "avisos" is read by the notices.
    _salas->set_docs(table("salas"));
    std::printf("Base de datos: %d cuentas, %d partidas, %d instituciones, %d Salas.\n",
                int(table("cuentas").size()), int(table("partidas").size()),
                int(table("instituciones").size()), int(table("salas").size()));
    std::fflush(stdout);
    _listen(bank, key);
}

void ServerMain::_listen(const QuestionBank& bank, const QString& key) {
    // The sign-in verifier.
    _verifier = new FirebaseVerifier(key, this);
    _verifier->set_project(_options.firebase_project);
    // The listener and its lobby.
    _ws = new WsServer(this);
    _ws->set_max_connections(_options.max_connections);
    _ws->set_max_per_address(_options.max_per_address);
    _ws->set_max_not_signed_in(_options.max_not_signed_in);
    if (_options.io_threads > 0)
        _ws->set_io_threads(_options.io_threads);
    FirebaseVerifier* verifier = _verifier;
    const int error = _ws->start(
        bank, _options.port, _options.address, -1,
        [verifier](const QString& token, LobbyServer::VerifyDone done) {
            verifier->verify(token, std::move(done));
        });
    if (error != 0) {
        _fail(QStringLiteral("No se pudo escuchar en el puerto %1 (error %2).")
                  .arg(_options.port)
                  .arg(error));
        return;
    }
    // The lobby's stores and incidents log.
    LobbyServer* lobby = _ws->lobby();
    lobby->stats = _stats;
    lobby->friends = _friends;
    lobby->institutions = _institutions;
    lobby->salas = _salas;
    lobby->reports = _reports;
    lobby->moderation = _moderation;
    lobby->grants = _grants;
    lobby->records = _records;
    lobby->incidents_path = _options.incidentes;
    lobby->incidents_max_bytes = qint64(_options.incidents_max_kb) * 1024;
    // Loading limit and public wait.
    lobby->loading_seconds = LobbyServer::LOADING_MAX;
    lobby->public_wait_seconds = LobbyServer::PUBLIC_WAIT;
    // Season start, feature switch, and a maintenance time left from before the restart.
    _apply_notices(true);
    // The reload loop.
    _reload.start();
    // Pending grants.
    lobby->apply_grants();
    // Matches an earlier run left open are annulled; their players hear at the next welcome.
    lobby->recover_interrupted();
    // The banner.
    const QString emulator = emulator_host();
    std::printf("Servidor Zentavo escuchando en ws://%s:%d (protocolo %d)%s\n",
                _options.address.toUtf8().constData(), _ws->port(), Protocol::VERSION,
                emulator.isEmpty() ? "" : " -- INICIO DE SESIÓN DE PRUEBA (emulador)");
    std::fflush(stdout);
    if (!emulator.isEmpty())
        std::printf("%s\n", emulator_warning(emulator).toUtf8().constData());
    std::fflush(stdout);
}

void ServerMain::_open_files(const Options& o) {
    _stats = std::make_shared<StatsStore>(o.datos);
    _friends = std::make_shared<FriendsStore>(o.amigos);
    _institutions = std::make_shared<InstitutionStore>(o.instituciones);
    _salas = std::make_shared<SalasStore>(o.salas);
    _reports = std::make_shared<ReportsStore>(o.reportes);
    _moderation = std::make_shared<ModerationStore>(o.sanciones);
    _grants = std::make_shared<GrantsStore>(o.entregas);
    _records = std::make_shared<MinigameRecords>(o.minijuegos);
}

void ServerMain::_apply_notices(bool at_start) {
    // In database mode each read loads the "avisos" table afresh.
    Database* db = _db;
    const QString path = _options.avisos;
    SeasonStart::read(db, path, [](std::optional<QJsonObject> date) {
        if (date)
            Cosmetics::set_season_one(*date);
    });
    QPointer<WsServer> ws = _ws;
    FeatureSwitch::read(db, path, QStringLiteral("mesa_mascota"), [ws](std::optional<bool> on) {
        if (on && ws && ws->lobby())
            ws->lobby()->table_pet = *on;
    });
    if (at_start) {
        // A restart ends any maintenance announced before it, and no client hears of it.
        Maintenance::read(db, path, [db, path](std::optional<double> time) {
            if (time && *time > 0.0)
                Maintenance::write(db, path, 0.0, [](bool) {});
        });
    }
}

void ServerMain::_reload_pass() {
    if (_stopping || _ws == nullptr)
        return;
    QPointer<WsServer> ws = _ws;
    Maintenance::read(_db, _options.avisos, [ws](std::optional<double> time) {
        if (time && ws && ws->lobby())
            ws->lobby()->set_maintenance(*time);
    });
    _apply_notices(false);
    if (_db != nullptr) {
        // The next wait starts once this pass's tables have answered, so a slow database never
        // piles reads up.
        _reload_tables(0, [this] {
            if (!_stopping)
                _reload.start();
        });
        return;
    }
    LobbyServer* lobby = _ws->lobby();
    _moderation->refresh();
    if (lobby != nullptr)
        lobby->apply_sanctions();
    _grants->refresh();
    if (lobby != nullptr)
        lobby->apply_grants();
    _reload.start();
}

void ServerMain::_reload_tables(int from, std::function<void()> done) {
    static const QStringList ORDER = {QStringLiteral("sanciones"), QStringLiteral("entregas"),
                                      QStringLiteral("salas"), QStringLiteral("instituciones")};
    if (from >= ORDER.size()) {
        done();
        return;
    }
    const QString name = ORDER.at(from);
    _db->load_table(name, [this, from, name, done = std::move(done)](
                              std::optional<Database::Table> table) mutable {
        if (_stopping)
            return;
        // A table that did not arrive leaves the stores as they are until the next pass.
        LobbyServer* lobby = _ws != nullptr ? _ws->lobby() : nullptr;
        if (table && name == QLatin1String("sanciones")) {
            _moderation->set_sanctions(*table);
            if (lobby != nullptr)
                lobby->apply_sanctions();
        } else if (table && name == QLatin1String("entregas")) {
            _grants->set_docs(*table);
            if (lobby != nullptr)
                lobby->apply_grants();
        } else if (table && name == QLatin1String("salas")) {
            _salas->set_docs(*table);
        } else if (table) {
            _institutions->replace_all(*table);
        }
        _reload_tables(from + 1, std::move(done));
    });
}

bool ServerMain::_close_stores() {
    bool ok = true;
    if (_stats)
        ok = _stats->close() && ok;
    if (_friends)
        ok = _friends->close() && ok;
    if (_institutions)
        ok = _institutions->close() && ok;
    if (_reports)
        ok = _reports->close() && ok;
    if (_grants)
        ok = _grants->close() && ok;
    if (_records)
        ok = _records->close() && ok;
    return ok;
}

void ServerMain::shutdown() {
    if (_stopping)
        return;
    _stopping = true;
    _reload.stop();
    // Stop accepting and close every client first, so nothing changes while the stores write.
    if (_ws != nullptr)
        _ws->stop();
    const bool written = _close_stores();
    if (_db == nullptr) {
        _exit_after_close(written);
        return;
    }
    // The batch in flight and every change still marked go out before the process ends; then
    // the lease is given up so the next server may start at once.
    _db->flush_now([this, written](bool ok) { _release_and_exit(written && ok); });
}

void ServerMain::_release_and_exit(bool written) {
    if (_lease == nullptr) {
        _exit_after_close(written);
        return;
    }
    _lease->release([this, written] { _exit_after_close(written); });
}

void ServerMain::_exit_after_close(bool written) {
    if (!written)
        print_err(QStringLiteral("No se pudieron escribir todos los datos al cerrar el servidor."));
    std::printf("Servidor Zentavo detenido.\n");
    std::fflush(stdout);
    QCoreApplication::exit(written ? 0 : 1);
}
