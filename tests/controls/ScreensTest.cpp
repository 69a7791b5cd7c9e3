// Grabs every control in its states into <build>/screens/ so that a person can look at them.
#include <QDir>
#include <QPainter>

#include "ControlTestSupport.h"
#include "controls/BitButton.h"
#include "controls/BitmapSlider.h"
#include "controls/BtnPng.h"
#include "controls/ComBoxBtn.h"
#include "controls/ComBoxList.h"
#include "controls/ControlIds.h"
#include "controls/FontStatic.h"
#include "controls/GradientProgressCtrl.h"
#include "controls/MyProgressCtrl.h"
#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "controls/SLamp.h"
#include "controls/SxGroupBox.h"
#include "controls/TransparentStatic.h"
#include "controls/XPButton.h"
#include "controls/xSkinButton.h"
#include "platform/SharedStyle.h"

namespace {

// Builds a screens folder next to the test executable's parent directory and creates it on every
// call, so each test can save without setting it up first; if the folder can't be made, the later
// PNG save fails and the test's EXPECT reports it.
QString ScreensDir() {
    const QString dir = QCoreApplication::applicationDirPath() + "/../screens";
    QDir().mkpath(dir);
    return QDir(dir).absolutePath();
}

// A sheet with a dark picture-like background, as the panels' backgrounds are.
class Sheet : public QWidget {
public:
    // Styled background is turned off so that only this widget's own paintEvent draws behind the
    // controls.
    explicit Sheet(QSize size) {
        resize(size);
        setAttribute(Qt::WA_StyledBackground, false);
    }
    // Labels are only stored here and drawn on every paint; the point is the text baseline, so a
    // label sits just above the y it is given.
    void Label(QPoint at, const QString& text) { labels_.push_back({at, text}); }

protected:
    // Paints the dark top-to-bottom gradient first and the labels over it; child controls paint
    // after their parent, so they cover any label they overlap.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, QColor(52, 58, 70));
        g.setColorAt(1, QColor(30, 33, 40));
        p.fillRect(rect(), g);
        p.setPen(QColor(160, 170, 185));
        p.setFont(SharedStyle::Arial(11));
        for (const auto& [at, text] : labels_) {
            p.drawText(at, text);
        }
    }

private:
    std::vector<std::pair<QPoint, QString>> labels_;
};

// Sends a synthetic enter event at local point (2,2), so a control that changes its look on enter
// shows its hover state without a real mouse.
void Hover(QWidget* w) {
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(w, &enter);
}

// Fills a transparent pixmap with a rounded gradient shape; the 0.5 offset and the width and
// height minus 1 keep the antialiased one-pixel outline inside the pixmap, and a radius of half
// the side, as in 40x40 with radius 20, gives a circle.
QPixmap Picture(QSize size, QColor top, QColor bottom, int radius = 4) {
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setBrush(g);
    p.setPen(QColor(20, 20, 20));
    p.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), radius, radius);
    return pm;
}

// The sheet is shown and pending events are processed so the controls are painted before grab();
// the result is false when the PNG can't be written.
bool Save(QWidget& sheet, const QString& name) {
    sheet.show();
    QApplication::processEvents();
    return sheet.grab().save(ScreensDir() + "/" + name + ".png");
}

}  // namespace

TEST(Screens, NumericFieldsAndSpins) {
    Sheet sheet({430, 150});
    struct Field {
        int type, minimum, maximum, value;
        double scale, offset;
        bool focus;
        const char* label;
    };
    const Field fields[] = {
        {kTypeDelayMs, 0, 960, 61, 0, 0, false, "delay ms"},
        {kTypeDelayCm, 0, 960, 61, 0, 0, false, "delay cm"},
        {kTypeCrossoverHz, 20, 20000, 1030, 0, 0, true, "crossover (focus look)"},
        {kTypeScaled, 0, 400, 265, 0.1, 20, false, "band gain"},
        {kTypeQ, 0, 295, 15, 0, 0, false, "Q"},
        {kTypeGainDb, 0, 60, 0, 1, 60, true, "channel gain (focus)"},
        {kTypeThresholdDbu, 0, 360, 300, 0.1, 30, false, "threshold"},
        {kTypeAttack, 0, 106, 3, 0, 0, false, "attack"},
    };
    // Fields go into two columns 210 px apart with rows 34 px apart: i=0 lands at (10,10), i=1 at
    // (220,10), i=2 at (10,44).
    int i = 0;
    for (const Field& f : fields) {
        const int x = 10 + (i % 2) * 210;
        const int y = 10 + (i / 2) * 34;
        // Each field gets its own edit ID 8630+i and spin ID 8610+i.
        auto* edit = new NumEdit(8630 + i, &sheet);
        auto* spin = new NumSpin(8610 + i, &sheet);
        edit->setGeometry(x, y + 12, 80, 20);
        edit->setAlignment(Qt::AlignCenter);
        edit->setFont(SharedStyle::Arial(14));
        spin->setGeometry(x + 82, y + 12, 16, 20);
        spin->SetBuddy(edit);
        // Scale, offset and type go to the edit before the spin's range and value are set.
        edit->SetScale(f.scale);
        edit->SetOffset(f.offset);
        edit->SetType(f.type);
        spin->SetRange(f.minimum, f.maximum);
        spin->SetValue(f.value);
        edit->SetFocusLook(f.focus);
        // The label sits right of the spin, which ends at x+98, with its baseline at y+26, inside
        // the 20-px field row from y+12 to y+32.
        sheet.Label({x + 104, y + 26}, f.label);
        ++i;
    }
    EXPECT_TRUE(Save(sheet, "numedit"));
}

TEST(Screens, Faders) {
    Sheet sheet({480, 250});
    // Moves a slider and puts its label's baseline 3 px above the slider's top edge.
    auto add = [&](BitmapSlider* s, QPoint at, const char* label) {
        s->move(at);
        sheet.Label(at + QPoint(0, -3), label);
    };
    auto* plain = new BitmapSlider(5100, &sheet);
    plain->resize(200, 24);
    plain->SetRange(0, 400);
    plain->SetPosition(260);
    add(plain, {10, 20}, "procedural");
    // No range is set here, so position 30 is taken in the slider's default range; focus is given
    // before the focus mark is set.
    auto* focused = new BitmapSlider(5101, &sheet);
    focused->resize(200, 24);
    focused->SetPosition(30);
    focused->setFocus();
    focused->SetFocusMark();
    add(focused, {10, 70}, "focused");
    auto* disabled = new BitmapSlider(5102, &sheet);
    disabled->resize(200, 24);
    disabled->SetPosition(70);
    disabled->setEnabled(false);
    add(disabled, {10, 120}, "disabled");
    auto* pictured = new BitmapSlider(5103, &sheet);
    // A 200x14 picture with radius 7 gives pill-shaped channel pictures, and the 14x14 thumb with
    // the same radius is a circle.
    pictured->SetChannelBitmaps(Picture({200, 14}, QColor(20, 20, 24), QColor(60, 60, 70), 7),
                                Picture({200, 14}, QColor(250, 170, 60), QColor(200, 100, 20), 7));
    pictured->SetThumbBitmaps(Picture({14, 14}, Qt::white, Qt::gray, 7));
    pictured->SetPosition(55);
    add(pictured, {10, 170}, "pictures with active channel");
    // Four vertical sliders at x 260, 310, 360 and 410 take values 0, 20, 40 and 60, which span
    // the whole 0–60 range.
    for (int k = 0; k < 4; ++k) {
        auto* v = new BitmapSlider(8650 + k, &sheet);
        v->SetVertical(true);
        v->resize(24, 200);
        v->SetRange(0, 60);
        v->SetDirect(false);
        v->SetValueMirrored(k * 20);  // up is more, as the strips show it
        add(v, {260 + k * 50, 30}, "");
    }
    sheet.Label({260, 248}, "vertical, mirrored 0/20/40/60");
    EXPECT_TRUE(Save(sheet, "slider"));
}

TEST(Screens, Buttons) {
    Sheet sheet({560, 210});
    const char* states[] = {"normal", "hover", "checked", "pressed", "disabled"};
    // Each column s, 105 px wide, shows one state from states[]; column 0 is left untouched as the
    // normal look.
    for (int s = 0; s < 5; ++s) {
        auto* xp = new XPButton(6052 + s, &sheet);
        xp->setText("POL");
        xp->setGeometry(10 + s * 105, 20, 90, 28);
        xp->setCheckable(true);
        auto* bit = new BitButton(2401 + s, &sheet);
        // Odd columns use Chinese text and even ones Latin text, so both scripts are seen on the
        // same button type.
        bit->setText(QString::fromUtf8(s % 2 ? "音效2" : "Source1"));
        bit->setGeometry(10 + s * 105, 70, 90, 26);
        bit->setCheckable(true);
        auto* png = new BtnPng(3400 + s, &sheet);
        png->setText("Cm");
        png->setGeometry(10 + s * 105, 115, 40, 40);
        png->setCheckable(true);
        auto* pair = new BtnPng(3500 + s, &sheet);
        pair->SetImagePair(Picture({40, 40}, QColor(90, 200, 120), QColor(20, 110, 50), 20),
                           Picture({40, 40}, QColor(255, 210, 90), QColor(200, 120, 10), 20));
        // Only moved, not sized, so this button keeps whatever size it gives itself.
        pair->move(55 + s * 105, 115);
        pair->setCheckable(true);
        // The state is applied after every button of the column is set up: hover, checked, pressed
        // (setDown) or disabled.
        for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{xp, bit, png, pair}) {
            if (s == 1) {
                Hover(b);
            } else if (s == 2) {
                b->setChecked(true);
            } else if (s == 3) {
                b->setDown(true);
            } else if (s == 4) {
                b->setEnabled(false);
            }
        }
        sheet.Label({10 + s * 105, 14}, states[s]);
    }
    // The mask is black with a white circle that fills the 34x34 button; the painter lives in its
    // own block so it has finished before the image is handed to SetShapeMask.
    QImage mask(34, 34, QImage::Format_RGB32);
    mask.fill(Qt::black);
    {
        QPainter p(&mask);
        p.setBrush(Qt::white);
        p.drawEllipse(QRect(0, 0, 33, 33));
    }
    auto* close = new xSkinButton(1101, &sheet);
    close->setText(QString::fromUtf8("×"));
    close->setGeometry(10, 168, 34, 34);
    close->SetShapeMask(mask);
    auto* minimise = new xSkinButton(1102, &sheet);
    minimise->setText("-");
    minimise->setGeometry(50, 168, 34, 34);
    minimise->SetShapeMask(mask);
    Hover(minimise);
    sheet.Label({90, 190}, "caption buttons cut to a round mask (normal, hover)");
    EXPECT_TRUE(Save(sheet, "buttons"));
}

TEST(Screens, SelectorWithItsList) {
    Sheet sheet({300, 80});
    auto* box = new ComBoxBtn(1020, &sheet);
    box->setGeometry(10, 20, 120, 24);
    for (const char* s :
         {"OFF", "Level1", "Level2", "Level3", "Level4", "Level5", "Level6", "Level7", "Level8"}) {
        box->AddString(s);
    }
    // Index 3 in the nine-item list that starts with "OFF".
    box->SetCurSel(3);
    auto* zh = new ComBoxBtn(1021, &sheet);
    zh->setGeometry(150, 20, 120, 24);
    zh->SetItems({QString::fromUtf8("模拟"), QString::fromUtf8("蓝牙"), QString::fromUtf8("光纤"),
                  QString::fromUtf8("播放器")});
    zh->SetCurSel(1);
    // The sheet is saved while the list is closed; the opened list is then painted by
    // processEvents and grabbed as its own PNG.
    EXPECT_TRUE(Save(sheet, "combo"));
    box->OpenList();
    QApplication::processEvents();
    EXPECT_TRUE(box->List()->grab().save(ScreensDir() + "/combo_list.png"));
}

TEST(Screens, StaticsMetersAndProgress) {
    Sheet sheet({420, 260});
    auto* title = new FontStatic(2590, &sheet);
    title->setGeometry(10, 10, 400, 24);
    title->SetFontSize(16);
    title->SetTextColour(Qt::white);
    title->SetText("Device Version:ZT350-DSP-PC-V1.0.5");
    auto* boxed = new FontStatic(2591, &sheet);
    boxed->setGeometry(10, 38, 400, 22);
    boxed->SetFontSize(15);
    boxed->SetBackgroundColour(QColor(227, 228, 238));
    boxed->SetText(QString::fromUtf8("是否清除通道类型? Clear all channel types?"));
    auto* transparent = new CTransparentStatic(2592, &sheet);
    transparent->setGeometry(10, 64, 400, 20);
    transparent->SetTextColour(QColor(255, 220, 120));
    transparent->setFont(SharedStyle::Arial(14));
    transparent->SetText(QString::fromUtf8("Transparent static 透明文字"));
    auto* group = new SxGroupBox(1300, &sheet);
    group->setGeometry(10, 90, 400, 70);
    group->SetText("Level meters");
    group->SetTextColour(Qt::white);
    // Three lamps stacked 14 px apart inside the group box, each 370x9.
    for (int k = 0; k < 3; ++k) {
        auto* lamp = new SLamp(1500 + k, group);
        lamp->setGeometry(14, 24 + k * 14, 370, 9);
        // Each lamp is set to 40 before its final level of 12, 25 or 38, so the picture shows the
        // state after a drop from a higher level.
        lamp->SetLevel(40);
        lamp->SetLevel(12 + k * 13);
    }
    auto* gradient = new GradientProgressCtrl(1400, &sheet);
    gradient->setGeometry(10, 172, 400, 18);
    gradient->SetShowText(true);
    gradient->SetPos(64);
    // A second bar at position 0 shows the empty case.
    auto* empty = new GradientProgressCtrl(1401, &sheet);
    empty->setGeometry(10, 196, 400, 18);
    empty->SetPos(0);
    auto* pictured = new MyProgressCtrl(1402, &sheet);
    pictured->setGeometry(10, 222, 400, 14);
    // Position 25 in a range of 0–40.
    pictured->SetRange(0, 40);
    pictured->SetPos(25);
    EXPECT_TRUE(Save(sheet, "statics"));
}
