/*
 * Gives the controls of the main view, the mixer windows and known dialogs their tooltips and
 * accessible names in the current language. Main-view ids are looked up in a table of id ranges
 * whose texts take a channel, band or position number. Mixer ids are decoded into row and column,
 * and dialogs are worded by dialog_tips. An application-wide event filter recomputes a tip just
 * before it shows and words a mixer or dialog window when it appears. It also copies tooltips that
 * controls word themselves into their accessible names. RefreshPanel and RetextPanel reapply all
 * texts in bulk.
 */
#include "view/ControlTips.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <algorithm>
#include <array>

#include "controls/ControlAccessibility.h"
#include "controls/ControlId.h"
#include "graph/GraphIds.h"
#include "model/DataDefine.h"
#include "skin/MainLayout.h"
#include "skin/TextTable.h"
#include "view/DialogTips.h"
#include "view/LimiterDlg.h"
#include "view/SpeakerLayout.h"
#include "view/SpeakerTable.h"
#include "view/ViewIds.h"
#include "view/ZT350View.h"

namespace {

// What a family's %1 (and %2) stand for.
enum class Arg {
    None,
    Channel,         // %1 channel number
    ChannelAndType,  // %1 channel number, %2 its speaker type
    Band,            // %1 band number
    Position,        // %1 channel at the position, %2 its speaker type
    PositionDelay,   // %1 channel at the position, %2 the delay unit
};

// A family covers ids firstId..firstId+count-1, and an id's offset in that range is the index its
// text uses.
struct TipFamily {
    int firstId;
    int count;
    TextId tip;
    Arg arg;
};

constexpr int kStrips = MainLayout::kStrips;
constexpr int kBands = 31;

// FamilyOf takes the first family whose range holds the id, so where ranges overlap, the earlier
// entry wins.
constexpr TipFamily kMainTips[] = {
    {kIdStripHeader, kStrips, TextId::TipStripHeader, Arg::Channel},
    {kIdGainFader, kStrips, TextId::TipChannelGain, Arg::Channel},
    {kIdGainEntry, kStrips, TextId::TipChannelGain, Arg::Channel},
    {kIdStripOn, kStrips, TextId::TipChannelOn, Arg::Channel},
    {kIdPolarity, kStrips, TextId::TipPolarity, Arg::Channel},
    {kIdSpeakerType, kStrips, TextId::TipSpeakerType, Arg::ChannelAndType},
    {kIdCurveToggle, kStrips, TextId::TipCurveToggle, Arg::Channel},
    {kIdMasterFader, 1, TextId::TipMasterVolume, Arg::None},
    {kIdMasterEntry, 1, TextId::TipMasterVolume, Arg::None},
    {kIdMasterOn, 1, TextId::TipMasterOn, Arg::None},
    {kIdSourceSelector, 1, TextId::TipSource, Arg::None},
    {kIdGateSelector, 1, TextId::TipGate, Arg::None},
    {kIdConnect, 1, TextId::TipConnect, Arg::None},
    {kIdSystemMenu, 1, TextId::TipSystemMenu, Arg::None},
    {kIdFileMenu, 1, TextId::TipFileMenu, Arg::None},
    {kIdLayoutReset, 1, TextId::TipLayoutReset, Arg::None},
    {kIdLink, 1, TextId::TipLink, Arg::None},
    {kIdMixer, 1, TextId::TipMixer, Arg::None},
    {kIdMinimise, 1, TextId::TipMinimise, Arg::None},
    {kIdClose, 1, TextId::TipClose, Arg::None},
    {kIdEqReset, 1, TextId::TipEqReset, Arg::None},
    {kIdEqBypass, 1, TextId::TipEqBypass, Arg::None},
    {kIdHighPassEntry, 1, TextId::TipHighPassFrequency, Arg::None},
    {kIdLowPassEntry, 1, TextId::TipLowPassFrequency, Arg::None},
    {kIdHighPassType, 1, TextId::TipHighPassType, Arg::None},
    {kIdLowPassType, 1, TextId::TipLowPassType, Arg::None},
    {kIdHighPassSlope, 1, TextId::TipHighPassSlope, Arg::None},
    {kIdLowPassSlope, 1, TextId::TipLowPassSlope, Arg::None},
    {kIdPositionButton, kPositionCount, TextId::TipPosition, Arg::Position},
    {kIdDelayEntry, kPositionCount, TextId::TipDelay, Arg::PositionDelay},
    {kIdUnitMs, 1, TextId::TipUnitMs, Arg::None},
    {kIdUnitCm, 1, TextId::TipUnitCm, Arg::None},
    {kIdUnitInch, 1, TextId::TipUnitInch, Arg::None},
    {kGraphControlId, 1, TextId::TipGraph, Arg::None},
    {kIdBandFrequency, kBands, TextId::TipBandFrequency, Arg::Band},
    {kIdBandQ, kBands, TextId::TipBandQ, Arg::Band},
    {kIdBandGain, kBands, TextId::TipBandGain, Arg::Band},
    {kIdBandFader, kBands, TextId::TipBandGain, Arg::Band},
    {kIdBandBypass, kBands, TextId::TipBandBypass, Arg::Band},
    {kIdEqMode, 1, TextId::TipEqMode, Arg::None},
    {kIdProgramName, 1, TextId::TipProgramName, Arg::None},
    {kIdFileTitle, 1, TextId::TipFileTitle, Arg::None},
};

const TipFamily* FamilyOf(int id) {
    for (const TipFamily& f : kMainTips) {
        if (id >= f.firstId && id < f.firstId + f.count) {
            return &f;
        }
    }
    return nullptr;
}

QString DelayUnitName(int unit, int language) {
    constexpr std::array<TextId, 3> kUnits = {TextId::ButtonMs, TextId::ButtonCm, TextId::ButtonInch};
    // Units outside 0..2 clamp to the nearest name, so 5 names inches.
    return TextTable::Text(kUnits[static_cast<std::size_t>(std::clamp(unit, 0, 2))], language);
}

}  // namespace

ControlTips::ControlTips(CZT350View& view) : QObject(&view), view_(view) {
    setObjectName(QStringLiteral("ControlTips"));
    ControlAccessibility::Install();
    view_.AddPanel(this);
    // Filtering at the application level reaches widgets of every window, including windows opened
    // later.
    qApp->installEventFilter(this);
    Apply(*view_.window(), g_nLanguage.load());
}

QString ControlTips::MainTip(int id, int language) const {
    const TipFamily* f = FamilyOf(id);
    // An id in no family, or a family with TextId::None, gets no tip, and the control keeps its
    // own tooltip.
    if (f == nullptr || f->tip == TextId::None) {
        return {};
    }
    // Example: kIdBandQ + 4 gives index 4, so the text names band 5.
    const int index = id - f->firstId;
    const QString words = TextTable::Text(f->tip, language);
    switch (f->arg) {
        case Arg::None:
            return words;
        case Arg::Channel:
            return words.arg(index + 1);
        case Arg::ChannelAndType:
            return words.arg(index + 1).arg(TextTable::SpeakerTypeName(GetSpeakerType(index), language));
        case Arg::Band:
            return words.arg(index + 1);
        case Arg::Position:
        case Arg::PositionDelay: {
            // The position index becomes a position code, and the tip names whichever channel
            // holds it; a free position gets its own text.
            const int code = SpeakerTable::CodeOfPosition(index);
            const int channel = view_.Layout().FindChannelForPosition(code);
            if (channel == SpeakerTable::kNoChannel) {
                return TextTable::Text(TextId::TipPositionFree, language);
            }
            const QString second = f->arg == Arg::Position
                                       ? TextTable::SpeakerTypeName(GetSpeakerType(channel), language)
                                       : DelayUnitName(view_.Layout().DelayUnit(), language);
            return words.arg(channel + 1).arg(second);
        }
    }
    return words;
}

QString ControlTips::MixerTip(int id, int language) {
    if (id == kIdMixClose) {
        return TextTable::Text(TextId::TipClose, language);
    }
    // Fader and entry ids share one layout, with cells running column by column, kMixFamilyRows to
    // a column. With 8 family rows, cell 19 is column 2, row 3, shown as row 4, column 3. Rows at
    // or past LimiterDlg::kRows get no tip.
    for (const int first : {kIdMixFader, kIdMixEntry}) {
        const int cell = id - first;
        if (cell >= 0 && cell < kMixFamilyRows * LimiterDlg::kColumns) {
            const int column = cell / kMixFamilyRows;
            const int row = cell % kMixFamilyRows;
            if (row < LimiterDlg::kRows) {
                return TextTable::Text(TextId::TipMix, language).arg(row + 1).arg(column + 1);
            }
        }
    }
    return {};
}

QString ControlTips::TipFor(const QWidget& control, int language) const {
    // Dialogs known to dialog_tips are worded there first, so their ids never reach the main
    // table.
    if (control.window() != nullptr && dialog_tips::Knows(*control.window())) {
        return dialog_tips::TipFor(control, language);
    }
    const int id = ControlId::Of(&control);
    if (id < 0) {
        return {};
    }
    // Ids in a mixer window use the mixer's layout; every other window uses the main table.
    return qobject_cast<const LimiterDlg*>(control.window()) != nullptr ? MixerTip(id, language)
                                                                        : MainTip(id, language);
}

void ControlTips::Apply(QWidget& root, int language) const {
    for (QWidget* w : root.findChildren<QWidget*>()) {
        const QString tip = TipFor(*w, language);
        // A found tip replaces the tooltip and names the control; a control with no tip keeps its
        // own tooltip.
        if (!tip.isEmpty()) {
            w->setToolTip(tip);
            w->setAccessibleName(tip);
        } else if (!w->toolTip().isEmpty()) {
            // A control that words its own tooltip is heard by the same words.
            w->setAccessibleName(w->toolTip());
        }
    }
}

void ControlTips::RefreshPanel() {
    Apply(*view_.window(), g_nLanguage.load());
}

void ControlTips::RetextPanel(int language) {
    Apply(*view_.window(), language);
    // Besides the view, every open mixer window and known dialog is reworded; other windows get
    // their texts when they next show.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (qobject_cast<LimiterDlg*>(top) != nullptr || dialog_tips::Knows(*top)) {
            Apply(*top, language);
        }
    }
}

bool ControlTips::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Only tooltip requests, shows and tooltip changes are handled, and every event passes on,
    // since the filter always returns false.
    if (type != QEvent::ToolTip && type != QEvent::Show && type != QEvent::ToolTipChange) {
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr) {
        return false;
    }
    if (type == QEvent::ToolTipChange) {
        // A control that words its own tooltip (and rewords it as things change) is heard by it.
        if (widget->window() == view_.window() && TipFor(*widget, g_nLanguage.load()).isEmpty()) {
            widget->setAccessibleName(widget->toolTip());
        }
        return false;
    }
    if (type == QEvent::Show) {
        // A mixer window or one of the smaller dialogs gets its texts when it shows.
        if (widget->isWindow() &&
            (qobject_cast<LimiterDlg*>(widget) != nullptr || dialog_tips::Knows(*widget))) {
            Apply(*widget, g_nLanguage.load());
        }
        return false;
    }
    // The text is recomputed just before it shows, so tips that depend on speaker types, positions
    // or the delay unit are current.
    if (widget->window() == view_.window() || qobject_cast<LimiterDlg*>(widget->window()) != nullptr ||
        dialog_tips::Knows(*widget->window())) {
        const QString tip = TipFor(*widget, g_nLanguage.load());
        if (!tip.isEmpty()) {
            widget->setToolTip(tip);
            widget->setAccessibleName(tip);
        }
    }
    return false;  // the widget shows its tooltip as usual
}
