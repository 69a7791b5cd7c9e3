#include "link/ErrnoText.h"

#include <cerrno>
#include <string_view>
#include <system_error>

namespace {

struct ErrnoEntry {
    int error;
    std::string_view name;
};

// The errors a USB HID node gives; the names are what a user searches the web for.
constexpr ErrnoEntry kErrnoNames[] = {
    {EACCES, "EACCES"},       {EPERM, "EPERM"},         {ENOENT, "ENOENT"},
    {ENODEV, "ENODEV"},       {ENXIO, "ENXIO"},         {EIO, "EIO"},
    {EPIPE, "EPIPE"},         {ETIMEDOUT, "ETIMEDOUT"}, {EPROTO, "EPROTO"},
#if defined(ESHUTDOWN)  // a USB error of Linux; Windows' C library has no such number
    {ESHUTDOWN, "ESHUTDOWN"},
#endif
    {EBUSY, "EBUSY"},         {EAGAIN, "EAGAIN"},       {EINVAL, "EINVAL"},
    {ENOTTY, "ENOTTY"},       {ENOSYS, "ENOSYS"},       {EOPNOTSUPP, "EOPNOTSUPP"},
    {EINTR, "EINTR"},         {ENOMEM, "ENOMEM"},       {EOVERFLOW, "EOVERFLOW"},
    {EMFILE, "EMFILE"},
};

}  // namespace

std::string_view ErrnoName(int error) {
    for (const ErrnoEntry& entry : kErrnoNames) {
        if (entry.error == error) {
            return entry.name;
        }
    }
    return {};
}

std::string ErrnoText(int error) {
    std::string text = std::generic_category().message(error);
    const std::string_view name = ErrnoName(error);
    if (!name.empty()) {
        text += " (";
        text += name;
        text += ')';
    }
    return text;
}
