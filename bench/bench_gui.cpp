// The response graph on the offscreen platform: a full repaint with the current curve and seven
// overlays, and one drag step from the mouse event to the finished paint. Each is reported beside
// its share of a 16.7 ms frame (60 Hz), the wall time per iteration divided by 16.7 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "BenchSummary.h"
#include "graph/FStatic.h"
#include "model/DataDefine.h"
#include "model/KTV_Data.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr int kGraphWidth = 1049;
constexpr int kGraphHeight = 262;

// Every channel with its crossovers and a few bands, so that each curve has shape.
void Tune(CKTV_Data& program) {
    for (int c = 0; c < kOutputChannels; ++c) {
        CKTV_OutData& out = program.GetOutput(c);
        out.GetHighPass().SetFrequency(40 + 10 * c, false);
        out.GetLowPass().SetFrequency(12000 - 1000 * c, false);
        for (int b = 3 + c % 3; b < 30; b += 5) {
            out.GetBand(b).SetGainCode(200 + ((b + c) % 2 == 0 ? 60 : -45));
            out.GetBand(b).SetBandwidthCode(40 + 10 * c);
        }
    }
}

// The graph as the main view shows it: channel 0 with the seven others overlaid.
struct Scene {
    Scene() {
        Tune(program);
        window.resize(kGraphWidth, kGraphHeight);
        graph = new CFStatic(&window);
        graph->setGeometry(0, 0, kGraphWidth, kGraphHeight);
        graph->Attach(program);
        graph->NotifyTimer().stop();
        graph->SelectOutput(0);
        for (int c = 1; c < kOutputChannels; ++c) {
            graph->SetCurveVisible(c, true);
        }
        window.show();
        QApplication::processEvents();
    }

    void Send(QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, QPointF(at), graph->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(graph, &e);
    }

    CKTV_Data program;
    QWidget window;
    CFStatic* graph = nullptr;
};

using Clock = std::chrono::steady_clock;

constexpr const char* kRepaintFigure = "graph full repaint, current + 7 overlay curves";
constexpr const char* kDragFigure = "graph drag step, mouse event to painted";

// The seconds per iteration of each case's last (longest) run, for the summary.
std::map<std::string, double>& LastSeconds() {
    static std::map<std::string, double> seconds;
    return seconds;
}

// The wall time per iteration as a share of one frame, on the result line.
void ReportFrameShare(benchmark::State& state, const char* figure, Clock::duration elapsed) {
    const double seconds =
        std::chrono::duration<double>(elapsed).count() / static_cast<double>(state.iterations());
    LastSeconds()[figure] = seconds;
    char label[64];
    std::snprintf(label, sizeof label, "%.3f ms = %.3f of a 16.7 ms frame", seconds * 1e3,
                  seconds / kFrameSeconds);
    state.SetLabel(label);
}

void BM_FullRepaint(benchmark::State& state) {
    Scene scene;
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        scene.graph->repaint();
    }
    ReportFrameShare(state, kRepaintFigure, Clock::now() - start);
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DragStep(benchmark::State& state) {
    Scene scene;
    CFilter& band = scene.program.GetOutput(0).GetBand(17);
    const dsp::Point c = scene.graph->Plot().Boxes(band).handle.Center();
    const QPoint from(c.x, c.y);
    scene.Send(QEvent::MouseMove, from, Qt::NoButton);
    scene.Send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    int step = 0;
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        // Up and down by whole decibels and sideways, so that every step changes the band.
        step = (step + 1) % 40;
        const QPoint to = from + QPoint(step, -6 * (step % 8));
        scene.Send(QEvent::MouseMove, to, Qt::LeftButton);
        scene.graph->repaint();
    }
    const Clock::duration elapsed = Clock::now() - start;
    scene.Send(QEvent::MouseButtonRelease, from, Qt::NoButton);
    ReportFrameShare(state, kDragFigure, elapsed);
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::printf("Response graph on the %s platform\n",
                QGuiApplication::platformName().toLocal8Bit().constData());
    benchmark::RunSpecifiedBenchmarks();
    for (const auto& [figure, seconds] : LastSeconds()) {
        char measured[32];
        char share[32];
        std::snprintf(measured, sizeof measured, "%.3f ms", seconds * 1e3);
        std::snprintf(share, sizeof share, "%.3f", seconds / kFrameSeconds);
        AddSummaryRow({figure, measured, "16.7 ms frame", share, ""});
    }
    benchmark::Shutdown();
    return 0;
}
