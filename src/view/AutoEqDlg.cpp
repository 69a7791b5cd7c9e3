/*
 * Builds a tool window that fits auto-EQ bands for one output channel and writes them back on
 * request. The constructor lays out the settings widgets, wires every user change to a lambda that
 * drops the last fit, and calls Retext to fill all texts and the smoothing list. Fit gathers the
 * overlay's measurement and target with the channel's current bands into measure::FitAutoEq, using
 * the values Settings reads from the widgets, and keeps the result. Apply writes the kept bands to
 * the channel's output record and emits bandsApplied. The view and overlay are held by reference,
 * so both must outlive the dialog.
 */
#include "view/AutoEqDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "measure/ChannelBands.h"
#include "model/ActionNames.h"
#include "model/KTV_Data.h"
#include "platform/Dialogs.h"
#include "skin/TextTable.h"
#include "view/EditSession.h"
#include "view/ZT350View.h"

namespace {

// Index i of this array is the smoothing value for combo item i, in the order Retext adds the four
// items.
constexpr std::array<int, 4> kSmoothings = {0, 3, 6, 12};
constexpr int kDefaultSmoothingItem = 2;  // 1/6 octave

// The C locale keeps a decimal point on every system, so Fixed(1.234, 2) gives "1.23".
QString Fixed(double value, int decimals) {
    return QLocale::c().toString(value, 'f', decimals);
}

}  // namespace

AutoEqDlg::AutoEqDlg(CZT350View& view, const ChannelOverlay& overlay, int channel, QWidget* parent)
    : QDialog(parent, Qt::Tool), view_(view), overlay_(overlay), channel_(channel) {
    setObjectName(QStringLiteral("AutoEqDlg"));
    // Closing deletes the dialog, so the close() after a successful Apply also ends its life.
    setAttribute(Qt::WA_DeleteOnClose);
    const QLocale c = QLocale::c();
    auto* form = new QFormLayout;
    low_ = new QSpinBox(this);
    high_ = new QSpinBox(this);
    for (QSpinBox* box : {low_, high_}) {
        box->setLocale(c);
        box->setRange(kMinFrequency, kMaxFrequency);
    }
    low_->setObjectName(QStringLiteral("autoEqLow"));
    high_->setObjectName(QStringLiteral("autoEqHigh"));
    // The cast truncates, so 19999.7 Hz becomes 19999, and setValue clamps anything outside the
    // box's range; these calls come before the stale connections.
    low_->setValue(static_cast<int>(overlay.range.lowHz));
    high_->setValue(static_cast<int>(overlay.range.highHz));
    auto* range = new QHBoxLayout;
    range->addWidget(low_);
    range->addWidget(new QLabel(QStringLiteral("..."), this));
    range->addWidget(high_);
    rangeLabel_ = new QLabel(this);
    form->addRow(rangeLabel_, range);

    boost_ = new QDoubleSpinBox(this);
    boost_->setObjectName(QStringLiteral("autoEqMaxBoost"));
    boost_->setLocale(c);
    boost_->setRange(0.0, 20.0);
    boost_->setDecimals(1);
    boost_->setSingleStep(0.5);
    // The default boost is taken from a default-built AutoEqSettings.
    boost_->setValue(measure::AutoEqSettings{}.maxBoostDb);
    boostLabel_ = new QLabel(this);
    form->addRow(boostLabel_, boost_);

    const int usable = measure::UsableBands(channel);
    bands_ = new QSpinBox(this);
    bands_->setObjectName(QStringLiteral("autoEqBands"));
    bands_->setLocale(c);
    // The fit may use from 1 up to all of the channel's usable bands, and it starts at all of
    // them.
    bands_->setRange(1, usable);
    bands_->setValue(usable);
    bandsLabel_ = new QLabel(this);
    form->addRow(bandsLabel_, bands_);

    smoothing_ = new QComboBox(this);
    smoothing_->setObjectName(QStringLiteral("autoEqSmoothing"));
    smoothingLabel_ = new QLabel(this);
    form->addRow(smoothingLabel_, smoothing_);

    keep_ = new QCheckBox(this);
    keep_->setObjectName(QStringLiteral("autoEqKeep"));
    form->addRow(keep_);

    resultLabel_ = new QLabel(this);
    resultLabel_->setObjectName(QStringLiteral("autoEqResult"));
    fit_ = new QPushButton(this);
    fit_->setObjectName(QStringLiteral("autoEqFit"));
    apply_ = new QPushButton(this);
    apply_->setObjectName(QStringLiteral("autoEqApply"));
    apply_->setEnabled(false);
    cancel_ = new QPushButton(this);
    cancel_->setObjectName(QStringLiteral("autoEqCancel"));
    connect(fit_, &QPushButton::clicked, this, [this] { Fit(); });
    connect(apply_, &QPushButton::clicked, this, [this] {
        if (Apply()) {
            close();
        }
    });
    connect(cancel_, &QPushButton::clicked, this, [this] { close(); });
    // A changed setting makes the fit shown stale.
    const auto stale = [this] {
        result_.reset();
        apply_->setEnabled(false);
        resultLabel_->clear();
    };
    connect(low_, &QSpinBox::valueChanged, this, stale);
    connect(high_, &QSpinBox::valueChanged, this, stale);
    connect(boost_, &QDoubleSpinBox::valueChanged, this, stale);
    connect(bands_, &QSpinBox::valueChanged, this, stale);
    connect(keep_, &QCheckBox::toggled, this, stale);
    // activated fires only on user choices, so Retext refilling the list and the programmatic
    // index below never discard a fit.
    connect(smoothing_, &QComboBox::activated, this, stale);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(fit_);
    buttons->addStretch();
    buttons->addWidget(apply_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(resultLabel_);
    layout->addLayout(buttons);
    // Retext must run before the index is chosen, because the smoothing combo stays empty until
    // Retext fills it.
    Retext(g_nLanguage.load());
    // An overlay smoothing of 6 selects item 2, and a value that is not in kSmoothings falls back
    // to kDefaultSmoothingItem.
    const auto at = std::find(kSmoothings.begin(), kSmoothings.end(), overlay.smoothing);
    smoothing_->setCurrentIndex(at == kSmoothings.end() ? kDefaultSmoothingItem
                                                        : static_cast<int>(at - kSmoothings.begin()));
}

void AutoEqDlg::Retext(int language) {
    const auto text = [language](TextId id) { return TextTable::Text(id, language); };
    // The channel is shown from 1, so channel_ 0 is titled with 1.
    setWindowTitle(text(TextId::TitleAutoEq) + QStringLiteral(" - ") + text(TextId::LabelMeasureChannel) +
                   QLatin1Char(' ') + QString::number(channel_ + 1));
    rangeLabel_->setText(text(TextId::LabelMeasureRange));
    boostLabel_->setText(text(TextId::LabelMeasureMaxBoost));
    bandsLabel_->setText(text(TextId::LabelMeasureBands));
    smoothingLabel_->setText(text(TextId::LabelMeasureSmoothing));
    keep_->setText(text(TextId::LabelMeasureKeep));
    fit_->setText(text(TextId::ButtonFit));
    apply_->setText(text(TextId::ButtonApply));
    cancel_->setText(text(TextId::ButtonCancel));
    // On the first call the combo is empty and this index is -1, so the default item is used.
    const int item = smoothing_->currentIndex();
    const QSignalBlocker block(smoothing_);
    smoothing_->clear();
    smoothing_->addItems({text(TextId::ItemSmoothingNone), text(TextId::ItemSmoothingThird),
                          text(TextId::ItemSmoothingSixth), text(TextId::ItemSmoothingTwelfth)});
    smoothing_->setCurrentIndex(item < 0 ? kDefaultSmoothingItem : item);
    if (result_) {
        // The first arg call fills the four lowest-numbered markers with the deviations, and the
        // second fills the next marker with the band count.
        resultLabel_->setText(TextTable::Text(TextId::StatusBeforeAfter, language)
                                  .arg(Fixed(result_->before.rms, 2), Fixed(result_->before.max, 2),
                                       Fixed(result_->after.rms, 2), Fixed(result_->after.max, 2))
                                  .arg(result_->bandsUsed));
    }
}

measure::AutoEqSettings AutoEqDlg::Settings() const {
    measure::AutoEqSettings s;
    s.range = {static_cast<double>(low_->value()), static_cast<double>(high_->value())};
    s.maxBoostDb = boost_->value();
    s.maxBands = bands_->value();
    s.keep = keep_->isChecked();
    const int item = smoothing_->currentIndex();
    // An index of -1, which means an empty combo, maps to the default item's value of 6.
    s.smoothing = kSmoothings[static_cast<std::size_t>(item < 0 ? kDefaultSmoothingItem : item)];
    return s;
}

bool AutoEqDlg::Fit() {
    // Clearing first means a refused fit leaves no old result behind and Apply stays disabled.
    result_.reset();
    apply_->setEnabled(false);
    if (!overlay_.measurement) {
        Dialogs::Information(this, TextTable::Text(TextId::MsgNeedMeasurement, g_nLanguage.load()));
        return false;
    }
    const CKTV_OutData& record = view_.Program().GetOutput(channel_);
    const int usable = measure::UsableBands(channel_);
    measure::AutoEqInput input;
    input.measurement = *overlay_.measurement;
    input.target = overlay_.target;
    // The fit starts from the bands now in the record, and fixedDb is the record's response
    // without those bands.
    input.current = measure::ReadBands(record, usable);
    input.fixedDb = measure::ResponseWithoutBands(record, usable);
    auto fitted = measure::FitAutoEq(input, Settings());
    // FitAutoEq returns either an error or a result; an error is shown in the current language,
    // and nothing is kept.
    if (const auto* error = std::get_if<measure::MeasureError>(&fitted)) {
        Dialogs::Information(this, QString::fromStdString(error->Text(g_nLanguage.load())));
        return false;
    }
    result_ = std::get<measure::AutoEqResult>(std::move(fitted));
    apply_->setEnabled(true);
    // Retext also fills the result label from the new result_.
    Retext(g_nLanguage.load());
    adjustSize();  // room for the two result lines
    return true;
}

bool AutoEqDlg::Apply() {
    if (!result_) {
        return false;
    }
    // One action, with the copy to a linked partner that bandsApplied brings.
    EditScope action(&view_.Edits(), action_names::kAutoEq);
    // The same usable band count is used here as in Fit, so the written bands line up with the
    // ones that were read.
    measure::WriteBands(view_.Program().GetOutput(channel_), result_->bands, measure::UsableBands(channel_));
    // The signal is emitted while the action is still open, because the EditScope lives until the
    // return.
    emit bandsApplied(channel_);
    return true;
}
