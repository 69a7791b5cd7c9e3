/*
 * Builds the crossover controls of each side (a frequency entry with a hidden buddy spin, plus
 * type and slope selectors) and moves values between them and the model. Commits and choices go
 * through OnFrequency, OnType and OnSlope to LinkedEdits for the current channel, and then that
 * side's graph item is redrawn. Refresh and OnGraphMoved go the other way, reading the model's
 * filter back into the controls.
 */
#include "view/CrossoverPanel.h"

#include "controls/ComBoxBtn.h"
#include "controls/ComBoxList.h"
#include "controls/ControlIds.h"
#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "model/Filter.h"
#include "model/KTV_Data.h"
#include "model/LinkedEdits.h"
#include "skin/MainLayout.h"
#include "skin/TextTable.h"
#include "view/CompactSelector.h"
#include "view/ControlValues.h"
#include "view/ViewIds.h"
#include "view/ZT350View.h"

namespace {

constexpr int kFrequencyEntryChars = 8;

// The control ids and layout slots of one side; kSides is indexed by Side, with high-pass first.
struct SideIds {
    int entry;
    int spin;
    int type;
    int slope;
    MainSlot frequencySlot;
    MainSlot typeSlot;
    MainSlot slopeSlot;
};
constexpr SideIds kSides[2] = {
    {kIdHighPassEntry, kIdHighPassSpin, kIdHighPassType, kIdHighPassSlope, MainSlot::HighPassFrequency,
     MainSlot::HighPassType, MainSlot::HighPassSlope},
    {kIdLowPassEntry, kIdLowPassSpin, kIdLowPassType, kIdLowPassSlope, MainSlot::LowPassFrequency,
     MainSlot::LowPassType, MainSlot::LowPassSlope},
};

constexpr int kGraphItemHighPass = 31;
constexpr int kGraphItemLowPass = 32;

}  // namespace

// Every item other than kOffItem is its own slope code, so item 3 gives code 3.
int CrossoverPanel::SlopeOfItem(int item) {
    return item == kOffItem ? kSlopeOff : item;
}

// The reverse of SlopeOfItem: kSlopeOff gives kOffItem and codes below kOffItem give the same
// item. Any other code gives -1, so the selector shows no choice.
int CrossoverPanel::ItemOfSlope(int slope) {
    if (slope == kSlopeOff) {
        return kOffItem;
    }
    return slope >= 0 && slope < kOffItem ? slope : -1;
}

LinkedEdits::Crossover CrossoverPanel::SideOf(Side side) {
    return side == kHighPass ? LinkedEdits::Crossover::kHighPass : LinkedEdits::Crossover::kLowPass;
}

int CrossoverPanel::GraphItem(Side side) {
    return side == kHighPass ? kGraphItemHighPass : kGraphItemLowPass;
}

// Each connection uses its sending control as context, so it is dropped with that control. The
// captured side lets one handler serve both columns.
CrossoverPanel::CrossoverPanel(CZT350View& view) : view_(view) {
    for (int s = 0; s < 2; ++s) {
        const SideIds& ids = kSides[s];
        entry_[s] = new NumEdit(ids.entry, &view);
        entry_[s]->SetType(kTypeCrossoverHz);
        entry_[s]->setMaxLength(kFrequencyEntryChars);
        entry_[s]->setAlignment(Qt::AlignCenter);
        entry_[s]->setGeometry(MainLayout::Rect(ids.frequencySlot));
        spin_[s] = new NumSpin(ids.spin, &view);
        spin_[s]->SetBuddy(entry_[s]);
        spin_[s]->SetRange(kMinFrequency, kMaxFrequency);
        spin_[s]->hide();

        type_[s] = new CompactSelector(ids.type, &view);
        type_[s]->setGeometry(MainLayout::Rect(ids.typeSlot));
        slope_[s] = new CompactSelector(ids.slope, &view);
        slope_[s]->setGeometry(MainLayout::Rect(ids.slopeSlot));

        const Side side = static_cast<Side>(s);
        QObject::connect(spin_[s], &NumSpin::committed, spin_[s],
                         [this, side](int hz) { OnFrequency(side, hz); });
        QObject::connect(type_[s], &ComBoxBtn::chosen, type_[s],
                         [this, side](int item) { OnType(side, item); });
        QObject::connect(slope_[s], &ComBoxBtn::chosen, slope_[s],
                         [this, side](int item) { OnSlope(side, item); });
    }
}

void CrossoverPanel::Retext(int language) {
    const QStringList types = TextTable::Items(TextList::CrossoverType, language);
    const QStringList slopes = TextTable::Items(TextList::CrossoverSlope, language);
    for (int s = 0; s < 2; ++s) {
        type_[s]->SetItems(types);
        slope_[s]->SetItems(slopes);
    }
}

CFilter& CrossoverPanel::Filter(int channel, Side side) const {
    CKTV_OutData& record = view_.Program().GetOutput(channel);
    return side == kHighPass ? record.GetHighPass() : record.GetLowPass();
}

void CrossoverPanel::ForGroup(Side side, const LinkedEdits::FilterEdit& edit) {
    LinkedEdits::EditCrossover(view_.Program(), view_.CurrentChannel(), SideOf(side), edit);
    view_.RedrawGraph(GraphItem(side));
}

void CrossoverPanel::ShowSide(Side side) {
    const CFilter& f = Filter(view_.CurrentChannel(), side);
    // A family outside the type list leaves the selector with no selection (-1).
    type_[side]->SetCurSel(f.GetFamily() >= 0 && f.GetFamily() < type_[side]->GetCount() ? f.GetFamily()
                                                                                         : -1);
    ControlValues::ShowInSpin(*spin_[side], f.GetFrequency());
    // The list is refilled: a language change or a code without an item leaves no stale choice.
    slope_[side]->SetItems(TextTable::Items(TextList::CrossoverSlope, g_nLanguage.load()));
    slope_[side]->SetCurSel(ItemOfSlope(f.GetSlope()));
}

void CrossoverPanel::Refresh() {
    // With no valid output channel selected, the controls are left as they are.
    if (view_.CurrentChannel() < 0 || view_.CurrentChannel() >= kOutputChannels) {
        return;
    }
    ShowSide(kHighPass);
    ShowSide(kLowPass);
}

void CrossoverPanel::OnFrequency(Side side, int hz) {
    // Keeps high-pass at or below low-pass, checked against the other spin's shown value. With
    // low-pass at 3000, a high-pass of 5000 is pulled down to 3000 and its spin is reset; with
    // high-pass at 200, a low-pass of 100 becomes 200.
    int f = hz;
    const int other = spin_[side == kHighPass ? kLowPass : kHighPass]->GetValue();
    const bool crosses = side == kHighPass ? other < f : f < other;
    if (crosses) {
        f = other;
        spin_[side]->SetValue(f);
    }
    // A click into the entry reports too: an unchanged frequency is not sent again.
    if (!crosses && f == Filter(view_.CurrentChannel(), side).GetFrequency()) {
        return;
    }
    ForGroup(side, [f](CFilter& filter) { filter.SetFrequency(f, true); });
}

void CrossoverPanel::OnType(Side side, int item) {
    if (item < 0 || item >= type_[side]->GetCount()) {
        return;
    }
    ForGroup(side, [item](CFilter& filter) { filter.SetFamily(item, true); });
    // Re-reads both sides from the model so that the controls show what the edit left in the
    // filter.
    Refresh();
}

void CrossoverPanel::OnSlope(Side side, int item) {
    // Negative items mean no choice, and items past kOffItem have no slope.
    if (item < 0 || item > kOffItem) {
        return;
    }
    const int slope = SlopeOfItem(item);
    // Only filters whose family lies from kFamilyLinkwitzRiley to kFamilyButterworth take the new
    // slope; a filter of another family in the group keeps its own.
    ForGroup(side, [slope](CFilter& filter) {
        const int family = filter.GetFamily();
        if (family >= kFamilyLinkwitzRiley && family <= kFamilyButterworth) {
            filter.SetSlope(slope, true);
        }
    });
}

void CrossoverPanel::OnGraphMoved(Side side) {
    const int current = view_.CurrentChannel();
    // The graph has already written the dragged frequency into the current filter. It is read
    // back, shown clamped to the spin's range, and copied to the linked channels. Their curves
    // change too, so all curves are redrawn.
    const int hz = Filter(current, side).GetFrequency();
    ControlValues::ShowInSpin(*spin_[side], hz);
    LinkedEdits::EditLinkedCrossovers(view_.Program(), current, SideOf(side),
                                      [hz](CFilter& filter) { filter.SetFrequency(hz, true); });
    view_.RedrawAllCurves();
}
