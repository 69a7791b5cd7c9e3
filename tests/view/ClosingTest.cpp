// Closing the window while an entry holds typed text.
#include "ViewTestSupport.h"

#include <array>
#include <cstdint>
#include <string>

#include "model/ProgramState.h"
#include "view/ChannelStrip.h"
#include "view/ChannelStripsSection.h"
#include "view/CrossoverPanel.h"
#include "view/EqBandColumn.h"
#include "view/MasterSection.h"
#include "view/OutputDlg.h"
#include "view/SpeakerLayout.h"

namespace view_test {
namespace {

// The window closes while an entry holds typed, uncommitted text. The view's parts go before the
// controls they made, and the entry's last commit must reach nothing: it used to run the handler
// of a part already destroyed.
struct ClosingCase {
    const char* name;
    NumEdit* (*entry)(CZT350View&);
};

class ClosingWithTypedText : public ViewFixture, public ::testing::WithParamInterface<ClosingCase> {};

TEST_P(ClosingWithTypedText, ChangesNothing) {
    NumEdit* entry = GetParam().entry(*view_);
    ASSERT_TRUE(entry->isVisible());
    entry->setFocus(Qt::MouseFocusReason);
    entry->selectAll();
    QTest::keyClicks(entry, "7");
    ASSERT_TRUE(entry->hasFocus());
    const ProgramState program = ProgramState::Capture(doc_->GetData());
    std::array<std::uint8_t, 8> master{};
    {
        ModelLock lock(ModelMutex());
        master = TheDeviceImage().System().master;
    }

    delete view_;
    view_ = nullptr;

    EXPECT_TRUE(ProgramState::Capture(doc_->GetData()) == program);
    ModelLock lock(ModelMutex());
    EXPECT_EQ(TheDeviceImage().System().master, master);
}

INSTANTIATE_TEST_SUITE_P(
    FormEntries, ClosingWithTypedText,
    ::testing::Values(
        ClosingCase{"delay", [](CZT350View& v) -> NumEdit* { return v.Layout().DelayEntry(0); }},
        ClosingCase{"crossover",
                    [](CZT350View& v) -> NumEdit* { return v.Crossover().Entry(CrossoverPanel::kHighPass); }},
        ClosingCase{"strip_gain", [](CZT350View& v) -> NumEdit* { return v.Strips().Strip(2).gainEntry; }},
        ClosingCase{"volume", [](CZT350View& v) -> NumEdit* { return v.Master().Entry(); }},
        ClosingCase{"eq_frequency",
                    [](CZT350View& v) -> NumEdit* { return v.findChild<OutputDlg*>()->Band(0).frequency; }},
        ClosingCase{"eq_gain",
                    [](CZT350View& v) -> NumEdit* { return v.findChild<OutputDlg*>()->Band(0).gain; }}),
    [](const ::testing::TestParamInfo<ClosingCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace view_test
