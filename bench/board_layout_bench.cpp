// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of the board's layout at common window sizes, and of one frame on the moving-text
// strip and on the time surface.
#include "text_strip.h"
#include "tfrmled.h"
#include "time_surface.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

using namespace zorvat;

namespace {

double microsecondsPerRun(int runs, const std::function<void()>& run) {
    run(); // caches and first paint out of the figure
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < runs; ++i)
        run();
    return clock.nsecsElapsed() / 1000.0 / runs;
}

// Median and 99th percentile of single runs, in microseconds.
std::pair<double, double> microsecondsSpread(int runs, const std::function<void()>& run) {
    run();
    std::vector<double> us(static_cast<std::size_t>(runs));
    QElapsedTimer clock;
    for (double& u : us) {
        clock.start();
        run();
        u = clock.nsecsElapsed() / 1000.0;
    }
    std::sort(us.begin(), us.end());
    return {us[us.size() / 2], us[us.size() * 99 / 100]};
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TfrmLED board(nullptr);
    BoardContent content;
    content.team = QStringLiteral("SDH Horní Dolní");
    content.captions = {"Sání", "Koš", "Levý terč 0", "Rozdíl"};
    content.rows[0] = {QStringLiteral("Sání"), QStringLiteral("12,34")};
    content.rows[1] = {QStringLiteral("Koš"), QStringLiteral("23,45")};
    board.boardChanged(content);
    board.show();
    // Painting waits for the window to be exposed.
    QApplication::processEvents();

    // Typing in a caption box brings a new text to measure at every layout.
    int typed = 0;
    const int runs = 200;
    for (const QSize size : {QSize(462, 328), QSize(1920, 1080), QSize(3840, 2160)}) {
        board.resize(size);
        const double resizing = microsecondsPerRun(runs, [&] { board.PrekresliLED(); });
        const int f = board.findChild<QLabel*>(QStringLiteral("lblM0"))->font().pointSize();
        const double keystroke = microsecondsPerRun(runs, [&] {
            content.captions[2] = QStringLiteral("Levý terč %1").arg(++typed);
            board.boardChanged(content);
        });
        std::printf("PrekresliLED %4dx%-4d  f = %3d pt  %8.1f us same texts, %8.1f us new "
                    "caption (%d runs)\n",
                    size.width(), size.height(), f, resizing, keystroke, runs);
    }

    board.resize(1920, 1080);
    content.movingText = QStringLiteral("Vítejte na soutěži v požárním sportu");
    content.movingTextShown = false;
    board.boardChanged(content);
    content.movingTextShown = true;
    board.boardChanged(content);
    const double step = microsecondsPerRun(runs, [&] { board.movingTextStep(); });
    std::printf("movingTextStep          %8.1f us per step\n", step);
    // Frames as the program shows them: a step, then the paint it scheduled. A whole run of
    // the text across the strip, and beyond.
    const auto [median, p99] = microsecondsSpread(4000, [&] {
        board.movingTextStep();
        QApplication::processEvents();
    });
    std::printf("moving text frame       %8.1f us median, %8.1f us p99 (1920 wide, 4000 frames)\n",
                median, p99);

    QWidget window;
    TimeSurface surface(&window);
    surface.setGeometry(8, 25, 227, 57);
    window.show();
    QApplication::processEvents();
    const double frame = microsecondsPerRun(runs, [&] {
        surface.drawFrame(QStringLiteral("123,450"));
        surface.repaint();
    });
    std::printf("TimeSurface::drawFrame  %8.1f us per frame with repaint\n", frame);
    return 0;
}
