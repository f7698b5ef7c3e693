// Plaza traffic: 1,000 people in 63 plazas, each sending 10 moves a second, with the hub
// ticking at 60 Hz. Compares delivering broadcasts as maps that the sink serialises for every
// receiver with delivering bytes serialised once per broadcast. Both sinks also pay what a
// text frame costs per socket (QWebSocket::sendTextMessage takes a QString and encodes it to
// UTF-8 for every socket), so the figures compare whole send paths.

#include "core/rng.h"
#include "server/plaza_hub.h"

#include <QElapsedTimer>
#include <QJsonDocument>

#include <cstdio>

namespace {

constexpr int PEOPLE = 1000;
constexpr int MOVES_PER_SECOND = 10;
constexpr int SECONDS = 20;
constexpr int FRAMES_PER_SECOND = 60;

struct Figures {
    qint64 elapsed_ns = 0;
    qint64 deliveries = 0;
    qint64 serialisations = 0;
    qint64 bytes = 0;
    qint64 moves = 0;
    int plazas = 0;
};

Figures run(bool bytes_path) {
    Figures fig;
    PlazaHub hub(
        [&](int, const QJsonObject& m) {
            // What a transport must do with a map: serialise it for this one receiver.
            QString text = QString::fromUtf8(QJsonDocument(m).toJson(QJsonDocument::Compact));
            ++fig.serialisations;
            ++fig.deliveries;
            fig.bytes += text.toUtf8().size();
        },
        1);
    if (bytes_path)
        hub.set_broadcast([&](const QList<int>& connections, const QByteArray& frame) {
            // One conversion to text per broadcast, then each socket's own encoding.
            QString text = QString::fromUtf8(frame);
            ++fig.serialisations;
            for (qsizetype i = 0; i < connections.size(); ++i) {
                ++fig.deliveries;
                fig.bytes += text.toUtf8().size();
            }
        });
    for (int c = 1; c <= PEOPLE; ++c) {
        QJsonObject info{{"identidad", QStringLiteral("id-%1").arg(c)},
                         {"nombre", QStringLiteral("Jugador%1").arg(c)},
                         {"look", "azul"},
                         {"mascota", ""},
                         {"cuenta", true}};
        hub.enter(c, info, 0, {}, 0.0);
    }
    fig.plazas = hub.plaza_count();
    fig.deliveries = fig.serialisations = fig.bytes = 0;

    Rng rng(3);
    const int frames = SECONDS * FRAMES_PER_SECOND;
    const int moves_per_second = PEOPLE * MOVES_PER_SECOND;
    int mover = 0;
    QElapsedTimer timer;
    timer.start();
    for (int frame = 0; frame < frames; ++frame) {
        double now = 1.0 + double(frame) / FRAMES_PER_SECOND;
        // Spread the second's moves evenly over its frames.
        int due = (frame + 1) * moves_per_second / FRAMES_PER_SECOND -
                  frame * moves_per_second / FRAMES_PER_SECOND;
        for (int k = 0; k < due; ++k) {
            mover = mover % PEOPLE + 1;
            hub.move(mover, {rng.randf_range(10, 550), rng.randf_range(140, 290)});
            ++fig.moves;
        }
        hub.tick(now, 1.8e9 + now);
    }
    fig.elapsed_ns = timer.nsecsElapsed();
    return fig;
}

void print(const char* label, const Figures& f) {
    double seconds = double(f.elapsed_ns) / 1e9;
    double moves = double(f.moves);
    std::printf("%-22s plazas %d  moves %.0f  deliveries %lld  serialisations %lld  "
                "MB %.1f  wall %.3f s  %.2f us/move  load %.1f%% of one core\n",
                label, f.plazas, moves, static_cast<long long>(f.deliveries),
                static_cast<long long>(f.serialisations), double(f.bytes) / 1e6, seconds,
                seconds * 1e6 / moves, 100.0 * seconds / SECONDS);
}

} // namespace

int main() {
    std::printf("%d people, %d moves/s each, %d s of plaza time at %d Hz\n", PEOPLE,
                MOVES_PER_SECOND, SECONDS, FRAMES_PER_SECOND);
    print("maps, each receiver", run(false));
    print("broadcast, once a move", run(true));
    return 0;
}
