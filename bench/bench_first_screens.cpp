// The program's first two screens at 1280x720, headless, each frame stepping the clock and
// drawing the whole scene into an image: the intro from its start to its hand-over (the worst
// frame counts: it plays once; the hand-over frame, which builds the next screen, is shown
// apart), and the sign-in screen with its cover for five seconds (the 95th percentile counts).
// The hand-over's worst frame is the worst of the intro's frames, the frame that changes the
// screen and the sign-in screen's first second: building the next screen ahead moves its cost
// into one of them. Goals: intro and sign-in p95 under 4 ms, hand-over's worst under 8 ms.
// Every figure is given twice: wall clock, and the thread's CPU time (fairer on a busy machine).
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
#include <ctime>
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

double thread_ms() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Each frame's wall-clock and thread CPU milliseconds.
struct Times {
    std::vector<double> wall, cpu;
    void pop_back() {
        wall.pop_back();
        cpu.pop_back();
    }
};

Times measure(engine::SceneTree* tree, const std::function<bool(int)>& more) {
    QImage image(VIEW, QImage::Format_ARGB32_Premultiplied);
    const QRectF rect(0, 0, VIEW.width(), VIEW.height());
    Times ms;
    for (int i = 0; more(i); ++i) {
        QElapsedTimer t;
        const double cpu = thread_ms();
        t.start();
        tree->step(FRAME);
        QPainter p(&image);
        tree->render(&p, rect, rect);
        p.end();
        ms.wall.push_back(t.nsecsElapsed() / 1e6);
        ms.cpu.push_back(thread_ms() - cpu);
    }
    return ms;
}

void report(const char* what, const Figures& f) {
    std::printf("%-28s frames %4d  median %6.2f ms  p95 %6.2f ms  worst %6.2f ms\n", what,
                f.frames, f.median, f.p95, f.worst);
}

double worst_of(const std::vector<double>& a, const std::vector<double>& b) {
    double worst = 0;
    for (const std::vector<double>* v : {&a, &b})
        for (double ms : *v)
            worst = std::max(worst, ms);
    return worst;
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
    Times intro_ms = measure(tree, [&](int i) { return i < 1200 && on_intro(); });
    double hand_over = 0, hand_over_cpu = 0;
    if (!intro_ms.wall.empty()) {
        hand_over = intro_ms.wall.back();
        hand_over_cpu = intro_ms.cpu.back();
        intro_ms.pop_back();
    }
    const Figures intro = summary(intro_ms.wall);
    report("intro", intro);
    report("intro, thread CPU", summary(intro_ms.cpu));
    std::printf("%-28s %.2f ms, thread CPU %.2f ms (shows the sign-in screen)\n", "hand-over frame",
                hand_over, hand_over_cpu);

    // The intro changed the screen itself; a bench run that stopped early changes it here.
    if (program.screens()->current_path() != QLatin1String(Screens::LOGIN))
        program.screens()->change_to(Screens::LOGIN);
    // The title's fade and first cover frames.
    const Times first = measure(tree, [](int i) { return i < 60; });
    const double hand_over_worst = std::max({hand_over, worst_of(intro_ms.wall, first.wall)});
    const double hand_over_worst_cpu = std::max({hand_over_cpu, worst_of(intro_ms.cpu, first.cpu)});
    std::printf("%-28s %.2f ms, thread CPU %.2f ms (intro, change and the sign-in screen's first "
                "second)\n",
                "hand-over worst frame", hand_over_worst, hand_over_worst_cpu);
    const Times login_ms = measure(tree, [](int i) { return i < 300; });
    const Figures login = summary(login_ms.wall);
    report("sign-in screen", login);
    report("sign-in screen, thread CPU", summary(login_ms.cpu));
    std::printf("goal: intro p95 < 4 ms: %s (worst %.2f ms); sign-in p95 < 4 ms: %s; hand-over "
                "worst < 8 ms: %s (thread CPU: %s)\n",
                intro.p95 < 4.0 ? "yes" : "NO", intro.worst, login.p95 < 4.0 ? "yes" : "NO",
                hand_over_worst < 8.0 ? "yes" : "NO", hand_over_worst_cpu < 8.0 ? "yes" : "NO");
    return 0;
}
