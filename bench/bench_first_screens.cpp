// The program's first two screens at 1280x720, headless, each frame stepping the clock and
// drawing the whole scene into an image: the intro from its start to its hand-over (the worst
// frame counts: it plays once; the hand-over frame, which builds the next screen, is shown
// apart), and the sign-in screen with its cover for five seconds (the 95th percentile counts).
// The hand-over's worst frame is the worst of the intro's frames, the frame that changes the
// screen and the sign-in screen's first second: building the next screen ahead moves its cost
// into one of them. Goals: intro and sign-in p95 under 4 ms, hand-over's worst under 8 ms.
#include "engine/scene_tree.h"
#include "engine/screen_host.h"
#include "frame_stats.h"
#include "ui/client_program.h"
#include "ui/screen_registry.h"
#include "ui/screens.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr QSize VIEW{1280, 720};
constexpr double FRAME = 1.0 / 60.0;

struct Figures {
    double worst = 0, p95 = 0, median = 0;
    int frames = 0;
};

Figures summary(std::vector<double> ms) {
    Figures f;
    f.frames = int(ms.size());
    if (ms.empty())
        return f;
    std::sort(ms.begin(), ms.end());
    f.worst = ms.back();
    f.p95 = ms[size_t(ms.size() * 0.95)];
    f.median = ms[ms.size() / 2];
    return f;
}

std::vector<double> measure(engine::SceneTree* tree, const std::function<bool(int)>& more) {
    QImage image(VIEW, QImage::Format_ARGB32_Premultiplied);
    const QRectF rect(0, 0, VIEW.width(), VIEW.height());
    std::vector<double> ms;
    for (int i = 0; more(i); ++i) {
        QElapsedTimer t;
        t.start();
        tree->step(FRAME);
        QPainter p(&image);
        tree->render(&p, rect, rect);
        p.end();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    return ms;
}

void report(const char* what, const Figures& f) {
    std::printf("%-28s frames %4d  median %6.2f ms  p95 %6.2f ms  worst %6.2f ms\n", what,
                f.frames, f.median, f.p95, f.worst);
}

} // namespace

int main(int argc, char** argv) {
    offscreen_by_default();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    ClientProgram::Config config;
    config.window = false;
    config.options.data_dir = dir.path();
    config.server_url = QStringLiteral("ws://127.0.0.1:9/"); // nothing to reach
    ClientProgram program(config);
    program.start(false);
    engine::SceneTree* tree = program.tree();

    // The intro's own frames, up to the one whose fade ends; that last frame builds the
    // sign-in screen and is reported on its own.
    auto on_intro = [&] {
        return program.screens()->current_path() == QLatin1String(ScreenRegistry::START);
    };
    std::vector<double> intro_ms = measure(tree, [&](int i) { return i < 1200 && on_intro(); });
    const double hand_over = intro_ms.empty() ? 0.0 : intro_ms.back();
    if (!intro_ms.empty())
        intro_ms.pop_back();
    const Figures intro = summary(intro_ms);
    report("intro", intro);
    std::printf("%-28s %.2f ms (builds the sign-in screen)\n", "hand-over frame", hand_over);

    // The intro changed the screen itself; a bench run that stopped early changes it here.
    if (program.screens()->current_path() != QLatin1String(Screens::LOGIN))
        program.screens()->change_to(Screens::LOGIN);
    // The title's fade and first cover frames.
    const std::vector<double> first = measure(tree, [](int i) { return i < 60; });
    double hand_over_worst = std::max(intro.worst, hand_over);
    for (double ms : first)
        hand_over_worst = std::max(hand_over_worst, ms);
    std::printf("%-28s %.2f ms (intro, change and the sign-in screen's first second)\n",
                "hand-over worst frame", hand_over_worst);
    const Figures login = summary(measure(tree, [](int i) { return i < 300; }));
    report("sign-in screen", login);
    std::printf("goal: intro worst < 4 ms: %s; sign-in p95 < 4 ms: %s; hand-over worst < 8 ms: %s\n",
                intro.worst < 4.0 ? "yes" : "NO", login.p95 < 4.0 ? "yes" : "NO",
                hand_over_worst < 8.0 ? "yes" : "NO");
    return 0;
}
