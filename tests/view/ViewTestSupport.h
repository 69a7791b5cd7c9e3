#pragma once

// Before any Qt header: the simulated bus has a member that Qt's keyword macros would rewrite.
#include "link/SimulatedBus.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>

#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "controls/XPButton.h"
#include "link/ConnectionSession.h"
#include "link/ProcessClaimStore.h"
#include "link/VirtualClock.h"
#include "model/CommandFrame.h"
#include "model/DataDefine.h"
#include "model/DeviceImage.h"
#include "model/KTV_Data.h"
#include "model/ModelMutex.h"
#include "model/ZT350Doc.h"
#include "platform/DialogHook.h"
#include "sim/SimulatedUnit.h"
#include "view/ChannelStripsSection.h"
#include "view/ViewFrontEnd.h"
#include "view/ZT350View.h"

namespace view_test {

using namespace std::chrono_literals;

inline constexpr std::uint32_t kClockSpeedUp = 100;
inline constexpr int kPatienceMs = 30000;  // real time; generous for loaded machines

// Puts the process-wide model back to its start-up state around a test.
struct ModelReset {
    ModelReset() { Reset(); }
    ~ModelReset() { Reset(); }
    static void Reset() {
        TheDeviceImage().SetMessageSink(nullptr);
        ResetModelGlobals();
        TheDeviceImage().InitImage();
    }
};

// The view as the program builds it, counting the transfer window's hides so a test can wait for
// a fence packet.
class CountingView : public CZT350View {
public:
    explicit CountingView(CZT350Doc& doc) : CZT350View(doc) {
        QObject::connect(&FrontEnd(), &ViewFrontEnd::busyHidden, this, [this] { ++hides; });
    }
    int hides = 0;
};

// Waits, delivering events, until done() holds; false when the time ran out.
inline bool WaitFor(const std::function<bool()>& done, int ms = kPatienceMs) {
    return QTest::qWaitFor(done, ms);
}

// Types text key by key as a keyboard or input method delivers it; unlike QTest::keyClicks it takes
// characters outside Latin-1 (a name in Chinese).
inline void TypeText(QWidget* widget, const QString& text) {
    for (const QChar ch : text) {
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// Types text into a numeric entry and commits it the way a user does: Enter.
inline void TypeInto(NumEdit* entry, const QString& text) {
    entry->setFocus(Qt::MouseFocusReason);
    entry->selectAll();
    QTest::keyClicks(entry, text);
    QTest::keyClick(entry, Qt::Key_Return);
    QApplication::processEvents();
}

// Clicks the button of the modal dialog that opens next, by its control id.
inline void ClickInNextModal(int buttonId) {
    QTimer::singleShot(0, [buttonId] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            if (auto* b = modal->findChild<QAbstractButton*>(QStringLiteral("ctl_%1").arg(buttonId))) {
                QTest::mouseClick(b, Qt::LeftButton);
            }
        }
    });
}

// A main view on its own simulated unit, connected and read back. Message boxes go to a hook.
class ViewFixture : public ::testing::Test {
protected:
    // Lets a test prepare the unit before the view connects.
    virtual void PrepareUnit(SimulatedUnit&) {}

    void SetUp() override {
        unit_ = std::make_shared<SimulatedUnit>(&clock_);
        PrepareUnit(*unit_);
        bus_.Plug(unit_);
        doc_ = std::make_unique<CZT350Doc>();
        view_ = new CountingView(*doc_);
        view_->AttachBus(bus_, clock_, claims_);
        view_->OnInitialUpdate();
        view_->show();
        QApplication::setActiveWindow(view_);
        ASSERT_TRUE(QTest::qWaitForWindowActive(view_));
        ASSERT_TRUE(WaitOnline());
    }

    void TearDown() override {
        delete view_;
        view_ = nullptr;
        doc_.reset();
    }

    bool WaitOnline() {
        return WaitFor([this] {
            ConnectionSession* s = view_->Session();
            return g_nOnline.load() == 1 && s->Connected() && !s->Busy() && !s->DeviceName().empty();
        });
    }

    // Every packet queued so far has been answered: a poll marked to end a sequence on any reply
    // goes last, and its TransferDone hides the transfer window once more.
    bool Drain() {
        const int hides = view_->hides;
        ConnectionSession& s = *view_->Session();
        s.QueueFence();
        // A hide still on its way from an earlier transfer can come first; the fence has gone out
        // only once the queue is empty, and then every packet before it has been answered.
        return WaitFor([&] {
                   return (view_->hides > hides && s.QueuedCount() == 0 && !s.Busy()) || !s.Connected();
               }) &&
               s.Connected();
    }

    // Command frames the unit received (class, block type, channel or code, item).
    int FramesLike(int commandClass, int blockType, int code, int item = -1) const {
        int count = 0;
        for (const auto& frame : unit_->Frames()) {
            if (frame.size() > 9 && frame[4] == commandClass && frame[7] == blockType && frame[8] == code &&
                (item < 0 || frame[9] == item)) {
                ++count;
            }
        }
        return count;
    }

    // The unit's live output block of a channel.
    std::vector<std::uint8_t> UnitOutput(int channel) const {
        std::vector<std::uint8_t> bytes;
        unit_->WithMemory([&](UnitMemory& memory) {
            const ImageBytes* image = memory.Image(0);
            const auto start = image->begin() + static_cast<std::ptrdiff_t>(OutputBlockOffset(channel));
            bytes.assign(start, start + static_cast<std::ptrdiff_t>(OutBlock::kSize));
        });
        return bytes;
    }
    std::vector<std::uint8_t> UnitSystem(int code) const {
        std::vector<std::uint8_t> bytes;
        unit_->WithMemory([&](UnitMemory& memory) {
            const auto block = memory.SystemBlock(code);
            bytes.assign(block.begin(), block.end());
        });
        return bytes;
    }
    static int Word(const std::vector<std::uint8_t>& bytes, std::size_t at) {
        return bytes[at] | (bytes[at + 1] << 8);
    }

    CKTV_OutData& Output(int channel) { return doc_->GetData().GetOutput(channel); }

    ModelReset reset_;
    DialogHook dialogs_;
    VirtualClock clock_{kClockSpeedUp};
    SimulatedBus bus_;
    ProcessClaimStore claims_;
    std::shared_ptr<SimulatedUnit> unit_;
    std::unique_ptr<CZT350Doc> doc_;
    CountingView* view_ = nullptr;
};

// Where grabs of the windows are written.
inline QString ScreensDir() {
    const QString dir = QStringLiteral(DSP_SCREENS_DIR) + QStringLiteral("/view");
    QDir().mkpath(dir);
    return dir;
}

}  // namespace view_test
