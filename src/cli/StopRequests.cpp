/*
 * Maps each stop request to its shell exit status and to its describing words through one table
 * that both lookups search.
 */
#include "cli/StopRequests.h"

namespace {

struct RequestFacts {
    StopRequest request;
    int exitStatus;  // 128 + the POSIX signal number, as shells report it
    std::string_view words;
};
constexpr RequestFacts kFacts[] = {
    {StopRequest::kInterrupt, 130, "interrupted"},
    {StopRequest::kTerminate, 143, "asked to end"},
    {StopRequest::kHangUp, 129, "the terminal went away"},
};

}  // namespace

int ExitStatusFor(StopRequest request) {
    for (const RequestFacts& facts : kFacts) {
        if (facts.request == request) {
            return facts.exitStatus;
        }
    }
    // kNone is not in the table, so it yields 0 here and empty words from Describe.
    return 0;
}

std::string_view Describe(StopRequest request) {
    for (const RequestFacts& facts : kFacts) {
        if (facts.request == request) {
            return facts.words;
        }
    }
    return {};
}
