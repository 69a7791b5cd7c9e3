#include "platform/Dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QLoggingCategory>
#include <QMessageBox>

#include "platform/DialogHook.h"

namespace {

// Every message the user is shown also goes to the log, where a support call or a script finds it.
Q_LOGGING_CATEGORY(lcMessages, "dsptune.messages", QtInfoMsg)

QString TitleOr(const QString& title) {
    return title.isEmpty() ? QApplication::applicationDisplayName() : title;
}

bool Ask(QWidget* parent, DialogHook::Kind kind, const QString& text, const QString& title,
         QMessageBox::StandardButtons buttons, QMessageBox::StandardButton yes) {
    if (DialogHook* hook = DialogHook::Active()) {
        return hook->Respond({kind, TitleOr(title), text, {}, {}}).accept;
    }
    qCInfo(lcMessages).noquote() << text;
    QMessageBox box(QMessageBox::Question, TitleOr(title), text, buttons, parent);
    return box.exec() == yes;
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

bool Dialogs::AskOkCancel(QWidget* parent, const QString& text, const QString& title) {
    return Ask(parent, DialogHook::Kind::OkCancel, text, title, QMessageBox::Ok | QMessageBox::Cancel,
               QMessageBox::Ok);
}

bool Dialogs::AskYesNo(QWidget* parent, const QString& text, const QString& title) {
    return Ask(parent, DialogHook::Kind::YesNo, text, title, QMessageBox::Yes | QMessageBox::No,
               QMessageBox::Yes);
}

QString Dialogs::OpenFile(QWidget* parent, const QString& caption, const QString& folder,
                          const QString& filter) {
    if (DialogHook* hook = DialogHook::Active()) {
        DialogHook::Answer a = hook->Respond({DialogHook::Kind::OpenFile, {}, caption, filter, folder});
        return a.accept ? a.file : QString();
    }
    QFileDialog dialog(parent, caption, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().front();
}

QString Dialogs::SaveFile(QWidget* parent, const QString& caption, const QString& folder,
                          const QString& filter, const QString& defaultSuffix) {
    if (DialogHook* hook = DialogHook::Active()) {
        DialogHook::Answer a = hook->Respond({DialogHook::Kind::SaveFile, {}, caption, filter, folder});
        return a.accept ? a.file : QString();
    }
    QFileDialog dialog(parent, caption, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().front();
}
