/*
 * Builds the packet sequences that move slot programs between the device image and the unit, and
 * handles the tuning files around them. A transfer runs Begin, which checks the connection, takes
 * LinkLock, and resets the sequence counter and the saved mute state. It then queues packets
 * through Queue, or through QueueBlock, which numbers the packets counted for progress. Finish
 * sets the progress ranges from that count, marks the transfer running and unlocks. Bracket and
 * Unbracket turn the master off and back on around a transfer and record the earlier state in
 * muted_, so StopAtSafePoint can queue the restores when it cuts a transfer short. Saving all
 * slots is split: SaveAllSlotsFile queues the reads and records pendingPath_, and
 * WriteAllSlotsFile later writes that file.
 */
#include "link/SlotTransfers.h"

#include <algorithm>
#include <array>

#include "link/ConnectionSession.h"
#include "link/SessionFrontEnd.h"
#include "link/SessionIds.h"
#include "link/SessionTexts.h"
#include "model/BlockLayout.h"
#include "model/CommandFrame.h"
#include "model/DataDefine.h"
#include "model/DeviceImage.h"
#include "model/FileReplacer.h"
#include "model/ModelMutex.h"
#include "model/TuningFileCheck.h"
#include "model/UnitName.h"
#include "model/ZT350Doc.h"

namespace {

// Counts UTF-8 characters, not bytes, so a name is never cut inside one.
std::string FirstCharacters(const std::string& text, std::size_t count) {
    std::size_t end = 0;
    // Each round takes one lead byte and then every continuation byte after it. For example, on
    // "éa" (C3 A9 61) with count 1, end moves past C3 and A9 and stops at 2, giving "é".
    for (std::size_t n = 0; end < text.size() && n < count; ++n) {
        ++end;
        // Continuation bytes have the form 10xxxxxx, which is what the 0xC0 mask checks.
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
            ++end;
        }
    }
    return text.substr(0, end);
}

bool EndsWith(const std::string& text, std::string_view tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

std::string SlotTransfers::WithExtension(std::string path, std::string_view extension) {
    std::string tail(1, '.');
    tail += extension;
    // The test is case-sensitive: with extension "x", "a" becomes "a.x" and "a.x" is kept, but
    // "a.X" becomes "a.X.x".
    if (!EndsWith(path, tail)) {
        path += tail;
    }
    return path;
}

SlotTransfers::SlotTransfers(ConnectionSession& session) : session_(session) {}

std::string SlotTransfers::FileTitle(const std::filesystem::path& path) {
    // stem drops the folder and the last extension before the title is cut to kFileTitleChars
    // characters.
    return FirstCharacters(path.stem().string(), kFileTitleChars);
}

std::string SlotTransfers::Extension(const std::string& path) {
    // The last dot anywhere in the string is used, and the dot itself is left out; with no dot the
    // result is empty.
    const auto dot = path.rfind('.');
    return dot == std::string::npos ? std::string() : path.substr(dot + 1);
}

std::string SlotTransfers::SlotName(int slot) const {
    // An out-of-range slot or a lost connection gives an empty name.
    if (slot < kFirstSlot || slot > kLastSlot || !session_.Connected()) {
        return {};
    }
    ModelLock lock(ModelMutex());
    return UnitName::ToText(TrimmedTextRead(TheDeviceImage().Store(slot).first(kImageNameSize)));
}

std::string SlotTransfers::SlotLabel(int slot) const {
    if (slot < kFirstSlot || slot > kLastSlot) {
        return {};
    }
    const std::string name = SlotName(slot);
    // An empty name, including one caused by a lost connection, falls back to the slot's default
    // label in the current language.
    return name.empty() ? DefaultSlotLabel(slot, g_nLanguage.load()) : name;
}

// ---------------------------------------------------------------------------------------------
// The common frame of a transfer
// ---------------------------------------------------------------------------------------------

bool SlotTransfers::Begin(std::unique_lock<std::recursive_mutex>& lock) {
    // On failure the lock is left empty and nothing is reset.
    if (!session_.Connected()) {
        session_.ShowConnectFailure();
        return false;
    }
    // The lock is held by the caller's unique_lock until Finish releases it, or until that object
    // goes out of scope on an early return.
    lock = std::unique_lock(session_.LinkLock());
    // Progress indices start at 0 for each transfer, and resetting muted_ stops a previous
    // transfer's saved states from being restored.
    session_.SetSequenceCounter(0);
    muted_ = {};
    return true;
}

void SlotTransfers::Finish(std::unique_lock<std::recursive_mutex>& lock) {
    // The count is the number of QueueBlock calls since Begin; packets sent through plain Queue
    // are not part of the progress range.
    const int count = session_.SequenceCounter();
    SessionFrontEnd& frontEnd = session_.FrontEnd();
    frontEnd.SetViewProgressRange(count);
    transferRunning_ = true;
    frontEnd.SetTransferRange(count);
    session_.SetBusy(true);
    session_.ShowBusy(BusyMode::kMainFrame);
    // The check leaves a lock that was never taken alone.
    if (lock.owns_lock()) {
        lock.unlock();
    }
}

void SlotTransfers::Bracket() {
    ModelLock lock(ModelMutex());
    auto& master = TheDeviceImage().System().master;
    // A master that is off already (a transfer cut short earlier, or the user's choice) is kept.
    muted_.masterOn = master[SystemArea::kMasterOn];
    master[SystemArea::kMasterOn] = 0;
    Queue(BuildSystemWrite(kSysMaster, 0));
}

void SlotTransfers::Unbracket() {
    ModelLock lock(ModelMutex());
    // When Bracket did not record a state in this transfer, the master is turned on.
    TheDeviceImage().System().master[SystemArea::kMasterOn] = muted_.masterOn.value_or(1);
    Queue(BuildSystemWrite(kSysMaster, 0));
}

void SlotTransfers::QueueRestore() {
    // Only recorded states are restored: outputs only after SendAllSlots, and the master only
    // after Bracket. The model lock is released before each packet is queued.
    if (muted_.outputsOn) {
        for (int channel = 0; channel < kImageOutputs; ++channel) {
            {
                ModelLock model(ModelMutex());
                TheDeviceImage().Live()[OutputBlockOffset(channel) + OutBlock::kOn] =
                    (*muted_.outputsOn)[static_cast<std::size_t>(channel)];
            }
            Queue(BuildItemWrite(kBlockOutput, channel, OutBlock::kBasicItem));
        }
    }
    if (muted_.masterOn) {
        Unbracket();
    }
}

bool SlotTransfers::StopAtSafePoint() {
    if (!session_.Connected()) {
        return false;
    }
    std::lock_guard lock(session_.LinkLock());
    KTVCommand& command = session_.Command();
    // The worker queues a status poll of its own when idle: that is no transfer to stop.
    if (!command.HoldsMoreThanIdlePolls()) {
        return false;  // everything went out, the restores with it
    }
    // The queue is cut at the current part, and the restores and a closing status poll that ends
    // on any reply are queued behind it.
    command.DropAfterPart();
    // A read-back cut short is not written to the file.
    pendingPath_.clear();
    QueueRestore();
    SendData end = BuildStatusPoll();
    end.m_bEndsOnAnyReply = true;
    Queue(std::move(end));
    return true;
}

void SlotTransfers::Queue(SendData packet) {
    session_.Command().Push(std::move(packet));
}

void SlotTransfers::QueueBlock(SendData packet, bool final, bool endsPart) {
    // For example, with the counter at 3, the packet gets index 3 and the counter becomes 4. The
    // flags are only ever set here, never cleared.
    const int index = session_.SequenceCounter();
    packet.m_nProgressIndex = index;
    session_.SetSequenceCounter(index + 1);
    if (final) {
        packet.m_bEndsSequenceA = true;
    }
    if (endsPart) {
        packet.m_bEndsPart = true;
    }
    Queue(std::move(packet));
}

// ---------------------------------------------------------------------------------------------
// Transfers
// ---------------------------------------------------------------------------------------------

void SlotTransfers::RecallSlot(int slot, bool quiet) {
    // The incoming values must not be sent back.
    g_nOnline.store(0);
    // For slot 0 Begin is skipped, so the lock stays empty and the counter and muted_ continue
    // from the connection sequence.
    std::unique_lock<std::recursive_mutex> lock;
    if (slot == 0) {
        // Part of a connection sequence, which holds LinkLock and its running counter.
        if (!session_.Connected()) {
            session_.ShowConnectFailure();
            return;
        }
    } else if (!Begin(lock)) {
        return;
    }
    // A quiet recall leaves the master as it is.
    if (!quiet) {
        Bracket();
    }
    // The unit takes a recalled slot into its live settings block by block: a stop lets it finish.
    for (int channel = 0; channel < kImageOutputs; ++channel) {
        const bool last = channel == kImageOutputs - 1;
        // Only the last output read ends both the sequence and the part.
        QueueBlock(BuildBlockRead(slot, kBlockOutput, channel, true), last, last);
    }
    if (!quiet) {
        Unbracket();
    }
    if (slot != 0) {
        Finish(lock);
        return;
    }
    // Slot 0 sets up progress itself, shows the view's busy mode, and neither takes nor releases
    // the lock.
    const int count = session_.SequenceCounter();
    session_.FrontEnd().SetViewProgressRange(count);
    session_.FrontEnd().SetTransferRange(count);
    transferRunning_ = true;
    session_.SetBusy(true);
    session_.ShowBusy(BusyMode::kView);
}

void SlotTransfers::SendProgram(int slot, bool copyFirst) {
    std::unique_lock<std::recursive_mutex> lock;
    if (!Begin(lock)) {
        return;
    }
    // With copyFirst, the document's data is written first through WriteAll and the master is not
    // bracketed.
    if (copyFirst) {
        session_.Doc().GetData().WriteAll();
    } else {
        Bracket();
    }
    // The slot name goes first and is not counted in the progress range.
    Queue(BuildSystemWrite(kSysSlotName, slot));
    for (int channel = 0; channel < kImageOutputs; ++channel) {
        const bool last = channel == kImageOutputs - 1;
        QueueBlock(BuildBlockWrite(slot, kBlockOutput, channel, true), last, last);
    }
    if (!copyFirst) {
        Unbracket();
    }
    Finish(lock);
}

void SlotTransfers::SendAllSlots() {
    std::unique_lock<std::recursive_mutex> lock;
    if (!Begin(lock)) {
        return;
    }
    // Every output is silenced while the unit takes the whole set.
    std::array<std::uint8_t, kOutputChannels> mutes{};
    // Each output's on state is saved and then cleared in the image before its write is queued,
    // with the model lock taken per channel.
    for (int channel = 0; channel < kImageOutputs; ++channel) {
        ModelLock model(ModelMutex());
        std::uint8_t& on = TheDeviceImage().Live()[OutputBlockOffset(channel) + OutBlock::kOn];
        mutes[static_cast<std::size_t>(channel)] = on;
        on = 0;
        Queue(BuildItemWrite(kBlockOutput, channel, OutBlock::kBasicItem));
    }
    // Keeping the states in muted_ lets QueueRestore, and a stop, turn the outputs back on.
    muted_.outputsOn = mutes;
    // Parts a stop may end after: the live settings, then each slot.
    QueueBlock(BuildBlockWrite(0, kBlockMusic, kMusicChannel, true));
    for (int channel = 0; channel < kImageOutputs; ++channel) {
        QueueBlock(BuildBlockWrite(0, kBlockOutput, channel, true));
    }
    // The panel write closes the live-settings part and is not counted in the progress range.
    SendData panel = BuildSystemWrite(kSysPanelSettings, 0);
    panel.m_bEndsPart = true;
    Queue(std::move(panel));
    for (int slot = kFirstSlot; slot <= kLastSlot; ++slot) {
        Queue(BuildSystemWrite(kSysSlotName, slot));
        QueueBlock(BuildBlockWrite(slot, kBlockMusic, kMusicChannel, false));
        for (int channel = 0; channel < kImageOutputs; ++channel) {
            const bool last = channel == kImageOutputs - 1;
            // Each slot's last output ends a part, but only the last output of the last slot ends
            // the sequence.
            QueueBlock(BuildBlockWrite(slot, kBlockOutput, channel, false), slot == kLastSlot && last, last);
        }
    }
    // Restores are queued after every slot, so the outputs come back on only when the whole set
    // has gone out.
    QueueRestore();
    Finish(lock);
}

bool SlotTransfers::SaveToSlot(int slot, bool copyFirst) {
    // Out-of-range slots, a cancelled dialog, a blank name and a name that does not fit all return
    // false without changing the image.
    if (slot < kFirstSlot || slot > kLastSlot) {
        return false;
    }
    SessionFrontEnd& frontEnd = session_.FrontEnd();
    const std::optional<std::string> entered = frontEnd.AskSlotName(slot, SlotLabel(slot));
    if (!entered) {
        return false;
    }
    if (IsBlankText(*entered)) {
        frontEnd.ShowMessage(SessionText::kNameAllSpaces);
        return false;
    }
    // The front ends refuse what the unit cannot hold before they hand a name over; a name that
    // gets here anyway is refused rather than stored changed.
    const UnitName::Fitted fitted = UnitName::Fit(*entered, UnitName::kSlotNameBytes);
    if (!fitted.Ok()) {
        return false;
    }
    std::string stored;
    {
        ModelLock lock(ModelMutex());
        CDeviceImage& image = TheDeviceImage();
        const auto field = image.Store(slot).first(kImageNameSize);
        // The padded name goes into the slot's stored field and is then copied to the start of the
        // live image.
        PaddedTextCopy(field, fitted.bytes);
        std::copy(field.begin(), field.end(), image.Live().begin());
        // The label shows the name as stored and read back, which may differ from what was
        // entered.
        stored = UnitName::ToText(TrimmedTextRead(field));
    }
    frontEnd.ShowProgramName();
    SendProgram(slot, copyFirst);
    frontEnd.SetSlotLabel(slot, stored);
    return true;
}

bool SlotTransfers::DeleteSlot(int slot) {
    if (slot < kFirstSlot || slot > kLastSlot) {
        return false;
    }
    SessionFrontEnd& frontEnd = session_.FrontEnd();
    // Deleting also requires g_nOnline to be nonzero.
    if (!frontEnd.AskOkCancel(SessionText::kDeleteSlotQuestion) || g_nOnline.load() == 0) {
        return false;
    }
    {
        ModelLock lock(ModelMutex());
        const auto field = TheDeviceImage().Store(slot).first(kImageNameSize);
        // Only the name field is zeroed; the slot's blocks stay in the image.
        std::fill(field.begin(), field.end(), std::uint8_t{0});
    }
    frontEnd.SetSlotLabel(slot, DefaultSlotLabel(slot, g_nLanguage.load()));
    Queue(BuildSystemWrite(kSysSlotName, slot));
    return true;
}

// ---------------------------------------------------------------------------------------------
// Files
// ---------------------------------------------------------------------------------------------

SlotTransfers::FileOutcome SlotTransfers::OpenTuningFile() {
    SessionFrontEnd& frontEnd = session_.FrontEnd();
    // A cancelled dialog or a refused range check gives kCancelled, and an extension of neither
    // kind gives kIgnored.
    const std::optional<std::string> chosen = frontEnd.ChooseFile(FileDialog::kOpenTuning);
    if (!chosen) {
        return FileOutcome::kCancelled;
    }
    const std::string extension = Extension(*chosen);
    CZT350Doc& doc = session_.Doc();
    if ((extension == kProgramExtension || extension == kAllSlotsExtension) &&
        !AcceptRanges(*chosen, extension == kAllSlotsExtension)) {
        return FileOutcome::kCancelled;
    }
    if (extension == kProgramExtension) {
        if (doc.LoadProgramFile(*chosen) != FileResult::Ok) {
            frontEnd.ShowMessage(SessionText::kFileError);
            return FileOutcome::kFailed;
        }
        // A single program is sent to slot 0, the live settings.
        SendProgram(0, false);
        frontEnd.ShowFileTitle(FileTitle(*chosen));
        frontEnd.RefreshAll();
        return FileOutcome::kDone;
    }
    if (extension == kAllSlotsExtension) {
        if (doc.LoadAllPresetsFile(*chosen) != FileResult::Ok) {
            frontEnd.ShowMessage(SessionText::kReadAllFileError);
            return FileOutcome::kFailed;
        }
        SendAllSlots();
        frontEnd.RefreshAll();
        frontEnd.ShowFileTitle(FileTitle(*chosen));
        frontEnd.LimitInputSource(kHighestSourceAfterLoad);
        return FileOutcome::kDone;
    }
    return FileOutcome::kIgnored;
}

bool SlotTransfers::AcceptRanges(const std::string& path, bool allSlots) {
    std::vector<std::uint8_t> bytes;
    // Only the leading bytes up to the expected size of the file kind are read and checked.
    const std::size_t size = allSlots ? CZT350Doc::kAllPresetsFileSize : CZT350Doc::kProgramFileSize;
    if (ReadLeadingBytes(path, size, bytes) != FileResult::Ok) {
        return true;  // the load refuses it with its own message
    }
    const std::vector<OutOfRangeField> found = TuningFileCheck::File(bytes, allSlots);
    // Out-of-range fields are sent only if the user agrees.
    return found.empty() || session_.FrontEnd().AskSendOutOfRange(found);
}

SlotTransfers::FileOutcome SlotTransfers::SaveProgramFile() {
    SessionFrontEnd& frontEnd = session_.FrontEnd();
    const std::optional<std::string> chosen = frontEnd.ChooseFile(FileDialog::kSaveProgram);
    if (!chosen) {
        return FileOutcome::kCancelled;
    }
    const std::string path = WithExtension(*chosen, kProgramExtension);
    // Saving one program uses the document alone, so no connection is needed.
    if (session_.Doc().SaveProgramFile(path) != FileResult::Ok) {
        frontEnd.ShowMessage(SessionText::kSaveProgramFileError);
        return FileOutcome::kFailed;
    }
    frontEnd.ShowFileTitle(FileTitle(path));
    return FileOutcome::kDone;
}

SlotTransfers::FileOutcome SlotTransfers::SaveAllSlotsFile() {
    // The connection is checked before the dialog, so the user is not asked for a path that cannot
    // be filled.
    if (!session_.Connected()) {
        session_.ShowConnectFailure();
        return FileOutcome::kNotConnected;
    }
    const std::optional<std::string> chosen = session_.FrontEnd().ChooseFile(FileDialog::kSaveAllSlots);
    if (!chosen) {
        return FileOutcome::kCancelled;
    }
    const std::filesystem::path path = WithExtension(*chosen, kAllSlotsExtension);
    // Found before the unit is touched: the six slots are read for nothing otherwise.
    if (!FileReplacer::CheckWritable(path).Ok()) {
        session_.FrontEnd().ShowMessage(SessionText::kSaveAllFileError);
        return FileOutcome::kFailed;
    }
    // The path and title are kept for WriteAllSlotsFile, which runs once the reads have finished.
    pendingPath_ = path;
    pendingTitle_ = FileTitle(pendingPath_);

    std::unique_lock<std::recursive_mutex> lock;
    if (!Begin(lock)) {
        return FileOutcome::kNotConnected;
    }
    Bracket();
    // Reads of stored slots change nothing in the unit: a stop may come after any of them.
    for (int slot = kFirstSlot; slot <= kLastSlot; ++slot) {
        // Every read ends a part, and only the last output of the last slot ends the sequence.
        QueueBlock(BuildBlockRead(slot, kBlockMusic, kMusicChannel, false), false, true);
        for (int channel = 0; channel < kImageOutputs; ++channel) {
            QueueBlock(BuildBlockRead(slot, kBlockOutput, channel, false),
                       slot == kLastSlot && channel == kImageOutputs - 1, true);
        }
    }
    Unbracket();
    Finish(lock);
    // kStarted means the reads are queued; the outcome of the file write lands later in
    // lastAllSlotsWrite_.
    return FileOutcome::kStarted;
}

void SlotTransfers::WriteAllSlotsFile() {
    // With no pending path, transferRunning_ and lastAllSlotsWrite_ are left as they are.
    if (pendingPath_.empty()) {
        return;
    }
    SessionFrontEnd& frontEnd = session_.FrontEnd();
    // pendingPath_ is not cleared after the write.
    if (session_.Doc().SaveAllPresetsFile(pendingPath_) != FileResult::Ok) {
        frontEnd.ShowMessage(SessionText::kSaveAllFileError);
        lastAllSlotsWrite_ = FileOutcome::kFailed;
    } else {
        frontEnd.ShowFileTitle(pendingTitle_);
        lastAllSlotsWrite_ = FileOutcome::kDone;
    }
    transferRunning_ = false;
}
