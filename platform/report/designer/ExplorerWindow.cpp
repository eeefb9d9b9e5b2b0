/*
 * Runs the report explorer: a dialog with a command toolbar, a folder tree on the left, and the
 * reports of the chosen folder on the right. All of it is read from and written to a
 * ReportExplorerModel over the host's store. Choosing a folder refills the report list. Because
 * rebuilds clear and reinsert every row, a filling_ flag keeps the signal handlers from reacting
 * to their own refills. Each model change runs inside guarded, which turns an Error into a message
 * through the host. Reports move by being dragged from the list onto a folder, carrying their id
 * in a private MIME format.
 */
#include "report/designer/ExplorerWindow.h"

#include "base/Error.h"
#include "report/design/DesignDocument.h"
#include "report/designer/DesignerHost.h"
#include "report/designer/ReportDesigner.h"
#include "report/model/ReportJson.h"
#include "report/ui/PreviewWindow.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QMimeData>
#include <QScreen>
#include <QSplitter>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace dw::report {

namespace {
// The payload is the dragged report's id written as decimal text, and FolderTree parses it back on
// drop.
const char* const ReportMime = "application/x-dwellkeeper-report-item";
// Folder rows and report rows both keep their id under this role, and the recycle bin's row
// carries the RecycleBin value.
constexpr int IdRole = Qt::UserRole;

// The reports of a folder, dragged by their numbers.
class ReportList : public QTreeWidget
{
public:
    std::function<void()> activated;

protected:
    // Only the first selected row is carried, and an empty selection yields no data, so no drag
    // starts.
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override
    {
        if (items.isEmpty())
            return nullptr;
        auto* data = new QMimeData;
        data->setData(QString::fromLatin1(ReportMime),
                      QByteArray::number(items.first()->data(0, IdRole).toLongLong()));
        return data;
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        // While a name is being edited, Enter goes to the editor to commit the rename rather than
        // opening the designer.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && state() != EditingState &&
            activated) {
            activated();
            return;
        }
        QTreeWidget::keyPressEvent(event);
    }
};

// The folder tree takes reports dropped on a folder.
class FolderTree : public QTreeWidget
{
public:
    // Returns whether the model accepted the move, which decides whether the drop is accepted.
    std::function<bool(qint64 item, qint64 folder)> dropped;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        if (event->mimeData()->hasFormat(QString::fromLatin1(ReportMime)))
            event->acceptProposedAction();
        else
            event->ignore();
    }
    // Accepts only over a folder row other than the recycle bin, so reports are never dropped into
    // the bin.
    void dragMoveEvent(QDragMoveEvent* event) override
    {
        const QTreeWidgetItem* target = itemAt(event->position().toPoint());
        if (target && event->mimeData()->hasFormat(QString::fromLatin1(ReportMime)) &&
            target->data(0, IdRole).toLongLong() != ExplorerWindow::RecycleBin)
            event->acceptProposedAction();
        else
            event->ignore();
    }
    void dropEvent(QDropEvent* event) override
    {
        const QTreeWidgetItem* target = itemAt(event->position().toPoint());
        if (!target || !dropped)
            return;
        const qint64 item = event->mimeData()->data(QString::fromLatin1(ReportMime)).toLongLong();
        if (dropped(item, target->data(0, IdRole).toLongLong()))
            event->acceptProposedAction();
        else
            event->ignore();
    }
};

// One decimal with 1024-based units, so 1536 bytes reads "1.5 KB" in an English locale.
QString sizeText(qint64 bytes)
{
    return QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}
} // namespace

ExplorerWindow::ExplorerWindow(DesignerHost& host, QWidget* parent)
    : QDialog(parent), host_(host), model_(host.store())
{
    setObjectName(QStringLiteral("ppReportExplorer"));
    setWindowTitle(QStringLiteral("Report Explorer"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(600, 400);
    // Centred on the primary screen when there is one; otherwise the dialog keeps the position the
    // system gives it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QToolBar;
    bar->setObjectName(QStringLiteral("tbExplorer"));
    layout->addWidget(bar);
    // Actions are scoped to the window so their shortcuts work whichever tree has focus. Actions
    // marked forReport are collected so updateActions can enable them together, and so they stay
    // off the folder tree's context menu.
    auto add = [&](const QString& text, const char* name, const QKeySequence& key, auto slot,
                   bool forReport) {
        QAction* a = bar->addAction(text, this, slot);
        a->setObjectName(QString::fromLatin1(name));
        if (!key.isEmpty()) {
            a->setShortcut(key);
            a->setShortcutContext(Qt::WindowShortcut);
        }
        if (forReport)
            reportActions_.append(a);
        return a;
    };
    add(
        QStringLiteral("New Folder"), "actNewFolder", {}, [this] { newFolder(); }, false);
    add(
        QStringLiteral("New Report"), "actNewReport", QKeySequence::New, [this] { newReport(); }, false);
    add(
        QStringLiteral("Design"), "actDesign", {}, [this] { designSelected(); }, true);
    add(
        QStringLiteral("Preview"), "actPreview", {}, [this] { previewSelected(); }, true);
    add(
        QStringLiteral("Print"), "actPrint", QKeySequence(Qt::CTRL | Qt::Key_P), [this] { printSelected(); },
        true);
    bar->addSeparator();
    add(
        QStringLiteral("Rename"), "actRename", QKeySequence(Qt::Key_F2), [this] { renameSelected(); }, false);
    add(
        QStringLiteral("Delete"), "actDelete", QKeySequence::Delete, [this] { deleteSelected(); }, false);
    // Kept apart from the report actions because it is enabled under the opposite condition: only
    // inside the recycle bin.
    restore_ = add(
        QStringLiteral("Restore"), "actRestore", {}, [this] { restoreSelected(); }, false);

    auto* split = new QSplitter;
    layout->addWidget(split, 1);
    // The typed pointer is needed to set the dropped callback, which folders_ cannot reach.
    auto* folders = new FolderTree;
    folders_ = folders;
    folders_->setObjectName(QStringLiteral("tvFolders"));
    folders_->setHeaderHidden(true);
    folders_->setAcceptDrops(true);
    folders_->setDropIndicatorShown(true);
    folders_->setDragDropMode(QAbstractItemView::DropOnly);
    // Names are edited only by the platform's edit key or by an explicit editItem call;
    // double-clicking a report opens the designer instead.
    folders_->setEditTriggers(QAbstractItemView::EditKeyPressed);
    folders->dropped = [this](qint64 item, qint64 folder) { return moveReport(item, folder); };
    split->addWidget(folders_);

    auto* reports = new ReportList;
    reports_ = reports;
    reports_->setObjectName(QStringLiteral("lvReports"));
    reports_->setRootIsDecorated(false);
    reports_->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Modified")});
    reports_->setDragEnabled(true);
    reports_->setDragDropMode(QAbstractItemView::DragOnly);
    reports_->setEditTriggers(QAbstractItemView::EditKeyPressed);
    reports_->setSortingEnabled(false);
    reports_->header()->setStretchLastSection(true);
    reports_->setColumnWidth(0, 200);
    reports_->setColumnWidth(1, 70);
    reports->activated = [this] { designSelected(); };
    split->addWidget(reports_);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 2);
    split->setSizes({180, 420});

    // The same commands on the right mouse button.
    reports_->setContextMenuPolicy(Qt::ActionsContextMenu);
    folders_->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The report list offers every toolbar command, and the folder tree offers all but the report
    // commands.
    for (QAction* a : bar->actions()) {
        reports_->addAction(a);
        if (!reportActions_.contains(a))
            folders_->addAction(a);
    }

    // currentItemChanged also fires while fillFolders clears and refills the tree. filling_ skips
    // those calls, and selectFolder fills the list itself afterwards.
    connect(folders_, &QTreeWidget::currentItemChanged, this, [this] {
        if (!filling_)
            fillReports();
    });
    connect(reports_, &QTreeWidget::currentItemChanged, this, &ExplorerWindow::updateActions);
    connect(reports_, &QTreeWidget::itemDoubleClicked, this, [this] { designSelected(); });
    // itemChanged fires for every data change, including those made while filling, and itemRenamed
    // drops those through filling_.
    connect(folders_, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem* item, int column) { itemRenamed(item, column, true); });
    connect(reports_, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem* item, int column) { itemRenamed(item, column, false); });
    refresh();
}

ExplorerWindow::~ExplorerWindow()
{
    delete designer_;
}

// Returns true when work finishes. Only Error is caught and shown; any other exception passes on
// to the caller.
bool ExplorerWindow::guarded(const std::function<void()>& work)
{
    try {
        work();
        return true;
    } catch (const Error& e) {
        host_.showError(this, e.message());
        return false;
    }
}

// With no folder row current, the root folder stands in.
qint64 ExplorerWindow::currentFolder() const
{
    const QTreeWidgetItem* item = folders_->currentItem();
    return item ? item->data(0, IdRole).toLongLong() : ReportExplorerModel::RootFolder;
}

// 0 stands for no report, and callers test the result against it that way.
qint64 ExplorerWindow::currentReport() const
{
    const QTreeWidgetItem* item = reports_->currentItem();
    return item ? item->data(0, IdRole).toLongLong() : 0;
}

// The current ids are read before fillFolders clears both trees, then looked up again. An id that
// is gone falls back to the first folder, and to the report list's first row.
void ExplorerWindow::refresh()
{
    const qint64 folder = currentFolder();
    const qint64 report = currentReport();
    fillFolders();
    selectFolder(folder);
    selectReport(report);
}

void ExplorerWindow::fillFolders()
{
    filling_ = true;
    folders_->clear();
    auto* root = new QTreeWidgetItem(folders_, {model_.folderName(ReportExplorerModel::RootFolder)});
    root->setData(0, IdRole, ReportExplorerModel::RootFolder);
    std::function<void(QTreeWidgetItem*, qint64, int)> children = [&](QTreeWidgetItem* parent, qint64 id,
                                                                      int depth) {
        // Depth is capped at 32 levels, so a parent chain that loops cannot recurse without end.
        if (depth > 32)
            return; // a loop in the stored tree stops here
        for (const StoredFolder& f : model_.childFolders(id)) {
            auto* item = new QTreeWidgetItem(parent, {f.name});
            item->setData(0, IdRole, f.id);
            item->setFlags(item->flags() | Qt::ItemIsEditable);
            children(item, f.id, depth + 1);
        }
    };
    children(root, ReportExplorerModel::RootFolder, 0);
    // The bin is added as a second top-level row. Neither it nor the root row gets the editable
    // flag.
    auto* bin = new QTreeWidgetItem(folders_, {QStringLiteral("Recycle Bin")});
    bin->setData(0, IdRole, RecycleBin);
    folders_->expandAll();
    filling_ = false;
}

void ExplorerWindow::fillReports()
{
    filling_ = true;
    reports_->clear();
    const qint64 folder = currentFolder();
    // The recycle bin lists deleted reports with their deletion time in the last column, and its
    // rows cannot be renamed.
    const QList<StoredItem> items = folder == RecycleBin ? model_.recycleBin() : model_.reports(folder);
    reports_->setHeaderLabels(
        {QStringLiteral("Name"), QStringLiteral("Size"),
         folder == RecycleBin ? QStringLiteral("Deleted") : QStringLiteral("Modified")});
    for (const StoredItem& i : items) {
        const QDateTime when = folder == RecycleBin ? i.deleted : i.modified;
        auto* row = new QTreeWidgetItem(
            reports_, {i.name, sizeText(i.size), QLocale().toString(when, QLocale::ShortFormat)});
        row->setData(0, IdRole, i.id);
        row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        if (folder != RecycleBin)
            row->setFlags(row->flags() | Qt::ItemIsEditable);
    }
    // The first row becomes current so the report commands have a target. filling_ is cleared
    // before updateActions reads the selection.
    if (reports_->topLevelItemCount() > 0)
        reports_->setCurrentItem(reports_->topLevelItem(0));
    filling_ = false;
    updateActions();
}

void ExplorerWindow::updateActions()
{
    // Report commands need a report outside the bin; Restore needs one inside it.
    const bool inBin = currentFolder() == RecycleBin;
    const bool hasReport = currentReport() != 0;
    for (QAction* a : reportActions_)
        a->setEnabled(hasReport && !inBin);
    restore_->setEnabled(hasReport && inBin);
}

// An id not found in the tree falls back to the first top-level row, the root. The report list is
// refilled here whether or not currentItemChanged ran.
void ExplorerWindow::selectFolder(qint64 folderId)
{
    for (QTreeWidgetItemIterator it(folders_); *it; ++it)
        if ((*it)->data(0, IdRole).toLongLong() == folderId) {
            folders_->setCurrentItem(*it);
            fillReports();
            return;
        }
    folders_->setCurrentItem(folders_->topLevelItem(0));
    fillReports();
}

void ExplorerWindow::selectReport(qint64 itemId)
{
    // If no row matches, the list keeps the first row chosen by fillReports.
    for (int i = 0; i < reports_->topLevelItemCount(); ++i)
        if (reports_->topLevelItem(i)->data(0, IdRole).toLongLong() == itemId) {
            reports_->setCurrentItem(reports_->topLevelItem(i));
            return;
        }
}

void ExplorerWindow::newFolder()
{
    // A folder cannot be made in the recycle bin, so the root takes its place.
    qint64 parent = currentFolder();
    if (parent == RecycleBin)
        parent = ReportExplorerModel::RootFolder;
    qint64 id = 0;
    if (!guarded([&] { id = model_.createFolder(parent, model_.freeFolderName(parent)); }))
        return;
    fillFolders();
    selectFolder(id);
    // The new row opens for editing at once; committing the name goes through itemRenamed.
    folders_->editItem(folders_->currentItem());
}

void ExplorerWindow::newReport()
{
    qint64 folder = currentFolder();
    if (folder == RecycleBin)
        folder = ReportExplorerModel::RootFolder;
    qint64 id = 0;
    // A blank layout under a free name is serialised and stored, and the new row is then opened
    // for renaming.
    const Report blank = DesignDocument::blankReport(model_.freeReportName(folder));
    if (!guarded([&] { id = model_.createReport(folder, blank.name, ReportJson::write(blank)); }))
        return;
    selectFolder(folder);
    selectReport(id);
    reports_->setFocus();
    reports_->editItem(reports_->currentItem(), 0);
}

void ExplorerWindow::renameSelected()
{
    // The report row is renamed only when the list has focus and the bin is not shown. Otherwise
    // only folders with a positive id are renamed.
    if (reports_->hasFocus() && reports_->currentItem() && currentFolder() != RecycleBin)
        reports_->editItem(reports_->currentItem(), 0);
    else if (folders_->currentItem() && currentFolder() > 0)
        folders_->editItem(folders_->currentItem());
}

void ExplorerWindow::itemRenamed(QTreeWidgetItem* item, int column, bool folder)
{
    if (filling_ || column != 0)
        return;
    const qint64 id = item->data(0, IdRole).toLongLong();
    const QString name = item->text(0);
    // A failed rename still reloads the lists, which puts the stored name back into the row.
    const bool done = guarded([&] {
        if (folder)
            model_.renameFolder(id, name);
        else
            model_.renameReport(id, name);
    });
    // Either way the lists show what is stored now.
    if (folder) {
        // Deferred through the event loop, so the tree is not cleared while its itemChanged signal
        // for this very row is still being handled.
        QMetaObject::invokeMethod(
            this,
            [this, id] {
                fillFolders();
                selectFolder(id);
            },
            Qt::QueuedConnection);
    } else {
        QMetaObject::invokeMethod(
            this,
            [this, id] {
                fillReports();
                selectReport(id);
            },
            Qt::QueuedConnection);
    }
    (void)done;
}

void ExplorerWindow::deleteSelected()
{
    // The list with the keyboard decides; in the recycle bin only reports can be removed.
    if (reports_->hasFocus() || currentFolder() == RecycleBin)
        deleteSelectedReport();
    else
        deleteSelectedFolder();
}

void ExplorerWindow::deleteSelectedReport()
{
    const qint64 folder = currentFolder();
    const qint64 id = currentReport();
    // A report the model no longer knows is left alone.
    const auto item = model_.report(id);
    if (!item)
        return;
    // Inside the bin removal is permanent; elsewhere the report only moves to the bin. Either way
    // the list is refilled, even when the user answers No.
    if (folder == RecycleBin) {
        if (host_.ask(
                this,
                QStringLiteral("Remove \"%1\" for good? It cannot be restored afterwards.").arg(item->name),
                false) == DesignerHost::Choice::Yes)
            guarded([&] { model_.removeForGood(id); });
    } else if (host_.ask(this, QStringLiteral("Move the report \"%1\" to the recycle bin?").arg(item->name),
                         false) == DesignerHost::Choice::Yes) {
        guarded([&] { model_.deleteReport(id); });
    }
    fillReports();
}

void ExplorerWindow::deleteSelectedFolder()
{
    const qint64 folder = currentFolder();
    // Only folders with a positive id can be deleted.
    if (folder <= 0)
        return;
    const QString name = model_.folderName(folder);
    // A folder still holding folders, or reports, including ones in the bin, is refused with a
    // message before any question is asked.
    if (!model_.isFolderEmpty(folder)) {
        host_.showError(this, QStringLiteral("The folder \"%1\" is not empty. Move or delete its folders and "
                                             "reports first (reports in the recycle bin count too).")
                                  .arg(name));
        return;
    }
    if (host_.ask(this, QStringLiteral("Delete the folder \"%1\"?").arg(name), false) !=
        DesignerHost::Choice::Yes)
        return;
    // The parent is read before the folder is deleted, so the tree can land on it afterwards. When
    // the lookup fails, 0 is used and selectFolder falls back to the root if no row has that id.
    const qint64 parent = model_.folder(folder) ? model_.folder(folder)->parentId : 0;
    if (guarded([&] { model_.deleteFolder(folder); })) {
        fillFolders();
        selectFolder(parent);
    }
}

void ExplorerWindow::restoreSelected()
{
    const qint64 id = currentReport();
    if (!id || currentFolder() != RecycleBin)
        return;
    // The report leaves the bin, so the bin's list is refilled.
    if (guarded([&] { model_.restoreReport(id); }))
        fillReports();
}

bool ExplorerWindow::moveReport(qint64 itemId, qint64 folderId)
{
    // Checked here as well as in dragMoveEvent, because this is the only gate before the model
    // call.
    if (folderId == RecycleBin)
        return false;
    const bool moved = guarded([&] { model_.moveReport(itemId, folderId); });
    // Refilled even on failure, since a moved report leaves the current folder's list.
    fillReports();
    return moved;
}

// An open designer that refuses to switch away is returned unchanged and opens nothing new. The
// designer is created once, window-modal to the explorer, and reused afterwards. A save refills
// the list, and an open request hides the designer and brings the explorer forward. When openItem
// fails, the designer is returned without being shown.
ReportDesigner* ExplorerWindow::openDesigner(qint64 itemId, bool blank)
{
    if (designer_ && !designer_->maySwitchAway())
        return designer_;
    if (!designer_) {
        designer_ = new ReportDesigner(host_, this);
        designer_->setWindowFlag(Qt::Window);
        designer_->setWindowModality(Qt::WindowModal);
        connect(designer_, &ReportDesigner::saved, this, [this] { fillReports(); });
        connect(designer_, &ReportDesigner::openRequested, this, [this] {
            designer_->hide();
            raise();
        });
    }
    if (blank)
        designer_->newReport(currentFolder() > 0 ? currentFolder() : 0);
    else if (!designer_->openItem(itemId))
        return designer_;
    designer_->show();
    designer_->raise();
    return designer_;
}

void ExplorerWindow::designSelected()
{
    if (const qint64 id = currentReport(); id && currentFolder() != RecycleBin)
        openDesigner(id);
}

// Reads the stored JSON of the selected report. Nothing is returned inside the bin, with no
// selection, or when reading throws an Error, which is shown to the user.
std::optional<Report> ExplorerWindow::selectedLayout()
{
    const qint64 id = currentReport();
    if (!id || currentFolder() == RecycleBin)
        return std::nullopt;
    std::optional<Report> report;
    guarded([&] { report = ReportJson::read(host_.store().layout(id)); });
    return report;
}

void ExplorerWindow::previewSelected()
{
    if (const auto report = selectedLayout()) {
        // The preview is parented to the explorer and shown maximized, modal to its window.
        auto* preview = new PreviewWindow(*report, host_.dataProvider(), host_.previewServices(), this);
        preview->setWindowFlag(Qt::Window);
        preview->setWindowModality(Qt::WindowModal);
        preview->showMaximized();
    }
}

void ExplorerWindow::printSelected()
{
    if (const auto report = selectedLayout()) {
        // An off-screen window prints the report, then is deleted once control returns to the
        // event loop.
        auto* printing = new PreviewWindow(*report, host_.dataProvider(), host_.previewServices(), this);
        printing->setAttribute(Qt::WA_DontShowOnScreen);
        printing->printReport();
        printing->deleteLater();
    }
}

} // namespace dw::report
