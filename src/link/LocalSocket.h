#pragma once

#include <sys/types.h>

#include <cstddef>

#include "link/UniqueFd.h"

// Unix-domain stream sockets as the virtual unit's both ends use them: non-blocking, closed on
// exec and never raising SIGPIPE, set up with POSIX calls only (no Linux-only socket flags).
class LocalSocket {
public:
    static UniqueFd Open();
    // The next waiting connection; invalid when none waits.
    static UniqueFd Accept(int listener);
    // send() that reports a closed peer as an error instead of a signal.
    static ssize_t Send(int fd, const void* bytes, std::size_t size);

private:
    static UniqueFd Prepared(UniqueFd fd);
};
