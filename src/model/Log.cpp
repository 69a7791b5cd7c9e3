/*
 * Forwards diagnostic lines to one process-wide sink held in an atomic pointer; with no sink
 * installed nothing is written.
 */
#include "model/Log.h"

#include <atomic>

namespace {
std::atomic<LogSink*> g_logSink{nullptr};
}  // namespace

void SetLogSink(LogSink* sink) {
    g_logSink.store(sink);
}

bool LogEnabled(const LogCategory& category, LogLevel level) {
    const LogSink* sink = g_logSink.load();
    return sink != nullptr && sink->Enabled(category, level);
}

void LogWrite(const LogCategory& category, LogLevel level, std::string_view text) {
    // Loaded once, so the check and the write go to the same sink.
    LogSink* sink = g_logSink.load();
    if (sink != nullptr && sink->Enabled(category, level)) {
        sink->Write(category, level, text);
    }
}
