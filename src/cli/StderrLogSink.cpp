/*
 * Writes log lines to the error stream, one at a time under a lock.
 */
#include "cli/StderrLogSink.h"

void StderrLogSink::Write(const LogCategory& category, LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    err_ << category.name << (level == LogLevel::kWarning ? ": warning: " : ": ") << text << std::endl;
}
