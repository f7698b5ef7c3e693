/*
 * Builds the two long-lived client nodes in dependency order and connects the session's volume
 * calls to the mixer before either node enters the tree.
 */
#include "client/client_globals.h"

#include "client/sound.h"
#include "engine/audio.h"
#include "engine/scene_tree.h"

ClientGlobals ClientGlobals::create(engine::SceneTree* tree, engine::ScreenHost* screens,
                                    SessionServices services, SessionOptions options,
                                    engine::Audio* mixer) {
    engine::Audio* audio = mixer ? mixer : engine::Audio::global();
    // A set_bus given by the caller is kept. This default holds the raw mixer pointer, so the
    // mixer must outlive its use.
    if (!services.set_bus)
        services.set_bus = [audio](const QString& bus, double db, bool mute) {
            const int index = audio->bus_index(bus);
            // An unknown bus reports false and changes nothing.
            if (index < 0)
                return false;
            audio->set_bus_volume_db(index, db);
            audio->set_bus_mute(index, mute);
            return true;
        };
    ClientGlobals globals;
    globals.session = new Session(std::move(options), std::move(services));
    globals.session->set_screen_host(screens);
    // Session first: Sound finds it by name when it enters the tree.
    tree->addItem(globals.session);
    globals.sound = new Sound(audio);
    tree->addItem(globals.sound);
    tree->flush();
    return globals;
}
