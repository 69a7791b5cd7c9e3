/*
 * Creates one EQ band column's widgets as children of the panel, placed by the layout's slots for
 * the band index, and returns their pointers grouped. Build gives each entry a hidden spin as its
 * buddy, sizes the entry font through EntryPixels, and links the gain entry and fader as partners
 * of each other. Reskin, SetVisible and ShowHighlighted act on the widgets Build made, so they
 * need a built column.
 */
#include "view/EqBandColumn.h"

#include <QFontMetrics>
#include <QWidget>
#include <initializer_list>

#include "controls/BitmapSlider.h"
#include "controls/ControlIds.h"
#include "controls/FontStatic.h"
#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "controls/XPButton.h"
#include "model/Filter.h"
#include "skin/EqPanelLayout.h"
#include "skin/Skin.h"
#include "view/FaceSkin.h"
#include "view/ViewIds.h"

namespace {

constexpr int kLabelPixels = 12;
// Entry fonts from the most legible down to the smallest that still fits a 30-pixel column.
constexpr int kEntryPixelsMost = 12;
constexpr int kEntryPixelsLeast = 9;
constexpr int kEntryRoom = 28;  // the column's well less a pixel of air on each side
constexpr int kEntryChars = 6;
const QColor kLabelGrey(200, 200, 200);
const QColor kLabelRed(255, 0, 0);

}  // namespace

EqBandColumn EqBandColumn::Build(QWidget* panel, int band) {
    EqBandColumn c;
    const auto place = [band](BandSlot slot) { return EqPanelLayout::Band(band, slot); };

    c.label = new FontStatic(kIdBandLabel + band, panel);
    // Bands are numbered from one on screen: band 0 shows "1".
    c.label->SetText(QString::number(band + 1));
    c.label->SetFontSize(kLabelPixels);
    c.label->SetTextColour(kLabelGrey);
    c.label->setGeometry(place(BandSlot::Number));

    // The frequency spin takes its range before the entry its type: its arrows step by 1 Hz
    // instead of snapping to the frequency grid.
    struct EntrySetup {
        // References let the loop below write each new widget into the column's own fields.
        NumEdit*& entry;
        NumSpin*& spin;
        int entryId;
        int spinId;
        BandSlot slot;
        int maximum;
        int minimum;
    };
    const EntrySetup entries[] = {
        {c.frequency, c.frequencySpin, kIdBandFrequency, kIdBandFrequencySpin, BandSlot::Frequency,
         kMaxFrequency, kMinFrequency},
        {c.q, c.qSpin, kIdBandQ, kIdBandQSpin, BandSlot::Q, kBandwidthCodeMax, 0},
        {c.gain, c.gainSpin, kIdBandGain, kIdBandGainSpin, BandSlot::Gain, kGainCodeMax, 0},
    };
    QFont entryFont = panel->font();
    // The font must match the one EntryPixels measures with (condensed, -0.3 spacing), or the
    // chosen size may no longer fit.
    entryFont.setPixelSize(EntryPixels());
    entryFont.setStretch(QFont::Condensed);
    entryFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.3);
    for (const EntrySetup& e : entries) {
        // Each id is its kind's base id plus the band index, so columns never share ids.
        e.entry = new NumEdit(e.entryId + band, panel);
        e.entry->setFont(entryFont);
        e.entry->setFrame(false);  // the picture draws the well
        e.entry->setTextMargins(0, 0, 0, 0);
        e.entry->setMaxLength(kEntryChars);
        e.entry->setAlignment(Qt::AlignCenter);
        e.entry->setGeometry(place(e.slot));
        e.spin = new NumSpin(e.spinId + band, panel);
        e.spin->SetBuddy(e.entry);
        e.spin->hide();
    }
    c.frequencySpin->SetRange(kMinFrequency, kMaxFrequency);
    c.frequency->SetType(kTypeFrequency);
    c.q->SetType(kTypeQ);
    c.qSpin->SetRange(0, kBandwidthCodeMax);
    c.gain->SetType(kTypeScaled);
    c.gain->SetScale(0.1);
    c.gain->SetOffset(20.0);
    c.gainSpin->SetRange(0, kGainCodeMax);

    c.fader = new BitmapSlider(kIdBandFader + band, panel);
    c.fader->SetVertical(true);
    const QMargins margins = EqPanelLayout::FaderMargins();
    c.fader->SetMargins(margins.left(), margins.right(), margins.top(), margins.bottom());
    c.fader->SetRange(0, kGainCodeMax);
    c.fader->SetDirect(false);  // +20 dB at the top
    c.fader->setGeometry(place(BandSlot::Fader));
    // The link goes both ways, each control naming the other as partner.
    c.fader->SetPartner(c.gain);
    c.gain->SetPartner(c.fader);
    c.fader->SetValueMirrored(kGainCodeZero);

    c.bypass = new XPButton(kIdBandBypass + band, panel);
    c.bypass->setCheckable(true);
    c.bypass->setFocusPolicy(Qt::NoFocus);
    c.bypass->setGeometry(place(BandSlot::Bypass));
    return c;
}

int EqBandColumn::EntryPixels() {
    // The widest texts the rows show: a frequency, a Q and a gain.
    const QString widest[] = {QStringLiteral("20000"), QStringLiteral("28.852"), QStringLiteral("-20.0")};
    // Tries 12, 11 and 10 pixels and returns the first where all three texts fit; 9 is returned
    // unmeasured when none does. If "28.852" is 30 pixels at 12 but 27 at 11, the result is 11.
    for (int pixels = kEntryPixelsMost; pixels > kEntryPixelsLeast; --pixels) {
        QFont font;
        font.setPixelSize(pixels);
        font.setStretch(QFont::Condensed);
        font.setLetterSpacing(QFont::AbsoluteSpacing, -0.3);
        const QFontMetrics metrics(font);
        bool fits = true;
        for (const QString& text : widest) {
            // Every text must be no wider than 28 pixels for the size to pass.
            fits = fits && metrics.horizontalAdvance(text) <= kEntryRoom;
        }
        if (fits) {
            return pixels;
        }
    }
    return kEntryPixelsLeast;
}

void EqBandColumn::Reskin(int language) const {
    FaceSkin::Apply(*bypass, IDB_BAND_BYPASS, language);
    fader->SetChannelBitmaps(Skin::Pixmap(IDB_EQ_FADER, language),
                             Skin::Pixmap(IDB_EQ_FADER_ACTIVE, language));
    fader->SetThumbBitmaps(Skin::Pixmap(IDB_EQ_THUMB, language), Skin::Pixmap(IDB_EQ_THUMB_ACTIVE, language));
}

void EqBandColumn::SetVisible(bool visible) const {
    // The spins are left out: they stay hidden whatever the column shows.
    for (QWidget* w : std::initializer_list<QWidget*>{label, frequency, q, gain, fader, bypass}) {
        w->setVisible(visible);
    }
}

void EqBandColumn::ShowHighlighted(bool highlighted) const {
    label->SetTextColour(highlighted ? kLabelRed : kLabelGrey);
}
