/*
 * Shared helpers for the slot dialog tests, working with the main view and its simulated unit. A
 * polling timer answers the modal name dialog that a slot click opens, and it must be armed before
 * the click. Slot names can be written into the unit's memory and read back from the model's
 * store, the latter under the model lock. Frames the unit received are counted by their header
 * bytes. MenuChooser answers popups through a PopupHook, and DialogFixture adds the dialog
 * commands, connect toggling and a scratch directory to the view fixture.
 */
#pragma once

#include "view/ViewTestSupport.h"

#include <QAbstractButton>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "controls/FontStatic.h"
#include "link/SessionTexts.h"
#include "view/DialogCommands.h"
#include "view/InputSourceNameDlg.h"
#include "view/MenuCommand.h"
#include "view/PopupMenu.h"
#include "view/ViewIds.h"

namespace view_test {

// Answers the name dialog that opens next, once it is up: types the text and presses OK, or
// cancels.
inline void AnswerNextName(const QString& text, bool ok = true) {
    // The timer fires every 10 ms and gives up after 500 empty tries, about 5 s, reporting a
    // failure. The shared counter lets every call of the copied lambda see the same count.
    auto* poll = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [poll, tries, text, ok] {
        auto* dialog = qobject_cast<InputSourceNameDlg*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            if (++*tries > 500) {
                ADD_FAILURE() << "no name dialog";
                poll->deleteLater();
            }
            return;
        }
        // The timer is stopped before the dialog is touched, since pressing a button ends the
        // modal loop and no later tick may find a stale dialog.
        poll->stop();
        poll->deleteLater();
        QLineEdit* edit = dialog->Edit();
        // Selecting all and deleting clears any prefilled name, so only `text` is left in the
        // field.
        edit->selectAll();
        edit->del();
        TypeText(edit, text);
        // The buttons are found by object name: "ctl_1" when ok is true and "ctl_2" otherwise.
        auto* button = dialog->findChild<QAbstractButton*>(QStringLiteral("ctl_%1").arg(ok ? 1 : 2));
        QTest::mouseClick(button, Qt::LeftButton);
    });
    poll->start(10);
}

// The text of a message in the current language, as the view shows it.
inline QString Words(SessionText text) {
    const std::string_view words = SessionTextOf(text).Current();
    // The explicit size is passed because a string_view need not end in a null.
    return QString::fromUtf8(words.data(), static_cast<qsizetype>(words.size()));
}

// Command frames the unit received for a slot: class, slot, block type, channel or code.
inline int SlotFrames(const SimulatedUnit& unit, int commandClass, int slot, int blockType, int code) {
    int count = 0;
    for (const auto& frame : unit.Frames()) {
        // Only frames longer than 9 bytes count. Byte 4 holds the class, byte 6 the slot, byte 7
        // the block type and byte 8 the channel or code.
        if (frame.size() > 9 && frame[4] == commandClass && frame[6] == slot && frame[7] == blockType &&
            frame[8] == code) {
            ++count;
        }
    }
    return count;
}

inline std::string StoredSlotName(int slot) {
    ModelLock lock(ModelMutex());
    // Reads the first kImageNameSize bytes of the slot's store under the model lock and returns
    // them trimmed, which is why padded names compare equal to plain ones.
    return TrimmedTextRead(TheDeviceImage().Store(slot).first(kImageNameSize));
}

inline void SetUnitSlotName(SimulatedUnit& unit, int slot, const std::string& name) {
    unit.WithMemory([&](UnitMemory& memory) {
        ImageBytes* image = memory.Image(slot);
        // The name area is zeroed first, so a shorter name leaves none of the old name's bytes
        // behind.
        std::fill(image->begin(), image->begin() + static_cast<std::ptrdiff_t>(kImageNameSize), 0);
        std::copy(name.begin(), name.end(), image->begin());
    });
}

inline bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // True only if the file opened and every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Picks a command from the next popup menus; remembers every menu's items and position.
class MenuChooser {
public:
    // hook_ is declared before command_, so it is built first. The lambda reads command_ only when
    // a popup shows, after construction has finished. A negative command returns null and
    // dismisses the menu. Otherwise the matching action is returned, and each menu's items and
    // position are recorded either way.
    explicit MenuChooser(int command = -1)
        : hook_([this](QMenu& menu, const QPoint& at) {
              QStringList items;
              for (QAction* action : menu.actions()) {
                  items << action->text();
              }
              menus.push_back(items);
              positions.push_back(at);
              return command_ < 0 ? nullptr : PopupHook::FindCommand(menu, command_);
          }),
          command_(command) {}
    void Choose(int command) { command_ = command; }
    int Shown() const { return hook_.Shown(); }

    std::vector<QStringList> menus;
    std::vector<QPoint> positions;

private:
    PopupHook hook_;
    int command_;
};

// The main view with the sound-effect and update dialogs, connected to its simulated unit.
class DialogFixture : public ViewFixture {
protected:
    // All the slot dialogs in the tests are built over this command object, and the view holds it.
    DialogCommands& Commands() { return *view_->SlotAndUpdateDialogs(); }
    FontStatic* FileTitle() const {
        return view_->findChild<FontStatic*>(QStringLiteral("ctl_%1").arg(kIdFileTitle));
    }
    FontStatic* ProgramName() const {
        return view_->findChild<FontStatic*>(QStringLiteral("ctl_%1").arg(kIdProgramName));
    }
    // Clicks the connect button only while connected, so calling it twice is harmless. A failed
    // assert here ends only this helper, not the calling test.
    void Disconnect() {
        if (view_->Session()->Connected()) {
            view_->Button(kIdConnect)->click();
        }
        ASSERT_FALSE(view_->Session()->Connected());
    }
    // The same connect button toggles the link back on, and the helper then waits for the session
    // to come online.
    void Reconnect() {
        view_->Button(kIdConnect)->click();
        ASSERT_TRUE(WaitOnline());
    }
    // True when any recorded message box text equals the given message in the current language.
    bool Shown(SessionText text) const { return dialogs_.Texts().contains(Words(text)); }

    // A scratch directory for each fixture; Path joins a file name onto it.
    QTemporaryDir dir_;
    QString Path(const QString& name) const { return dir_.filePath(name); }
};

}  // namespace view_test
