#include "view/InputSourceNameDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/ControlId.h"
#include "model/DataDefine.h"
#include "skin/TextTable.h"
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
    if (capacity_ >= 0) {
        edit_->setMaxLength(capacity_);
    }
    auto* ok = new QPushButton(TextTable::Text(TextId::LabelNameOk, language), this);
    ControlId::Assign(ok, 1);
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
    layout->addLayout(buttons);
    edit_->setFocus(Qt::OtherFocusReason);
}

void InputSourceNameDlg::accept() {
    const QString text = edit_->text();
    buffer_ = capacity_ >= 0 ? text.left(capacity_) : text;
    QDialog::accept();
}
