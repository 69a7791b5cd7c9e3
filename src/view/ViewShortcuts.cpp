/*
 * Binds the main window's shortcuts to the view as window-wide QShortcuts: digit keys click a
 * strip header, the standard Open and Save keys run the tuning-file actions, and F1 runs the
 * user-guide command. Each action is wrapped so that it runs only when MayAct allows it at the
 * moment the key is pressed.
 */
#include "view/ViewShortcuts.h"

#include <QKeySequence>
#include <QShortcut>

#include "controls/XPButton.h"
#include "link/ConnectionSession.h"
#include "skin/MainLayout.h"
#include "view/ChannelStripsSection.h"
#include "view/TuningFileActions.h"
#include "view/ViewIds.h"
#include "view/ZT350View.h"

ViewShortcuts::ViewShortcuts(CZT350View& view) : QObject(&view), view_(view) {
    setObjectName(QStringLiteral("ViewShortcuts"));
    // The check sits inside the activation handler, not at creation, because the busy and dialog
    // states change while the window runs.
    const auto add = [this](const QKeySequence& keys, auto action) {
        auto* shortcut = new QShortcut(keys, &view_);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, action] {
            if (MayAct()) {
                action();
            }
        });
    };
    for (int c = 0; c < MainLayout::kStrips; ++c) {
        // Key_1 + c maps c = 0 to "1", giving one key per shown strip; clicking the header follows
        // the same path as a mouse click.
        add(QKeySequence(Qt::Key_1 + c), [this, c] { view_.Strips().Strip(c).header->click(); });
    }
    add(QKeySequence::Open, [this] { OpenFile(); });
    add(QKeySequence::Save, [this] { SaveFile(); });
    add(QKeySequence(Qt::Key_F1), [this] { view_.Commands().Run(kCmdUserGuide); });
}

// False while the view is disabled, a sound-effect dialog is open or the session is busy; when
// there is no session, it counts as not busy.
bool ViewShortcuts::MayAct() const {
    const ConnectionSession* session = view_.Session();
    return view_.isEnabled() && view_.SoundEffectState() == kSoundEffectNone &&
           (session == nullptr || !session->Busy());
}

// The window's own file commands: unsaved changes are offered for saving first, and the file goes
// to the recent files.
void ViewShortcuts::OpenFile() {
    view_.Files().OpenTuningFile();
}

void ViewShortcuts::SaveFile() {
    view_.Files().SaveProgramFile();
}
