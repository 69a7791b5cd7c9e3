#pragma once

#include <QObject>

// Where the sound-effect slot buttons post kMsgSlotMenu (wParam = slot 1..6). The sound-effect
// load and save dialogs connect to it while they exist; with neither open the message is lost.
class SlotButtonHub : public QObject {
    Q_OBJECT

public:
    static SlotButtonHub* Instance();
    void Post(unsigned message, quintptr wParam, qintptr lParam);

signals:
    void Message(unsigned message, quintptr wParam, qintptr lParam);
};
