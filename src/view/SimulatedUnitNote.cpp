#include "view/SimulatedUnitNote.h"

#include "skin/MainLayout.h"
#include "skin/TextTable.h"
#include "view/ZT350View.h"

namespace {

// Over the top of the response graph, where the eye goes first, clear of the curves' handles, of
// the legend in the left corner and of the undo and A/B buttons in the right one.
QRect NoteRect() {
    constexpr int kWidth = 420;
    const QRect graph = MainLayout::Rect(MainSlot::Graph);
    return {graph.x() + (graph.width() - kWidth) / 2, graph.y() + 4, kWidth, 22};
}

}  // namespace

SimulatedUnitNote::SimulatedUnitNote(CZT350View& view) : QLabel(&view), view_(view) {
    setObjectName(QStringLiteral("simulatedUnitNote"));
    setGeometry(NoteRect());
    setAlignment(Qt::AlignCenter);
    // Loud on purpose: a tuning made here never reaches a car.
    setStyleSheet(
        QStringLiteral("QLabel { background: #c62828; color: white; font-weight: bold; "
                       "border-radius: 3px; padding: 0 6px; }"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    RetextPanel(g_nLanguage.load());
    raise();
    show();
    view_.AddPanel(this);
}

SimulatedUnitNote::~SimulatedUnitNote() {
    view_.RemovePanel(this);
}

void SimulatedUnitNote::RetextPanel(int language) {
    setText(TextTable::Text(TextId::LabelSimulatedUnit, language));
}
