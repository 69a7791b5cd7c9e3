#include "view/EditBar.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <tuple>

#include "controls/ControlId.h"
#include "model/DataDefine.h"
#include "model/EditHistory.h"
#include "skin/MainLayout.h"
#include "view/EditIds.h"
#include "view/EditMenu.h"
#include "view/EditSession.h"
#include "view/ZT350View.h"

namespace {

constexpr int kNoticeMs = 6000;
constexpr int kBarHeight = 22;
constexpr int kSideButtonWidth = 26;
constexpr int kNoticePadding = 8;
constexpr int kButtonSpacing = 2;
constexpr int kGroupGap = 6;     // between undo/redo and A/B
constexpr int kGraphMargin = 8;  // from the graph's right edge
constexpr int kNoticeGap = 6;    // between the notice and the buttons

const BiText kOffline{"Offline: your edits are kept here and are not yet on a unit",
                      "离线：更改保存在程序中，尚未发送到设备"};
const BiText kSwitchTip{"A/B: hear the other tuning (Ctrl+B)", "A/B：切换到另一套调音 (Ctrl+B)"};

QString Q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

const char* const kStyle =
    "QToolButton { color: #c8c8c8; background: #2a2a2e; border: 1px solid #55555c; border-radius: 3px;"
    " font-weight: bold; }"
    "QToolButton:disabled { color: #5a5a60; }"
    "QToolButton:checked { color: white; background: #c0141c; border-color: #ff4a50; }"
    "QLabel { color: #f0c040; background: rgba(0, 0, 0, 150); border-radius: 3px; padding: 1px 8px; }";

}  // namespace

EditBar::EditBar(CZT350View& view, EditSession& edits) : QWidget(&view), edits_(edits) {
    ControlId::Assign(this, kIdEditBar);
    // Only the buttons take the graph's clicks: a small group at its top right corner. The notice
    // to their left lets every click through to the graph's band handles.
    const QRect graph = MainLayout::Rect(MainSlot::Graph);
    const int barWidth = 4 * kSideButtonWidth + 3 * kButtonSpacing + kGroupGap;
    setGeometry(graph.right() - kGraphMargin - barWidth, graph.top() + 3, barWidth, kBarHeight);
    setStyleSheet(kStyle);

    notice_ = new QLabel(&view);
    ControlId::Assign(notice_, kIdEditNotice);
    notice_->setAlignment(Qt::AlignCenter);
    notice_->setAttribute(Qt::WA_TransparentForMouseEvents);
    notice_->setStyleSheet(kStyle);
    notice_->hide();
    a_ = new QToolButton(this);
    b_ = new QToolButton(this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kButtonSpacing);
    // Undo and redo as buttons too, their tips naming the action.
    undo_ = new QToolButton(this);
    redo_ = new QToolButton(this);
    for (auto [button, id, text, run] : {std::tuple{undo_, kIdUndoButton, u"\u21B6", &EditSession::Undo},
                                         std::tuple{redo_, kIdRedoButton, u"\u21B7", &EditSession::Redo}}) {
        ControlId::Assign(button, id);
        button->setText(QString::fromUtf16(text));
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedSize(kSideButtonWidth, kBarHeight);
        layout->addWidget(button);
        connect(button, &QToolButton::clicked, this, [this, run] { (edits_.*run)(); });
    }
    layout->addSpacing(kGroupGap);
    for (auto [button, id, text] : {std::tuple{a_, kIdSwitchA, "A"}, std::tuple{b_, kIdSwitchB, "B"}}) {
        ControlId::Assign(button, id);
        button->setText(QString::fromLatin1(text));
        button->setCheckable(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedSize(kSideButtonWidth, kBarHeight);
        layout->addWidget(button);
        // A click on the live side keeps it lit; one on the other side switches.
        connect(button, &QToolButton::clicked, this, [this, button] {
            const bool live = (button == a_) == (edits_.LiveSide() == ABComparison::Side::A);
            if (!live) {
                edits_.SwitchAB();
            }
            ShowLiveSide();
        });
    }
    noticeTime_ = new QTimer(this);
    noticeTime_->setSingleShot(true);
    connect(noticeTime_, &QTimer::timeout, this, [this] {
        en_.clear();
        zh_.clear();
        ShowText();
    });

    const struct {
        QKeyCombination keys;
        std::function<void()> run;
    } shortcuts[] = {
        {Qt::CTRL | Qt::Key_Z, [this] { edits_.Undo(); }},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_Z, [this] { edits_.Redo(); }},
        {Qt::CTRL | Qt::Key_Y, [this] { edits_.Redo(); }},
        {Qt::CTRL | Qt::Key_B, [this] { edits_.SwitchAB(); }},
    };
    for (const auto& s : shortcuts) {
        // Also from the program's modeless windows (mixer, measurement, auto-EQ): one tuning.
        // A modal dialog still blocks them, and a text field keeps Ctrl+Z for its own text.
        auto* shortcut = new QShortcut(QKeySequence(s.keys), &view);
        shortcut->setContext(Qt::ApplicationShortcut);
        connect(shortcut, &QShortcut::activated, this, s.run);
    }
    connect(&edits_, &EditSession::Changed, this, &EditBar::ShowLiveSide);
    connect(&edits_, &EditSession::HistoryCleared, this, &EditBar::ShowNotice);
    ShowLiveSide();
    Retext(g_nLanguage.load());
    raise();
}

void EditBar::Retext(int language) {
    const QString tip = Q(kSwitchTip.Get(language));
    a_->setToolTip(tip);
    b_->setToolTip(tip);
    ShowLiveSide();  // the undo and redo tips
    ShowText();
}

void EditBar::ShowOffline(bool offline) {
    offline_ = offline;
    if (offline) {
        // Going offline matters more than any passing notice.
        en_.clear();
        zh_.clear();
        noticeTime_->stop();
    }
    ShowText();
}

void EditBar::ShowNotice(const ActionName& text) {
    en_ = QString::fromStdString(text.en);
    zh_ = QString::fromStdString(text.zh);
    noticeTime_->start(kNoticeMs);
    ShowText();
}

QString EditBar::NoticeText() const {
    return notice_->isVisible() ? notice_->text() : QString();
}

void EditBar::ShowLiveSide() {
    const bool a = edits_.LiveSide() == ABComparison::Side::A;
    a_->setChecked(a);
    b_->setChecked(!a);
    const int language = g_nLanguage.load();
    undo_->setEnabled(edits_.UndoName() != nullptr);
    undo_->setToolTip(EditMenu::UndoText(edits_, language) + QStringLiteral(" (Ctrl+Z)"));
    redo_->setEnabled(edits_.RedoName() != nullptr);
    redo_->setToolTip(EditMenu::RedoText(edits_, language) + QStringLiteral(" (Ctrl+Shift+Z, Ctrl+Y)"));
}

void EditBar::ShowText() {
    const int language = g_nLanguage.load();
    QString text = language == kLangChinese ? zh_ : en_;
    if (text.isEmpty() && offline_) {
        text = Q(kOffline.Get(language));
    }
    notice_->setText(text);
    // As wide as the text in the label's own font, ending left of the buttons, within the graph.
    const QRect graph = MainLayout::Rect(MainSlot::Graph);
    const int right = x() - kNoticeGap;
    const int noticeWidth = std::min(notice_->fontMetrics().horizontalAdvance(text) + 2 * kNoticePadding + 4,
                                     right - graph.left() - kGraphMargin);
    notice_->setGeometry(right - noticeWidth, y(), noticeWidth, kBarHeight);
    notice_->setVisible(!text.isEmpty());
    notice_->raise();
}
