/*
 * Builds the wake pipe with both ends non-blocking and closed on exec; Signal writes a byte that
 * keeps the read end readable until Clear drains it.
 */
#include "link/WakeSignal.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>

namespace {

bool NonBlockingCloseOnExec(int fd) {
    const int status = ::fcntl(fd, F_GETFL);
    const int descriptor = ::fcntl(fd, F_GETFD);
    return status >= 0 && descriptor >= 0 && ::fcntl(fd, F_SETFL, status | O_NONBLOCK) == 0 &&
           ::fcntl(fd, F_SETFD, descriptor | FD_CLOEXEC) == 0;
}

}  // namespace

WakeSignal::WakeSignal() {
    int ends[2] = {-1, -1};
    // On any failure both ends stay invalid, which Valid reports; the UniqueFd locals close a pipe
    // whose flags could not be set.
    if (::pipe(ends) != 0) {
        return;
    }
    UniqueFd read(ends[0]);
    UniqueFd write(ends[1]);
    if (NonBlockingCloseOnExec(read.Get()) && NonBlockingCloseOnExec(write.Get())) {
        read_ = std::move(read);
        write_ = std::move(write);
    }
}

void WakeSignal::Signal() {
    const char one = 1;
    // Only fails when the pipe is full, and then it is signalled anyway.
    [[maybe_unused]] const ssize_t written = ::write(write_.Get(), &one, 1);
}

void WakeSignal::Clear() {
    std::array<char, 64> drained{};
    // The loop ends when read returns 0 or fails, which on the non-blocking end happens with
    // EAGAIN once nothing is left.
    while (::read(read_.Get(), drained.data(), drained.size()) > 0) {
    }
}
