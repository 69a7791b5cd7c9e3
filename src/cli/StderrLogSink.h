#pragma once

#include <mutex>
#include <ostream>

#include "cli/LogRules.h"
#include "model/Log.h"

// dsptool's log: the lines its rules switch on go to the error stream, one at a time, as
// "dsp.link: text" ("dsp.link: warning: text" for warnings).
class StderrLogSink final : public LogSink {
public:
    StderrLogSink(std::ostream& err, LogRules rules) : err_(err), rules_(std::move(rules)) {}

    bool Enabled(const LogCategory& category, LogLevel level) const override {
        return rules_.Enabled(category.name, level);
    }
    void Write(const LogCategory& category, LogLevel level, std::string_view text) override;

private:
    std::ostream& err_;
    LogRules rules_;
    std::mutex mutex_;
};
