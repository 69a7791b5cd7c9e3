#pragma once

class BitmapSlider;
class CZT350View;
class ComBoxBtn;
class NumEdit;
class NumSpin;
class XPButton;

// The master section of the top bar: master volume entry and fader, master on/off, input source
// and noise gate. Its values live in the master settings block of the device image's system area
// and reach the unit as system item 144.
class MasterSection {
public:
    explicit MasterSection(CZT350View& view);

    void Reskin(int language);
    // Refills the selectors in the language and selects the stored source and level again.
    void Retext(int language);
    // Every control from the stored settings; a source code above 5 becomes 5.
    void Refresh();

    // Handlers.
    void OnVolumeEntry(int volume);
    void OnFader(int position);
    void OnMasterOnClicked();
    void OnSourceChosen(int item);
    void OnGateChosen(int item);
    // The unit reported a different value in its status poll.
    void OnUnitSource(int code);
    void OnUnitVolume(int volume);
    void OnUnitMasterOn(int on);

    // Selector item of a source code: the item whose code equals it, item 0 if none does.
    static int ItemOfSource(int code);

    XPButton* MasterOn() const { return on_; }
    BitmapSlider* Fader() const { return fader_; }
    NumEdit* Entry() const { return entry_; }
    NumSpin* Spin() const { return spin_; }
    ComBoxBtn* Source() const { return source_; }
    ComBoxBtn* Gate() const { return gate_; }

private:
    void ShowVolume(int volume);
    void ShowMasterOn();
    void ShowSource();
    void StoreSource(int code, int reported);
    void StoreMasterOn(int on);

    CZT350View& view_;
    XPButton* on_;
    BitmapSlider* fader_;
    NumEdit* entry_;
    NumSpin* spin_;
    ComBoxBtn* source_;
    ComBoxBtn* gate_;
};
