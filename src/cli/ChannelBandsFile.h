#pragma once

#include <string>
#include <string_view>

#include "cli/CliCommand.h"
#include "model/ZT350Doc.h"

class CKTV_OutData;

// A program file opened to edit one output channel's bands (import-filters, autoeq): it must be a
// program file whose channel is in PEQ mode, and it is written back whole, keeping the bytes after
// the program of a longer file as set does.
class ChannelBandsFile {
public:
    ChannelBandsFile(std::string file, int channel, std::string_view command)
        : file_(std::move(file)), channel_(channel), command_(command) {}

    // kExitOk, or the failure reported and nothing changed.
    int Open(const CliIo& io);
    CKTV_OutData& Output();
    // How many bands the channel has.
    int Bands() const;
    // kExitOk, or the failure reported (status 1) and the file as it was.
    int Save(const CliIo& io);

private:
    std::string file_;
    int channel_;
    std::string_view command_;
    CZT350Doc doc_;
};
