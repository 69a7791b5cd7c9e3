#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

// Stands in for the user at every message box and file dialog while it exists, so that tests run
// without a modal loop: it records what would have been shown and answers from a queue (or from a
// responder). Only one hook is active at a time; the newest one wins until it is destroyed.
class DialogHook {
public:
    enum class Kind { Information, OkCancel, YesNo, OpenFile, SaveFile, Choice };

    struct Shown {
        Kind kind;
        QString title;
        QString text;              // message text, or the file dialog's caption
        QString filter;            // file dialogs only
        QString folder;            // file dialogs only: the starting folder or file
        QStringList choices = {};  // a choice only: its buttons, in order
    };

    struct Answer {
        bool accept = false;  // OK / Yes / a file chosen
        QString file;         // the chosen file, file dialogs only
        int choice = -1;      // the button chosen, a choice only; -1 dismissed
    };

    DialogHook();
    ~DialogHook();
    DialogHook(const DialogHook&) = delete;
    DialogHook& operator=(const DialogHook&) = delete;

    static DialogHook* Active();

    // Answers are taken in order by questions and file dialogs; information boxes take none.
    // Without a queued answer a question is refused and a file dialog is cancelled.
    void QueueAccept();
    void QueueReject();
    void QueueFile(const QString& file);
    // The button of the next choice, by its index.
    void QueueChoice(int choice);
    void SetResponder(std::function<Answer(const Shown&)> responder);

    const std::vector<Shown>& AllShown() const { return shown_; }
    QStringList Texts() const;
    void Clear() { shown_.clear(); }

    // Called by the dialog functions.
    Answer Respond(Shown shown);

private:
    DialogHook* previous_;
    std::deque<Answer> answers_;
    std::function<Answer(const Shown&)> responder_;
    std::vector<Shown> shown_;
};
