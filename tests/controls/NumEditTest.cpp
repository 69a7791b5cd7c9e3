/*
 * Tests a numeric field paired with a spin control: typed text is parsed by field type, scaled,
 * clamped to the spin's range and committed, and the spin repeats each of the field's reports so
 * owners need watch only the spin. The fixture places the field, its spin and a second field that
 * takes the focus away. Setup applies scale, offset, type and range in the order the panels use; a
 * range set before the type gives plain 1 Hz steps, one set after it gives grid steps. Further
 * cases cover arrow keys, grid stepping, a comma-decimal C locale, report throttling while the
 * spin is held, click selection and refused out-of-range values.
 */
#include <QElapsedTimer>

#include "ControlTestSupport.h"
#include "controls/ControlIds.h"
#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "model/DataDefine.h"
#include "platform/DialogHook.h"
#include "support/CommaLocale.h"

namespace {

// The ids the log checks as report sources.
constexpr int kEditId = 8630;
constexpr int kSpinId = 8610;

// A numeric field with its spin, and a second field to move the focus to.
class NumEditTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        edit_ = new NumEdit(kEditId, &window_);
        spin_ = new NumSpin(kSpinId, &window_);
        // Not watched: this field only takes the focus away.
        other_ = new NumEdit(9999, &window_);
        edit_->setGeometry(10, 10, 100, 22);
        spin_->setGeometry(112, 10, 16, 22);
        other_->setGeometry(10, 60, 100, 22);
        spin_->SetBuddy(edit_);
        log_.Watch(edit_, &NumEdit::committed, Signal::kCommitted);
        log_.Watch(spin_, &NumSpin::committed, Signal::kCommitted);
    }
    // Restores the language some cases switch to Chinese.
    void TearDown() override { g_nLanguage = kLangEnglish; }

    // Panel order: scale and offset, value type, then the range (which decides snapping).
    void Setup(int type, int minimum, int maximum, int value, double scale = 0, double offset = 0) {
        edit_->SetScale(scale);
        edit_->SetOffset(offset);
        edit_->SetType(type);
        spin_->SetRange(minimum, maximum);
        spin_->SetValue(value);
    }
    // Types into the field and leaves it, as a user does.
    void TypeAndLeave(const QString& text) {
        // Taking the focus away first makes the click a first click, which selects all, so the
        // typing replaces the text.
        other_->setFocus();
        QTest::mouseClick(edit_, Qt::LeftButton);
        QTest::keyClicks(edit_, text);
        // A tab focus change is the leaving that commits; Deliver lets the posted reports arrive.
        other_->setFocus(Qt::TabFocusReason);
        Deliver();
    }
    void ClickSpin(bool up) {
        // y 4 hits the upper half of the 22-pixel spin and y 18 the lower.
        QTest::mouseClick(spin_, Qt::LeftButton, {}, QPoint(8, up ? 4 : 18));
        Deliver();
    }

    NumEdit* edit_ = nullptr;
    NumSpin* spin_ = nullptr;
    NumEdit* other_ = nullptr;
    ReportLog log_;
};

}  // namespace

TEST_F(NumEditTest, TypedValuesAreCommittedShownAndReportedThenReadByTheOwner) {
    ShowWindow();
    struct Case {
        int type, minimum, maximum, start;
        double scale, offset;
        const char* typed;
        int committed;
        const char* shown;
    };
    // Delay uses 48 raw units per ms: 25 ms clamps to 960 (20 ms), -3 to 0, and 1.02 gives 48.96,
    // committed as 48 and shown as 1.000. Gain with scale 1 and offset 60 shows raw - 60, so OFF
    // commits 0 and shows -60dB. Scale 0.1 and offset 20 turn -19.8 into (-19.8 + 20) / 0.1 = 2.
    const Case cases[] = {
        {kTypeDelayMs, 0, 960, 100, 0, 0, "25", 960, "20.000"},
        {kTypeDelayMs, 0, 960, 100, 0, 0, "-3", 0, "0.000"},
        {kTypeDelayMs, 0, 960, 100, 0, 0, "1.02", 48, "1.000"},
        {kTypeAttack, 0, 106, 50, 0, 0, "1.5", 7, "1ms"},
        {kTypeAttack, 0, 106, 50, 0, 0, "0.95", 50, "44ms"},  // value stays, still redisplayed and told
        {kTypeGainDb, 0, 60, 30, 1, 60, "OFF", 0, "-60dB"},
        {kTypeScaled, 0, 400, 200, 0.1, 20, "-19.8", 2, "-19.8"},
    };
    for (const Case& c : cases) {
        Setup(c.type, c.minimum, c.maximum, c.start, c.scale, c.offset);
        log_.reports.clear();
        TypeAndLeave(c.typed);
        EXPECT_EQ(edit_->text(), c.shown) << c.typed;
        EXPECT_TRUE(edit_->IsModified()) << "the modified flag stays until the owner reads";
        const auto fromEdit = log_.From(kEditId);
        ASSERT_EQ(fromEdit.size(), 2u) << c.typed;  // the click, then the commit
        EXPECT_EQ(fromEdit.back(), (Report{kEditId, Signal::kCommitted, c.committed}));
        // The spin passes each report on with the same value, so owners listen to the spin alone.
        const auto fromSpin = log_.From(kSpinId);
        ASSERT_EQ(fromSpin.size(), fromEdit.size()) << c.typed;
        for (std::size_t i = 0; i < fromSpin.size(); ++i) {
            EXPECT_EQ(fromSpin[i].value, fromEdit[i].value) << c.typed;
        }
        // Reading through GetValue is what clears the modified flag.
        EXPECT_EQ(spin_->GetValue(), c.committed) << c.typed;
        EXPECT_FALSE(edit_->IsModified());
        EXPECT_EQ(spin_->Position(), c.committed);
    }
}

// A click into the field that holds typed text: the owner reads the field when the click reports,
// and must get the typed value, committed and clamped, not the value from before the typing.
TEST_F(NumEditTest, AClickIntoAFieldWithTypedTextCommitsTheTextFirst) {
    ShowWindow();
    std::vector<int> ownerRead;  // what the owner gets on each report, as the panels do
    // Records the value each spin report carries, as a panel reading the field would.
    QObject::connect(spin_, &NumSpin::committed, [&](int raw) { ownerRead.push_back(raw); });
    struct Case {
        const char* field;
        int type, minimum, maximum, start;
        double scale, offset;
        const char* typed;
        int committed;
        const char* shown;
    };
    const Case cases[] = {
        {"crossover frequency", kTypeCrossoverHz, 20, 20000, 1000, 0, 0, "5000", 5000, "5000Hz"},
        {"crossover frequency", kTypeCrossoverHz, 20, 20000, 1000, 0, 0, "30000", 20000, "20000Hz"},
        {"strip gain", kTypeGainDb, 0, 60, 30, 1, 60, "5", 60, "0dB"},
        {"strip gain", kTypeGainDb, 0, 60, 30, 1, 60, "-12", 48, "-12dB"},
        {"delay in ms", kTypeDelayMs, 0, 960, 100, 0, 0, "25", 960, "20.000"},
        {"delay in ms", kTypeDelayMs, 0, 960, 100, 0, 0, "1.02", 48, "1.000"},
    };
    for (const Case& c : cases) {
        Setup(c.type, c.minimum, c.maximum, c.start, c.scale, c.offset);
        other_->setFocus();
        QTest::mouseClick(edit_, Qt::LeftButton);
        QTest::keyClicks(edit_, c.typed);
        ownerRead.clear();
        QTest::mouseClick(edit_, Qt::LeftButton, {}, QPoint(30, 11));  // a second click, into the text
        // The second click alone must report once, with the committed value: 30000 clamps to
        // 20000, gain 5 gives raw 65 clamped to 60 and shows 0dB, -12 gives 48.
        ASSERT_EQ(ownerRead.size(), 1u) << c.field << " " << c.typed;
        EXPECT_EQ(ownerRead.front(), c.committed) << c.field << " " << c.typed;
        EXPECT_EQ(edit_->text().toStdString(), c.shown) << c.field << " " << c.typed;
        other_->setFocus(Qt::TabFocusReason);
        Deliver();
        // Leaving after the click commits nothing new.
        EXPECT_EQ(spin_->GetValue(), c.committed) << c.field << ": leaving keeps the value";
        EXPECT_EQ(edit_->text().toStdString(), c.shown);
    }
}

// Up raises what the field shows and Down lowers it: Q runs against its raw bandwidth code, and
// every frequency field steps along the frequency grid, whatever the order of its set-up.
TEST_F(NumEditTest, ArrowKeysMoveTheShownValueTheirWay) {
    ShowWindow();
    struct Case {
        const char* field;
        int type;
        bool rangeFirst;  // the EQ panel sets a band frequency's range before its type
        int minimum, maximum, start;
        bool up;
        int expected;
    };
    // Q's raw code falls as the shown value rises, so Up lowers 95 to 94 and stays at 0;
    // frequencies step along the grid, 1000 to 1030 up or 972 down, and stop at 20000.
    const Case cases[] = {
        {"Q", kTypeQ, false, 0, 295, 95, true, 94},
        {"Q", kTypeQ, false, 0, 295, 95, false, 96},
        {"Q", kTypeQ, false, 0, 295, 0, true, 0},
        {"band frequency", kTypeFrequency, true, 20, 20000, 1000, true, 1030},
        {"band frequency", kTypeFrequency, true, 20, 20000, 1000, false, 972},
        {"band frequency", kTypeFrequency, true, 20, 20000, 20000, true, 20000},
        {"crossover frequency", kTypeCrossoverHz, false, 20, 20000, 1000, true, 1030},
        {"level", kTypeLevel, false, 0, 100, 10, true, 11},
        {"level", kTypeLevel, false, 0, 100, 10, false, 9},
    };
    for (const Case& c : cases) {
        if (c.rangeFirst) {
            edit_->SetType(kTypeDelayMs);  // the type a field has before its set-up
            spin_->SetRange(c.minimum, c.maximum);
            // Scale 1 as Setup gives the other cases.
            edit_->SetScale(1);
            edit_->SetType(c.type);
            spin_->SetValue(c.start);
        } else {
            Setup(c.type, c.minimum, c.maximum, c.start, 1);
        }
        other_->setFocus();
        QTest::mouseClick(edit_, Qt::LeftButton);
        // The shown text is parsed before and after to check the direction.
        const double before = NumFormat::ParseReal(edit_->text());
        log_.reports.clear();
        QTest::keyClick(edit_, c.up ? Qt::Key_Up : Qt::Key_Down);
        EXPECT_EQ(spin_->GetValue(), c.expected)
            << c.field << " from " << c.start << (c.up ? " up" : " down");
        const double after = NumFormat::ParseReal(edit_->text());
        // Unmoved cases check only the value; moved ones must show the value going the key's way
        // and produce exactly one report, from the spin.
        if (c.expected != c.start) {
            EXPECT_EQ(after > before, c.up) << c.field << ": shown " << before << " -> " << after;
            EXPECT_EQ(log_.reports, (std::vector<Report>{{kSpinId, Signal::kCommitted, c.expected}}))
                << c.field;
        }
    }
}

// The window runs with the user's locale set in the C library: typed decimals and the shown text
// must not follow it.
TEST_F(NumEditTest, DecimalsMeanTheSameUnderACommaDecimalLocale) {
    const std::string name = CommaDecimalLocale();
    // The test needs an installed comma-decimal locale and fails with kNoCommaLocale when none is
    // found.
    ASSERT_FALSE(name.empty()) << kNoCommaLocale;
    const ScopedCLocale locale(name);
    ASSERT_TRUE(locale.Ok());
    ShowWindow();
    for (const char* typed : {"2.5", "2,5"}) {
        // Both "2.5" and "2,5" give raw (2.5 + 20) / 0.1 = 225 and are shown with a point.
        Setup(kTypeScaled, 0, 400, 200, 0.1, 20);  // an EQ gain field
        TypeAndLeave(typed);
        EXPECT_EQ(spin_->GetValue(), 225) << typed;
        EXPECT_EQ(edit_->text().toStdString(), "2.5") << typed;
    }
    Setup(kTypeDelayMs, 0, 960, 0);
    // 1.5 ms at 48 raw units per ms is 72.
    TypeAndLeave("1.5");
    EXPECT_EQ(spin_->GetValue(), 72);
    EXPECT_EQ(edit_->text().toStdString(), "1.500");
}

TEST_F(NumEditTest, OffInAFrequencyFieldChangesNothingAndTellsNobody) {
    ShowWindow();
    for (int type : {kTypeCrossoverHz, kTypeFrequency}) {
        Setup(type, 20, 20000, 1000);
        const QString before = edit_->text();
        other_->setFocus();
        QTest::mouseClick(edit_, Qt::LeftButton);
        // Cleared after the click, so only what the typing and the leaving send is checked.
        log_.reports.clear();
        QTest::keyClicks(edit_, "OFF");
        other_->setFocus(Qt::TabFocusReason);
        Deliver();
        EXPECT_TRUE(log_.reports.empty()) << type;
        EXPECT_EQ(spin_->GetValue(), 1000) << type;
        EXPECT_EQ(edit_->text(), before) << "the field shows the value it still holds";
        // The focus look goes once the field is left.
        EXPECT_FALSE(edit_->FocusLook());
    }
}

TEST_F(NumEditTest, FirstClickSelectsAllSecondClickPlacesTheCaret) {
    ShowWindow();
    Setup(kTypeFrequency, 20, 20000, 12345);
    other_->setFocus();
    // A first click takes the focus, selects all and switches to the focus look with its light
    // blue base.
    QTest::mouseClick(edit_, Qt::LeftButton, {}, QPoint(30, 11));
    EXPECT_TRUE(edit_->hasFocus());
    EXPECT_EQ(edit_->selectedText(), "12345");
    EXPECT_TRUE(edit_->FocusLook());
    EXPECT_EQ(edit_->palette().color(QPalette::Base), QColor(137, 172, 209));

    // A second click places the caret, clearing the selection.
    QTest::mouseClick(edit_, Qt::LeftButton, {}, QPoint(30, 11));
    EXPECT_TRUE(edit_->selectedText().isEmpty());

    // Leaving restores the white text of the plain look.
    other_->setFocus();
    EXPECT_FALSE(edit_->FocusLook());
    EXPECT_EQ(edit_->palette().color(QPalette::Text), QColor(Qt::white));
    EXPECT_EQ(log_.From(kEditId).size(), 2u) << "each click reports before anything else";
}

TEST_F(NumEditTest, GridTypesSpinToTheNeighbouringGridFrequency) {
    ShowWindow();
    struct Case {
        int start;
        bool up;
        int expected;
    };
    // At the ends the spin stays put, 20 down and 20000 up; off-grid 21 down snaps to 20 and 19999
    // up to 20000.
    const Case cases[] = {{1000, true, 1030},   {1000, false, 972}, {20, false, 20},
                          {20000, true, 20000}, {21, false, 20},    {19999, true, 20000}};
    for (const Case& c : cases) {
        Setup(kTypeCrossoverHz, 20, 20000, c.start);
        log_.reports.clear();
        ClickSpin(c.up);
        EXPECT_EQ(spin_->Position(), c.expected) << c.start << (c.up ? " up" : " down");
        EXPECT_EQ(edit_->text(), QString("%1Hz").arg(c.expected));
        const bool moved = c.expected != c.start;
        const std::vector<Report> expected =
            moved ? std::vector<Report>{{kSpinId, Signal::kCommitted, c.expected}} : std::vector<Report>{};
        EXPECT_EQ(log_.reports, expected) << "one report on release when it moved";
    }
}

TEST_F(NumEditTest, RangeSetBeforeTheTypeStepsByOneHertz) {
    ShowWindow();
    // Type set after the range: no grid.
    spin_->SetRange(20, 20000);  // the EQ band fields: no snapping
    edit_->SetType(kTypeFrequency);
    spin_->SetValue(1000);
    // One click steps 1000 to 1001, shown as a plain number.
    ClickSpin(true);
    EXPECT_EQ(spin_->Position(), 1001);
    EXPECT_EQ(edit_->text(), "1001");
}

TEST_F(NumEditTest, SpinStartsFromTypedTextAndArrowKeysStep) {
    ShowWindow();
    Setup(kTypeLevel, 0, 100, 10, 1);
    other_->setFocus();
    QTest::mouseClick(edit_, Qt::LeftButton);
    // The spin starts from the typed 40, not the held 10, so Up gives 41; two Down keys then give
    // 39.
    QTest::keyClicks(edit_, "40");
    ClickSpin(true);
    EXPECT_EQ(spin_->Position(), 41);
    QTest::mouseClick(edit_, Qt::LeftButton);
    QTest::keyClick(edit_, Qt::Key_Down);
    QTest::keyClick(edit_, Qt::Key_Down);
    EXPECT_EQ(spin_->GetValue(), 39);
    EXPECT_EQ(edit_->text(), "39");
}

TEST_F(NumEditTest, HeldSpinShowsEveryStepButReportsAtMostOncePerPeriod) {
    ShowWindow();
    // A range this wide keeps the held button from reaching the end during the wait.
    Setup(kTypeLevel, 0, 100000, 0, 1);
    std::vector<qint64> reportTimes;
    QElapsedTimer clock;
    QObject::connect(spin_, &NumSpin::committed, [&](int) { reportTimes.push_back(clock.elapsed()); });
    std::vector<QString> shown;
    QObject::connect(edit_, &QLineEdit::textChanged, [&](const QString& t) { shown.push_back(t); });

    clock.start();
    QTest::mousePress(spin_, Qt::LeftButton, {}, QPoint(8, 4));
    EXPECT_TRUE(spin_->IsPressed());
    // Held 1.3 s so the button repeats for many steps.
    QTest::qWait(1300);
    const qint64 held = clock.elapsed();
    const int reportsWhileHeld = static_cast<int>(reportTimes.size());
    QTest::mouseRelease(spin_, Qt::LeftButton, {}, QPoint(8, 4));
    Deliver();

    EXPECT_GT(spin_->Position(), 5) << "the held button repeats";
    // Stepping from 0, each step changes the text once, so the change count equals the position.
    EXPECT_EQ(shown.size(), static_cast<std::size_t>(spin_->Position())) << "every step is shown";
    EXPECT_GE(reportsWhileHeld, 1);
    // While held, at most one report per kSpinReportMs plus one for a partial period; release adds
    // exactly one.
    EXPECT_LE(reportsWhileHeld, held / kSpinReportMs + 1);
    EXPECT_EQ(static_cast<int>(reportTimes.size()), reportsWhileHeld + 1) << "plus one on release";
    EXPECT_EQ(spin_->GetValue(), spin_->Position());
}

TEST_F(NumEditTest, OutOfRangeValuesAreRefusedWithAMessageOnlyByTheSpin) {
    DialogHook hook;
    Setup(kTypeLevel, 0, 100, 50, 1);
    // 101 and -1 fall outside 0..100: each shows a message prefixed with the field's id in the
    // current language, and the value stays 50.
    spin_->SetValue(101);
    g_nLanguage = kLangChinese;
    spin_->SetValue(-1);
    EXPECT_EQ(hook.Texts(), (QStringList{"8630:Data err", QString::fromUtf8("8630:数据错误")}));
    EXPECT_EQ(spin_->GetValue(), 50);
    // The field refuses 500 silently: the dialog count stays at two and the text at 50.
    edit_->SetValue(500);
    EXPECT_EQ(edit_->GetValue(), 50);
    EXPECT_EQ(hook.AllShown().size(), 2u);
    EXPECT_EQ(edit_->text(), "50");
}
