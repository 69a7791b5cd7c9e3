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
#include "model/ModelMutex.h"
#include "model/ZT350Doc.h"

namespace {

// Counts UTF-8 characters, not bytes, so a name is never cut inside one.
std::string FirstCharacters(const std::string& text, std::size_t count) {
    std::size_t end = 0;
    for (std::size_t n = 0; end < text.size() && n < count; ++n) {
        ++end;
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
    if (!EndsWith(path, tail)) {
        path += tail;
    }
    return path;
}

SlotTransfers::SlotTransfers(ConnectionSession& session) : m_session(session) {}

std::string SlotTransfers::FileTitle(const std::filesystem::path& path) {
    return FirstCharacters(path.stem().string(), kFileTitleChars);
}

std::string SlotTransfers::Extension(const std::string& path) {
    const auto dot = path.rfind('.');
    return dot == std::string::npos ? std::string() : path.substr(dot + 1);
}

std::string SlotTransfers::SlotName(int slot) const {
    if (slot < kFirstSlot || slot > kLastSlot || !m_session.Connected()) {
        return {};
    }
    ModelLock lock(ModelMutex());
    return TrimmedTextRead(TheDeviceImage().Store(slot).first(kImageNameSize));
}

std::string SlotTransfers::SlotLabel(int slot) const {
    if (slot < kFirstSlot || slot > kLastSlot) {
        return {};
    }
    const std::string name = SlotName(slot);
    return name.empty() ? DefaultSlotLabel(slot, g_nLanguage.load()) : name;
}

// ---------------------------------------------------------------------------------------------
// The common frame of a transfer
// ---------------------------------------------------------------------------------------------

bool SlotTransfers::Begin(std::unique_lock<std::recursive_mutex>& lock) {
    if (!m_session.Connected()) {
        m_session.ShowConnectFailure();
        return false;
    }
    lock = std::unique_lock(m_session.LinkLock());
    m_session.SetSequenceCounter(0);
    return true;
}

void SlotTransfers::Finish(std::unique_lock<std::recursive_mutex>& lock) {
    const int count = m_session.SequenceCounter();
    SessionFrontEnd& frontEnd = m_session.FrontEnd();
    frontEnd.SetViewProgressRange(count);
    m_transferRunning = true;
    frontEnd.SetTransferRange(count);
    m_session.SetBusy(true);
    m_session.ShowBusy(kBusyMainFrame);
    if (lock.owns_lock()) {
        lock.unlock();
    }
}

void SlotTransfers::Bracket() {
    ModelLock lock(ModelMutex());
    auto& master = TheDeviceImage().System().master;
    m_savedMasterOn = master[SystemArea::kMasterOn];
    master[SystemArea::kMasterOn] = 0;
    Queue(BuildSystemWrite(kSysMaster, 0));
}

void SlotTransfers::Unbracket() {
    ModelLock lock(ModelMutex());
    TheDeviceImage().System().master[SystemArea::kMasterOn] = m_savedMasterOn;
    Queue(BuildSystemWrite(kSysMaster, 0));
}

void SlotTransfers::Queue(SendData packet) {
    m_session.Command().Push(std::move(packet));
}

void SlotTransfers::QueueBlock(SendData packet, bool final) {
    const int index = m_session.SequenceCounter();
    packet.m_nProgressIndex = index;
    m_session.SetSequenceCounter(index + 1);
    if (final) {
        packet.m_bEndsSequenceA = 1;
    }
    Queue(std::move(packet));
}

// ---------------------------------------------------------------------------------------------
// Transfers
// ---------------------------------------------------------------------------------------------

void SlotTransfers::RecallSlot(int slot, bool quiet) {
    // The incoming values must not be sent back.
    g_nOnline.store(0);
    std::unique_lock<std::recursive_mutex> lock;
    if (slot == 0) {
        // Part of a connection sequence, which holds LinkLock and its running counter.
        if (!m_session.Connected()) {
            m_session.ShowConnectFailure();
            return;
        }
    } else if (!Begin(lock)) {
        return;
    }
    if (!quiet) {
        Bracket();
    }
    for (int channel = 0; channel < kImageOutputs; ++channel) {
        QueueBlock(BuildBlockRead(slot, kBlockOutput, channel, true), channel == kImageOutputs - 1);
    }
    if (!quiet) {
        Unbracket();
    }
    if (slot != 0) {
        Finish(lock);
        return;
    }
    const int count = m_session.SequenceCounter();
    m_session.FrontEnd().SetViewProgressRange(count);
    m_session.FrontEnd().SetTransferRange(count);
    m_transferRunning = true;
    m_session.SetBusy(true);
    m_session.ShowBusy(kBusyView);
}

void SlotTransfers::SendProgram(int slot, bool copyFirst) {
    std::unique_lock<std::recursive_mutex> lock;
    if (!Begin(lock)) {
        return;
    }
    if (copyFirst) {
        m_session.Doc().GetData().WriteAll();
    } else {
        Bracket();
    }
    Queue(BuildSystemWrite(kSysSlotName, slot));
    for (int channel = 0; channel < kImageOutputs; ++channel) {
        QueueBlock(BuildBlockWrite(slot, kBlockOutput, channel, true), channel == kImageOutputs - 1);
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
    for (int channel = 0; channel < kImageOutputs; ++channel) {
        ModelLock model(ModelMutex());
        std::uint8_t& on = TheDeviceImage().Live()[OutputBlockOffset(channel) + OutBlock::kOn];
        mutes[static_cast<std::size_t>(channel)] = on;
        on = 0;
        Queue(BuildItemWrite(kBlockOutput, channel, kItemBasic));
    }
    QueueBlock(BuildBlockWrite(0, kBlockMusic, kMusicChannel, true));
    for (int channel = 0; channel < kImageOutputs; ++channel) {
        QueueBlock(BuildBlockWrite(0, kBlockOutput, channel, true));
    }
    Queue(BuildSystemWrite(kSysPanelSettings, 0));
    for (int slot = kFirstSlot; slot <= kLastSlot; ++slot) {
        Queue(BuildSystemWrite(kSysSlotName, slot));
        QueueBlock(BuildBlockWrite(slot, kBlockMusic, kMusicChannel, false));
        for (int channel = 0; channel < kImageOutputs; ++channel) {
            QueueBlock(BuildBlockWrite(slot, kBlockOutput, channel, false),
                       slot == kLastSlot && channel == kImageOutputs - 1);
        }
    }
    for (int channel = 0; channel < kImageOutputs; ++channel) {
        ModelLock model(ModelMutex());
        TheDeviceImage().Live()[OutputBlockOffset(channel) + OutBlock::kOn] =
            mutes[static_cast<std::size_t>(channel)];
        Queue(BuildItemWrite(kBlockOutput, channel, kItemBasic));
    }
    Finish(lock);
}

bool SlotTransfers::SaveToSlot(int slot, bool copyFirst) {
    if (slot < kFirstSlot || slot > kLastSlot) {
        return false;
    }
    SessionFrontEnd& frontEnd = m_session.FrontEnd();
    const std::optional<std::string> entered = frontEnd.AskSlotName(slot, SlotLabel(slot));
    if (!entered) {
        return false;
    }
    if (IsBlankText(*entered)) {
        frontEnd.ShowMessage(SessionText::kNameAllSpaces);
        return false;
    }
    std::string stored;
    {
        ModelLock lock(ModelMutex());
        CDeviceImage& image = TheDeviceImage();
        const auto field = image.Store(slot).first(kImageNameSize);
        PaddedTextCopy(field, *entered);
        std::copy(field.begin(), field.end(), image.Live().begin());
        stored = TrimmedTextRead(field);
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
    SessionFrontEnd& frontEnd = m_session.FrontEnd();
    if (!frontEnd.AskOkCancel(SessionText::kDeleteSlotQuestion) || g_nOnline.load() == 0) {
        return false;
    }
    {
        ModelLock lock(ModelMutex());
        const auto field = TheDeviceImage().Store(slot).first(kImageNameSize);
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
    SessionFrontEnd& frontEnd = m_session.FrontEnd();
    const std::optional<std::string> chosen = frontEnd.ChooseFile(FileDialog::kOpenTuning);
    if (!chosen) {
        return FileOutcome::kCancelled;
    }
    const std::string extension = Extension(*chosen);
    CZT350Doc& doc = m_session.Doc();
    if (extension == kProgramExtension) {
        if (doc.LoadProgramFile(*chosen) != FileResult::Ok) {
            frontEnd.ShowMessage(SessionText::kFileError);
            return FileOutcome::kFailed;
        }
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

SlotTransfers::FileOutcome SlotTransfers::SaveProgramFile() {
    SessionFrontEnd& frontEnd = m_session.FrontEnd();
    const std::optional<std::string> chosen = frontEnd.ChooseFile(FileDialog::kSaveProgram);
    if (!chosen) {
        return FileOutcome::kCancelled;
    }
    const std::string path = WithExtension(*chosen, kProgramExtension);
    if (m_session.Doc().SaveProgramFile(path) != FileResult::Ok) {
        frontEnd.ShowMessage(SessionText::kSaveProgramFileError);
        return FileOutcome::kFailed;
    }
    frontEnd.ShowFileTitle(FileTitle(path));
    return FileOutcome::kDone;
}

SlotTransfers::FileOutcome SlotTransfers::SaveAllSlotsFile() {
    if (!m_session.Connected()) {
        m_session.ShowConnectFailure();
        return FileOutcome::kNotConnected;
    }
    const std::optional<std::string> chosen = m_session.FrontEnd().ChooseFile(FileDialog::kSaveAllSlots);
    if (!chosen) {
        return FileOutcome::kCancelled;
    }
    m_pendingPath = WithExtension(*chosen, kAllSlotsExtension);
    m_pendingTitle = FileTitle(m_pendingPath);

    std::unique_lock<std::recursive_mutex> lock;
    if (!Begin(lock)) {
        return FileOutcome::kNotConnected;
    }
    Bracket();
    for (int slot = kFirstSlot; slot <= kLastSlot; ++slot) {
        QueueBlock(BuildBlockRead(slot, kBlockMusic, kMusicChannel, false));
        for (int channel = 0; channel < kImageOutputs; ++channel) {
            QueueBlock(BuildBlockRead(slot, kBlockOutput, channel, false),
                       slot == kLastSlot && channel == kImageOutputs - 1);
        }
    }
    Unbracket();
    Finish(lock);
    return FileOutcome::kStarted;
}

void SlotTransfers::WriteAllSlotsFile() {
    if (m_pendingPath.empty()) {
        return;
    }
    SessionFrontEnd& frontEnd = m_session.FrontEnd();
    if (m_session.Doc().SaveAllPresetsFile(m_pendingPath) != FileResult::Ok) {
        frontEnd.ShowMessage(SessionText::kSaveAllFileError);
        m_lastAllSlotsWrite = FileOutcome::kFailed;
    } else {
        frontEnd.ShowFileTitle(m_pendingTitle);
        m_lastAllSlotsWrite = FileOutcome::kDone;
    }
    m_transferRunning = false;
}
