/*
 * The measurement tool window for one output channel at a time: it builds a grid of controls,
 * fills their texts in the current language, and mirrors the overlay record of the shown channel
 * (measurement, target, shown curves, smoothing). Each control writes straight into that record
 * through Overlay(), then Changed() redraws the controls and emits overlayChanged. Filter import
 * writes bands into the channel's output record inside one edit scope and emits bandsApplied, and
 * export reads them back as text. At most one auto-EQ window exists, tracked by a QPointer and
 * closed when the shown channel changes.
 */
#include "view/MeasurementDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "measure/ChannelBands.h"
#include "measure/FilterImport.h"
#include "measure/NumberText.h"
#include "measure/StandardFilter.h"
#include "model/ActionNames.h"
#include "model/KTV_Data.h"
#include "platform/Dialogs.h"
#include "skin/TextTable.h"
#include "view/AutoEqDlg.h"
#include "view/EditSession.h"
#include "view/OverlaySettings.h"
#include "view/ZT350View.h"

namespace {

// Items of the target selector in the order Retext adds them; ShowOverlay maps the stored source
// onto them: "flat", "car", and anything else counts as a file path.
constexpr int kTargetFlat = 0;
constexpr int kTargetCar = 1;
constexpr int kTargetFile = 2;
// Smoothing by selector item; the overlay stores the value, not the item, so item 2 stores 6, and
// a stored value missing from this list shows as item 2.
constexpr std::array<int, 4> kSmoothings = {0, 3, 6, 12};
// Items of the format selector in the order the constructor adds them.
constexpr int kFormatApo = 0;
constexpr int kFormatRew = 1;

const QString kTextFilter = QStringLiteral("Text (*.txt *.csv *.frd);;All files (*)");

// Text of an id in the language held in the global setting when called.
QString T(TextId id) {
    return TextTable::Text(id, g_nLanguage.load());
}

QString FromMeasureError(const measure::MeasureError& error) {
    return QString::fromStdString(error.Text(g_nLanguage.load()));
}

}  // namespace

// Rows are added top to bottom, each label in column 0 and its control spanning columns 1 to 3.
MeasurementDlg::MeasurementDlg(CZT350View& view, OverlaySet& overlays)
    : QDialog(&view, Qt::Tool), view_(view), overlays_(overlays) {
    setObjectName(QStringLiteral("MeasurementDlg"));
    // Closing deletes the dialog, so holders keep it through a QPointer, as the host does.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* grid = new QGridLayout;
    int row = 0;
    channelLabel_ = new QLabel(this);
    channelLabel_->setObjectName(QStringLiteral("measureChannel"));
    grid->addWidget(channelLabel_, row++, 0, 1, 4);

    measurementLabel_ = new QLabel(this);
    measurementPath_ = new QLabel(this);
    measurementPath_->setObjectName(QStringLiteral("measurementPath"));
    measurementPath_->setMinimumWidth(260);
    measurementLoad_ = new QPushButton(this);
    measurementLoad_->setObjectName(QStringLiteral("measurementLoad"));
    measurementClear_ = new QPushButton(this);
    measurementClear_->setObjectName(QStringLiteral("measurementClear"));
    connect(measurementLoad_, &QPushButton::clicked, this, [this] { LoadMeasurement(); });
    connect(measurementClear_, &QPushButton::clicked, this, [this] { ClearMeasurement(); });
    grid->addWidget(measurementLabel_, row, 0);
    grid->addWidget(measurementPath_, row, 1);
    grid->addWidget(measurementLoad_, row, 2);
    grid->addWidget(measurementClear_, row++, 3);

    targetLabel_ = new QLabel(this);
    target_ = new QComboBox(this);
    target_->setObjectName(QStringLiteral("targetChoice"));
    connect(target_, &QComboBox::activated, this, [this](int index) { ChooseTarget(index); });
    grid->addWidget(targetLabel_, row, 0);
    grid->addWidget(target_, row++, 1, 1, 3);

    showLabel_ = new QLabel(this);
    auto* shows = new QHBoxLayout;
    // Indexed like show_ and the overlay's shown flags, in the same order as the texts Retext
    // gives the boxes.
    const std::array<const char*, ChannelOverlay::kCurves> showNames = {"showMeasurement", "showTarget",
                                                                        "showPredicted"};
    for (std::size_t i = 0; i < show_.size(); ++i) {
        show_[i] = new QCheckBox(this);
        show_[i]->setObjectName(QLatin1String(showNames[i]));
        // Each box captures its own index and writes the flag of whichever channel is shown when
        // it is toggled.
        connect(show_[i], &QCheckBox::toggled, this, [this, i](bool on) {
            Overlay().shown[i] = on;
            Changed();
        });
        shows->addWidget(show_[i]);
    }
    grid->addWidget(showLabel_, row, 0);
    grid->addLayout(shows, row++, 1, 1, 3);

    smoothingLabel_ = new QLabel(this);
    smoothing_ = new QComboBox(this);
    smoothing_->setObjectName(QStringLiteral("smoothing"));
    // The item becomes a smoothing value before it is stored; the selector holds exactly the four
    // items of kSmoothings.
    connect(smoothing_, &QComboBox::activated, this, [this](int index) {
        Overlay().smoothing = kSmoothings[static_cast<std::size_t>(index)];
        Changed();
    });
    grid->addWidget(smoothingLabel_, row, 0);
    grid->addWidget(smoothing_, row++, 1, 1, 3);

    formatLabel_ = new QLabel(this);
    format_ = new QComboBox(this);
    format_->setObjectName(QStringLiteral("filterFormat"));
    // These names are not translated and Retext never rebuilds this selector, so its items always
    // match kFormatApo and kFormatRew.
    format_->addItems({QStringLiteral("Equalizer APO"), QStringLiteral("REW")});
    grid->addWidget(formatLabel_, row, 0);
    grid->addWidget(format_, row++, 1, 1, 3);

    auto* buttons = new QHBoxLayout;
    import_ = new QPushButton(this);
    import_->setObjectName(QStringLiteral("importFilters"));
    export_ = new QPushButton(this);
    export_->setObjectName(QStringLiteral("exportFilters"));
    autoEqButton_ = new QPushButton(this);
    autoEqButton_->setObjectName(QStringLiteral("autoEq"));
    close_ = new QPushButton(this);
    close_->setObjectName(QStringLiteral("measureClose"));
    connect(import_, &QPushButton::clicked, this, [this] { ImportFilters(); });
    connect(export_, &QPushButton::clicked, this, [this] { ExportFilters(); });
    connect(autoEqButton_, &QPushButton::clicked, this, [this] { OpenAutoEq(); });
    connect(close_, &QPushButton::clicked, this, [this] { close(); });
    for (QPushButton* b : {import_, export_, autoEqButton_}) {
        buttons->addWidget(b);
    }
    buttons->addStretch();
    buttons->addWidget(close_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // Retext fills the target and smoothing selectors, which ShowChannel's ShowOverlay then
    // selects in; autoEq_ is still null here, so nothing gets closed.
    Retext(g_nLanguage.load());
    ShowChannel(view_.CurrentChannel());
}

AutoEqDlg* MeasurementDlg::AutoEq() const {
    return autoEq_.data();
}

// Clearing and refilling the selectors drops their selection, so ShowOverlay runs at the end to
// select the stored values again.
void MeasurementDlg::Retext(int language) {
    const auto text = [language](TextId id) { return TextTable::Text(id, language); };
    setWindowTitle(text(TextId::TitleMeasurement));
    measurementLabel_->setText(text(TextId::LabelOverlayMeasurement));
    measurementLoad_->setText(text(TextId::ButtonMeasureLoad));
    measurementClear_->setText(text(TextId::ButtonMeasureClear));
    targetLabel_->setText(text(TextId::LabelOverlayTarget));
    showLabel_->setText(text(TextId::LabelMeasureShow));
    show_[0]->setText(text(TextId::LabelOverlayMeasurement));
    show_[1]->setText(text(TextId::LabelOverlayTarget));
    show_[2]->setText(text(TextId::LabelOverlayPredicted));
    smoothingLabel_->setText(text(TextId::LabelMeasureSmoothing));
    formatLabel_->setText(text(TextId::LabelMeasureFormat));
    import_->setText(text(TextId::ButtonImportFilters));
    export_->setText(text(TextId::ButtonExportFilters));
    autoEqButton_->setText(text(TextId::ButtonAutoEq));
    close_->setText(text(TextId::ButtonClose));
    // Both blockers last to the end of the function, so the selection ShowOverlay makes sends no
    // signals either.
    const QSignalBlocker blockTarget(target_);
    target_->clear();
    target_->addItems(
        {text(TextId::ItemTargetFlat), text(TextId::ItemTargetCar), text(TextId::ItemTargetFile)});
    const QSignalBlocker blockSmoothing(smoothing_);
    smoothing_->clear();
    smoothing_->addItems({text(TextId::ItemSmoothingNone), text(TextId::ItemSmoothingThird),
                          text(TextId::ItemSmoothingSixth), text(TextId::ItemSmoothingTwelfth)});
    if (autoEq_) {
        autoEq_->Retext(language);
    }
    ShowOverlay();
}

void MeasurementDlg::ShowChannel(int channel) {
    // An out-of-range channel shows channel 0; for example -1 or kOutputChannels both become 0.
    channel = channel < 0 || channel >= kOutputChannels ? 0 : channel;
    // The auto-EQ window was built for one channel, so it closes only when the channel really
    // changes.
    if (channel != channel_ && autoEq_) {
        autoEq_->close();  // its fit was for the other channel
    }
    channel_ = channel;
    ShowOverlay();
}

void MeasurementDlg::ShowOverlay() {
    // For channel_ 2 with output name "Sub" the label reads the channel text, then "3 (Sub)"; a
    // name that is blank after trimming adds nothing.
    const ChannelOverlay& o = overlays_.Channel(channel_);
    const QString name = QString::fromStdString(view_.Program().GetOutput(channel_).GetName()).trimmed();
    channelLabel_->setText(QStringLiteral("%1 %2").arg(T(TextId::LabelMeasureChannel)).arg(channel_ + 1) +
                           (name.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(name)));
    // Only the file name is shown and the full path goes to the tooltip, which is empty after a
    // clear.
    measurementPath_->setText(o.measurement ? QFileInfo(o.measurementPath).fileName()
                                            : T(TextId::LabelMeasureNone));
    measurementPath_->setToolTip(o.measurementPath);
    const QSignalBlocker blockTarget(target_);
    target_->setCurrentIndex(o.targetSource == QLatin1String("flat")  ? kTargetFlat
                             : o.targetSource == QLatin1String("car") ? kTargetCar
                                                                      : kTargetFile);
    // A target from a file is named by its path; the others by what the choice is for.
    target_->setToolTip(target_->currentIndex() == kTargetFile ? o.targetSource
                                                               : T(TextId::TipMeasurementTarget));
    // Blocking keeps setChecked from firing toggled, which would write the flag back and call
    // Changed again.
    for (std::size_t i = 0; i < show_.size(); ++i) {
        const QSignalBlocker block(show_[i]);
        show_[i]->setChecked(o.shown[i]);
    }
    const QSignalBlocker blockSmoothing(smoothing_);
    // A stored 12 selects item 3; an unlisted value such as 5 selects item 2.
    const auto at = std::find(kSmoothings.begin(), kSmoothings.end(), o.smoothing);
    smoothing_->setCurrentIndex(at == kSmoothings.end() ? 2 : static_cast<int>(at - kSmoothings.begin()));
}

// The controls are redrawn before the signal, so handlers of overlayChanged see the window already
// up to date.
void MeasurementDlg::Changed() {
    ShowOverlay();
    emit overlayChanged(channel_);
}

// The open dialog starts from the current measurement path; cancelling returns with nothing
// changed.
void MeasurementDlg::LoadMeasurement() {
    const QString path =
        Dialogs::OpenFile(this, T(TextId::LabelOverlayMeasurement), Overlay().measurementPath, kTextFilter);
    if (path.isEmpty()) {
        return;
    }
    QString error;
    auto curve = OverlaySettings::ReadCurve(path, &error);
    // On a read failure the error is shown and the old measurement and path stay.
    if (!curve) {
        Dialogs::Information(this, error);
        return;
    }
    // Curve and path are set together only after a successful read, so the label never names a
    // file whose curve was not loaded.
    Overlay().measurement = std::move(curve);
    Overlay().measurementPath = path;
    Changed();
}

void MeasurementDlg::ClearMeasurement() {
    Overlay().measurement.reset();
    Overlay().measurementPath.clear();
    Changed();
}

// Any index other than car or file gives "flat"; the file choice asks for a path first, starting
// from the stored source.
void MeasurementDlg::ChooseTarget(int index) {
    QString source = index == kTargetCar ? QStringLiteral("car") : QStringLiteral("flat");
    if (index == kTargetFile) {
        source = Dialogs::OpenFile(this, T(TextId::LabelOverlayTarget), Overlay().targetSource, kTextFilter);
        if (source.isEmpty()) {
            ShowOverlay();  // cancelled: the choice goes back
            return;
        }
    }
    QString error;
    // When the target is refused, ShowOverlay sets the selector back from the overlay, so it does
    // not keep showing the rejected choice.
    if (!OverlaySettings::SetTarget(Overlay(), source, &error)) {
        Dialogs::Information(this, error);
        ShowOverlay();
        return;
    }
    Changed();
}

// The channel is checked for parametric bands before any file dialog, so a refused channel never
// asks for a file; it then reads, parses and plans for the channel's usable band count, naming the
// file in each error.
void MeasurementDlg::ImportFilters() {
    CKTV_OutData& record = view_.Program().GetOutput(channel_);
    if (auto refused = measure::CheckParametric(record, channel_ + 1)) {
        Dialogs::Information(this, FromMeasureError(*refused));
        return;
    }
    const QString path = Dialogs::OpenFile(this, T(TextId::ButtonImportFilters), {}, kTextFilter);
    if (path.isEmpty()) {
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // A file that cannot be opened is reported by its path alone.
        Dialogs::Information(this, path);
        return;
    }
    const QByteArray bytes = file.readAll();
    auto text =
        measure::ParseFilterText(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (const auto* error = std::get_if<measure::MeasureError>(&text)) {
        Dialogs::Information(this,
                             QFileInfo(path).fileName() + QStringLiteral(": ") + FromMeasureError(*error));
        return;
    }
    const int bands = measure::UsableBands(channel_);
    auto plan = measure::PlanImport(std::get<measure::FilterText>(text), bands);
    if (const auto* error = std::get_if<measure::MeasureError>(&plan)) {
        Dialogs::Information(this,
                             QFileInfo(path).fileName() + QStringLiteral(": ") + FromMeasureError(*error));
        return;
    }
    const measure::ImportPlan& imported = std::get<measure::ImportPlan>(plan);
    {
        EditScope action(&view_.Edits(), action_names::kFilterImport);
        measure::WriteBands(record, imported.bands, bands);
        emit bandsApplied(channel_);
    }
    // Reports the number of bands planned and the 1-based channel.
    Dialogs::Information(this, T(TextId::StatusImported).arg(imported.bands.size()).arg(channel_ + 1));
}

void MeasurementDlg::ExportFilters() {
    // The format is read before the save dialog opens.
    const bool rew = format_->currentIndex() == kFormatRew;
    const QString path =
        Dialogs::SaveFile(this, T(TextId::ButtonExportFilters), {},
                          QStringLiteral("Text (*.txt);;All files (*)"), QStringLiteral("txt"));
    if (path.isEmpty()) {
        return;
    }
    const auto bands =
        measure::ReadBands(view_.Program().GetOutput(channel_), measure::UsableBands(channel_));
    // Value-initialised, so every grid point starts at 0 dB and collects each band's model curve.
    dsp::Response sum{};
    for (const measure::BandSetting& b : bands) {
        const dsp::Response c = measure::ModelCurve(b);
        for (std::size_t i = 0; i < kGridPoints; ++i) {
            sum[i] += c[i];
        }
    }
    // The preamp keeps the summed boost from clipping in Equalizer APO.
    const double preamp =
        -std::ceil(std::max(0.0, *std::max_element(sum.begin(), sum.end())) * 10.0 - 1e-9) / 10.0;
    const std::string text = measure::WriteFilterText(
        measure::ExportBands(bands), rew ? measure::FilterTextFormat::Rew : measure::FilterTextFormat::Apo,
        preamp, "channel " + std::to_string(channel_ + 1));
    // QSaveFile replaces the target only on commit, so a failed open, write or commit leaves any
    // old file as it was and reports the path.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), static_cast<qint64>(text.size())) < 0 ||
        !file.commit()) {
        Dialogs::Information(this, path);
    }
}

// Auto-EQ needs a loaded measurement and a parametric channel; while a window exists it is only
// raised, so there is never a second one.
void MeasurementDlg::OpenAutoEq() {
    if (!Overlay().measurement) {
        Dialogs::Information(this, T(TextId::MsgNeedMeasurement));
        return;
    }
    if (auto refused = measure::CheckParametric(view_.Program().GetOutput(channel_), channel_ + 1)) {
        Dialogs::Information(this, FromMeasureError(*refused));
        return;
    }
    if (autoEq_) {
        autoEq_->raise();
        return;
    }
    // The window gets the channel and its overlay at creation, which is why ShowChannel closes it
    // on a change; its bandsApplied is passed on as this dialog's own.
    auto* dialog = new AutoEqDlg(view_, Overlay(), channel_, this);
    connect(dialog, &AutoEqDlg::bandsApplied, this, [this](int channel) { emit bandsApplied(channel); });
    autoEq_ = dialog;
    dialog->show();
}
