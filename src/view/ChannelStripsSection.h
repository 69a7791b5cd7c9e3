#pragma once

#include <QObject>
#include <array>

#include "skin/MainLayout.h"
#include "view/ChannelStrip.h"

class CZT350View;

// The seven channel strips along the bottom of the form and their curve toggles: a click on a
// header selects the channel, on/off and polarity flip the record, the gain entry and fader set the
// gain (shown again on the strips of linked channels), the speaker-type button offers its menu, and
// a curve toggle shows or hides that channel's curve on the graph. The controls' connections end
// with the section, before the view's widgets go.
class ChannelStripsSection : public QObject {
    Q_OBJECT

public:
    // Builds the strips on the view and connects their controls.
    explicit ChannelStripsSection(CZT350View& view);

    const ChannelStrip& Strip(int channel) const { return strips_[static_cast<std::size_t>(channel)]; }
    // Whether a channel's curve toggle is on (the current channel's curve is drawn regardless).
    bool CurveVisible(int channel) const;

    void Reskin(int language);
    // On/off, polarity and gain of every strip from the records.
    void ShowRecords();
    // The same, and every curve toggle from its stored state.
    void ShowRecordsAndToggles();
    // The header and curve toggle of the channel the selection leaves, and of the one it takes.
    void ShowDeselected(int channel);
    void ShowSelected(int channel);
    // Every header checked for the current channel only.
    void CheckHeaders(int current);
    // The speaker-type buttons name each channel's type.
    void SetSpeakerCaptions();
    // From band 31's gain entry of the EQ panel, Tab moves here.
    void FocusFirstGain();

private:
    void Connect(int channel);
    void OnHeader(int channel);
    void OnOn(int channel);
    void OnPolarity(int channel);
    void OnGainEntry(int channel, int step);
    void OnGainFader(int channel, int position, bool settled);
    void ShowLinkedGains(int channel);
    void OnSpeakerType(int channel);
    void OnCurveToggle(int channel);

    CZT350View& view_;
    std::array<ChannelStrip, MainLayout::kStrips> strips_{};
    std::array<int, 12> curveVisible_{};
};
