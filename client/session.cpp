// Start-up, the settings file, the match flag file, applying audio and graphics, and the
// queries about the player's profile and match.
#include "client/session.h"

#include "client/auth_client.h"
#include "client/interface_language.h"
#include "client/practice_match.h"
#include "client/screen_paths.h"
#include "core/cosmetics.h"
#include "core/json_util.h"
#include "engine/config_file.h"
#include "engine/scene_tree.h"
#include "engine/screen_host.h"
#include "net/lobby_rules.h"
#include "net/wire.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <utility>

const QStringList Session::BUSY_SCREENS = {ScreenPaths::PLAZA, ScreenPaths::GAME, ScreenPaths::PVP};
const QStringList Session::MATCH_SCREENS = {ScreenPaths::GAME, ScreenPaths::PVP};
const QStringList Session::MATCH_MESSAGES = {"estado", "estado_pvp", "evento",         "evento_pvp",
                                             "pista",  "emote",      "partida_anulada"};
const QStringList Session::FULL_FPS_SCREENS = {ScreenPaths::LOADING};

namespace {

// The timer starts at the first call, so that reading is about 0 and later ones count from it;
// 1500 elapsed milliseconds give 1.5.
double seconds_since_start() {
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return double(timer.elapsed()) / 1000.0;
}

// A whole number between 0 and 100: `clamp` pulls others into range, otherwise they fall back.
int volume_of(const QJsonValue& value, int fallback, bool clamp) {
    // A missing key, a text or a number that is not finite takes the fallback in both modes,
    // before any conversion to int.
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        return fallback;
    const double d = value.toDouble();
    // Rounding comes before the limits: 72.6 gives 73, 140 gives 100 and -5 gives 0.
    if (clamp)
        return int(std::clamp(std::round(d), 0.0, 100.0));
    // Without clamping, 72.6 and 140 are both refused and give the fallback.
    if (d != std::floor(d) || d < 0 || d > 100)
        return fallback;
    return int(d);
}

} // namespace

Session::Session(Options options, Services services_)
    : engine::Node(QStringLiteral("Session")), services(std::move(services_)),
      _options(std::move(options)) {
    // Only what the caller left empty gets a default. The parameters have been moved from by now,
    // so the body must read the members.
    if (!_options.clock)
        _options.clock = seconds_since_start;
    if (_options.system_language.isEmpty())
        _options.system_language = engine::PlatformServices::instance()->system_language();
    if (!services.set_low_processor)
        services.set_low_processor = [](bool on) {
            engine::PlatformServices::instance()->set_low_processor_mode(on);
        };
    if (_options.data_dir.isEmpty())
        _options.data_dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    practice_bank_path = QStringLiteral(":/data/preguntas/banco_oficial.json");
}

Session::~Session() = default;

double Session::now() const {
    return _options.clock();
}

// The host is held by a weak pointer, so a missing or destroyed host gives an empty path.
QString Session::current_screen() const {
    return _screens ? _screens->current_path() : QString();
}

QString Session::settings_path() const {
    return _options.data_dir + "/" + SETTINGS_FILE;
}
QString Session::match_flag_path() const {
    return _options.data_dir + "/" + MATCH_FLAG_FILE;
}

void Session::_enter_tree() {
    // Entering again (a move in the tree) must not build a second set of children.
    if (_net)
        return;
    // Keep working while the game is paused.
    set_process_mode(engine::ProcessMode::Always);
    // Phones animate lighter.
    if (_options.phone && services.set_calm_motion)
        services.set_calm_motion(true);
    // Settings, then audio.
    QDir().mkpath(_options.data_dir);
    // Must come before apply_audio and apply_graphics, which hand the loaded values to the
    // services.
    _load_settings();
    apply_audio();
    // Remember the last look for the intro screen.
    connect(this, &Session::profile_changed, this, &Session::_remember_look);
    // Graphics and the frame-pacing loop.
    apply_graphics();
    _pacing_at = now() + PACING_STEP;
    if (_options.phone && tree())
        tree()->add_input_hook(this, [this](const engine::InputEvent& ev) {
            using Kind = engine::InputEvent::Kind;
            // Only these four kinds of input call wake; other events pass through without touching
            // the frame pacing.
            if (ev.kind == Kind::TouchDown || ev.kind == Kind::TouchDrag ||
                ev.kind == Kind::MouseButton || ev.kind == Kind::Key)
                wake(IDLE_AFTER);
            return false;
        });
    // The account and network clients.
    _auth = new AuthClient(this);
    _auth->setObjectName(QStringLiteral("Cuenta"));
    // Every client file lives in the one data folder.
    _auth->account_path = _options.data_dir + "/" + AuthClient::ACCOUNT_FILE;
    // Runs after the default account path is set and before start(), so the hook can still replace
    // that path.
    if (_options.prepare_auth)
        _options.prepare_auth(_auth);
    _auth->start();
    _net = new NetClient(_options.socket_factory);
    add_child(_net);
    connect(_net, &NetClient::connected, this, &Session::_on_connected);
    connect(_net, &NetClient::disconnected, this, &Session::_on_disconnected);
    connect(_net, &NetClient::message_received, this, &Session::handle_message);
    // The retry timer is _retry_at, stopped until a failure starts it.
    _retry_at = -1.0;
    // A match flag left by a run that died in a match.
    _read_match_flag();
    // The heartbeat.
    _heartbeat_at = now() + HEARTBEAT_EVERY;
    // The system's application-paused and -resumed notices.
    connect(engine::PlatformServices::instance(), &engine::PlatformServices::application_paused,
            this, [this] { set_background(true); });
    connect(engine::PlatformServices::instance(), &engine::PlatformServices::application_resumed,
            this, [this] { set_background(false); });
    // The notices layer. Session draws nothing of its own: at the top of the scene it takes
    // the layer's level, so its notices stack above the screens and the lower layers.
    if (!parentItem())
        setZValue(NOTICES_LEVEL);
    // A ServerNotices layer finds its Session through its parent, so the layer has to be added as
    // a direct child.
    if (services.make_notices) {
        _notices = services.make_notices();
        if (_notices)
            add_child(_notices);
    }
    set_process(true);
}

// Every timer of Session is a deadline on its clock, checked once per frame; the order is the
// order in which their effects should be seen within one frame.
void Session::_process(double delta) {
    Q_UNUSED(delta);
    const double t = now();
    // The retry timer: a new attempt (its socket polls from this frame on).
    if (_retry_at >= 0 && t >= _retry_at) {
        // Stopped before the attempt, so that a new deadline set during the attempt is not wiped.
        // If the connection is no longer wanted, the timer simply ends here.
        _retry_at = -1.0;
        if (_wanted)
            _start_attempt();
    }
    // The heartbeat, after any attempt so a fresh socket is not judged by the old silence.
    if (_heartbeat_at >= 0 && t >= _heartbeat_at)
        _on_heartbeat();
    // A delayed ranking request.
    if (_ranking_pending && t >= _ranking_due) {
        // Cleared before the call, so that a delay set again inside request_ranking would survive.
        // The scope sent is the one stored now, not the one from when the delay began.
        _ranking_pending = false;
        request_ranking(_ranking_scope);
    }
    // Frame pacing.
    if (_pacing_at >= 0 && t >= _pacing_at) {
        // Counts from the current time and not from the missed deadline, so a stall is not caught
        // up with: a deadline of 10.0 reached at 12.3 moves to 12.8.
        _pacing_at = t + PACING_STEP;
        _pace_frames();
    }
}

// ---- settings ----

void Session::_load_settings() {
    // Set before the file is read, because it serves both when no file loads and as the fallback
    // when the stored effects value is missing or not a number.
    if (_options.phone)
        _state.settings.effects_intensity = MOBILE_EFFECTS;
    engine::ConfigFile file;
    if (file.load(settings_path()) == engine::ConfigFile::Result::Ok) {
        _state.settings.player_name = json::text_of(file.value("jugador", "nombre"));
        const QString stored_language =
            json::text_of(file.value("jugador", "idioma"), _state.settings.language);
        // An unknown language code leaves the default in place.
        if (LANGUAGES.contains(stored_language))
            _state.settings.language = stored_language;
        const QJsonValue url = file.value("red", "servidor");
        if (url.isString() && !url.toString().trimmed().isEmpty())
            _state.settings.server_url = url.toString();
        // Only the master volume is clamped here: a stored 140 becomes 100 for the master, while
        // music at 140 goes back to 80.
        _state.settings.master_volume = volume_of(file.value("audio", "general"), 100, true);
        _state.settings.music_volume = volume_of(file.value("audio", "musica"), 80, false);
        _state.settings.sfx_volume = volume_of(file.value("audio", "efectos"), 100, false);
        // Only a stored true mutes; a missing value or one of another type leaves the sound on.
        const QJsonValue stored_mute = file.value("audio", "silencio");
        _state.settings.muted = stored_mute.isBool() && stored_mute.toBool();
        _state.settings.graphics_quality = json::text_of(file.value("graficos", "calidad"));
        if (!QUALITIES.contains(_state.settings.graphics_quality))
            _state.settings.graphics_quality = QStringLiteral("media");
        _state.settings.effects_intensity =
            volume_of(file.value("graficos", "efectos"), _state.settings.effects_intensity, true);
        // On a phone a stored 100 without the "brillo_celular" mark becomes 60, and with the mark
        // it stays 100. A stored 80 stays 80 either way.
        if (_options.phone && _state.settings.effects_intensity == 100 &&
            file.value("graficos", "brillo_celular") != QJsonValue(true))
            _state.settings.effects_intensity = MOBILE_EFFECTS;
        _state.settings.reduce_motion =
            file.value("graficos", "reducir_animaciones") == QJsonValue(true);
        _state.settings.mute_emotes = file.value("juego", "silenciar_emotes") == QJsonValue(true);
        _state.settings.favorite_emotes.clear();
        for (const QJsonValue& v : file.value("juego", "emotes_favoritos").toArray()) {
            const QString id = json::text_of(v);
            // Both tests must pass: an id of another kind, or an emote id without a colon, is
            // dropped from the favourites.
            if (Cosmetics::kind(id) == QLatin1String("emote") && id.contains(':'))
                _state.settings.favorite_emotes.append(id);
        }
        _state.settings.last_netizen = json::text_of(file.value("jugador", "netizen"));
        const QJsonValue seen = file.value("juego", "tutoriales");
        if (seen.isArray())
            for (const QJsonValue& v : seen.toArray())
                _state.settings.tutorials_seen.insert(json::text_of(v));
    } else {
        // The system language decides only when no settings file loads. A file that loads with an
        // unknown language keeps the built-in default instead.
        _state.settings.language =
            InterfaceLanguage::first_language(_options.system_language, LANGUAGES);
    }
    // Runs on both paths, so the interface has its language on a first start too.
    InterfaceLanguage::apply(_state.settings.language);
}

// Builds the file from nothing without loading the old one, so a setting that should last needs a
// line here and one in _load_settings, with the same section and key.
void Session::save_settings() {
    engine::ConfigFile file;
    file.set_value("jugador", "nombre", _state.settings.player_name);
    file.set_value("jugador", "idioma", _state.settings.language);
    file.set_value("jugador", "netizen", _state.settings.last_netizen);
    file.set_value("red", "servidor", _state.settings.server_url);
    file.set_value("audio", "general", _state.settings.master_volume);
    file.set_value("audio", "musica", _state.settings.music_volume);
    file.set_value("audio", "efectos", _state.settings.sfx_volume);
    file.set_value("audio", "silencio", _state.settings.muted);
    file.set_value("graficos", "calidad", _state.settings.graphics_quality);
    file.set_value("graficos", "efectos", _state.settings.effects_intensity);
    // Tells a later start that a stored 100 on a phone was chosen, not the desktop default.
    if (_options.phone)
        file.set_value("graficos", "brillo_celular", true);
    file.set_value("graficos", "reducir_animaciones", _state.settings.reduce_motion);
    file.set_value("juego", "silenciar_emotes", _state.settings.mute_emotes);
    file.set_value("juego", "emotes_favoritos",
                   QJsonArray::fromStringList(_state.settings.favorite_emotes));
    QStringList seen(_state.settings.tutorials_seen.begin(), _state.settings.tutorials_seen.end());
    // Sorted so that the same tutorials are written in the same order each time, whatever order
    // the container yields.
    seen.sort();
    file.set_value("juego", "tutoriales", QJsonArray::fromStringList(seen));
    // The folder may have gone since start-up, or the session may never have entered the tree.
    QDir().mkpath(_options.data_dir);
    // A failed save is only logged; the values in memory stay in force for this run.
    if (file.save(settings_path()) != engine::ConfigFile::Result::Ok)
        qWarning("Session: no se pudo guardar %s", qUtf8Printable(settings_path()));
}

// Runs on every profile change. An empty look does not erase the remembered one, and an unchanged
// look does not rewrite the file.
void Session::_remember_look(const QJsonObject& profile_) {
    const QString look = profile_.value(wire::key::NETIZEN).toString();
    if (look.isEmpty() || look == _state.settings.last_netizen)
        return;
    _state.settings.last_netizen = look;
    save_settings();
}

// ---- match flag ----

void Session::_read_match_flag() {
    const QString path = match_flag_path();
    if (!QFile::exists(path))
        return;
    engine::ConfigFile file;
    // A flag that loads without a room code gives "?", so the report is still not empty. One that
    // cannot be loaded leaves the report as it was.
    if (file.load(path) == engine::ConfigFile::Result::Ok)
        _crash_report = json::text_of(file.value("partida", "sala"), QStringLiteral("?"));
    // Removed even when it could not be loaded, so that the next start does not take it for a new
    // interruption.
    QFile::remove(path);
}

void Session::_write_match_flag(const QString& code) {
    // A practice runs in the client's own lobby, so its room code would mean nothing to the
    // server.
    if (in_practice())
        return;
    engine::ConfigFile file;
    file.set_value("partida", "sala", code);
    file.save(match_flag_path());
}

void Session::_delete_match_flag() {
    // Removing a file that is not there only returns false, which is ignored, so this can be
    // called when no flag was written.
    QFile::remove(match_flag_path());
}

// ---- audio and graphics ----

void Session::apply_audio() {
    if (!services.set_bus)
        return;
    // Turns a percentage into decibels: 100 gives 0 dB, 50 about -6 dB and 10 gives -20 dB. The
    // logarithm of 0 is not finite, so 0 takes a fixed -80 dB, and the calls below also mute that
    // bus.
    const auto gain = [](int volume) {
        return volume > 0 ? 20.0 * std::log10(volume / 100.0) : -80.0;
    };
    services.set_bus(MUSIC_BUS, gain(_state.settings.music_volume),
                     _state.settings.music_volume == 0);
    services.set_bus(SFX_BUS, gain(_state.settings.sfx_volume), _state.settings.sfx_volume == 0);
    // The player's mute acts on the master bus alone, so the music and effects buses keep their
    // own gains and mutes.
    services.set_bus(MASTER_BUS, gain(_state.settings.master_volume),
                     _state.settings.muted || _state.settings.master_volume == 0);
}

// Only "baja" lowers the limit, to 30; "media" and "alta" both give 60.
int Session::top_fps() const {
    return _state.settings.graphics_quality == QLatin1String("baja") ? LOW_QUALITY_FPS : MAX_FPS;
}

void Session::apply_graphics() {
    // The frame clock belongs to the tree, so outside one this part is skipped, while effects and
    // reduced motion are still applied.
    if (tree()) {
        if (services.set_multisampling)
            services.set_multisampling(
                _state.settings.graphics_quality == QLatin1String("alta") ? 2 : 0);
        tree()->clock()->set_max_fps(top_fps());
    }
    // The setting is a percentage and the service takes 0 to 1, so 60 is passed as 0.6.
    if (services.set_effects)
        services.set_effects(_state.settings.effects_intensity / 100.0);
    if (services.set_reduced_motion)
        services.set_reduced_motion(_state.settings.reduce_motion);
}

// ---- queries ----

QString Session::my_netizen() const {
    return _state.account.profile.value(wire::key::NETIZEN).toString();
}

QString Session::my_equipped(const QString& slot) const {
    // A missing profile, object or slot falls through the chain as an empty value, so the result
    // is then an empty string.
    return _state.account.profile.value(wire::key::EQUIPPED).toObject().value(slot).toString();
}

bool Session::owns(const QString& id) const {
    // Free cosmetics count as owned without being in the inventory, so they are available even
    // before a profile arrives.
    if (Cosmetics::is_free(id))
        return true;
    for (const QJsonValue& v : _state.account.profile.value(wire::key::INVENTORY).toArray())
        if (v.toString() == id)
            return true;
    return false;
}

qint64 Session::bits() const {
    // The amount passes through a double, which holds whole numbers exactly up to 2^53. A missing
    // amount gives 0.
    return qint64(_state.account.profile.value(wire::key::BITS).toDouble());
}

// The change is free while the profile lets the player choose a name, and also when no earlier
// change is recorded. The price applies only when the recorded time is above 0 and the free choice
// is not set.
int Session::name_change_price() const {
    if (_state.account.profile.value(wire::key::CHOOSE_NAME).toBool())
        return 0;
    return _state.account.profile.value(wire::key::NAME_CHANGED_AT).toDouble() > 0
               ? LobbyRules::NAME_PRICE
               : 0;
}

QJsonArray Session::invitable_friends() const {
    QJsonArray out;
    // Friend records are copied whole and in list order; any status other than "en_linea" leaves
    // the friend out.
    for (const QJsonValue& v : _state.social.friends.value(wire::key::FRIENDS).toArray())
        if (v.toObject().value(wire::key::STATUS).toString() == QLatin1String("en_linea"))
            out.append(v);
    return out;
}

double Session::account_deletion_requested() const {
    return _state.account.profile.value("borrado_pedido").toDouble();
}

bool Session::in_game() const {
    // A finished match may stay stored, so its phase is checked as well as its presence. A stored
    // state without a phase counts as in game.
    return !_state.match.state.isEmpty() &&
           _state.match.state.value(wire::key::PHASE).toString() != QLatin1String("terminada");
}

bool Session::in_pvp() const {
    // Duels end with the phase "finished", not the "terminada" of trivia matches; the two words
    // must not be swapped, or a finished duel would still count as running.
    return !_state.match.pvp_state.isEmpty() &&
           _state.match.pvp_state.value(wire::key::PHASE).toString() != QLatin1String("finished");
}

int Session::my_seat() const {
    const QJsonValue seat = _state.match.state.value(wire::key::YOUR_SEAT);
    // toInt() alone would turn a missing seat into 0, which could be taken for a real seat, so
    // anything but a number gives -1.
    return seat.isDouble() ? seat.toInt() : -1;
}

QString Session::game_screen() const {
    // The order decides when several states are set: loading hides a running match, and a duel
    // comes before a trivia match. An empty path means none of them applies.
    if (!_state.room.loading.isEmpty())
        return ScreenPaths::LOADING;
    if (in_pvp())
        return ScreenPaths::PVP;
    if (in_game())
        return ScreenPaths::GAME;
    return QString();
}

double Session::maintenance_left() const {
    if (_state.connection.maintenance_deadline < 0)
        return -1.0;
    // Stays at 0 once the deadline has passed, which keeps it apart from the -1 for no
    // maintenance: a deadline of 100 gives 2.5 at 97.5 and 0 at 103.
    return std::max(0.0, _state.connection.maintenance_deadline - now());
}

NoticeQueue Session::take_notices() {
    // Swaps in an empty queue as it returns the old one, so a notice is handed over once and the
    // caller becomes responsible for showing it. No signal is sent here.
    return std::exchange(_state.notices, NoticeQueue());
}
