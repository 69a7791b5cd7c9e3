// The master section of the top bar against the simulated unit: volume, switch, source, noise gate
// and the unit's own reports.
#include "ViewTestSupport.h"

#include <QListWidget>

#include "controls/BitmapSlider.h"
#include "controls/ComBoxBtn.h"
#include "controls/ComBoxList.h"
#include "skin/TextTable.h"
#include "view/MasterSection.h"
#include "view/ViewIds.h"

namespace view_test {
namespace {

// Opens a selector with the mouse and clicks one of its list's items.
void Choose(ComBoxBtn* selector, int item) {
    // The first click opens the selector's list; the second click picks an item in it.
    QTest::mouseClick(selector, Qt::LeftButton);
    ComBoxList* list = selector->List();
    // Inside this void helper, a failed ASSERT returns only from Choose and skips the item click.
    ASSERT_TRUE(list->isVisible());
    // The item's rectangle is in viewport coordinates, so the click goes to the viewport at its
    // centre.
    const QRect r = list->visualItemRect(list->item(item));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
}

using MasterTest = ViewFixture;

// The entry takes decibels with position = dB + 60, so the stored position is typed as stored -
// 60; retyping it must send no master frame, while a new value moves the fader, the model and the
// unit and turns the master switch on.
TEST_F(MasterTest, VolumeTypedEqualToTheStoredOneSendsNothingAndAnotherIsSent) {
    MasterSection& m = view_->Master();
    const int stored = TheDeviceImage().MasterVolume();
    ASSERT_TRUE(Drain());
    // Count of master writes already sent, taken after Drain so that nothing is still in flight.
    const int before = FramesLike(kClassWrite, kBlockSystem, kSysMaster);
    const bool onShown = m.MasterOn()->isChecked();

    TypeInto(m.Entry(), QString::number(stored - 60));
    ASSERT_TRUE(Drain());
    EXPECT_EQ(FramesLike(kClassWrite, kBlockSystem, kSysMaster), before);
    // An unchanged volume must not switch the master on either.
    EXPECT_EQ(m.MasterOn()->isChecked(), onShown);

    // Always differs from the stored value: 35, or 30 when 35 is already stored.
    const int wanted = stored == 35 ? 30 : 35;
    TypeInto(m.Entry(), QString::number(wanted - 60));
    EXPECT_EQ(m.Fader()->Position(), wanted);
    EXPECT_EQ(TheDeviceImage().MasterVolume(), wanted);
    // Setting a new volume turns the master switch on.
    EXPECT_TRUE(m.MasterOn()->isChecked());
    ASSERT_TRUE(WaitFor([&] { return Word(UnitSystem(kSysMaster), SystemArea::kMasterVolume) == wanted; }));
}

TEST_F(MasterTest, MasterFaderAndSwitchReachTheUnit) {
    MasterSection& m = view_->Master();
    // Position 0 is shown as "-60dB", the bottom of the dB + 60 mapping.
    QTest::keyClick(m.Fader(), Qt::Key_Home);  // position 0: -60 dB
    ASSERT_TRUE(WaitFor([&] { return TheDeviceImage().MasterVolume() == 0; }));
    EXPECT_EQ(m.Entry()->text(), "-60dB");
    ASSERT_TRUE(WaitFor([&] { return Word(UnitSystem(kSysMaster), SystemArea::kMasterVolume) == 0; }));

    // The switch is toggled from whatever state it is in, and the unit must end with the inverse
    // flag.
    const bool on = m.MasterOn()->isChecked();
    QTest::mouseClick(m.MasterOn(), Qt::LeftButton);
    EXPECT_EQ(m.MasterOn()->isChecked(), !on);
    ASSERT_TRUE(WaitFor([&] { return UnitSystem(kSysMaster)[SystemArea::kMasterOn] == (on ? 0 : 1); }));
}

TEST_F(MasterTest, SourceItemsMapToTheirCodesAndNoiseGateToItsLevel) {
    MasterSection& m = view_->Master();
    // Source code of each list item: item 0 is code 0, item 1 code 2, item 2 code 3 and item 3
    // code 5.
    const int codes[] = {0, 2, 3, 5};
    // From the last item backwards, so that every choice is a change.
    for (int item = 3; item >= 0; --item) {
        Choose(m.Source(), item);
        ASSERT_TRUE(WaitFor([&] { return UnitSystem(kSysMaster)[SystemArea::kMasterSource] == codes[item]; }))
            << item;
        // A status poll answered before the change reached the unit must not take the choice back.
        for (int poll = 0; poll < 3; ++poll) {
            // Three drains in a row, each of which must leave the chosen item shown.
            ASSERT_TRUE(Drain());
            EXPECT_EQ(m.Source()->GetCurSel(), item);
        }
    }
    // The gate's item index is sent unchanged as the level, 4 here.
    Choose(m.Gate(), 4);
    ASSERT_TRUE(WaitFor([&] { return UnitSystem(kSysMaster)[SystemArea::kMasterGate] == 4; }));
    EXPECT_EQ(m.Gate()->CurrentText(), TextTable::Text(TextId::ItemGateLevel4, kLangEnglish));
}

TEST_F(MasterTest, TheUnitsOwnReportsAreShownAndASourceAbove5ShowsAsPlayer) {
    MasterSection& m = view_->Master();
    // The change is made in the unit's memory, so only the view's status polling can bring it to
    // the view.
    unit_->WithMemory([](UnitMemory& memory) {
        memory.SetSource(2);
        memory.SetMasterVolume(20);
    });
    // The status poll reports one difference at a time.
    ASSERT_TRUE(WaitFor([&] { return m.Source()->GetCurSel() == 1 && m.Fader()->Position() == 20; }));
    // Fader position 20 reads as -40dB.
    EXPECT_EQ(m.Entry()->text(), "-40dB");

    // A source code of 7, above the largest item code of 5, is shown on the last item.
    unit_->WithMemory([](UnitMemory& memory) { memory.SetSource(7); });
    ASSERT_TRUE(WaitFor([&] { return m.Source()->GetCurSel() == 3; }));
    EXPECT_EQ(m.Source()->CurrentText(), "Player");

    // A master switch turned off on the unit unchecks the view's switch.
    unit_->WithMemory([](UnitMemory& memory) { memory.SetMasterOn(0); });
    ASSERT_TRUE(WaitFor([&] { return !m.MasterOn()->isChecked(); }));
}

// Fixture whose unit memory holds source code 7 from the start, through the PrepareUnit hook.
class SourceSevenTest : public ViewFixture {
protected:
    void PrepareUnit(SimulatedUnit& unit) override {
        unit.WithMemory([](UnitMemory& memory) { memory.SetSource(7); });
    }
};

TEST_F(SourceSevenTest, ReadBackSourceCode7ShowsAsPlayer) {
    // Code 7 read back shows as the Player item.
    EXPECT_EQ(view_->Master().Source()->CurrentText(), "Player");
    ModelLock lock(ModelMutex());
    // The model keeps 5, the code of the Player item, not the 7 the unit reported.
    EXPECT_EQ(TheDeviceImage().System().master[SystemArea::kMasterSource], 5);
}

}  // namespace
}  // namespace view_test
