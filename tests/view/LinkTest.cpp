// Channel linking: the pairs found from the speaker types, the link dialog, the copy of one side
// onto the other under a master mute, what linked channels share and what they keep, and the end
// of linking; on the real view and the simulated unit.
#include "ViewTestSupport.h"

#include <algorithm>
#include <string>
#include <vector>

#include "model/LinkGroupTable.h"
#include "view/CH_Link_Dlg.h"
#include "view/ChannelLinking.h"
#include "view/LinkPairs.h"
#include "view/OutputDlg.h"
#include "view/ViewIds.h"

namespace view_test {
namespace {

// Each case gives the speaker type code of all eight channels, the count Build should return and
// the pairs expected as pair slot, left channel and right channel. In the default layout, Build
// returns 3, and slots 0, 4 and 8 join channels 0/1, 2/3 and 4/5. The "right side first" case
// expects pair 2 with channel 1 as its left member, so channel order does not decide which side is
// left.
TEST(LinkPairsTest, PairsFollowTheSpeakerTypes) {
    struct Case {
        const char* name;
        // Speaker type code of channels 0 to 7, in channel order.
        std::array<int, 8> codes;
        // Expected return of Build and of ActiveCount; zero when the codes give no pair.
        int active;
        std::vector<std::array<int, 3>> pairs;  // pair, left channel, right channel
    };
    const Case cases[] = {
        {"default layout", {1, 7, 5, 11, 15, 18, 24, 0}, 3, {{0, 0, 1}, {4, 2, 3}, {8, 4, 5}}},
        {"centre and subwoofer only", {19, 20, 21, 24, 0, 0, 0, 0}, 0, {}},
        {"right side first", {9, 3, 23, 22, 0, 0, 0, 0}, 2, {{2, 1, 0}, {9, 3, 2}}},
        {"a later left twin is the left member", {1, 7, 1, 0, 0, 0, 0, 0}, 1, {{0, 2, 1}}},
        {"one side only", {2, 13, 14, 15, 0, 0, 0, 0}, 0, {}},
    };
    for (const Case& c : cases) {
        LinkPairs pairs;
        // Build reports the number of active pairs, and ActiveCount must agree with it afterwards.
        EXPECT_EQ(pairs.Build(c.codes), c.active) << c.name;
        EXPECT_EQ(pairs.ActiveCount(), c.active) << c.name;
        // Every expected pair is checked in both directions: PartnerOf(left) is right and
        // PartnerOf(right) is left.
        for (const auto& [k, left, right] : c.pairs) {
            EXPECT_EQ(pairs.At(k).active, 1) << c.name;
            EXPECT_EQ(pairs.At(k).left, left) << c.name;
            EXPECT_EQ(pairs.At(k).right, right) << c.name;
            EXPECT_EQ(pairs.PartnerOf(left), right) << c.name;
            EXPECT_EQ(pairs.PartnerOf(right), left) << c.name;
        }
    }
    // A second Build on the default layout checks the cases with no partner.
    LinkPairs pairs;
    pairs.Build(std::array<int, 8>{1, 7, 5, 11, 15, 18, 24, 0});
    // Channel 6 is in no pair of the default layout, so PartnerOf gives -1.
    EXPECT_EQ(pairs.PartnerOf(6), -1);
    // Clear drops every pair, so channel 0, paired with 1 before, has no partner either.
    pairs.Clear();
    EXPECT_EQ(pairs.PartnerOf(0), -1);
}

// Fixture that answers the link dialog, reads link groups and decodes the write frames the
// simulated unit received, for tests on the real view.
class LinkTest : public ViewFixture {
protected:
    // Found among the view's children on each call rather than kept.
    ChannelLinking& Linking() { return *view_->findChild<ChannelLinking*>(); }
    XPButton* LinkButton() { return view_->Button(kIdLink); }
    // The model's group number for a channel; the tests expect an unlinked channel c in group c
    // and both members of a pair in one member's group.
    int Group(int channel) {
        ModelLock lock(ModelMutex());
        return LinkGroups().GetGroup(channel);
    }

    // Clicks the link button and answers its dialog: clicks (by control id) in the dialog in turn,
    // after `inDialog` has looked at it.
    void ClickLink(std::vector<int> clicks, const std::function<void(CH_Link_Dlg&)>& inDialog = {}) {
        // The zero timer is armed before the click so that it fires inside the modal dialog's
        // event loop while mouseClick has not yet returned; the dialog is then the active modal
        // widget.
        QTimer::singleShot(0, [this, clicks, inDialog] {
            auto* dialog = qobject_cast<CH_Link_Dlg*>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                ADD_FAILURE() << "no link dialog";
                return;
            }
            // Lets the test tell, after the click returns, that the callback really found a
            // dialog.
            dialogShown_ = true;
            if (inDialog) {
                inDialog(*dialog);
            }
            // Clicks are made in the given order, so a direction choice can come before OK or
            // Cancel.
            for (int id : clicks) {
                // The dialog's buttons are found by the object name "ctl_" followed by the control
                // id.
                auto* b = dialog->findChild<QAbstractButton*>(QStringLiteral("ctl_%1").arg(id));
                // A failed ASSERT here leaves only the lambda, so the remaining clicks are skipped
                // and the dialog may stay open.
                ASSERT_NE(b, nullptr) << id;
                QTest::mouseClick(b, Qt::LeftButton);
            }
        });
        // Returns only after the timer's clicks have closed the dialog.
        QTest::mouseClick(LinkButton(), Qt::LeftButton);
        // The copies keep the view disabled behind the transfer window until the unit has them.
        ASSERT_TRUE(WaitFor([this] { return !view_->Session()->Busy() && view_->isEnabled(); }));
        // Gives the view the focus back after the modal dialog, so later clicks and typing reach
        // it.
        QApplication::setActiveWindow(view_);
        ASSERT_TRUE(QTest::qWaitForWindowActive(view_));
    }

    // Whole output blocks ("B<channel>"), basic items ("on<channel>=<flag>") and master settings
    // ("M<on flag>") the unit received, in order.
    std::vector<std::string> Sequence() const {
        std::vector<std::string> seen;
        for (const auto& f : unit_->Frames()) {
            // Frames shorter than 16 bytes are skipped before any indexed read; so are frames that
            // are not writes.
            if (f.size() < 16 || f[4] != kClassWrite) {
                continue;
            }
            // A frame over 100 bytes is taken as a whole output block, and anything shorter as a
            // single item.
            if (f[7] == kBlockOutput && f.size() > 100) {
                seen.push_back("B" + std::to_string(f[8]));
            } else if (f[7] == kBlockOutput && f[9] == OutBlock::kBasicItem) {
                seen.push_back("on" + std::to_string(f[8]) + "=" + std::to_string(f[14]));
            } else if (f[7] == kBlockSystem && f[8] == kSysMaster) {
                seen.push_back("M" + std::to_string(f[14 + SystemArea::kMasterOn]));
            }
        }
        return seen;
    }
    // std::search asks for the run as adjacent entries, so another recognised write between two of
    // them makes it fail.
    bool SequenceHas(const std::vector<std::string>& run) const {
        const auto seen = Sequence();
        return std::search(seen.begin(), seen.end(), run.begin(), run.end()) != seen.end();
    }

    // Set by ClickLink's callback; a test that clicks twice resets it in between.
    bool dialogShown_ = false;
};

// Linking the default layout left to right must copy channels 0, 2 and 4 onto 1, 3 and 5, keep
// each right channel's polarity and delay, and reach the unit between a master mute and its
// undoing.
TEST_F(LinkTest, DefaultLayoutCopiesTheLeftChannelsOntoTheRightUnderAMasterMute) {
    // Distinct left-side tunings; the right side keeps its polarity, on/off and delay.
    Output(0).GetBand(3).SetGainCode(260);
    Output(0).GetHighPass().SetFrequency(150, true);
    Output(0).SetGain(45);
    Output(0).SetPhase(1);
    Output(2).GetBand(10).SetGainCode(150);
    Output(4).SetEQMode(1);
    Output(1).SetDelay(96);
    ASSERT_TRUE(Drain());
    // Read after Drain so that the expected un-mute can restore exactly this value.
    const std::uint8_t masterOn = TheDeviceImage().System().master[SystemArea::kMasterOn];

    // The dialog opens with left to right chosen; the callback also saves a picture of it.
    ClickLink({kIdLinkOk}, [](CH_Link_Dlg& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Grouping of Front channel");
        EXPECT_EQ(dialog.Direction(), kLinkLeftToRight);
        dialog.grab().save(ScreensDir() + "/link_dialog_en.png");
    });
    ASSERT_TRUE(dialogShown_);
    EXPECT_TRUE(LinkButton()->isChecked());
    EXPECT_TRUE(Linking().IsLinked());
    EXPECT_EQ(Linking().Pairs().ActiveCount(), 3);
    // Each pair takes the group of its left channel, and channels 6 and 7 stay on their own.
    const int groups[] = {0, 0, 2, 2, 4, 4, 6, 7};
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(Group(c), groups[c]) << c;
    }
    EXPECT_EQ(Output(1).GetBand(3).GetGainCode(), 260);
    EXPECT_EQ(Output(1).GetHighPass().GetFrequency(), 150);
    EXPECT_EQ(Output(1).GetGainStep(), 45);
    // Channel 0's polarity of 1 is not copied; channel 1 keeps 0.
    EXPECT_EQ(Output(1).GetPhase(), 0);
    // The delay of 96 was set on channel 1 itself and survives the copy.
    EXPECT_EQ(Output(1).GetDelay(), 96);
    EXPECT_EQ(Output(3).GetBand(10).GetGainCode(), 150);
    EXPECT_EQ(Output(5).GetEQMode(), 1);
    // The copied gain step of 45 must also show as text on the right channel's strip, not only in
    // the model.
    EXPECT_EQ(view_->Strips().Strip(1).gainEntry->text(), "-15dB") << "the copied strip shows its gain";

    // Speaker types cannot change while linked; the pair's headers are lit.
    for (int c = 0; c < 7; ++c) {
        // Only strips 0 to 6 are checked for the locked speaker type selector.
        EXPECT_FALSE(view_->Strips().Strip(c).speakerType->isEnabled()) << c;
    }
    EXPECT_FALSE(view_->Button(kIdLayoutReset)->isVisible());
    // Channel 0 is selected, so the headers of both members of its pair are lit.
    EXPECT_TRUE(view_->Strips().Strip(0).header->isChecked());
    EXPECT_TRUE(view_->Strips().Strip(1).header->isChecked());
    EXPECT_FALSE(view_->Strips().Strip(2).header->isChecked());

    // The unit hears the mute, the three blocks, the un-mute, in one run.
    ASSERT_TRUE(WaitFor([&] {
        // Mute, the three copied blocks, then the saved on flag, with no other recognised write
        // among them.
        return SequenceHas({"M0", "B1", "B3", "B5", "M" + std::to_string(masterOn)});
    }));
    // Gain code 260 arrives as word 660 in band 3 of the unit's channel 1 block, as code 300
    // arrives as 700 in the next test.
    ASSERT_TRUE(
        WaitFor([&] { return Word(UnitOutput(1), 3 * BandLayout::kSize + BandLayout::kGainWord) == 660; }));
    EXPECT_EQ(UnitOutput(5)[OutBlock::kEQMode], 1);

    // Polarity stays per channel; band edits reach the partner.
    QTest::mouseClick(view_->Strips().Strip(1).polarity, Qt::LeftButton);
    // Clicking the right channel's polarity changes it alone; the next click on channel 0 must not
    // carry over either.
    EXPECT_EQ(Output(1).GetPhase(), 1);
    QTest::mouseClick(view_->Strips().Strip(0).polarity, Qt::LeftButton);
    EXPECT_EQ(Output(0).GetPhase(), 0);
    EXPECT_EQ(Output(1).GetPhase(), 1);
    OutputDlg& panel = *view_->findChild<OutputDlg*>();
    // The panel shows channel 0; typing a band gain there must reach partner 1 but not channel 2,
    // which is outside the pair.
    TypeInto(panel.Band(20).gain, "-3");
    EXPECT_EQ(Output(1).GetBand(20).GetGainCode(), 170);
    EXPECT_NE(Output(2).GetBand(20).GetGainCode(), 170);

    // Selecting another channel lights its pair instead.
    QTest::mouseClick(view_->Strips().Strip(3).header, Qt::LeftButton);
    // Clicking the header of channel 3 lights the pair 2/3 and unlights 0/1.
    EXPECT_TRUE(view_->Strips().Strip(2).header->isChecked());
    EXPECT_TRUE(view_->Strips().Strip(3).header->isChecked());
    EXPECT_FALSE(view_->Strips().Strip(0).header->isChecked());
    EXPECT_FALSE(view_->Strips().Strip(1).header->isChecked());

    // Off again: every channel on its own, speaker types free, only the current header lit.
    QTest::mouseClick(LinkButton(), Qt::LeftButton);
    // A click on the lit link button ends linking at once, with no dialog.
    EXPECT_FALSE(LinkButton()->isChecked());
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(Group(c), c) << c;
    }
    for (int c = 0; c < 7; ++c) {
        EXPECT_TRUE(view_->Strips().Strip(c).speakerType->isEnabled()) << c;
        EXPECT_EQ(view_->Strips().Strip(c).header->isChecked(), c == 3) << c;
    }
    EXPECT_TRUE(view_->Button(kIdLayoutReset)->isVisible());
    // After unlinking, the linking object reports no partner for a channel that had one.
    EXPECT_EQ(Linking().Partner(3), -1);
}

// With the right-to-left direction, channel 1's tuning goes onto channel 0, the pair takes channel
// 1's group, and the two direction buttons behave as a radio pair in the Chinese dialog.
TEST_F(LinkTest, RightToLeftCopiesTheRightSideAndTheDirectionsActAsARadioPair) {
    Output(1).GetBand(5).SetGainCode(300);
    Output(1).SetEQMode(1);
    Output(0).SetPhase(1);
    // The dialog is built after this, so its title comes out in Chinese.
    g_nLanguage.store(kLangChinese);
    const auto click = [](CH_Link_Dlg& dialog, int id) {
        QTest::mouseClick(dialog.findChild<QAbstractButton*>(QStringLiteral("ctl_%1").arg(id)),
                          Qt::LeftButton);
    };
    ClickLink({kIdLinkOk}, [&](CH_Link_Dlg& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("声场联调"));
        EXPECT_TRUE(dialog.DirectionButton(kLinkLeftToRight)->isChecked());
        click(dialog, kIdLinkRightToLeft);
        dialog.grab().save(ScreensDir() + "/link_dialog_zh.png");
        // Clicking the chosen direction twice more must leave it checked and the other unchecked
        // each time.
        for (int again = 0; again < 2; ++again) {
            EXPECT_EQ(dialog.Direction(), kLinkRightToLeft);
            EXPECT_TRUE(dialog.DirectionButton(kLinkRightToLeft)->isChecked());
            EXPECT_FALSE(dialog.DirectionButton(kLinkLeftToRight)->isChecked());
            click(dialog, kIdLinkRightToLeft);  // the chosen side again: nothing changes
        }
    });
    ASSERT_TRUE(dialogShown_);
    // Right to left, the pair takes the group of its right channel, 1.
    EXPECT_EQ(Group(0), 1);
    EXPECT_EQ(Group(1), 1);
    EXPECT_EQ(Output(0).GetBand(5).GetGainCode(), 300);
    EXPECT_EQ(Output(0).GetEQMode(), 1);
    // Channel 0's own polarity of 1 stays, as polarity is never copied.
    EXPECT_EQ(Output(0).GetPhase(), 1);
    ASSERT_TRUE(
        WaitFor([&] { return Word(UnitOutput(0), 5 * BandLayout::kSize + BandLayout::kGainWord) == 700; }));
}

// Cancel leaves the link button off, the groups unchanged and no message; a layout with no pairs
// shows one message after OK and links nothing.
TEST_F(LinkTest, CancelAndALayoutWithoutPairsChangeNothing) {
    ClickLink({kIdLinkCancel});
    ASSERT_TRUE(dialogShown_);
    EXPECT_FALSE(LinkButton()->isChecked());
    EXPECT_FALSE(Linking().IsLinked());
    EXPECT_EQ(Group(1), 1);
    EXPECT_TRUE(dialogs_.Texts().isEmpty());

    // Speaker codes that are expected to give no pair at all.
    const int codes[] = {19, 20, 21, 24, 0, 0, 24, 0};
    for (int c = 0; c < 8; ++c) {
        SetSpeakerType(c, codes[c]);
    }
    // Reset so that the second dialog has to appear for the check below to pass.
    dialogShown_ = false;
    ClickLink({kIdLinkOk});
    ASSERT_TRUE(dialogShown_);
    ASSERT_EQ(dialogs_.Texts().size(), 1);
    // The one message the view shows for a layout without pairs.
    EXPECT_EQ(dialogs_.Texts().front(), QString::fromUtf8("无通道可以联调"));
    EXPECT_FALSE(LinkButton()->isChecked());
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(Group(c), c);
    }
    // The speaker type selectors stay open, as no linking took place.
    EXPECT_TRUE(view_->Strips().Strip(0).speakerType->isEnabled());
    EXPECT_TRUE(view_->Button(kIdLayoutReset)->isVisible());
}

// An EQ reset on a linked pair resets band 8 on both channels and mutes both around the send; a
// full refresh then ends linking as the button does.
TEST_F(LinkTest, EqResetOfALinkedPairResetsAndMutesBothAndARefreshEndsLinking) {
    ClickLink({kIdLinkOk});
    ASSERT_TRUE(LinkButton()->isChecked());
    OutputDlg& panel = *view_->findChild<OutputDlg*>();
    // Typed on channel 0's panel; the assertion below shows that it reached partner 1.
    TypeInto(panel.Band(8).frequency, "150");
    TypeInto(panel.Band(8).gain, "4");
    ASSERT_EQ(Output(1).GetBand(8).GetFrequency(), 150);
    ASSERT_TRUE(Drain());
    // The on flags are read after Drain, so the reset must put back exactly these values after its
    // mute.
    const std::string on0 = "on0=" + std::to_string(Output(0).GetOn());
    const std::string on1 = "on1=" + std::to_string(Output(1).GetOn());

    // Answers the reset's confirmation before the click that asks for it.
    dialogs_.QueueAccept();
    QTest::mouseClick(view_->Button(kIdEqReset), Qt::LeftButton);
    for (int c : {0, 1}) {
        // Band 8 returns to 125 Hz and flat on both members, not only on the shown channel.
        EXPECT_EQ(Output(c).GetBand(8).GetFrequency(), 125) << c;
        EXPECT_EQ(Output(c).GetBand(8).GetFlat(), 1) << c;
    }
    EXPECT_TRUE(panel.Band(8).bypass->isChecked());
    // Both channels are muted, both blocks are sent, and both on flags are restored, as one
    // adjacent run.
    ASSERT_TRUE(WaitFor([&] { return SequenceHas({"on0=0", "on1=0", "B0", "B1", on0, on1}); }));
    ASSERT_TRUE(
        WaitFor([&] { return Word(UnitOutput(1), 8 * BandLayout::kSize + BandLayout::kFreq) == 125; }));

    // A full refresh (file load, recall, speaker types) ends linking as the button does.
    view_->RefreshAll();
    // RefreshAll clears linking without any click on the link button.
    EXPECT_FALSE(LinkButton()->isChecked());
    EXPECT_EQ(Group(1), 1);
    EXPECT_TRUE(view_->Strips().Strip(1).speakerType->isEnabled());
    EXPECT_FALSE(view_->Strips().Strip(1).header->isChecked());
}

}  // namespace
}  // namespace view_test
