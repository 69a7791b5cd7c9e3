#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "model/SendData.h"

class ConnectionSession;

// The transfers that move programs between the PC and the unit's six sound-effect slots, and the
// file commands around them. Part of the connection session (it owns one); runs on the
// user-interface thread.
//
// Every transfer queues its commands under LinkLock, numbers its block commands for the transfer
// window and marks the last one final, whose reply ends the transfer (posted::TransferDone).
class SlotTransfers {
public:
    static constexpr int kFirstSlot = 1;
    static constexpr int kLastSlot = 6;
    static constexpr std::size_t kFileTitleChars = 13;
    static constexpr int kHighestSourceAfterLoad = 3;

    // What a file command came to, for front ends that report it.
    enum class FileOutcome {
        kDone,          // loaded (and sent or refused for want of a connection), or written
        kStarted,       // the all-slots read-back is queued; the file is written when it ends
        kCancelled,     // the dialog was cancelled, or sending values out of range was declined
        kIgnored,       // a file name whose extension is neither kind
        kFailed,        // the file could not be read or written; the message was shown
        kNotConnected,  // refused before any dialog
    };

    explicit SlotTransfers(ConnectionSession& session);

    // Asks the unit for the eight output blocks of a slot; the replies become the live settings.
    // quiet skips the mute bracket. Slot 0 joins the running connection sequence.
    void RecallSlot(int slot, bool quiet);
    // Stores the live image's program into a unit slot (0 = live settings). copyFirst writes the
    // program record into the image first; otherwise the outputs are muted around the transfer.
    void SendProgram(int slot, bool copyFirst);
    // Stores the live program and slots 1..6 of the preset store into the unit.
    void SendAllSlots();
    // Name prompt, then SendProgram. False when cancelled, refused or out of range. The name is
    // UTF-8 and goes into the slot's field in the unit's character set, cut between characters to
    // the field's 15 bytes (UnitName); a name the unit cannot show is refused.
    bool SaveToSlot(int slot, bool copyFirst);
    // Confirmation, then the slot's name is cleared in the store and in the unit (online only).
    // True when it was cleared.
    bool DeleteSlot(int slot);

    FileOutcome OpenTuningFile();
    FileOutcome SaveProgramFile();
    FileOutcome SaveAllSlotsFile();
    // The second half of SaveAllSlotsFile, on posted::SlotsReadDone.
    void WriteAllSlotsFile();

    // Ends the running transfer at its next safe point, whatever cut it short (a stop request, a
    // failure of its own, a file that could not be written), and gives the unit back what it
    // muted. Writes stop at the end of the program being written (the live settings or a slot), so
    // the unit never holds half a program; reads stop after the block on its way. Then the master
    // switch and the output switches the transfer turned off are sent as they were before it, and
    // a marker whose reply ends the sequence. Nothing happens when nothing is left to send or the
    // link is down. True when packets were queued whose replies the caller should wait for.
    bool StopAtSafePoint();

    // A slot button's text: the stored name without surrounding blanks while connected, else (or
    // when blank) the default label.
    std::string SlotLabel(int slot) const;
    // The stored name without surrounding blanks; empty when blank or not connected.
    std::string SlotName(int slot) const;

    bool TransferRunning() const { return transferRunning_; }
    // Whether the running (or last) transfer switched the master or the outputs off.
    bool MutedSomething() const { return muted_.masterOn.has_value() || muted_.outputsOn.has_value(); }
    // How the last all-slots file write went; nothing before the first.
    std::optional<FileOutcome> LastAllSlotsWrite() const { return lastAllSlotsWrite_; }
    const std::filesystem::path& PendingAllSlotsFile() const { return pendingPath_; }

    // The first characters of a file's name without folder and extension, as the view shows it.
    static std::string FileTitle(const std::filesystem::path& path);
    // The text after the last '.', case kept; empty when there is none.
    static std::string Extension(const std::string& path);
    // The name a save writes: ".extension" appended unless the name already ends with it.
    static std::string WithExtension(std::string path, std::string_view extension);
    static constexpr std::string_view kProgramExtension = "dsps";
    static constexpr std::string_view kAllSlotsExtension = "dspa";

private:
    // Common frame of the three transfers. Begin shows the failure notice and returns false when
    // not connected; otherwise the caller holds lock until Finish.
    bool Begin(std::unique_lock<std::recursive_mutex>& lock);
    void Finish(std::unique_lock<std::recursive_mutex>& lock);
    // Mutes the master (byte 5 of the master settings) and queues code 144; Unbracket restores.
    void Bracket();
    void Unbracket();
    // Before a tuning file is loaded: true when its values are all in the unit's ranges, or the
    // front end says to send it all the same.
    bool AcceptRanges(const std::string& path, bool allSlots);
    void Queue(SendData packet);
    // A block command: numbered, and marked final when it ends the transfer. endsPart: a stopped
    // transfer may end after it.
    void QueueBlock(SendData packet, bool final = false, bool endsPart = false);

    // What the running transfer switched off, as it was before: the master on byte and the
    // outputs' on bytes. Kept until the next transfer begins, so a stop can send it again.
    struct Muted {
        std::optional<std::uint8_t> masterOn;
        std::optional<std::array<std::uint8_t, 8>> outputsOn;
    };
    void QueueRestore();

    ConnectionSession& session_;
    Muted muted_;
    bool transferRunning_ = false;
    std::filesystem::path pendingPath_;
    std::string pendingTitle_;
    std::optional<FileOutcome> lastAllSlotsWrite_;
};
