#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <vector>

class CMainFrame;
class CZT350View;
class QWidget;

// The short scripted session of `dsptune --demo TARGET`: once the unit has been read back (or
// after a while without one) it selects channel 3, moves its fader, gives it the centre woofer
// type through the speaker-type menu and shapes a few of its bands with the EQ panel's faders.
// TARGET ending in .png: it switches the language and writes that one picture of the main window.
// Any other TARGET is a folder that receives the user guide's pictures: the main window in both
// languages, the channel-link dialog and the mixer. Each path written is printed; the program then
// ends (status 1 when a picture cannot be written).
class DemoScript : public QObject {
    Q_OBJECT

public:
    DemoScript(CMainFrame& frame, CZT350View& view, QString target);
    void Start();

    static constexpr int kChannel = 2;
    static constexpr int kGainStep = 48;     // -12 dB
    static constexpr int kSpeakerCode = 20;  // "C-Woofer"

    // True when the target names one picture rather than a folder.
    static bool IsSinglePicture(const QString& target);

private:
    void AddTuningSteps();
    void AddSinglePictureSteps();
    void AddGuideSteps();
    void ShapeBand(int band, int gainCode);
    // Saves the widget's picture; false (and the program ends with status 1) when it cannot.
    bool Save(QWidget& widget, const QString& path);
    QString GuidePicture(const QString& name) const;
    void Next();
    bool Ready() const;

    CMainFrame& frame_;
    CZT350View& view_;
    QString target_;
    std::vector<std::function<void()>> steps_;
    std::size_t step_ = 0;
    int waited_ = 0;
    QTimer timer_;
};
