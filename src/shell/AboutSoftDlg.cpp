/*
 * Builds the About dialog from three FontStatic lines placed at DialogLayout slots over the About
 * bitmap, which paintEvent draws at the top-left corner. The title and line texts are fixed in the
 * language current at construction, while the bitmap follows g_nLanguage at every paint. The
 * second line ends with the device name passed in.
 */
#include "shell/AboutSoftDlg.h"

#include <QKeyEvent>
#include <QPainter>

#include "controls/FontStatic.h"
#include "model/DataDefine.h"
#include "skin/DialogLayout.h"
#include "skin/Skin.h"
#include "skin/TextTable.h"

namespace {

constexpr int kIdDeviceVersion = 2590;
constexpr int kIdSoftwareVersion = 2591;
constexpr int kIdThirdLine = 2592;
constexpr int kTextPixels = 16;

FontStatic* MakeLine(QWidget* parent, int id, DialogSlot slot, const QString& text) {
    auto* line = new FontStatic(id, parent);
    line->SetText(text);
    line->SetFontSize(kTextPixels);
    line->SetTextColour(Qt::white);
    line->setGeometry(DialogLayout::Rect(slot));
    return line;
}

}  // namespace

AboutSoftDlg::AboutSoftDlg(QWidget* parent, const QString& deviceName) : QDialog(parent) {
    // Read once so the title and all three lines share one language.
    const int language = g_nLanguage.load();
    setWindowTitle(TextTable::Text(TextId::TitleAbout, language));
    setFixedSize(DialogLayout::Size(DialogSurface::About));
    deviceVersion_ = MakeLine(this, kIdDeviceVersion, DialogSlot::AboutDeviceVersion,
                              TextTable::Text(TextId::LabelDeviceVersion, language));
    softwareVersion_ = MakeLine(this, kIdSoftwareVersion, DialogSlot::AboutSoftwareVersion,
                                TextTable::Text(TextId::LabelSoftwareVersion, language) + deviceName);
    thirdLine_ = MakeLine(this, kIdThirdLine, DialogSlot::AboutThirdLine,
                          TextTable::Text(TextId::LabelAboutThird, language));
}

QString AboutSoftDlg::DeviceVersionText() const {
    return deviceVersion_->Text();
}

QString AboutSoftDlg::SoftwareVersionText() const {
    return softwareVersion_->Text();
}

void AboutSoftDlg::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(0, 0, Skin::Pixmap(IDB_ABOUT, g_nLanguage.load()));
}

void AboutSoftDlg::keyPressEvent(QKeyEvent* event) {
    // Both the main Return key and the keypad Enter accept the dialog. Every other key, Escape
    // included, goes to QDialog, which rejects the dialog on Escape.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
