#pragma once

#include <atomic>
#include <cstdint>
#include <span>

#include "model/DeviceImage.h"
#include "model/Effect_Data.h"
#include "model/KTV_MicRoute.h"
#include "model/KTV_MusicRoute.h"
#include "model/KTV_OutRoute.h"
#include "model/SendData.h"

// The program record: everything the PC knows of the unit's parameters. Panels edit it through the
// record setters; the link worker asks NextChange for one pending edit at a time.
class CKTV_Data {
public:
    // Builds the effect record, the microphone, music and output lists, then puts every output in
    // its own link group.
    CKTV_Data();
    CKTV_Data(const CKTV_Data&) = delete;
    CKTV_Data& operator=(const CKTV_Data&) = delete;

    CEffect_Data& GetEffect() { return m_Effect; }
    CMIC_InData& GetMic(int i) { return m_MicList.GetAt(i); }
    CMusic_InData& GetMusic(int i) { return m_MusicList.GetAt(i); }
    CKTV_OutData& GetOutput(int channel) { return m_OutList.GetAt(channel); }
    CKTV_OutRoute& GetOutList() { return m_OutList; }

    // Every record's pending flags := value (connect and disconnect use 0).
    void ClearPending(bool value);
    // Every record into its block of the live image, building nothing (before whole-block sends
    // and before files are written).
    void WriteAll();
    // Loads every record from an image. The effect record only for slots 0 and 6 (files pass -1).
    // Crossover words of outputs 0..5 outside 20..20000 Hz are first clamped in the image itself.
    void ApplyImage(std::span<std::uint8_t, kImageSize> image, int slot);

    // The command for the first pending change, in the fixed priority order, or the status poll.
    SendData NextChange();

    // Raised by the view when the master volume or one of the auxiliary levels changes; sent
    // whatever the online flag says.
    void SetMasterVolumePending(bool value = true) { m_bMasterVolumePending.store(value); }
    void SetAuxLevelsPending(bool value = true) { m_bAuxLevelsPending.store(value); }
    bool GetMasterVolumePending() const { return m_bMasterVolumePending.load(); }
    bool GetAuxLevelsPending() const { return m_bAuxLevelsPending.load(); }

    // Writes one item of a record into the live image and builds its command (slot 0). Output
    // items 0..30 are bands, 31..36 basic, crossover, mix A, mix B, limiter, name; input items 0..8
    // bands, 9..13 basic, crossover, gate, limiter, name. An unknown item builds nothing.
    SendData WriteOutputItem(int channel, int item);
    SendData WriteMicItem(int item);
    SendData WriteMusicItem(int item);

private:
    SendData WriteInputItem(CKTV_InData& input, std::size_t offset, int item);
    SendData NextOutputChange(int channel);

    CEffect_Data m_Effect;
    CKTV_MicRoute m_MicList;
    CKTV_MusicRoute m_MusicList;
    CKTV_OutRoute m_OutList;
    std::atomic<bool> m_bMasterVolumePending{false};
    std::atomic<bool> m_bAuxLevelsPending{false};
};
