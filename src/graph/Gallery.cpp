/*
 * Renders the skinned controls and the response graph in a set of looks, and writes each rendering
 * as a PNG for each language. Every control is built by a Builder on an offscreen Stage that
 * paints the panel gradient. It is put into a look through property setters or synthetic enter,
 * press and move events, then grabbed with a margin. Grabs are grouped by family into contact
 * sheets laid out by Overview. Gallery::Write saves and restores the process-wide language and
 * online flags, and Graphs restores the link group table, so a run leaves the program's state as
 * it found it.
 */
#include "graph/Gallery.h"

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <array>
#include <functional>
#include <memory>
#include <vector>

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
#include "graph/FStatic.h"
#include "model/KTV_Data.h"
#include "model/LinkGroupTable.h"
#include "platform/ImageFile.h"
#include "platform/SharedStyle.h"
#include "skin/Skin.h"
#include "skin/SkinPalette.h"
#include "skin/TextTable.h"

namespace {

// Space around each control on its stage, and the contact sheet's width, gap between shots and
// caption band height.
constexpr int kMargin = 8;
constexpr int kSheetWidth = 1120;
constexpr int kSheetGap = 14;
constexpr int kSheetCaption = 16;

// A stand-in for a panel's background picture, so that each control is seen on what it sits on.
class Stage : public QWidget {
public:
    // WA_DontShowOnScreen lets show() lay out and paint the stage without a visible window. With
    // the styled background off, the gradient from paintEvent is what the controls sit on.
    Stage() {
        setAttribute(Qt::WA_DontShowOnScreen);
        setAttribute(Qt::WA_StyledBackground, false);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, QColor(SkinPalette::kPanelTop));
        g.setColorAt(1, QColor(SkinPalette::kPanelBottom));
        p.fillRect(rect(), g);
    }
};

struct Shot {
    QString name;
    QImage image;
};

// Builds a control on a fresh stage (the function returns it, already in the wanted state) and
// grabs it with a margin of the stage around it.
using Builder = std::function<QWidget*(QWidget* stage)>;

// The stage lives on the stack, and the control is its child, so both go when Snap returns; only
// the grabbed image is kept.
QImage Snap(const Builder& build) {
    Stage stage;
    // A generous size first, so the builder can size and lay out its control before the stage
    // shrinks to control plus margins.
    stage.resize(1200, 400);
    QWidget* control = build(&stage);
    control->move(kMargin, kMargin);
    stage.resize(control->width() + 2 * kMargin, control->height() + 2 * kMargin);
    stage.show();
    // Lets pending layout and paint events run, so the grab shows the control in the look the
    // builder set.
    QApplication::processEvents();
    QImage image = stage.grab().toImage();
    stage.hide();
    return image;
}

// A synthetic enter event at the widget's centre; the control's own enter handling decides what
// hover looks like.
void Hover(QWidget* w) {
    const QPointF inside(w->width() / 2.0, w->height() / 2.0);
    QEnterEvent enter(inside, inside, w->mapToGlobal(inside));
    QApplication::sendEvent(w, &enter);
}

// Sent straight to the widget with the left button held, so no real pointer or visible window is
// needed.
void Press(QWidget* w, QPoint at) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

// Like Press, but with no button held, as a hover move.
void MoveTo(QWidget* w, QPoint at) {
    QMouseEvent move(QEvent::MouseMove, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

QPixmap Art(int id, int language) {
    return Skin::Pixmap(id, language);
}

// ---- Buttons ------------------------------------------------------------------------------------

// The eight looks of a two-look button, as a check button shows them.
struct ButtonState {
    const char* name;
    bool checked;
    bool hover;
    bool down;
    bool enabled;
};
// The first three entries are the unchecked normal, hover and pressed looks; SkinButtons uses only
// those.
constexpr std::array<ButtonState, 8> kButtonStates = {{
    {"normal", false, false, false, true},
    {"hover", false, true, false, true},
    {"pressed", false, false, true, true},
    {"disabled", false, false, false, false},
    {"checked", true, false, false, true},
    {"checked-hover", true, true, false, true},
    {"checked-pressed", true, false, true, true},
    {"checked-disabled", true, false, false, false},
}};

// Checkable is set first because Qt ignores setChecked on a button that is not checkable.
void Apply(QAbstractButton* b, const ButtonState& s) {
    b->setCheckable(true);
    b->setChecked(s.checked);
    b->setEnabled(s.enabled);
    if (s.hover) {
        Hover(b);
    }
    b->setDown(s.down);
}

struct FaceButton {
    const char* name;
    int family;
};

void XPButtons(std::vector<Shot>& shots, int lang) {
    // Each face is an art family; FaceId picks that family's picture for a given FaceState.
    const FaceButton faces[] = {{"polarity", IDB_STRIP_POL},
                                {"eq-mode", IDB_EQ_MODE},
                                {"strip-on", IDB_STRIP_ON},
                                {"link", IDB_LINK}};
    for (const FaceButton& f : faces) {
        for (const ButtonState& s : kButtonStates) {
            // The builder captures f, s and lang by reference; this is safe because Snap calls it
            // at once, within this loop iteration.
            shots.push_back({QString("XPButton-%1-%2").arg(f.name, s.name), Snap([&](QWidget* stage) {
                                 auto* b = new XPButton(6052, stage);
                                 auto face = [&](FaceState st) { return Art(FaceId(f.family, st), lang); };
                                 // The normal and checked faces fill the pressed slots here, and
                                 // the real pressed faces go in through SetPressedBitmaps below.
                                 b->SetBitmaps(face(kFaceNormal), face(kFaceHover), face(kFaceNormal),
                                               face(kFaceChecked), face(kFaceCheckedHover),
                                               face(kFaceChecked));
                                 b->SetPressedBitmaps(face(kFacePressed), face(kFaceCheckedPressed));
                                 // Only this button family is given inactive pictures, so it is
                                 // the only one shot in the two disabled looks.
                                 b->SetInactiveBitmaps(face(kFaceDisabled), face(kFaceCheckedDisabled));
                                 b->resize(b->sizeHint());
                                 Apply(b, s);
                                 return b;
                             })});
        }
    }
}

void BitButtons(std::vector<Shot>& shots, int lang) {
    struct Caption {
        const char* name;
        int family;
        QString text;
    };
    // One caption is fixed text; the other two come from the text table in the sheet's language.
    const Caption captions[] = {
        {"slot", IDB_SLOT_BUTTON, TextTable::SlotDefaultLabel(1, lang)},
        {"strip-header", IDB_STRIP_HEADER, QStringLiteral("FL")},
        {"speaker-type", IDB_SPEAKER_TYPE, TextTable::SpeakerTypeName(1, lang)},
    };
    for (const Caption& c : captions) {
        for (const ButtonState& s : kButtonStates) {
            if (!s.enabled) {
                continue;  // the bit button has no inactive pictures
            }
            // Six shots per caption, since the two disabled looks are skipped.
            shots.push_back({QString("BitButton-%1-%2").arg(c.name, s.name), Snap([&](QWidget* stage) {
                                 auto* b = new BitButton(2401, stage);
                                 auto face = [&](FaceState st) { return Art(FaceId(c.family, st), lang); };
                                 b->SetBitmaps(face(kFaceNormal), face(kFaceHover), face(kFacePressed),
                                               face(kFaceChecked), face(kFaceCheckedHover),
                                               face(kFaceCheckedPressed));
                                 b->setFont(SharedStyle::Arial(14, QFont::Bold));
                                 b->setText(c.text);
                                 b->resize(b->sizeHint());
                                 Apply(b, s);
                                 return b;
                             })});
        }
    }
}

void PngButtons(std::vector<Shot>& shots, int lang) {
    const FaceButton faces[] = {{"position", IDB_POSITION}, {"master-on", IDB_MASTER_ON}};
    for (const FaceButton& f : faces) {
        for (const ButtonState& s : kButtonStates) {
            if (!s.enabled) {
                continue;
            }
            shots.push_back({QString("BtnPng-%1-%2").arg(f.name, s.name), Snap([&](QWidget* stage) {
                                 auto* b = new BtnPng(2700, stage);
                                 auto face = [&](FaceState st) { return Art(FaceId(f.family, st), lang); };
                                 b->SetImages(face(kFaceNormal), face(kFaceHover), face(kFacePressed),
                                              face(kFaceChecked), face(kFaceCheckedHover),
                                              face(kFaceCheckedPressed));
                                 b->resize(b->sizeHint());
                                 Apply(b, s);
                                 return b;
                             })});
        }
    }
}

void SkinButtons(std::vector<Shot>& shots, int lang) {
    const FaceButton faces[] = {{"minimise", IDB_MINIMISE}, {"close", IDB_CLOSE}};
    // Normal, hover and pressed only: this button is never checkable here, and Apply is not used,
    // so it is never made checkable.
    const ButtonState states[] = {kButtonStates[0], kButtonStates[1], kButtonStates[2]};
    for (const FaceButton& f : faces) {
        for (const ButtonState& s : states) {
            shots.push_back({QString("xSkinButton-%1-%2").arg(f.name, s.name), Snap([&](QWidget* stage) {
                                 auto* b = new xSkinButton(1101, stage);
                                 auto face = [&](FaceState st) { return Art(FaceId(f.family, st), lang); };
                                 b->SetBitmaps(face(kFaceNormal), face(kFaceHover), face(kFacePressed));
                                 // The round mask picture is shared by both faces.
                                 b->SetShapeMask(Skin::Image(IDB_ROUND_MASK, lang));
                                 b->resize(b->sizeHint());
                                 if (s.hover) {
                                     Hover(b);
                                 }
                                 b->setDown(s.down);
                                 return b;
                             })});
        }
    }
}

// ---- Selector, fields, faders -----------------------------------------------------------------

void Selectors(std::vector<Shot>& shots, int lang) {
    // The list items come in the sheet's language; item 1 is shown selected.
    const QStringList items = TextTable::Items(TextList::InputSource, lang);
    auto make = [&](QWidget* stage) {
        auto* box = new ComBoxBtn(1020, stage);
        box->setFont(SharedStyle::PanelFont());
        box->resize(120, 24);
        box->SetItems(items);
        box->SetCurSel(1);
        return box;
    };
    shots.push_back({"ComBoxBtn-normal", Snap(make)});
    shots.push_back({"ComBoxBtn-hover", Snap([&](QWidget* stage) {
                         QWidget* box = make(stage);
                         Hover(box);
                         return box;
                     })});
    // The drop-down list is a window of its own: grab it beside its box.
    Stage stage;
    // The box is placed and the stage shown by hand, without Snap, because the open list must be
    // grabbed separately and joined with the box.
    stage.resize(200, 60);
    ComBoxBtn* box = make(&stage);
    box->move(kMargin, kMargin);
    stage.show();
    box->OpenList();
    QApplication::processEvents();
    // With no list, no open shot is taken; otherwise the list is kept offscreen like the stage.
    if (ComBoxList* list = box->List()) {
        list->setAttribute(Qt::WA_DontShowOnScreen);
        QImage boxImage = stage.grab().toImage();
        QImage listImage = list->grab().toImage();
        // The box grab is drawn at the top left, and the list is drawn below the box's bottom
        // edge, indented by the margin. The image is as wide as the wider of the two and as tall
        // as both plus one margin.
        QImage both(std::max(boxImage.width(), listImage.width() + 2 * kMargin),
                    boxImage.height() + listImage.height() + kMargin, QImage::Format_ARGB32);
        both.fill(QColor(SkinPalette::kPanelBottom));
        QPainter p(&both);
        p.drawImage(0, 0, boxImage);
        p.drawImage(kMargin, box->y() + box->height(), listImage);
        p.end();
        shots.push_back({"ComBoxBtn-open", both});
        // Hidden before the stage goes, so the list window is not left open.
        list->hide();
    }
    stage.hide();
}

void Fields(std::vector<Shot>& shots, int lang) {
    (void)lang;
    struct Field {
        const char* name;
        int type;
        int minimum, maximum, value;
        double scale, offset;
    };
    // Each field gives the edit's type, its scale and offset, and the spin's range and starting
    // value; a 0 scale and offset are passed through as given.
    const Field fields[] = {
        {"gain-db", kTypeGainDb, 0, 60, 54, 1, 60},
        {"frequency", kTypeFrequency, 20, 20000, 1250, 0, 0},
        {"band-gain", kTypeScaled, 0, 400, 265, 0.1, 20},
        {"q", kTypeQ, 0, 295, 15, 0, 0},
        {"delay-ms", kTypeDelayMs, 0, 960, 61, 0, 0},
    };
    enum class Look { Normal, Focus, Disabled };
    const std::pair<const char*, Look> looks[] = {
        {"normal", Look::Normal}, {"focus", Look::Focus}, {"disabled", Look::Disabled}};
    for (const Field& f : fields) {
        for (const auto& [lookName, look] : looks) {
            shots.push_back({QString("NumEdit-%1-%2").arg(f.name, lookName), Snap([&](QWidget* stage) {
                                 // The edit and its spin sit side by side in a 100 x 22 row, which
                                 // is what Snap grabs.
                                 auto* row = new QWidget(stage);
                                 row->resize(100, 22);
                                 auto* edit = new NumEdit(8630, row);
                                 auto* spin = new NumSpin(8610, row);
                                 edit->setGeometry(0, 0, 80, 22);
                                 edit->setAlignment(Qt::AlignCenter);
                                 edit->setFont(SharedStyle::PanelFont());
                                 spin->setGeometry(82, 0, 16, 22);
                                 // The spin is tied to the edit before the range and value are set
                                 // on the spin.
                                 spin->SetBuddy(edit);
                                 edit->SetScale(f.scale);
                                 edit->SetOffset(f.offset);
                                 edit->SetType(f.type);
                                 spin->SetRange(f.minimum, f.maximum);
                                 spin->SetValue(f.value);
                                 edit->SetFocusLook(look == Look::Focus);
                                 // Disabling the row disables both of its children, as Qt does for
                                 // child widgets.
                                 row->setEnabled(look != Look::Disabled);
                                 return row;
                             })});
        }
    }
}

void Faders(std::vector<Shot>& shots, int lang) {
    struct Fader {
        const char* name;
        int channel, active, thumb, thumbActive;
        bool vertical;
        int maximum, position;
    };
    // Each fader has idle and active pictures for both its channel and its thumb, an orientation,
    // a maximum and a position.
    const Fader faders[] = {
        {"eq-band", IDB_EQ_FADER, IDB_EQ_FADER_ACTIVE, IDB_EQ_THUMB, IDB_EQ_THUMB_ACTIVE, true, 400, 140},
        {"strip-gain", IDB_STRIP_FADER, IDB_STRIP_FADER_ACTIVE, IDB_STRIP_THUMB, IDB_STRIP_THUMB_ACTIVE, true,
         60, 12},
        {"master", IDB_MASTER_FADER, IDB_MASTER_FADER_ACTIVE, IDB_MASTER_THUMB, IDB_MASTER_THUMB_ACTIVE,
         false, 60, 42},
        {"mixer", IDB_MIX_FADER, IDB_MIX_FADER_ACTIVE, IDB_MIX_THUMB, IDB_MIX_THUMB_ACTIVE, false, 100, 70},
    };
    enum class Look { Normal, Focus, Dragging, Disabled };
    const std::pair<const char*, Look> looks[] = {{"normal", Look::Normal},
                                                  {"focus", Look::Focus},
                                                  {"dragging", Look::Dragging},
                                                  {"disabled", Look::Disabled}};
    for (const Fader& f : faders) {
        for (const auto& [lookName, look] : looks) {
            shots.push_back({QString("BitmapSlider-%1-%2").arg(f.name, lookName), Snap([&](QWidget* stage) {
                                 auto* s = new BitmapSlider(5100, stage);
                                 s->SetVertical(f.vertical);
                                 s->SetChannelBitmaps(Art(f.channel, lang), Art(f.active, lang));
                                 s->SetThumbBitmaps(Art(f.thumb, lang), Art(f.thumbActive, lang));
                                 s->SetRange(0, f.maximum);
                                 s->SetPosition(f.position);
                                 if (look == Look::Focus) {
                                     // The stage is shown before the focus mark is set, ahead of
                                     // Snap's own show.
                                     stage->show();
                                     s->SetFocusMark();
                                 } else if (look == Look::Dragging) {
                                     // Presses at the thumb's centre for the current position,
                                     // along the fader's axis and midway across it, so the fader
                                     // takes the shot while being dragged.
                                     const int c = s->CentreFor(s->Position());
                                     Press(s, f.vertical ? QPoint(s->width() / 2, c)
                                                         : QPoint(c, s->height() / 2));
                                 } else if (look == Look::Disabled) {
                                     s->setEnabled(false);
                                 }
                                 return s;
                             })});
        }
    }
}

// ---- Statics, meters, progress bars -------------------------------------------------------------

void Statics(std::vector<Shot>& shots, int lang) {
    shots.push_back({"FontStatic-normal", Snap([&](QWidget* stage) {
                         auto* s = new FontStatic(2590, stage);
                         s->SetFontSize(16);
                         s->SetTextColour(Qt::white);
                         s->SetText(TextTable::Text(TextId::LabelDeviceVersion, lang));
                         s->resize(s->sizeHint());
                         return s;
                     })});
    // A fixed 360 x 22 box with the shared background colour, unlike the first label, which takes
    // its size hint.
    shots.push_back({"FontStatic-boxed", Snap([&](QWidget* stage) {
                         auto* s = new FontStatic(2591, stage);
                         s->resize(360, 22);
                         s->SetFontSize(15);
                         s->SetBackgroundColour(SharedStyle::BackgroundColour());
                         s->SetText(TextTable::Text(TextId::LabelChannelTypeQuestion, lang));
                         return s;
                     })});
    shots.push_back({"CTransparentStatic-normal", Snap([&](QWidget* stage) {
                         auto* s = new CTransparentStatic(2592, stage);
                         s->resize(240, 20);
                         s->SetTextColour(Qt::white);
                         s->setFont(SharedStyle::PanelFont());
                         s->SetText(TextTable::Text(TextId::LabelLinkLeftToRight, lang));
                         return s;
                     })});
    shots.push_back({"SxGroupBox-normal", Snap([&](QWidget* stage) {
                         auto* g = new SxGroupBox(1300, stage);
                         g->resize(240, 70);
                         g->SetTextColour(Qt::white);
                         g->SetText(TextTable::Text(TextId::LabelCrossover, lang));
                         return g;
                     })});
}

void Meters(std::vector<Shot>& shots, int lang) {
    (void)lang;
    struct Level {
        const char* name;
        int peak, level;
    };
    // Peak and level in lamp units; a peak of 0 is not sent.
    const Level levels[] = {{"quiet", 0, 8}, {"mid-with-peak", 34, 20}, {"full", 40, 40}};
    for (const Level& l : levels) {
        shots.push_back({QString("SLamp-%1").arg(l.name), Snap([&](QWidget* stage) {
                             auto* lamp = new SLamp(1500, stage);
                             lamp->resize(240, 9);
                             if (l.peak > 0) {
                                 // The higher value is sent first and the level after it, so the
                                 // lamp has seen 34 before it shows 20.
                                 lamp->SetLevel(l.peak);
                             }
                             lamp->SetLevel(l.level);
                             return lamp;
                         })});
    }
    const std::pair<const char*, int> positions[] = {{"empty", 0}, {"part", 64}, {"full", 100}};
    for (const auto& [name, pos] : positions) {
        shots.push_back({QString("GradientProgressCtrl-%1").arg(name), Snap([&](QWidget* stage) {
                             auto* bar = new GradientProgressCtrl(1400, stage);
                             bar->resize(300, 18);
                             // Text is shown only on the part-full and full bars.
                             bar->SetShowText(pos > 0);
                             bar->SetPos(pos);
                             return bar;
                         })});
        shots.push_back({QString("MyProgressCtrl-%1").arg(name), Snap([&](QWidget* stage) {
                             auto* bar = new MyProgressCtrl(1402, stage);
                             bar->SetBitmaps(Art(IDB_PROGRESS_EMPTY, lang), Art(IDB_PROGRESS_FULL, lang));
                             bar->resize(bar->sizeHint());
                             bar->SetRange(0, 100);
                             bar->SetPos(pos);
                             return bar;
                         })});
    }
}

// ---- The response graph -------------------------------------------------------------------------

// The link group table points at the records of the document; a sample program must leave it so.
class LinkGroupsKept {
public:
    // Saves every output's record pointer and group number; the destructor writes them all back.
    LinkGroupsKept() {
        for (int c = 0; c < LinkGroupTable::kOutputs; ++c) {
            outputs_[c] = LinkGroups().GetOutput(c);
            groups_[c] = LinkGroups().GetGroup(c);
        }
    }
    // Declared before the sample program in Graphs, so this runs after the program is destroyed,
    // putting back the entries that pointed into it.
    ~LinkGroupsKept() {
        for (int c = 0; c < LinkGroupTable::kOutputs; ++c) {
            LinkGroups().SetOutput(c, outputs_[c]);
            LinkGroups().SetGroup(c, groups_[c]);
        }
    }
    LinkGroupsKept(const LinkGroupsKept&) = delete;
    LinkGroupsKept& operator=(const LinkGroupsKept&) = delete;

private:
    std::array<CKTV_OutData*, LinkGroupTable::kOutputs> outputs_{};
    std::array<int, LinkGroupTable::kOutputs> groups_{};
};

struct BandSetting {
    int band;
    int kind;
    int hz;
    double gain;
    int bandwidthCode;
    int slope;
};

struct CrossoverSetting {
    int hz;
    int family;
    int slope;
};

// Bands get kind, frequency, gain code, bandwidth code and slope; crossovers get family and slope
// before frequency. Every setter is called with false as its second argument, where the drag code
// passes true.
void Tune(CKTV_OutData& out, const CrossoverSetting& hp, const CrossoverSetting& lp,
          std::initializer_list<BandSetting> bands) {
    for (const BandSetting& b : bands) {
        CFilter& f = out.GetBand(b.band);
        f.SetKind(b.kind);
        f.SetFrequency(b.hz, false);
        // Gain in dB becomes tenths above -20: 5.0 dB gives 250 and -4.0 dB gives 160.
        f.SetGainCode(static_cast<int>((b.gain + 20.0) * 10.0 + 0.5));
        f.SetBandwidthCode(b.bandwidthCode);
        f.SetSlope(b.slope, false);
    }
    const std::pair<CFilter*, CrossoverSetting> xovers[] = {{&out.GetHighPass(), hp},
                                                            {&out.GetLowPass(), lp}};
    for (const auto& [f, s] : xovers) {
        f->SetFamily(s.family, false);
        f->SetSlope(s.slope, false);
        f->SetFrequency(s.hz, false);
    }
}

// Front left with both crossovers, two shelves and a few bands; front right a little different;
// the subwoofer under its low-pass.
void TuneSample(CKTV_Data& program) {
    // Output 0: crossovers at 80 Hz and 16 kHz, shelves at 120 Hz and 8 kHz, and three peaking
    // bands between them.
    Tune(program.GetOutput(0), {80, kFamilyLinkwitzRiley, 2}, {16000, kFamilyButterworth, 0},
         {{0, kKindLowShelf, 120, 5.0, 15, 1},
          {12, kKindPeaking, 315, -4.0, 95, 0},
          {18, kKindPeaking, 1250, 3.0, 70, 0},
          {24, kKindPeaking, 5000, -6.0, 45, 0},
          {30, kKindHighShelf, 8000, 2.0, 15, 0}});
    Tune(program.GetOutput(1), {90, kFamilyLinkwitzRiley, 2}, {18000, kFamilyButterworth, 0},
         {{12, kKindPeaking, 250, -3.0, 95, 0}, {22, kKindPeaking, 3150, 4.0, 60, 0}});
    // Output 5: high-pass at 25 Hz, low-pass at 80 Hz and one band at 40 Hz.
    Tune(program.GetOutput(5), {25, kFamilyButterworth, 1}, {80, kFamilyLinkwitzRiley, 2},
         {{3, kKindPeaking, 40, 4.0, 95, 0}});
}

// The graph is a child of the stack stage, so it goes with the stage; only the image is returned.
QImage GraphShot(CKTV_Data& program, int channel, const std::function<void(CFStatic&)>& pose) {
    Stage stage;
    stage.resize(1049 + 2 * kMargin, 262 + 2 * kMargin);
    auto* graph = new CFStatic(&stage);
    graph->setGeometry(kMargin, kMargin, 1049, 262);
    graph->Attach(program);
    // Stopped right after Attach, before any selection or pose.
    graph->NotifyTimer().stop();
    // A negative channel leaves no output selected, for the blank shot.
    if (channel >= 0) {
        graph->SelectOutput(channel);
    }
    stage.show();
    // The pose runs after show, so synthetic events reach a shown, laid-out graph, and
    // processEvents then lets its repaint happen before the grab.
    pose(*graph);
    QApplication::processEvents();
    QImage image = stage.grab().toImage();
    stage.hide();
    return image;
}

// Turns the handle centre from the plot layout into a QPoint for MoveTo.
QPoint Centre(const CFStatic& graph, const CFilter& f) {
    const dsp::Point c = graph.Plot().Boxes(f).handle.Center();
    return {c.x, c.y};
}

void Graphs(std::vector<Shot>& shots) {
    // Constructed before the program, so the table is restored only after the program is gone.
    const LinkGroupsKept kept;
    CKTV_Data program;
    TuneSample(program);
    shots.push_back({"CFStatic-blank", GraphShot(program, -1, [](CFStatic&) {})});
    shots.push_back({"CFStatic-channel", GraphShot(program, 0, [](CFStatic&) {})});
    // Curves 1 and 5 are made visible, and the pointer rests on band 18's handle at 1250 Hz.
    shots.push_back({"CFStatic-band-hot", GraphShot(program, 0, [&](CFStatic& g) {
                         g.SetCurveVisible(1, true);
                         g.SetCurveVisible(5, true);
                         MoveTo(&g, Centre(g, program.GetOutput(0).GetBand(18)));
                     })});
    shots.push_back({"CFStatic-shelf-caption", GraphShot(program, 0, [&](CFStatic& g) {
                         g.SetCurveVisible(1, true);
                         g.Redraw(0);
                     })});
    shots.push_back({"CFStatic-crossover-hot", GraphShot(program, 0, [&](CFStatic& g) {
                         MoveTo(&g, Centre(g, program.GetOutput(0).GetLowPass()));
                     })});
    // Curves 0..4 are made visible while output 5 is selected, and the pointer rests on its
    // high-pass handle.
    shots.push_back({"CFStatic-subwoofer", GraphShot(program, 5, [&](CFStatic& g) {
                         for (int c = 0; c < 5; ++c) {
                             g.SetCurveVisible(c, true);
                         }
                         MoveTo(&g, Centre(g, program.GetOutput(5).GetHighPass()));
                     })});
    // Output 6 gets no tuning in TuneSample.
    shots.push_back({"CFStatic-channel7", GraphShot(program, 6, [](CFStatic&) {})});
}

// ---- Output -------------------------------------------------------------------------------------

// All shots of one language on one sheet, each under its name.
QImage Overview(const std::vector<Shot>& shots) {
    const QFont font = SharedStyle::Arial(12);
    const QFontMetrics metrics(font);
    struct Placed {
        const Shot* shot;
        QPoint at;
    };
    std::vector<Placed> placed;
    int x = kSheetGap;
    int y = kSheetGap;
    int rowHeight = 0;
    // Shots are laid in rows, each as wide as the wider of its image and its name. A shot that
    // would pass the right gap starts a new row, unless it is first in its row, so an oversized
    // shot gets a row to itself. A row is as tall as its tallest image plus the caption band.
    for (const Shot& s : shots) {
        const int w = std::max(s.image.width(), metrics.horizontalAdvance(s.name));
        if (x + w > kSheetWidth - kSheetGap && x > kSheetGap) {
            x = kSheetGap;
            y += rowHeight + kSheetGap;
            rowHeight = 0;
        }
        placed.push_back({&s, {x, y}});
        x += w + kSheetGap;
        rowHeight = std::max(rowHeight, s.image.height() + kSheetCaption);
    }
    // At least 1120 wide; the graph shot with margins and gaps needs 1049 + 16 + 28 = 1093, so
    // 1120 holds it.
    QImage sheet(std::max(kSheetWidth, 1049 + 2 * kMargin + 2 * kSheetGap), y + rowHeight + kSheetGap,
                 QImage::Format_RGB32);
    sheet.fill(QColor(SkinPalette::kWindowBottom));
    QPainter p(&sheet);
    p.setFont(font);
    p.setPen(QColor(SkinPalette::kTextDim));
    for (const Placed& pl : placed) {
        // The name's baseline sits one ascent below the top of its slot, and the image sits below
        // the caption band.
        p.drawText(pl.at + QPoint(0, metrics.ascent()), pl.shot->name);
        p.drawImage(pl.at + QPoint(0, kSheetCaption), pl.shot->image);
    }
    return sheet;
}

// Puts a process-wide flag back when the gallery is done.
class FlagKept {
public:
    // Reads the flag's value once at construction and stores it back on destruction, whatever path
    // leaves the scope.
    explicit FlagKept(std::atomic<int>& flag) : flag_(flag), value_(flag.load()) {}
    ~FlagKept() { flag_.store(value_); }
    FlagKept(const FlagKept&) = delete;
    FlagKept& operator=(const FlagKept&) = delete;

private:
    std::atomic<int>& flag_;
    int value_;
};

}  // namespace

QStringList Gallery::Write(const QString& folder, QString* error) {
    // Both flags are restored on every return, including the early ones after a folder or file
    // failure.
    const FlagKept language(g_nLanguage);
    const FlagKept online(g_nOnline);
    g_nOnline = 0;  // the sample tuning is never sent anywhere
    QStringList written;
    // Each language gets its own subfolder, named by its code.
    const std::pair<int, const char*> languages[] = {{kLangEnglish, "en"}, {kLangChinese, "zh"}};
    for (const auto& [lang, code] : languages) {
        // Set for the whole pass as well as passed to the builders; Graphs takes no language
        // argument.
        g_nLanguage = lang;
        const QString dir = QDir(folder).filePath(code);
        if (!QDir().mkpath(dir)) {
            if (error != nullptr) {
                *error = QString("cannot create the folder %1").arg(dir);
            }
            // On failure the files written so far are returned, and error, when given, names the
            // folder.
            return written;
        }
        // One sheet per family of controls, for a person to take in at a glance.
        std::vector<Shot> shots;
        const std::pair<const char*, std::function<void(std::vector<Shot>&)>> families[] = {
            {"sheet-buttons",
             [lang](std::vector<Shot>& out) {
                 XPButtons(out, lang);
                 BitButtons(out, lang);
                 PngButtons(out, lang);
                 SkinButtons(out, lang);
             }},
            {"sheet-entries",
             [lang](std::vector<Shot>& out) {
                 Selectors(out, lang);
                 Fields(out, lang);
                 Faders(out, lang);
             }},
            {"sheet-statics",
             [lang](std::vector<Shot>& out) {
                 Statics(out, lang);
                 Meters(out, lang);
             }},
            {"sheet-graph", [](std::vector<Shot>& out) { Graphs(out); }},
        };
        std::vector<Shot> sheets;
        // Each family is built into its own list, laid out on one sheet, then added to the shots
        // for writing.
        for (const auto& [sheetName, build] : families) {
            std::vector<Shot> family;
            build(family);
            sheets.push_back({sheetName, Overview(family)});
            shots.insert(shots.end(), family.begin(), family.end());
        }
        // Sheets are written after all single shots, with the family name as the file name.
        shots.insert(shots.end(), sheets.begin(), sheets.end());
        for (const Shot& s : shots) {
            const QString file = QDir(dir).filePath(s.name + ".png");
            QString problem;
            // The first file that cannot be saved stops the whole run; the list then holds only
            // the files saved before it.
            if (!ImageFile::Save(s.image, file, "PNG", &problem)) {
                if (error != nullptr) {
                    *error = QString("cannot write %1 (%2)").arg(file, problem);
                }
                return written;
            }
            written << file;
        }
    }
    return written;
}
