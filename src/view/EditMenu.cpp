/*
 * Builds the undo, redo, A/B and recent-file entries of a menu and ties their command ids to the
 * edit session. The constructor registers one handler per command id with the view, so Fill only
 * has to add actions carrying those ids. Fill reads the session and the recent list when it is
 * called, so labels, enabled states and the A/B wording match that moment. UndoText and RedoText
 * are static so the edit bar can reuse them for its tooltips.
 */
#include "view/EditMenu.h"

#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>

#include "model/DataDefine.h"
#include "model/EditHistory.h"
#include "view/EditIds.h"
#include "view/EditSession.h"
#include "view/MenuCommand.h"
#include "view/RecentFiles.h"
#include "view/ZT350View.h"

namespace {

const BiText kUndo{"Undo", "撤销"};
const BiText kRedo{"Redo", "重做"};
const BiText kSwitchToA{"Switch to A", "切换到A"};
const BiText kSwitchToB{"Switch to B", "切换到B"};
const BiText kCopyAToB{"Copy A to B", "复制A到B"};
const BiText kCopyBToA{"Copy B to A", "复制B到A"};
const BiText kRecent{"Recent files", "最近的文件"};

QString Q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// "Undo band 7 gain" / "撤销频段7增益"; the bare word when there is nothing to name.
QString Named(const BiText& verb, const ActionName* name, int language) {
    // A null name, or one with no text in this language, leaves the bare verb; Chinese joins
    // without a space ("撤销" + "频段7增益"), English with one ("Undo" + " band 7 gain").
    QString text = Q(verb.Get(language));
    if (name != nullptr && !name->Get(language).empty()) {
        text += (language == kLangChinese ? QString() : QStringLiteral(" ")) +
                QString::fromStdString(name->Get(language));
    }
    return text;
}

}  // namespace

EditMenu::EditMenu(CZT350View& view, EditSession& edits, RecentFiles& recent,
                   std::function<void(const QString&)> openFile)
    : edits_(edits), recent_(recent) {
    view.Commands().SetHandler(kCmdUndo, [this] { edits_.Undo(); });
    view.Commands().SetHandler(kCmdRedo, [this] { edits_.Redo(); });
    view.Commands().SetHandler(kCmdSwitchAB, [this] { edits_.SwitchAB(); });
    view.Commands().SetHandler(kCmdCopyAToB, [this] { edits_.CopyTo(ABComparison::Side::B); });
    view.Commands().SetHandler(kCmdCopyBToA, [this] { edits_.CopyTo(ABComparison::Side::A); });
    // Handlers exist for every possible slot because the list's length can change between menu
    // fills.
    for (int i = 0; i < RecentFiles::kMaxFiles; ++i) {
        view.Commands().SetHandler(kCmdRecentFirst + i, [this, i, openFile] {
            // The list is read at click time, so an index past its current end opens nothing.
            const QStringList files = recent_.List();
            if (i < files.size()) {
                openFile(files[i]);
            }
        });
    }
}

QString EditMenu::UndoText(const EditSession& edits, int language) {
    return Named(kUndo, edits.UndoName(), language);
}

QString EditMenu::RedoText(const EditSession& edits, int language) {
    return Named(kRedo, edits.RedoName(), language);
}

void EditMenu::Fill(QMenu& menu, int language) const {
    menu.addSeparator();
    QAction* undo = MenuCommand::Add(menu, UndoText(edits_, language), kCmdUndo);
    undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    // A null name means there is nothing to undo, so the entry is greyed.
    undo->setEnabled(edits_.UndoName() != nullptr);
    QAction* redo = MenuCommand::Add(menu, RedoText(edits_, language), kCmdRedo);
    redo->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    redo->setEnabled(edits_.RedoName() != nullptr);

    menu.addSeparator();
    const bool aLive = edits_.LiveSide() == ABComparison::Side::A;
    // The label names the side a switch would go to: with A live it reads "Switch to B".
    MenuCommand::Add(menu, Q((aLive ? kSwitchToB : kSwitchToA).Get(language)), kCmdSwitchAB)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    MenuCommand::Add(menu, Q(kCopyAToB.Get(language)), kCmdCopyAToB);
    MenuCommand::Add(menu, Q(kCopyBToA.Get(language)), kCmdCopyBToA);

    menu.addSeparator();
    QMenu* recent = menu.addMenu(Q(kRecent.Get(language)));
    const QStringList files = recent_.List();
    for (int i = 0; i < files.size(); ++i) {
        // Item i carries kCmdRecentFirst + i, the same index its handler reads; the label is the
        // bare file name and the tooltip the full path.
        QAction* item = MenuCommand::Add(*recent, QFileInfo(files[i]).fileName(), kCmdRecentFirst + i);
        item->setToolTip(files[i]);
    }
    // An empty list leaves the submenu present but disabled.
    recent->setEnabled(!files.isEmpty());
}
