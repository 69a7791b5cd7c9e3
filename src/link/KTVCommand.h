#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <span>

#include "link/HidReport.h"
#include "link/LinkFlags.h"
#include "model/SendData.h"

#include "model/PostedEvents.h"

class CDeviceImage;
class MessageSink;

// The send queue and the reply assembler. The user-interface thread pushes packets; the link
// worker takes the head, sends it and feeds the unit's input reports back here, where the reply
// frame is assembled, checked and acted on: the head is removed on an acknowledge or a data reply
// (data goes into the device image), rewound on a send-again reply, and kept on anything else.
// A firmware step is stricter: only an acknowledge moves the update on; send-again rewinds it, and
// any other reply fails the update (posted::UpgradeFailed).
//
// The queue is safe for one pusher and one consumer at the same time. The assembler, Head and the
// packet it returns belong to the worker; Clear only while no cycle runs.
class KTVCommand {
public:
    // The reply frame is kept from its start byte on: kind at 1, slot 3, block type 4, channel 5,
    // item flag 6, payload length 9..10, payload from 11, then check and end bytes.
    static constexpr std::size_t kFrameBufferSize = 400;
    static constexpr std::size_t kReplyOverhead = 13;  // header, check and end bytes

    // Reply kinds.
    static constexpr std::uint8_t kReplyAcknowledge = 100;
    static constexpr std::uint8_t kReplySendAgain = 101;
    static constexpr std::uint8_t kReplyData = 102;

    // Data replies go to image; events go to owner (none: nothing is posted).
    explicit KTVCommand(MessageSink* owner = nullptr);
    KTVCommand(MessageSink* owner, CDeviceImage& image);
    KTVCommand(const KTVCommand&) = delete;
    KTVCommand& operator=(const KTVCommand&) = delete;
    ~KTVCommand();

    // The owner must be set before the first reply is fed, and outlive its installation.
    void SetOwner(MessageSink* owner) { m_owner.store(owner); }

    // The queue.
    void Push(SendData packet);
    SendData* Head();
    int Count() const;
    // Whether anything waits besides the idle status polls the worker queues by itself: a
    // transfer, or what it queued to end.
    bool HoldsMoreThanIdlePolls() const;
    void Pop();
    void Clear();
    void RewindHead();
    // Stops a transfer at its next safe point: keeps the packets up to the first one that ends a
    // part (m_bEndsPart) and removes those after it, or all of them when none ends a part. Only
    // while no cycle runs (under LinkLock), so no packet is half sent. Returns how many went.
    int DropAfterPart();

    // The assembler.
    void ResetAssembler();
    // One input report from the unit: its data bytes are assembled and then cleared. True when a
    // reply was dispatched, and also when the device is no longer open (the reader stops).
    bool FeedInputReport(HidReportBuffer report);
    // The same for a reply nobody waits for any more: a complete frame is checked and dropped,
    // acting on nothing. True when one was.
    bool DropReply(HidReportBuffer report);
    // Bytes from the unit, in arrival order, in chunks of any size. True when a complete frame
    // passed the checks and was dispatched.
    bool FeedBytes(std::span<const std::uint8_t> chunk);
    // The kind of the reply dispatched by the last feed that returned true for a frame; 0 when
    // that feed dispatched none (worker only).
    int LastReplyKind() const { return m_lastReplyKind; }

    // Sees every reply frame the assembler completes, from its start byte, and whether it passed
    // its checks; called on the worker. Set before the worker starts.
    using ReplyObserver = std::function<void(std::span<const std::uint8_t> frame, bool passed)>;
    void SetReplyObserver(ReplyObserver observer) { m_replyObserver = std::move(observer); }

    // The flags of this link, shared with the worker and the view.
    LinkFlags& Flags() { return m_flags; }

    // The update dialog's progress bar position, which each firmware step's reply moves on by one.
    void SetUpgradeProgress(int position) { m_upgradeProgress.store(position); }
    int UpgradeProgress() const { return m_upgradeProgress.load(); }

private:
    std::size_t ExpectedLength() const;
    bool OnReplyFrame();
    void ProgressStep(SendData& packet);
    void OnStepReply(SendData& packet, int kind);
    void UpgradeStep(int step);
    void Post(PostedEvent event);

    std::atomic<MessageSink*> m_owner;
    CDeviceImage& m_image;
    LinkFlags m_flags;

    mutable std::mutex m_queueMutex;
    std::deque<std::unique_ptr<SendData>> m_queue;

    ReplyObserver m_replyObserver;

    // Worker only.
    std::array<std::uint8_t, kFrameBufferSize> m_frame{};
    std::size_t m_fill = 0;
    int m_syncCount = 0;
    bool m_synced = false;
    int m_programmingShown = 0;
    int m_lastReplyKind = 0;
    bool m_dropping = false;

    std::atomic<int> m_upgradeProgress{0};
};
