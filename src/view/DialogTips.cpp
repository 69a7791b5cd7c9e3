/*
 * Looks up the text for a control of one of the small dialogs by the class name of its top-level
 * window. Rows of kTips match by control id range or by object name and are scanned in order, and
 * the first match wins. The source volume dialog has no rows; it finds its row in kVolumeControls
 * and fills that source's name into its text.
 */
#include "view/DialogTips.h"

#include <QWidget>
#include <cstring>

#include "controls/ControlId.h"
#include "controls/ControlIds.h"
#include "skin/TextTable.h"
#include "view/ViewIds.h"

namespace {

// What a text's %1 stands for.
enum class Arg {
    None,
    Slot,    // %1 slot number
    Source,  // %1 the source of the source volume row
};

// One control, or a run of them, of one dialog (by class name): by control id, or by object name
// where the dialog's controls are plain Qt widgets.
struct DialogTip {
    const char* dialog;
    // A row with a name matches only by object name. A row without one matches ids from firstId up
    // to, but not including, firstId + count.
    int firstId;
    int count;
    const char* name;
    TextId tip;
    Arg arg;
};

// Six slot buttons per load or save dialog, numbered up from kLoadSlotButtonFirst or
// kSaveSlotButtonFirst.
constexpr int kSlots = 6;

constexpr DialogTip kTips[] = {
    {"CH_Link_Dlg", kIdLinkLeftToRight, 1, nullptr, TextId::TipLinkLeftToRight, Arg::None},
    {"CH_Link_Dlg", kIdLinkRightToLeft, 1, nullptr, TextId::TipLinkRightToLeft, Arg::None},
    {"CH_Link_Dlg", kIdLinkOk, 1, nullptr, TextId::TipLinkOk, Arg::None},
    {"CH_Link_Dlg", kIdLinkCancel, 1, nullptr, TextId::TipLinkCancel, Arg::None},
    {"UpgradeDlg", kIdUpgradePath, 1, nullptr, TextId::TipUpgradePath, Arg::None},
    {"UpgradeDlg", kIdUpgradeChoose, 1, nullptr, TextId::TipUpgradeChoose, Arg::None},
    {"UpgradeDlg", kIdUpgradeStart, 1, nullptr, TextId::TipUpgradeStart, Arg::None},
    {"UpgradeDlg", kIdUpgradeFactoryReset, 1, nullptr, TextId::TipUpgradeFactoryReset, Arg::None},
    {"UpgradeDlg", kIdUpgradeClose, 1, nullptr, TextId::TipClose, Arg::None},
    {"UpgradeDlg", kIdUpgradeProgress, 1, nullptr, TextId::TipUpgradeProgress, Arg::None},
    {"SourceLoadDlg", kLoadSlotButtonFirst, kSlots, nullptr, TextId::TipSlotLoad, Arg::Slot},
    {"SourceLoadDlg", kIdSlotLoadFile, 1, nullptr, TextId::TipSlotOpenFile, Arg::None},
    {"SourceSaveDlg", kSaveSlotButtonFirst, kSlots, nullptr, TextId::TipSlotStore, Arg::Slot},
    {"SourceSaveDlg", kIdSlotSaveFile, 1, nullptr, TextId::TipSlotSaveFile, Arg::None},
    {"SourceSaveDlg", kIdSlotOptionProgram, 1, nullptr, TextId::TipSlotFileProgram, Arg::None},
    {"SourceSaveDlg", kIdSlotOptionAllSlots, 1, nullptr, TextId::TipSlotFileAllSlots, Arg::None},
    {"MeasurementDlg", 0, 0, "measurementLoad", TextId::TipMeasurementLoad, Arg::None},
    {"MeasurementDlg", 0, 0, "measurementClear", TextId::TipMeasurementClear, Arg::None},
    {"MeasurementDlg", 0, 0, "showMeasurement", TextId::TipShowMeasurement, Arg::None},
    {"MeasurementDlg", 0, 0, "showTarget", TextId::TipShowTarget, Arg::None},
    {"MeasurementDlg", 0, 0, "showPredicted", TextId::TipShowPredicted, Arg::None},
    {"MeasurementDlg", 0, 0, "smoothing", TextId::TipMeasurementSmoothing, Arg::None},
    {"MeasurementDlg", 0, 0, "filterFormat", TextId::TipFilterFormat, Arg::None},
    {"MeasurementDlg", 0, 0, "importFilters", TextId::TipImportFilters, Arg::None},
    {"MeasurementDlg", 0, 0, "exportFilters", TextId::TipExportFilters, Arg::None},
    {"MeasurementDlg", 0, 0, "autoEq", TextId::TipAutoEq, Arg::None},
    {"MeasurementDlg", 0, 0, "measureClose", TextId::TipClose, Arg::None},
};

constexpr const char* kSourceVolumeDialog = "SvolumeDLG";

// The class name of the control's top-level window, or an empty name, which matches no row, when
// there is none.
const char* DialogOf(const QWidget& control) {
    const QWidget* window = control.window();
    return window != nullptr ? window->metaObject()->className() : "";
}

// The source volume row (table byte) of a fader or entry; -1 for another control.
int SourceByteOf(int id) {
    // A linear search: the index of the row whose fader or entry has this id is the source byte.
    for (std::size_t byte = 0; byte < kVolumeControls.size(); ++byte) {
        if (id == kVolumeControls[byte].fader || id == kVolumeControls[byte].entry) {
            return static_cast<int>(byte);
        }
    }
    return -1;
}

}  // namespace

namespace dialog_tips {

bool Knows(const QWidget& window) {
    const char* name = window.metaObject()->className();
    // The source volume dialog is checked separately because kTips has no row for it.
    if (std::strcmp(name, kSourceVolumeDialog) == 0) {
        return true;
    }
    for (const DialogTip& t : kTips) {
        if (std::strcmp(name, t.dialog) == 0) {
            return true;
        }
    }
    return false;
}

QString TipFor(const QWidget& control, int language) {
    const char* dialog = DialogOf(control);
    const int id = ControlId::Of(&control);
    if (std::strcmp(dialog, kSourceVolumeDialog) == 0) {
        const int byte = SourceByteOf(id);
        const QStringList sources = TextTable::Items(TextList::SourceVolume, language);
        // A row beyond the table's source names gets no text rather than an index past the list.
        return byte >= 0 && byte < sources.size()
                   ? TextTable::Text(TextId::TipSourceVolume, language).arg(sources[byte])
                   : QString();
    }
    const QString name = control.objectName();
    for (const DialogTip& t : kTips) {
        // Rows of other dialogs are skipped, so equal ids or names in different dialogs do not
        // clash.
        if (std::strcmp(dialog, t.dialog) != 0) {
            continue;
        }
        const bool byName = t.name != nullptr && name == QLatin1String(t.name);
        const bool byId = t.name == nullptr && id >= t.firstId && id < t.firstId + t.count;
        if (byName || byId) {
            const QString words = TextTable::Text(t.tip, language);
            // For slot rows, %1 is the one-based slot: the third load button, kLoadSlotButtonFirst
            // + 2, reads slot 3.
            return t.arg == Arg::Slot ? words.arg(id - t.firstId + 1) : words;
        }
    }
    // Controls with no row, including those of unknown dialogs, get an empty text.
    return {};
}

}  // namespace dialog_tips
