/*
 * Holds the outgoing packet queue and rebuilds the unit's reply frames from input-report bytes.
 * FeedBytes hunts for a frame start and collects the 13 overhead bytes, which give the payload
 * length. It then collects the rest of the frame. OnReplyFrame checks the XOR and end byte and
 * acts on the queue head: an acknowledge pops it, send-again rewinds it, and a data reply for an
 * image block goes into the device image and pops it. Firmware-step heads go through OnStepReply
 * and UpgradeStep instead, which use kStepRules to post status, progress and completion events to
 * the owner. The queue is guarded by m_queueMutex; the assembler state is not locked.
 */
#include "link/KTVCommand.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "link/SendDataReport.h"
#include "link/UpgradeStatusTexts.h"
#include "model/CommandFrame.h"
#include "model/DataDefine.h"
#include "model/DeviceImage.h"
#include "model/MessageSink.h"

namespace {

// Besides three sync bytes, this byte always starts a frame, whatever came before it.
constexpr std::uint8_t kLoneFrameStart = 0xEE;
constexpr int kSyncBytes = 3;

// What the reply to a firmware update step shows and changes.
enum class StepEffect { kNone, kMainUnitDone, kControllerDone };
// One row per firmware step code; UpgradeStep looks the head's step code up here, and a code with
// no row still moves the progress bar by one but shows nothing.
struct StepRule {
    int step;
    std::optional<UpgradeStatus> status;
    bool statusOnce;       // shown only while "programming" has not been shown in this phase
    int programmingShown;  // the flag afterwards; -1 keeps it
    StepEffect effect;
};
// Example: 0xB2 shows "programming" only while m_programmingShown is 0 and then sets it to 1, so
// repeated B2 replies show it once; 0xE0 leaves the flag as it was.
constexpr StepRule kStepRules[] = {
    {0xB0, UpgradeStatus::kReady, false, 0, StepEffect::kNone},
    {0xB1, std::nullopt, false, 0, StepEffect::kNone},
    {0xB2, UpgradeStatus::kProgramming, true, 1, StepEffect::kNone},
    {0xB3, UpgradeStatus::kUpdated, false, 0, StepEffect::kMainUnitDone},
    {0xE0, std::nullopt, false, -1, StepEffect::kNone},
    {0xE1, UpgradeStatus::kControllerTransfer, false, 1, StepEffect::kNone},
    {0xE2, UpgradeStatus::kControllerData, false, 1, StepEffect::kNone},
    {0xE3, UpgradeStatus::kControllerDone, false, 0, StepEffect::kControllerDone},
};

const StepRule* FindStepRule(int step) {
    for (const StepRule& rule : kStepRules) {
        if (rule.step == step) {
            return &rule;
        }
    }
    return nullptr;
}

// Data replies of any other block type are not stored, and they leave the head queued.
bool IsImageBlockType(int blockType) {
    return blockType == kBlockMic || blockType == kBlockMusic || blockType == kBlockOutput ||
           blockType == kBlockSystem || blockType == kBlockEffect;
}

}  // namespace

KTVCommand::KTVCommand(MessageSink* owner) : KTVCommand(owner, TheDeviceImage()) {}

KTVCommand::KTVCommand(MessageSink* owner, CDeviceImage& image) : m_owner(owner), m_image(image) {}

KTVCommand::~KTVCommand() = default;

// The packet is allocated before the lock is taken, so the lock covers only the push. The pointer
// Head hands out stays valid until that packet is popped, cleared or dropped.
void KTVCommand::Push(SendData packet) {
    auto owned = std::make_unique<SendData>(std::move(packet));
    std::lock_guard lock(m_queueMutex);
    m_queue.push_back(std::move(owned));
}

SendData* KTVCommand::Head() {
    std::lock_guard lock(m_queueMutex);
    return m_queue.empty() ? nullptr : m_queue.front().get();
}

int KTVCommand::Count() const {
    std::lock_guard lock(m_queueMutex);
    return static_cast<int>(m_queue.size());
}

// An empty queue counts as all idle polls and gives false.
bool KTVCommand::HoldsMoreThanIdlePolls() const {
    const auto idlePoll = [](const std::unique_ptr<SendData>& p) {
        return p->Class() == kClassRead && p->BlockType() == kBlockSystem && p->Channel() == kSysStatusPoll &&
               p->m_nProgressIndex == 0 && !p->m_bEndsSequenceA && !p->m_bEndsSequenceB &&
               !p->m_bEndsOnAnyReply && !p->m_bEndsPart;
    };
    std::lock_guard lock(m_queueMutex);
    return !std::all_of(m_queue.begin(), m_queue.end(), idlePoll);
}

void KTVCommand::Pop() {
    // popped is declared before the lock, so the SendData is destroyed after the mutex is
    // released.
    std::unique_ptr<SendData> popped;
    std::lock_guard lock(m_queueMutex);
    if (!m_queue.empty()) {
        popped = std::move(m_queue.front());
        m_queue.pop_front();
    }
}

void KTVCommand::Clear() {
    {
        std::lock_guard lock(m_queueMutex);
        m_queue.clear();
    }
    // Without this reset, a half-collected frame from before the clear would be completed with
    // bytes of a later reply.
    ResetAssembler();
}

int KTVCommand::DropAfterPart() {
    // The removed packets are moved here and freed after the lock's scope ends. Example: [a,
    // b(ends part), c, d] keeps a and b and returns 2. With no part end, the head goes too.
    std::deque<std::unique_ptr<SendData>> dropped;
    {
        std::lock_guard lock(m_queueMutex);
        const auto partEnd = std::find_if(m_queue.begin(), m_queue.end(),
                                          [](const auto& packet) { return packet->m_bEndsPart; });
        const auto firstDropped = partEnd == m_queue.end() ? m_queue.begin() : std::next(partEnd);
        std::move(firstDropped, m_queue.end(), std::back_inserter(dropped));
        m_queue.erase(firstDropped, m_queue.end());
    }
    return static_cast<int>(dropped.size());
}

void KTVCommand::RewindHead() {
    if (SendData* head = Head()) {
        Rewind(*head);
    }
}

void KTVCommand::ResetAssembler() {
    m_fill = 0;
    m_synced = false;
    m_frame.fill(0);
}

bool KTVCommand::FeedInputReport(HidReportBuffer report) {
    m_lastReplyKind = 0;
    // A closed device returns true, so the reader loop stops; the report is left untouched.
    if (!m_flags.deviceOpen.load()) {
        return true;
    }
    std::array<std::uint8_t, kHidReportDataSize> chunk{};
    // Byte 0 is the report id and is skipped. The data bytes are then zeroed in the caller's
    // buffer.
    std::copy(report.begin() + 1, report.end(), chunk.begin());
    std::fill(report.begin() + 1, report.end(), std::uint8_t{0});
    return FeedBytes(chunk);
}

bool KTVCommand::DropReply(HidReportBuffer report) {
    // OnReplyFrame reads m_dropping: a frame that passes its checks is discarded there without
    // touching the queue, and LastReplyKind stays 0.
    m_dropping = true;
    const bool dropped = FeedInputReport(report);
    m_dropping = false;
    return dropped;
}

bool KTVCommand::FeedBytes(std::span<const std::uint8_t> chunk) {
    m_lastReplyKind = 0;
    if (chunk.empty()) {
        return false;
    }
    std::size_t start = 0;
    if (!m_synced) {
        // Hunting. The count of sync bytes carries over to the next chunk, so sync bytes split
        // across two reports still count.
        for (; start < chunk.size(); ++start) {
            const std::uint8_t byte = chunk[start];
            if (byte == kFrameSync) {
                // The count stops at four. After four or more sync bytes, only 0xEE starts a
                // frame, since the count no longer equals three.
                m_syncCount = std::min(m_syncCount + 1, kSyncBytes + 1);
                continue;
            }
            // Example: sync, sync, sync, 0x12 starts a frame at 0x12, which is stored as
            // m_frame[0]. Sync bytes themselves are never stored.
            if (byte == kLoneFrameStart || m_syncCount == kSyncBytes) {
                m_synced = true;
                m_syncCount = 0;
                break;
            }
            m_syncCount = 0;
        }
        if (!m_synced) {
            return false;
        }
    }

    // Collecting. Only the bytes the frame still needs are taken; whatever follows its end in
    // the same chunk is not looked at.
    std::span<const std::uint8_t> rest = chunk.subspan(start);
    while (!rest.empty()) {
        // The overhead comes first, so that bytes 9..10 are present before ExpectedLength reads
        // them. Example: length bytes 0x05 0x00 make the frame 18 bytes.
        const std::size_t wanted = m_fill < kReplyOverhead ? kReplyOverhead : ExpectedLength();
        const std::size_t take = std::min(rest.size(), wanted - m_fill);
        std::copy_n(rest.begin(), take, m_frame.begin() + static_cast<std::ptrdiff_t>(m_fill));
        m_fill += take;
        rest = rest.subspan(take);
        // A partial frame waits in m_frame for the next chunk.
        if (m_fill < kReplyOverhead) {
            return false;
        }
        // The buffer holds 400 bytes, so a payload of at most 387 fits. Example: length bytes 0x90
        // 0x01 (400) need 413 bytes and the frame is dropped, along with the rest of the chunk.
        if (ExpectedLength() > m_frame.size()) {
            // A declared length no reply of the unit has: the frame cannot be held, so it is
            // dropped and the hunt starts again with the next chunk.
            ResetAssembler();
            return false;
        }
        if (m_fill >= ExpectedLength()) {
            return OnReplyFrame();
        }
    }
    return false;
}

std::size_t KTVCommand::ExpectedLength() const {
    // Little-endian payload length at bytes 9 (low) and 10 (high), plus the fixed overhead.
    return m_frame[9] + 256u * m_frame[10] + kReplyOverhead;
}

bool KTVCommand::OnReplyFrame() {
    const std::size_t length = ExpectedLength();
    std::uint8_t check = 0;
    // XOR over bytes 1 through length-3: everything between the start byte and the check byte. For
    // a 13-byte frame that is bytes 1..10.
    for (std::size_t i = 1; i + 2 < length; ++i) {
        check ^= m_frame[i];
    }
    const bool passed = m_frame[length - 1] == kFrameEnd && m_frame[length - 2] == check;
    // The observer also sees frames that failed, before the assembler is reset.
    if (m_replyObserver) {
        m_replyObserver(std::span<const std::uint8_t>(m_frame).first(length), passed);
    }
    if (!passed) {
        ResetAssembler();
        return false;
    }

    if (m_dropping) {
        ResetAssembler();
        return true;
    }
    const int kind = m_frame[1];
    const int blockType = m_frame[4];
    const std::size_t payloadLength = length - kReplyOverhead;
    m_lastReplyKind = kind;

    SendData* head = Head();
    // A firmware-step head is handled wholly by OnStepReply; its progress is then reported only
    // for an acknowledge.
    if (head != nullptr && head->m_nStepCode != 0) {
        ResetAssembler();
        OnStepReply(*head, kind);
        return true;
    }
    if (head != nullptr) {
        // For an ordinary packet, progress is posted for any reply that passed its checks, before
        // its kind is looked at.
        ProgressStep(*head);
    }

    switch (kind) {
        case kReplyAcknowledge:
            ResetAssembler();
            Pop();
            break;
        case kReplySendAgain:
            ResetAssembler();
            RewindHead();
            break;
        case kReplyData:
            // A data reply with no payload means the unit cannot serve the request. The head is
            // left queued and linkStopped is set.
            if (payloadLength == 0) {
                // The unit cannot serve the request: the link stops and the view tells the user.
                m_flags.linkStopped.store(true);
                ResetAssembler();
                Post(posted::FirmwareOld{});
            } else if (IsImageBlockType(blockType)) {
                m_image.ApplyReply(std::span<const std::uint8_t>(m_frame).first(length));
                ResetAssembler();
                Pop();
            } else {
                // A data reply for a block type that is not stored in the image leaves the head
                // queued, as do unknown kinds below.
                ResetAssembler();
            }
            break;
        default:
            ResetAssembler();
            break;
    }
    return true;
}

// A refusal must never read as success: the step's status, progress and end are shown only for
// its acknowledgement.
void KTVCommand::OnStepReply(SendData& packet, int kind) {
    switch (kind) {
        case kReplyAcknowledge:
            ProgressStep(packet);
            Pop();
            break;
        case kReplySendAgain:
            // Written again in the next cycle, within the upgrade writer's limit.
            RewindHead();
            break;
        default:
            // The head stays; the session ends the update and clears the queue.
            m_flags.upgradeFailed.store(true);
            Post(posted::UpgradeFailed{packet.m_nStepCode, kind});
            break;
    }
}

void KTVCommand::ProgressStep(SendData& packet) {
    // The checks run in order. An end-on-any-reply packet posts only TransferDone and no position.
    // Progress index 0 posts nothing. A step code goes to UpgradeStep.
    if (packet.m_bEndsOnAnyReply) {
        Post(posted::TransferDone{});
        return;
    }
    if (packet.m_nProgressIndex == 0) {
        return;
    }
    if (packet.m_nStepCode != 0) {
        UpgradeStep(packet.m_nStepCode);
        return;
    }
    Post(posted::TransferPosition{packet.m_nProgressIndex});
    if (packet.m_bEndsSequenceB && FullySent(packet)) {
        Post(posted::TransferDone{posted::TransferDone::End::kB});
    }
    // Sequence A ends once the packet's position has reached its full length. A and B may both be
    // posted for one reply.
    if (packet.m_bEndsSequenceA && packet.m_nPosition == packet.Length()) {
        Post(posted::TransferDone{posted::TransferDone::End::kA});
    }
}

void KTVCommand::UpgradeStep(int step) {
    // The position is the stored progress plus one, whether or not the step has a rule.
    const int position = m_upgradeProgress.load() + 1;
    if (const StepRule* rule = FindStepRule(step)) {
        const int language = g_nLanguage.load();
        // A statusOnce rule is skipped while "programming" has already been shown, but its flag
        // change below still happens.
        if (rule->status && !(rule->statusOnce && m_programmingShown != 0)) {
            const UpgradeStatus status = *rule->status;
            // A text that does not exist in the current language leaves the status line alone.
            if (!UpgradeStatusText(status).Get(language).empty()) {
                Post(posted::UpgradeStatusLine{status, language});
            }
        }
        if (rule->programmingShown >= 0) {
            m_programmingShown = rule->programmingShown;
        }
        if (rule->effect == StepEffect::kMainUnitDone) {
            m_flags.upgradeFinished.store(true);
            Post(posted::UpgradeDone{});
        } else if (rule->effect == StepEffect::kControllerDone && !m_flags.mainUnitLoaded.load()) {
            Post(posted::UpgradeDone{});
        }
    }
    m_upgradeProgress.store(position);
    Post(posted::UpgradeProgress{position});
}

void KTVCommand::Post(PostedEvent event) {
    // The owner is read atomically, so SetOwner may run on another thread. With no owner, events
    // are dropped.
    if (MessageSink* owner = m_owner.load()) {
        owner->Post(event);
    }
}
