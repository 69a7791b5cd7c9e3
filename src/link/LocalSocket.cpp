/*
 * Creates and accepts Unix-domain stream sockets, making each one non-blocking and closed on exec
 * before handing it out. Send uses a flag that suppresses SIGPIPE where the platform has one.
 * Elsewhere Prepared sets SO_NOSIGPIPE on the socket.
 */
#include "link/LocalSocket.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>

namespace {

#if defined(MSG_NOSIGNAL)
constexpr int kSendFlags = MSG_NOSIGNAL;
#else
constexpr int kSendFlags = 0;  // SO_NOSIGPIPE is set on the socket instead
#endif

// Reads the current flags and ORs the new ones in, so flags already set are kept.
bool AddFlags(int fd, int getCommand, int setCommand, int flags) {
    const int current = ::fcntl(fd, getCommand);
    return current >= 0 && ::fcntl(fd, setCommand, current | flags) == 0;
}

}  // namespace

UniqueFd LocalSocket::Prepared(UniqueFd fd) {
    if (!fd.Valid() || !AddFlags(fd.Get(), F_GETFL, F_SETFL, O_NONBLOCK) ||
        !AddFlags(fd.Get(), F_GETFD, F_SETFD, FD_CLOEXEC)) {
        // A descriptor whose flags cannot be set comes back as an empty UniqueFd.
        return UniqueFd();
    }
#if !defined(MSG_NOSIGNAL) && defined(SO_NOSIGPIPE)
    const int on = 1;
    ::setsockopt(fd.Get(), SOL_SOCKET, SO_NOSIGPIPE, &on, sizeof on);
#endif
    return fd;
}

UniqueFd LocalSocket::Open() {
    return Prepared(UniqueFd(::socket(AF_UNIX, SOCK_STREAM, 0)));
}

UniqueFd LocalSocket::Accept(int listener) {
    return Prepared(UniqueFd(::accept(listener, nullptr, nullptr)));
}

ssize_t LocalSocket::Send(int fd, const void* bytes, std::size_t size) {
    return ::send(fd, bytes, size, kSendFlags);
}
