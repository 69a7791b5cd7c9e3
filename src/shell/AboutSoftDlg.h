#pragma once

#include <QDialog>
#include <QString>

class FontStatic;

// The About box: the program's version line, "Software Version:" with the name of the unit the
// program is connected to (nothing before a unit has been identified), and a third line. It has
// no buttons: the close box, Escape or Enter end it.
class AboutSoftDlg : public QDialog {
    Q_OBJECT

public:
    AboutSoftDlg(QWidget* parent, const QString& deviceName);

    QString DeviceVersionText() const;
    QString SoftwareVersionText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    FontStatic* deviceVersion_;
    FontStatic* softwareVersion_;
    FontStatic* thirdLine_;
};
