// The form's own keyboard and focus rules on the real view: keys that end typing in an entry
// commit it, Tab goes on from the last delay entry to the EQ panel, and a click elsewhere commits
// the entry being typed in before it acts.
#include "ViewTestSupport.h"

#include "view/SpeakerLayout.h"

namespace view_test {
namespace {

using FormKeyboardTest = ViewFixture;

// Types into a strip's gain entry without committing it.
void TypeOnly(NumEdit* entry, const QString& text) {
    entry->setFocus(Qt::MouseFocusReason);
    entry->selectAll();
    QTest::keyClicks(entry, text);
}

TEST_F(FormKeyboardTest, KeysThatEndTypingCommitTheEntryAndCloseNothing) {
    const struct {
        Qt::Key key;
        const char* text;
        int step;  // 0 dB is 60
    } cases[] = {{Qt::Key_Return, "-5", 55}, {Qt::Key_Enter, "-6", 54}, {Qt::Key_Escape, "-7", 53}};
    NumEdit* entry = view_->Strips().Strip(0).gainEntry;
    for (const auto& c : cases) {
        TypeOnly(entry, c.text);
        ASSERT_NE(Output(0).GetGainStep(), c.step) << c.text;
        QTest::keyClick(entry, c.key);
        EXPECT_EQ(Output(0).GetGainStep(), c.step) << c.text;
        EXPECT_TRUE(view_->hasFocus()) << c.text;
        EXPECT_TRUE(view_->isVisible()) << c.text;
    }
}

TEST_F(FormKeyboardTest, TabFromTheLastDelayEntryGoesOnToTheEqPanel) {
    QTest::keyClick(view_->Layout().DelayEntry(5), Qt::Key_Tab);
    QWidget* frame = view_->EqPanelFrame();
    QWidget* focus = QApplication::focusWidget();
    EXPECT_TRUE(focus == frame || frame->isAncestorOf(focus));
}

TEST_F(FormKeyboardTest, AClickElsewhereCommitsTheEntryBeforeItActs) {
    const int on = Output(1).GetOn();
    TypeOnly(view_->Strips().Strip(0).gainEntry, "-8");
    // A button that never takes the focus itself.
    QTest::mouseClick(view_->Strips().Strip(1).onOff, Qt::LeftButton);
    EXPECT_EQ(Output(0).GetGainStep(), 52);
    EXPECT_NE(Output(1).GetOn(), on);
}

}  // namespace
}  // namespace view_test
