// What makes the window discoverable and readable: a tooltip and an accessible name on every
// control in both languages, accessible roles for the skinned controls, channel numbers on the car
// picture, the visible PEQ/GEQ control, the keys, the mixer that comes forward, menus in the skin
// and EQ entries whose values fit their columns.
#include "ViewTestSupport.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHelpEvent>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSet>
#include <QToolTip>
#include <algorithm>
#include <memory>
#include <vector>

#include "controls/BitmapSlider.h"
#include "controls/ComBoxBtn.h"
#include "controls/ComBoxList.h"
#include "controls/ControlId.h"
#include "shell/ControlReport.h"
#include "skin/SkinPalette.h"
#include "skin/TextTable.h"
#include "view/CH_Link_Dlg.h"
#include "view/ControlTips.h"
#include "view/DialogCommands.h"
#include "view/LimiterDlg.h"
#include "view/MeasurementDlg.h"
#include "view/MeasurementHost.h"
#include "view/MixerHost.h"
#include "view/OutputDlg.h"
#include "view/PopupMenu.h"
#include "view/SourceLoadDlg.h"
#include "view/SourceSaveDlg.h"
#include "view/SpeakerLayout.h"
#include "view/SpeakerTable.h"
#include "view/SvolumeDLG.h"
#include "view/UpgradeDlg.h"
#include "view/ViewIds.h"

namespace view_test {
namespace {

using DiscoverabilityTest = ViewFixture;

constexpr int kFrontLeftTweeter = 1;
constexpr int kSubwoofer = 24;

OutputDlg* EqPanel(CZT350View& view) {
    return view.findChild<OutputDlg*>();
}

QAccessible::Role RoleOf(QWidget* widget) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible != nullptr ? accessible->role() : QAccessible::NoRole;
}

// Every visible control of the window has a tooltip and the same accessible name, distinct from
// its neighbours' (a family of controls names its channel or band), in both languages.
TEST_F(DiscoverabilityTest, EveryVisibleControlSaysWhatItSetsInBothLanguages) {
    QMap<QString, QString> english;
    for (const int language : {kLangEnglish, kLangChinese}) {
        if (g_nLanguage.load() != language) {
            view_->SwitchLanguage();
        }
        const QJsonArray controls = ControlReport::Describe(*view_);
        ASSERT_GT(controls.size(), 200);
        QSet<QString> tips;
        for (const QJsonValue& value : controls) {
            const QJsonObject c = value.toObject();
            const QString name = c["objectName"].toString();
            const QString tip = c["toolTip"].toString();
            EXPECT_FALSE(tip.isEmpty()) << name.toStdString();
            EXPECT_EQ(c["accessibleName"].toString(), tip) << name.toStdString();
            tips.insert(tip);
            if (language == kLangEnglish) {
                english[name] = tip;
            } else if (english.contains(name)) {
                EXPECT_NE(english[name], tip) << name.toStdString() << ": the same words in Chinese";
            }
        }
        // Only a fader and its entry share a text, and the master's pair.
        EXPECT_GT(tips.size(), controls.size() / 2);
    }
}

// The dialog with the control's tooltip showing below it, for a person to look at.
void SaveWithTip(QDialog& dialog, QWidget& control, const QString& file) {
    const QPoint at = control.mapTo(&dialog, QPoint(4, control.height() + 2));
    QToolTip::showText(control.mapToGlobal(QPoint(4, control.height() + 2)), control.toolTip(), &control);
    QWidget* tip = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->inherits("QTipLabel") && top->isVisible()) {
            tip = top;
        }
    }
    const QSize tipSize = tip != nullptr ? tip->size() : QSize();
    QPixmap canvas(std::max(dialog.width(), at.x() + tipSize.width()),
                   std::max(dialog.height(), at.y() + tipSize.height()));
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    painter.drawPixmap(0, 0, dialog.grab());
    if (tip != nullptr) {
        painter.drawPixmap(at, tip->grab());
    }
    painter.end();
    canvas.save(file);
    QToolTip::hideText();
}

// The smaller dialogs' controls are pictures without words of their own: each says what it does,
// in both languages, and is heard by the same words.
TEST_F(DiscoverabilityTest, TheSmallerDialogsControlsSayWhatTheyDo) {
    DialogCommands& commands = *view_->SlotAndUpdateDialogs();
    auto* measurements = view_->findChild<MeasurementHost*>();
    ASSERT_NE(measurements, nullptr);
    QMap<QString, QString> english;
    for (const int language : {kLangEnglish, kLangChinese}) {
        if (g_nLanguage.load() != language) {
            view_->SwitchLanguage();
        }
        std::vector<std::unique_ptr<QDialog>> dialogs;
        dialogs.push_back(std::make_unique<CH_Link_Dlg>(view_, kLinkTitleFront));
        dialogs.push_back(std::make_unique<UpgradeDlg>(*view_, commands, commands.Firmware()));
        dialogs.push_back(std::make_unique<SvolumeDLG>(view_, [] {}));
        dialogs.push_back(std::make_unique<SourceLoadDlg>(*view_, commands));
        dialogs.push_back(std::make_unique<SourceSaveDlg>(*view_, commands));
        dialogs.push_back(std::make_unique<MeasurementDlg>(*view_, measurements->Overlays()));
        for (const auto& dialog : dialogs) {
            dialog->show();
            const QString kind = QLatin1String(dialog->metaObject()->className());
            int controls = 0;
            QWidget* first = nullptr;
            for (QWidget* w : dialog->findChildren<QWidget*>()) {
                const bool control = ControlId::Of(w) >= 0 || qobject_cast<QAbstractButton*>(w) != nullptr ||
                                     qobject_cast<QComboBox*>(w) != nullptr;
                if (!control || !w->isVisible() || qobject_cast<QLabel*>(w) != nullptr) {
                    continue;
                }
                ++controls;
                first = first != nullptr ? first : w;
                const QString name = kind + "/" + w->objectName();
                const QString tip = w->toolTip();
                EXPECT_FALSE(tip.isEmpty()) << name.toStdString();
                EXPECT_EQ(w->accessibleName(), tip) << name.toStdString();
                if (language == kLangEnglish) {
                    english[name] = tip;
                } else if (english.contains(name)) {
                    EXPECT_NE(english[name], tip) << name.toStdString() << ": the same words in Chinese";
                }
            }
            EXPECT_GE(controls, 2) << kind.toStdString();
            if (first != nullptr) {
                SaveWithTip(
                    *dialog, *first,
                    ScreensDir() + "/tip_" + kind + (language == kLangEnglish ? "_en" : "_zh") + ".png");
            }
            dialog->hide();
        }
    }
    SvolumeDLG volume(view_, [] {});
    volume.show();
    const QStringList sources = TextTable::Items(TextList::SourceVolume, g_nLanguage.load());
    EXPECT_TRUE(volume.findChild<BitmapSlider*>()->toolTip().contains(sources[0]));
}

TEST_F(DiscoverabilityTest, TipsNameTheChannelBandAndSpeakerTypeTheyBelongTo) {
    const ControlTips* tips = view_->findChild<ControlTips*>();
    ASSERT_NE(tips, nullptr);
    view_->Layout().AssignSpeakerType(2, kSubwoofer);
    const struct {
        int id;
        QString english;
    } cases[] = {
        {kIdGainFader + 2, "Channel 3 gain, -60 to 0 dB"},
        {kIdGainEntry + 2, "Channel 3 gain, -60 to 0 dB"},
        {kIdSpeakerType + 2, "Channel 3 speaker type: Subwoofer; click to choose another"},
        {kIdBandGain + 30, "Band 31 gain, -20 to +20 dB"},
        {kIdBandQ, "Band 1 Q (bandwidth)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tips->MainTip(c.id, kLangEnglish), c.english) << c.id;
    }
    // A speaker position says which channel and speaker type it holds; a position nobody holds
    // says so.
    for (int k = 0; k < SpeakerLayout::kPositions; ++k) {
        const int channel = view_->Layout().FindChannelForPosition(SpeakerTable::CodeOfPosition(k));
        const QString tip = tips->MainTip(kIdPositionButton + k, kLangEnglish);
        if (channel == SpeakerTable::kNoChannel) {
            EXPECT_EQ(tip, TextTable::Text(TextId::TipPositionFree, kLangEnglish)) << k;
            continue;
        }
        EXPECT_TRUE(tip.startsWith(QStringLiteral("Channel %1, ").arg(channel + 1))) << tip.toStdString();
        EXPECT_TRUE(tip.contains(TextTable::SpeakerTypeName(GetSpeakerType(channel), kLangEnglish)))
            << tip.toStdString();
        EXPECT_TRUE(tips->MainTip(kIdPositionButton + k, kLangChinese)
                        .contains(TextTable::SpeakerTypeName(GetSpeakerType(channel), kLangChinese)));
    }
    // The tooltip that shows is worked out when it shows: a type changed since is already in it.
    QWidget* speaker = view_->Strips().Strip(2).speakerType;
    view_->Layout().AssignSpeakerType(2, kFrontLeftTweeter + 6);  // FR-Tweeter
    QHelpEvent hover(QEvent::ToolTip, QPoint(2, 2), speaker->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(speaker, &hover);
    EXPECT_TRUE(speaker->toolTip().contains("FR-Tweeter")) << speaker->toolTip().toStdString();
    QToolTip::hideText();
}

// Assistive technology hears faders as sliders with their range, entries as spin boxes with their
// text, selectors as combo boxes.
TEST_F(DiscoverabilityTest, FadersAreSlidersEntriesSpinBoxesSelectorsComboBoxes) {
    BitmapSlider* fader = view_->Strips().Strip(0).fader;
    EXPECT_EQ(RoleOf(fader), QAccessible::Slider);
    QAccessibleValueInterface* value = QAccessible::queryAccessibleInterface(fader)->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->maximumValue().toInt(), fader->Maximum());
    EXPECT_EQ(value->currentValue().toInt(), fader->Position());

    NumEdit* entry = view_->Strips().Strip(0).gainEntry;
    EXPECT_EQ(RoleOf(entry), QAccessible::SpinBox);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(entry)->text(QAccessible::Value), entry->text());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(entry)->text(QAccessible::Name),
              "Channel 1 gain, -60 to 0 dB");
    EXPECT_EQ(RoleOf(EqPanel(*view_)->Band(0).gain), QAccessible::SpinBox);
    EXPECT_EQ(RoleOf(view_->findChild<ComBoxBtn*>(QStringLiteral("ctl_%1").arg(kIdSourceSelector))),
              QAccessible::ComboBox);
}

TEST_F(DiscoverabilityTest, SpeakerPositionsShowTheirChannelNumbers) {
    view_->Layout().ResetSpeakerLayout(kSpekEmpty);
    for (int k = 0; k < SpeakerLayout::kPositions; ++k) {
        EXPECT_FALSE(view_->Layout().ChannelBadge(k)->isVisible()) << k;
    }
    view_->Layout().AssignSpeakerType(4, kFrontLeftTweeter);
    view_->Layout().AssignSpeakerType(6, kSubwoofer);
    const int tweeter = SpeakerTable::PositionOf(kFrontLeftTweeter);
    const int sub = SpeakerTable::PositionOf(kSubwoofer);
    for (const auto& [position, number] : {std::pair{tweeter, "5"}, std::pair{sub, "7"}}) {
        QLabel* badge = view_->Layout().ChannelBadge(position);
        EXPECT_TRUE(badge->isVisible()) << position;
        EXPECT_EQ(badge->text(), number);
        // Beside its speaker, and the speaker still takes the clicks.
        EXPECT_TRUE(badge->geometry().intersects(view_->Layout().PositionButton(position)->geometry()));
        EXPECT_TRUE(badge->testAttribute(Qt::WA_TransparentForMouseEvents));
    }
    view_->grab().save(ScreensDir() + "/position_numbers.png");
}

TEST_F(DiscoverabilityTest, ThePanelsModeButtonConvertsAfterTheQuestionAndShowsTheMode) {
    OutputDlg* eq = EqPanel(*view_);
    XPButton* mode = eq->ModeButton();
    ASSERT_NE(mode, nullptr);
    EXPECT_TRUE(mode->isVisible());
    EXPECT_TRUE(eq->rect().contains(mode->geometry()));
    ASSERT_EQ(eq->EqMode(), 0);
    EXPECT_EQ(mode->text(), "PEQ");

    dialogs_.QueueReject();
    QTest::mouseClick(mode, Qt::LeftButton);
    EXPECT_EQ(eq->EqMode(), 0);
    EXPECT_EQ(dialogs_.Texts().back(), TextTable::Text(TextId::MsgPeqToGeqQuestion, kLangEnglish));

    dialogs_.QueueAccept();
    QTest::mouseClick(mode, Qt::LeftButton);
    EXPECT_EQ(eq->EqMode(), 1);
    EXPECT_EQ(Output(0).GetEQMode(), 1);
    EXPECT_EQ(mode->text(), "GEQ");
    view_->SwitchLanguage();
    EXPECT_EQ(mode->text(), TextTable::Text(TextId::ButtonGeq, kLangChinese));
    // Another channel shows its own mode.
    view_->SelectChannel(1);
    EXPECT_EQ(mode->text(), TextTable::Text(TextId::ButtonPeq, kLangChinese));
}

TEST_F(DiscoverabilityTest, KeysSelectChannelsOpenSaveAndCallForTheGuide) {
    // Ctrl+O and Ctrl+S: the open and save commands' file dialogs (nothing unsaved yet, so no
    // question comes first).
    dialogs_.Clear();
    QTest::keyClick(view_, Qt::Key_O, Qt::ControlModifier);
    QTest::keyClick(view_, Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(dialogs_.AllShown().size(), 2u);
    EXPECT_EQ(dialogs_.AllShown()[0].kind, DialogHook::Kind::OpenFile);
    EXPECT_EQ(dialogs_.AllShown()[1].kind, DialogHook::Kind::SaveFile);

    // A digit selects a channel while no entry has the focus.
    view_->setFocus();
    QTest::keyClick(view_, Qt::Key_3);
    EXPECT_EQ(view_->CurrentChannel(), 2);
    QTest::keyClick(view_, Qt::Key_7);
    EXPECT_EQ(view_->CurrentChannel(), 6);
    QTest::keyClick(view_, Qt::Key_8);  // no eighth strip
    EXPECT_EQ(view_->CurrentChannel(), 6);

    // In an entry the digit is typed.
    NumEdit* entry = view_->Strips().Strip(0).gainEntry;
    entry->setFocus(Qt::MouseFocusReason);
    entry->selectAll();
    QTest::keyClick(entry, Qt::Key_Minus);
    QTest::keyClick(entry, Qt::Key_3);
    EXPECT_EQ(view_->CurrentChannel(), 6);
    EXPECT_TRUE(entry->text().contains('3')) << entry->text().toStdString();
    QTest::keyClick(entry, Qt::Key_Escape);

    int guides = 0;
    view_->Commands().SetHandler(kCmdUserGuide, [&guides] { ++guides; });
    QTest::keyClick(view_, Qt::Key_F1);
    EXPECT_EQ(guides, 1);
}

TEST_F(DiscoverabilityTest, TheMixerButtonBringsAnOpenMixerForward) {
    XPButton* button = view_->Button(kIdMixer);
    QTest::mouseClick(button, Qt::LeftButton);
    auto* host = view_->findChild<MixerHost*>();
    ASSERT_NE(host, nullptr);
    LimiterDlg* mixer = host->Mixer();
    ASSERT_NE(mixer, nullptr);
    // The mixer's controls name their input and output.
    EXPECT_EQ(mixer->Fader(1, 2)->toolTip(), "Level of input 3 in output channel 2");
    EXPECT_EQ(mixer->Entry(1, 2)->accessibleName(), mixer->Fader(1, 2)->toolTip());
    mixer->showMinimized();
    ASSERT_TRUE(WaitFor([&] { return mixer->isMinimized(); }, 2000));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(host->Mixer(), mixer);  // still the one mixer
    EXPECT_FALSE(mixer->isMinimized());
    EXPECT_TRUE(mixer->isVisible());
    mixer->close();
}

// Popup menus are drawn in the skin's colours, not in the desktop's white.
TEST_F(DiscoverabilityTest, PopupMenusAreDrawnInTheSkin) {
    QColor background;
    QString sheet;
    PopupHook hook([&](QMenu& menu, const QPoint&) -> QAction* {
        sheet = menu.styleSheet();
        menu.adjustSize();
        const QImage picture = menu.grab().toImage();
        background = QColor(picture.pixel(picture.width() - 4, picture.height() / 2));
        menu.grab().save(ScreensDir() + "/system_menu.png");
        return nullptr;
    });
    QTest::mouseClick(view_->Button(kIdSystemMenu), Qt::LeftButton);
    EXPECT_EQ(sheet, PopupMenu::SkinStyle());
    EXPECT_EQ(background, QColor(SkinPalette::kPanelTop));
}

// The widest values of each row fit their column at the font the entries use.
TEST_F(DiscoverabilityTest, EqEntriesUseTheLargestFontTheirColumnsHold) {
    const EqBandColumn& column = EqPanel(*view_)->Band(0);
    EXPECT_EQ(column.frequency->font().pixelSize(), EqBandColumn::EntryPixels());
    EXPECT_GE(EqBandColumn::EntryPixels(), 9);
    const QFontMetrics metrics(column.frequency->font());
    for (const char* widest : {"20000", "28.852", "-20.0"}) {
        EXPECT_LE(metrics.horizontalAdvance(QString::fromLatin1(widest)), column.frequency->width() - 2)
            << widest;
    }
    EqPanel(*view_)->grab().save(ScreensDir() + "/eq_entries.png");
}

}  // namespace
}  // namespace view_test
