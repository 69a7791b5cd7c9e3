#pragma once

#include <string_view>

// Diagnostic lines of the layers below the window (model, dsp, measure, link, sim, firmware, cli).
// Nothing is written until a sink is installed, so the programs are silent by default: dsptool
// installs one for --verbose or QT_LOGGING_RULES, the window one that hands each line to the Qt
// logging category of the same name.
enum class LogLevel { kDebug, kInfo, kWarning };

// One category per layer; the names are those logging rules switch ("dsp.link.debug=true").
struct LogCategory {
    const char* name;
};

inline constexpr LogCategory kLogModel{"dsp.model"};
inline constexpr LogCategory kLogDsp{"dsp.dsp"};
inline constexpr LogCategory kLogMeasure{"dsp.measure"};
inline constexpr LogCategory kLogLink{"dsp.link"};
inline constexpr LogCategory kLogHid{"dsp.hid"};  // the USB bus and the system below it
inline constexpr LogCategory kLogSim{"dsp.sim"};
inline constexpr LogCategory kLogFirmware{"dsp.firmware"};
inline constexpr LogCategory kLogCli{"dsp.cli"};

inline constexpr LogCategory kCoreLogCategories[] = {kLogModel, kLogDsp, kLogMeasure,  kLogLink,
                                                     kLogHid,   kLogSim, kLogFirmware, kLogCli};

// Where the lines go. Called from any thread.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual bool Enabled(const LogCategory& category, LogLevel level) const = 0;
    virtual void Write(const LogCategory& category, LogLevel level, std::string_view text) = 0;
};

// Installs the process-wide sink (nullptr: silent). Install before the threads that log start and
// remove after they end; the sink must outlive its installation.
void SetLogSink(LogSink* sink);

bool LogEnabled(const LogCategory& category, LogLevel level);
// Writes the line when its category and level are switched on. A caller whose line is costly to
// build asks LogEnabled first.
void LogWrite(const LogCategory& category, LogLevel level, std::string_view text);

inline void LogDebug(const LogCategory& category, std::string_view text) {
    LogWrite(category, LogLevel::kDebug, text);
}
inline void LogInfo(const LogCategory& category, std::string_view text) {
    LogWrite(category, LogLevel::kInfo, text);
}
inline void LogWarning(const LogCategory& category, std::string_view text) {
    LogWrite(category, LogLevel::kWarning, text);
}
