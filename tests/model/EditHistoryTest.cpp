#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/ABComparison.h"
#include "model/EditHistory.h"
#include "model/ProgramState.h"
#include "model/StateDelta.h"

namespace {

// States that differ in chosen bytes: enough for the bookkeeping, which never looks inside.
ProgramState With(std::vector<std::pair<std::size_t, std::uint8_t>> bytes, ProgramState state = {}) {
    for (const auto& [offset, value] : bytes) {
        state.Bytes()[offset] = value;
    }
    return state;
}

ActionName Name(const std::string& en) {
    return {en, "zh " + en};
}

TEST(StateDeltaTest, TakesAStateEitherWayTouchingOnlyItsRuns) {
    const ProgramState a = With({{0, 1}, {10, 2}, {12, 3}, {2000, 4}});
    const ProgramState b = With({{0, 9}, {11, 8}, {2391, 7}});
    const StateDelta delta = StateDelta::Between(a, b);
    ProgramState state = a;
    delta.Forward(state);
    EXPECT_EQ(state, b);
    delta.Backward(state);
    EXPECT_EQ(state, a);
    // Bytes outside the runs belong to others: a later change there survives an undo.
    state.Bytes()[500] = 42;
    delta.Forward(state);
    EXPECT_EQ(state.Bytes()[500], 42);
    EXPECT_TRUE(StateDelta::Between(a, a).Empty());
    EXPECT_LT(delta.MemoryBytes(), 200u);
}

TEST(EditHistoryTest, UndoRedoWalkTheActionsAndANewActionForgetsRedo) {
    const ProgramState s0 = With({});
    const ProgramState s1 = With({{5, 1}});
    const ProgramState s2 = With({{5, 1}, {300, 2}});
    const ProgramState s3 = With({{7, 3}});
    EditHistory history;
    history.Reset(s0);
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.Record(Name("nothing"), s0));  // no change, no action
    ASSERT_TRUE(history.Record(Name("band 7 gain"), s1));
    ASSERT_TRUE(history.Record(Name("EQ reset"), s2));
    EXPECT_EQ(history.UndoName()->en, "EQ reset");
    EXPECT_EQ(history.UndoName()->Get(kLangChinese), "zh EQ reset");

    EXPECT_EQ(history.Undo(), s1);
    EXPECT_EQ(history.RedoName()->en, "EQ reset");
    EXPECT_EQ(history.Undo(), s0);
    EXPECT_EQ(history.Undo(), std::nullopt);
    EXPECT_EQ(history.Redo(), s1);
    EXPECT_EQ(history.Base(), s1);

    ASSERT_TRUE(history.Record(Name("link copy"), s3));
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(history.Undo(), s1);
    EXPECT_EQ(history.Undo(), s0);

    // A change that is not an action (taken as the base) stays when actions are undone.
    history.Redo();
    history.Rebase(With({{5, 1}, {900, 6}}));
    EXPECT_EQ(history.Undo(), With({{900, 6}}));
}

TEST(EditHistoryTest, StaysWithinItsBounds) {
    EditHistory byCount(3);
    byCount.Reset({});
    for (std::uint8_t i = 1; i <= 10; ++i) {
        byCount.Record(Name("step"), With({{0, i}}));
    }
    EXPECT_EQ(byCount.UndoCount(), 3u);
    EXPECT_EQ(byCount.Undo(), With({{0, 9}}));

    // Each action rewrites the whole state: the byte bound drops the oldest.
    EditHistory byBytes(1000, 40'000);
    ProgramState state;
    byBytes.Reset(state);
    for (int i = 1; i <= 50; ++i) {
        for (auto& byte : state.Bytes()) {
            byte = static_cast<std::uint8_t>(i);
        }
        byBytes.Record(Name("file load"), state);
        EXPECT_LE(byBytes.MemoryBytes(), 40'000u + sizeof(EditHistory));
    }
    EXPECT_GT(byBytes.UndoCount(), 0u);
    EXPECT_LT(byBytes.UndoCount(), 50u);

    // The defaults keep 500 such actions.
    EditHistory defaults;
    defaults.Reset({});
    for (int i = 1; i <= 500; ++i) {
        for (auto& byte : state.Bytes()) {
            byte = static_cast<std::uint8_t>(i);
        }
        defaults.Record(Name("file load"), state);
    }
    EXPECT_EQ(defaults.UndoCount(), 500u);
}

TEST(ABComparisonTest, EachSideKeepsItsTuningAndHistoryAndSwitchingIsNoAction) {
    const ProgramState a0 = With({});
    const ProgramState a1 = With({{20, 1}});
    const ProgramState b1 = With({{20, 1}, {40, 2}});
    EditHistory history;
    history.Reset(a0);
    history.Record(Name("a edit"), a1);
    ABComparison ab;
    EXPECT_EQ(ab.Live(), ABComparison::Side::A);

    // The first switch: B starts as a copy of A, with no history of its own.
    EXPECT_EQ(ab.Switch(a1, history), a1);
    EXPECT_EQ(ab.Live(), ABComparison::Side::B);
    EXPECT_FALSE(history.CanUndo());
    history.Record(Name("b edit"), b1);

    // Back to A: its history comes back, B's goes with B.
    EXPECT_EQ(ab.Switch(b1, history), a1);
    EXPECT_EQ(ab.Live(), ABComparison::Side::A);
    EXPECT_EQ(history.UndoName()->en, "a edit");
    EXPECT_EQ(ab.Switch(a1, history), b1);
    EXPECT_EQ(history.UndoName()->en, "b edit");
    EXPECT_EQ(history.UndoCount(), 1u);

    // Copy into the live side: the state to restore, recorded by the caller.
    EXPECT_EQ(ab.Copy(ABComparison::Side::B, b1, Name("copy A to B")), a1);
    // Copy into the parked side: kept there as an action of its history.
    EXPECT_EQ(ab.Copy(ABComparison::Side::A, b1, Name("copy B to A")), std::nullopt);
    EXPECT_EQ(ab.ParkedState(), b1);
    EXPECT_EQ(ab.Switch(b1, history), b1);
    EXPECT_EQ(history.UndoName()->en, "copy B to A");
    EXPECT_EQ(history.Undo(), a1);
}

}  // namespace
