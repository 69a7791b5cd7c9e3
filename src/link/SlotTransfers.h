#pragma once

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
// window and marks the last one final, whose reply ends the transfer (WM_TRANSFER_DONE).
class SlotTransfers {
public:
    static constexpr int kFirstSlot = 1;
    static constexpr int kLastSlot = 6;
    static constexpr std::size_t kSlotNameChars = 15;
    static constexpr std::size_t kFileTitleChars = 13;
    static constexpr int kHighestSourceAfterLoad = 3;

    // What a file command came to, for front ends that report it.
    enum class FileOutcome {
        kDone,          // loaded (and sent or refused for want of a connection), or written
        kStarted,       // the all-slots read-back is queued; the file is written when it ends
        kCancelled,     // the dialog was cancelled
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
    // Name prompt, then SendProgram. False when cancelled, refused or out of range.
    bool SaveToSlot(int slot, bool copyFirst);
    // Confirmation, then the slot's name is cleared in the store and in the unit (online only).
    // True when it was cleared.
    bool DeleteSlot(int slot);

    FileOutcome OpenTuningFile();
    FileOutcome SaveProgramFile();
    FileOutcome SaveAllSlotsFile();
    // The second half of SaveAllSlotsFile, on message 1135.
    void WriteAllSlotsFile();

    // A slot button's text: the stored name without surrounding blanks while connected, else (or
    // when blank) the default label.
    std::string SlotLabel(int slot) const;
    // The stored name without surrounding blanks; empty when blank or not connected.
    std::string SlotName(int slot) const;

    bool TransferRunning() const { return m_transferRunning; }
    // How the last all-slots file write went; nothing before the first.
    std::optional<FileOutcome> LastAllSlotsWrite() const { return m_lastAllSlotsWrite; }
    const std::filesystem::path& PendingAllSlotsFile() const { return m_pendingPath; }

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
    void Queue(SendData packet);
    // A block command: numbered, and marked final when it ends the transfer.
    void QueueBlock(SendData packet, bool final = false);

    ConnectionSession& m_session;
    std::uint8_t m_savedMasterOn = 0;
    bool m_transferRunning = false;
    std::filesystem::path m_pendingPath;
    std::string m_pendingTitle;
    std::optional<FileOutcome> m_lastAllSlotsWrite;
};
