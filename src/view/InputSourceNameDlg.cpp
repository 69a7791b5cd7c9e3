/*
 * Builds the name dialog's label, entry, hidden problem label and OK and Cancel buttons, with
 * texts in the current language. A negative capacity leaves the entry without a validator and
 * skips the fit check in accept. accept writes the caller's buffer only when the text fits.
 * Otherwise it shows the problem and keeps the dialog open, and the user's next edit hides the
 * problem again.
 */
#include "view/InputSourceNameDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/ControlId.h"
#include "model/DataDefine.h"
#include "model/UnitName.h"
#include "skin/TextTable.h"
#include "view/UnitNameValidator.h"
#include "view/ViewIds.h"

namespace {
// The template's 94 x 53 dialog units at the 96-dpi dialog font.
constexpr QSize kSize{141, 86};
}  // namespace

InputSourceNameDlg::InputSourceNameDlg(QWidget* parent, QString& buffer, int capacity)
    : QDialog(parent), buffer_(buffer), capacity_(capacity) {
    const int language = g_nLanguage.load();
    setWindowTitle(TextTable::Text(TextId::TitleNameDialog, language));
    setMinimumSize(kSize);

    auto* label = new QLabel(TextTable::Text(TextId::LabelSourceName, language), this);
    ControlId::Assign(label, kIdNameLabel);
    edit_ = new QLineEdit(this);
    ControlId::Assign(edit_, kIdNameEdit);
    edit_->setText(buffer_);
    // The validator checks while typing; accept checks the whole text again with UnitName::Fit.
    if (capacity_ >= 0) {
        edit_->setValidator(new UnitNameValidator(capacity_, edit_));
    }
    problem_ = new QLabel(this);
    problem_->setObjectName(QStringLiteral("nameProblem"));
    problem_->setWordWrap(true);
    problem_->hide();
    // textEdited comes only from the user's edits, not from setText, so the initial text never
    // hides anything.
    connect(edit_, &QLineEdit::textEdited, problem_, &QLabel::hide);
    auto* ok = new QPushButton(TextTable::Text(TextId::LabelNameOk, language), this);
    ControlId::Assign(ok, 1);
    // As the default button, OK is triggered by Return in the entry.
    ok->setDefault(true);
    auto* cancel = new QPushButton(TextTable::Text(TextId::LabelNameCancel, language), this);
    ControlId::Assign(cancel, 2);
    connect(ok, &QPushButton::clicked, this, &InputSourceNameDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &InputSourceNameDlg::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(edit_);
    layout->addWidget(problem_);
    layout->addLayout(buttons);
    edit_->setFocus(Qt::OtherFocusReason);
}

void InputSourceNameDlg::accept() {
    const QString text = edit_->text();
    if (capacity_ >= 0) {
        const UnitName::Fitted fitted =
            UnitName::Fit(text.toStdString(), static_cast<std::size_t>(capacity_));
        if (!fitted.Ok()) {
            problem_->setText(QString::fromStdString(UnitName::Problem(fitted, g_nLanguage.load())));
            problem_->show();
            // Returns without QDialog::accept, so the dialog stays open and the buffer keeps its
            // old value.
            edit_->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    buffer_ = text;
    QDialog::accept();
}
