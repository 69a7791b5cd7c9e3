/*
 * Shows the program's message boxes and file dialogs, handing each one to the active DialogHook
 * when there is one and to a real Qt dialog otherwise. Only the Qt path writes the text to the
 * lcMessages log; a hooked call is recorded by the hook instead. File dialogs work out their
 * starting folder before that split, so a hook is given the same folder a user would see. Both
 * paths remember the chosen file's folder through WindowSettings for the next dialog.
 */
#include "platform/Dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include "platform/DialogHook.h"
#include "platform/WindowSettings.h"

namespace {

// Every message the user is shown also goes to the log, where a support call or a script finds it.
Q_LOGGING_CATEGORY(lcMessages, "dsptune.messages", QtInfoMsg)

QString TitleOr(const QString& title) {
    return title.isEmpty() ? QApplication::applicationDisplayName() : title;
}

// Serves both OkCancel and YesNo; the result is true only when exec returns the given yes button,
// so every other way of closing the box counts as a refusal.
bool Ask(QWidget* parent, DialogHook::Kind kind, const QString& text, const QString& title,
         QMessageBox::StandardButtons buttons, QMessageBox::StandardButton yes) {
    if (DialogHook* hook = DialogHook::Active()) {
        return hook->Respond({kind, TitleOr(title), text, {}, {}}).accept;
    }
    qCInfo(lcMessages).noquote() << text;
    QMessageBox box(QMessageBox::Question, TitleOr(title), text, buttons, parent);
    return box.exec() == yes;
}

// A dialog given no folder starts where the last one ended, while that folder still exists.
QString StartFolder(const QString& folder) {
    if (!folder.isEmpty()) {
        return folder;
    }
    const QString last = WindowSettings::LastFolder();
    // A remembered folder that no longer exists as a directory gives an empty start folder rather
    // than a stale one.
    return !last.isEmpty() && QFileInfo(last).isDir() ? last : QString();
}

QString Remembered(const QString& file) {
    if (!file.isEmpty()) {
        // Stores the absolute folder of the chosen file; an empty name, as from a cancelled
        // dialog, leaves the last folder unchanged.
        WindowSettings::SetLastFolder(QFileInfo(file).absolutePath());
    }
    return file;
}

}  // namespace

void Dialogs::Information(QWidget* parent, const QString& text, const QString& title) {
    if (DialogHook* hook = DialogHook::Active()) {
        hook->Respond({DialogHook::Kind::Information, TitleOr(title), text, {}, {}});
        return;
    }
    qCInfo(lcMessages).noquote() << text;
    QMessageBox box(QMessageBox::Information, TitleOr(title), text, QMessageBox::Ok, parent);
    box.exec();
}

void Dialogs::Notice(QWidget* parent, const QString& text, const QString& title) {
    if (DialogHook* hook = DialogHook::Active()) {
        hook->Respond({DialogHook::Kind::Information, TitleOr(title), text, {}, {}});
        return;
    }
    qCInfo(lcMessages).noquote() << text;
    // The open notice is the window's child of this name; a notice without a window is kept here.
    static const QString kNoticeName = QStringLiteral("dspNotice");
    // QPointer becomes null once the box deletes itself on close, so the next notice without a
    // window makes a new box instead of using a deleted one.
    static QPointer<QMessageBox> withoutParent;
    // With a parent, the open notice is looked up among its direct children by object name, so
    // each window keeps at most one; without a parent the static pointer plays that role.
    QMessageBox* box = parent != nullptr
                           ? parent->findChild<QMessageBox*>(kNoticeName, Qt::FindDirectChildrenOnly)
                           : withoutParent.data();
    if (box == nullptr) {
        // The new box is modeless and deletes itself when closed, so this function returns at once
        // and leaves nothing behind.
        box = new QMessageBox(QMessageBox::Information, TitleOr(title), text, QMessageBox::Ok, parent);
        box->setObjectName(kNoticeName);
        box->setWindowModality(Qt::NonModal);
        box->setAttribute(Qt::WA_DeleteOnClose);
        if (parent == nullptr) {
            withoutParent = box;
        }
    }
    // Title and text are set on every call so that a box already open shows the newest message;
    // raise brings it to the front.
    box->setWindowTitle(TitleOr(title));
    box->setText(text);
    box->show();
    box->raise();
}

bool Dialogs::AskOkCancel(QWidget* parent, const QString& text, const QString& title) {
    return Ask(parent, DialogHook::Kind::OkCancel, text, title, QMessageBox::Ok | QMessageBox::Cancel,
               QMessageBox::Ok);
}

bool Dialogs::AskYesNo(QWidget* parent, const QString& text, const QString& title) {
    return Ask(parent, DialogHook::Kind::YesNo, text, title, QMessageBox::Yes | QMessageBox::No,
               QMessageBox::Yes);
}

int Dialogs::Choose(QWidget* parent, const QString& text, const QStringList& choices, int escapeChoice,
                    const QString& title) {
    if (DialogHook* hook = DialogHook::Active()) {
        DialogHook::Shown shown{DialogHook::Kind::Choice, TitleOr(title), text, {}, {}, choices};
        const DialogHook::Answer answer = hook->Respond(shown);
        // An answer out of range becomes escapeChoice, including the -1 of a queued accept or
        // refusal; with three choices, 2 comes back as 2 and 3 becomes escapeChoice.
        return answer.choice >= 0 && answer.choice < choices.size() ? answer.choice : escapeChoice;
    }
    qCInfo(lcMessages).noquote() << text;
    // NoButton leaves only the caller's buttons, added below in order so that their indexes match
    // choices.
    QMessageBox box(QMessageBox::Question, TitleOr(title), text, QMessageBox::NoButton, parent);
    QList<QAbstractButton*> buttons;
    for (const QString& choice : choices) {
        buttons << box.addButton(choice, QMessageBox::ActionRole);
    }
    // An escapeChoice outside the buttons sets no escape button, but it is still what a dismissal
    // returns.
    if (escapeChoice >= 0 && escapeChoice < buttons.size()) {
        box.setEscapeButton(buttons[escapeChoice]);
    }
    if (!buttons.isEmpty()) {
        box.setDefaultButton(qobject_cast<QPushButton*>(buttons.front()));
    }
    box.exec();
    // When none of the buttons was clicked, indexOf gives -1 and escapeChoice is returned.
    const auto chosen = buttons.indexOf(box.clickedButton());
    return chosen >= 0 ? static_cast<int>(chosen) : escapeChoice;
}

QString Dialogs::OpenFile(QWidget* parent, const QString& caption, const QString& folder,
                          const QString& filter) {
    const QString start = StartFolder(folder);
    if (DialogHook* hook = DialogHook::Active()) {
        // The hook gets the caption as its text, with the filter and the resolved start folder; a
        // refusal gives an empty name.
        DialogHook::Answer a = hook->Respond({DialogHook::Kind::OpenFile, {}, caption, filter, start});
        return Remembered(a.accept ? a.file : QString());
    }
    QFileDialog dialog(parent, caption, start, filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // A cancelled dialog, or one accepted with nothing selected, returns empty without touching
    // the remembered folder.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return Remembered(dialog.selectedFiles().front());
}

QString Dialogs::SaveFile(QWidget* parent, const QString& caption, const QString& folder,
                          const QString& filter, const QString& defaultSuffix) {
    const QString start = StartFolder(folder);
    if (DialogHook* hook = DialogHook::Active()) {
        DialogHook::Answer a = hook->Respond({DialogHook::Kind::SaveFile, {}, caption, filter, start});
        return Remembered(a.accept ? a.file : QString());
    }
    QFileDialog dialog(parent, caption, start, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return Remembered(dialog.selectedFiles().front());
}
