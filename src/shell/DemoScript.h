#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <vector>

class CMainFrame;
class CZT350View;

// The short scripted session of `dsptune --demo FILE.png`: once the unit has been read back (or
// after a while without one) it selects channel 3, moves its fader, gives it the centre woofer
// type through the speaker-type menu, switches the language, writes a screenshot of the main
// window, prints its path and ends the program (status 1 when the picture cannot be written).
class DemoScript : public QObject {
    Q_OBJECT

public:
    DemoScript(CMainFrame& frame, CZT350View& view, QString picture);
    void Start();

    static constexpr int kChannel = 2;
    static constexpr int kGainStep = 48;     // -12 dB
    static constexpr int kSpeakerCode = 20;  // "C-Woofer"

private:
    void Next();
    bool Ready() const;

    CMainFrame& frame_;
    CZT350View& view_;
    QString picture_;
    std::vector<std::function<void()>> steps_;
    std::size_t step_ = 0;
    int waited_ = 0;
    QTimer timer_;
};
