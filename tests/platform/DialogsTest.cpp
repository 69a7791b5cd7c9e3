/*
 * Checks that a DialogHook stands in for the Dialogs functions. Each dialog shown is recorded with
 * its kind, text and filter, questions take queued answers in order, and a question with no answer
 * left is refused. File dialogs take queued file names and return empty text when nothing is
 * queued or when the queue holds a refusal. Hooks nest: the newest one is active until it is
 * destroyed, and a responder answers once its queue is empty.
 */
#include <gtest/gtest.h>

#include "platform/DialogHook.h"
#include "platform/Dialogs.h"

TEST(Dialogs, HookRecordsEveryTextAndAnswersQuestionsInOrder) {
    DialogHook hook;
    hook.QueueAccept();
    hook.QueueReject();
    hook.QueueAccept();

    Dialogs::Information(nullptr, "char Len error!");  // takes no answer
    EXPECT_TRUE(Dialogs::AskOkCancel(nullptr, "Whether the reset all EQ?"));
    EXPECT_FALSE(Dialogs::AskYesNo(nullptr, "second"));
    EXPECT_TRUE(Dialogs::AskYesNo(nullptr, "third"));
    EXPECT_FALSE(Dialogs::AskOkCancel(nullptr, "no answer left: refused"));

    EXPECT_EQ(hook.Texts(), (QStringList{"char Len error!", "Whether the reset all EQ?", "second", "third",
                                         "no answer left: refused"}));
    ASSERT_EQ(hook.AllShown().size(), 5u);
    EXPECT_EQ(hook.AllShown()[0].kind, DialogHook::Kind::Information);
    EXPECT_EQ(hook.AllShown()[1].kind, DialogHook::Kind::OkCancel);
    EXPECT_EQ(hook.AllShown()[2].kind, DialogHook::Kind::YesNo);
}

TEST(Dialogs, FileDialogsTakeQueuedFilesAndCancelWithoutOne) {
    DialogHook hook;
    hook.QueueFile("/tmp/a.dsps");
    EXPECT_EQ(Dialogs::OpenFile(nullptr, "Open", "/tmp", "Program (*.dsps)"), "/tmp/a.dsps");
    // Nothing is queued, so the save dialog returns an empty name.
    EXPECT_TRUE(Dialogs::SaveFile(nullptr, "Save", "/tmp", "All (*.dspa)", "dspa").isEmpty());
    hook.QueueReject();
    EXPECT_TRUE(Dialogs::OpenFile(nullptr, "Open", "/tmp", "x").isEmpty());

    ASSERT_EQ(hook.AllShown().size(), 3u);
    EXPECT_EQ(hook.AllShown()[0].kind, DialogHook::Kind::OpenFile);
    EXPECT_EQ(hook.AllShown()[0].filter, "Program (*.dsps)");
    EXPECT_EQ(hook.AllShown()[1].kind, DialogHook::Kind::SaveFile);
    EXPECT_EQ(hook.AllShown()[1].text, "Save");
}

TEST(Dialogs, ResponderAnswersWhenTheQueueIsEmptyAndHooksNest) {
    DialogHook outer;
    {
        DialogHook inner;
        // The responder accepts only texts that begin with "yes".
        inner.SetResponder([](const DialogHook::Shown& s) {
            return DialogHook::Answer{s.text.startsWith("yes"), {}};
        });
        EXPECT_TRUE(Dialogs::AskOkCancel(nullptr, "yes please"));
        EXPECT_FALSE(Dialogs::AskOkCancel(nullptr, "no thanks"));
        EXPECT_EQ(DialogHook::Active(), &inner);
    }
    // Destroying the inner hook makes the outer one active again, and only the outer one records
    // later dialogs.
    EXPECT_EQ(DialogHook::Active(), &outer);
    Dialogs::Information(nullptr, "after");
    EXPECT_EQ(outer.Texts(), QStringList{"after"});
}
