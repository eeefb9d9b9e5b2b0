/*
 * Runs the report designer window over one in-memory layout held by `document_`. The window offers
 * a Data tab, a Design tab (field tree, canvas with rulers, property panel) and a Preview tab.
 * Menus, the toolbox and the canvas all edit that document, and its `changed` signal refreshes the
 * field tree and the band menu checks, while its undo stack's clean state drives the caption's
 * asterisk. Layouts are read from and written to the host's store as `ReportJson` bytes, and
 * `maySwitchAway` guards New, Open and closing when there are unsaved edits. Items travel over the
 * clipboard as a small layout of their own, and the Preview tab builds a fresh `PreviewWindow`
 * each time it is chosen.
 */
#include "report/designer/ReportDesigner.h"

#include "base/Error.h"
#include "report/design/ReportExplorerModel.h"
#include "report/designer/DataPanel.h"
#include "report/designer/DesignScene.h"
#include "report/designer/DesignViews.h"
#include "report/designer/DesignerHost.h"
#include "report/designer/PageSetupDialog.h"
#include "report/designer/PropertyPanel.h"
#include "report/designer/RulerWidget.h"
#include "report/model/ReportJson.h"
#include "report/ui/PreviewWindow.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGraphicsView>
#include <QGridLayout>
#include <QGuiApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace dw::report {

namespace {
// The clipboard format that `copySelection` writes and `paste` requires; `paste` ignores any
// clipboard content lacking it.
const char* const ItemsMime = "application/x-dwellkeeper-report-items";

// The canvas's view: arrow keys move the selection by the grid (with Shift they resize it),
// Ctrl+wheel zooms.
class DesignView : public QGraphicsView
{
public:
    // `IntersectsItemShape` selects an item as soon as the rubber band touches it, not only when
    // the band encloses it. Drops are accepted so fields dragged from the field tree reach the
    // scene.
    DesignView(DesignScene* scene, ReportDesigner* designer) : QGraphicsView(scene), designer_(designer)
    {
        setObjectName(QStringLiteral("gvDesign"));
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setDragMode(QGraphicsView::RubberBandDrag);
        setRubberBandSelectionMode(Qt::IntersectsItemShape);
        setAcceptDrops(true);
        setRenderHint(QPainter::Antialiasing, false);
        setRenderHint(QPainter::TextAntialiasing, true);
    }

protected:
    // Each arrow key sets a one-step move on one axis, e.g. Shift+Right gives dx = 1, dy = 0 with
    // the Shift flag set. Arrows never reach the base class, so they don't scroll the view, while
    // every other key does.
    void keyPressEvent(QKeyEvent* event) override
    {
        int dx = 0;
        int dy = 0;
        switch (event->key()) {
        case Qt::Key_Left:
            dx = -1;
            break;
        case Qt::Key_Right:
            dx = 1;
            break;
        case Qt::Key_Up:
            dy = -1;
            break;
        case Qt::Key_Down:
            dy = 1;
            break;
        default:
            QGraphicsView::keyPressEvent(event);
            return;
        }
        static_cast<DesignScene*>(scene())->nudgeSelection(dx, dy, event->modifiers() & Qt::ShiftModifier);
        event->accept();
    }
    // Each Ctrl+wheel notch multiplies the zoom by 1.25 or 0.8, and `setZoom` clamps the result.
    // For example, 1.0 becomes 1.25 and then 1.5625 after two notches up, and at 4.0 a further
    // notch up stays at 4.0. Without Ctrl the base class scrolls.
    void wheelEvent(QWheelEvent* event) override
    {
        if (event->modifiers() & Qt::ControlModifier) {
            designer_->setZoom(designer_->zoom() * (event->angleDelta().y() > 0 ? 1.25 : 0.8));
            event->accept();
            return;
        }
        QGraphicsView::wheelEvent(event);
    }
    // `shown_` limits the scroll reset to the first show, so hiding and showing again keeps the
    // user's scroll position.
    void showEvent(QShowEvent* event) override
    {
        QGraphicsView::showEvent(event);
        // The view centres a scene wider than itself; a page reads from its top left.
        if (!shown_) {
            shown_ = true;
            horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
            verticalScrollBar()->setValue(verticalScrollBar()->minimum());
        }
    }
    // The rulers draw from the view's scroll offset, so they repaint on every scroll. They are
    // found as children of the canvas widget that holds the view.
    void scrollContentsBy(int dx, int dy) override
    {
        QGraphicsView::scrollContentsBy(dx, dy);
        if (QWidget* w = parentWidget())
            for (QWidget* ruler : w->findChildren<RulerWidget*>())
                ruler->update();
    }

private:
    // Not owned; only used to read and set the zoom.
    ReportDesigner* designer_;
    bool shown_ = false;
};

// The datasets and their fields, dragged onto a band to print them.
class FieldTree : public QTreeWidget
{
public:
    // Drag-only: fields can be dragged out, but nothing can be dropped onto the tree.
    FieldTree()
    {
        setObjectName(QStringLiteral("tvFields"));
        setHeaderLabel(QStringLiteral("Data"));
        setDragEnabled(true);
        setDragDropMode(QAbstractItemView::DragOnly);
    }

protected:
    // Dataset rows have no parent and yield no data, so only field rows drag, and only the first
    // selected one is used. The payload is three lines (dataset, field name, label), read from the
    // roles set in `refreshFieldTree`. For example, field `amount` labelled `Amount` in dataset
    // `Orders` gives "Orders\namount\nAmount".
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override
    {
        if (items.isEmpty() || !items.first()->parent())
            return nullptr;
        const QTreeWidgetItem* item = items.first();
        auto* data = new QMimeData;
        data->setData(QString::fromLatin1(FieldMimeType),
                      QStringList{item->parent()->data(0, Qt::UserRole).toString(),
                                  item->data(0, Qt::UserRole).toString(),
                                  item->data(0, Qt::UserRole + 1).toString()}
                          .join(QLatin1Char('\n'))
                          .toUtf8());
        return data;
    }
};

// One toolbox button: the kind of item the scene places, the caption shown on the button and in
// its tooltip, and the action's object name.
struct ToolKind
{
    ItemKind kind;
    const char* caption;
    const char* name;
};
// Buttons appear on the toolbar in this order.
const ToolKind Tools[] = {
    {ItemKind::Text, "Text", "tbText"},
    {ItemKind::Field, "Field", "tbField"},
    {ItemKind::Memo, "Memo", "tbMemo"},
    {ItemKind::RichText, "Rich Text", "tbRichText"},
    {ItemKind::Picture, "Picture", "tbPicture"},
    {ItemKind::Line, "Line", "tbLine"},
    {ItemKind::Rectangle, "Box", "tbRectangle"},
    {ItemKind::Calculated, "Total", "tbCalculated"},
    {ItemKind::PageNumber, "Page #", "tbPageNumber"},
    {ItemKind::PageCount, "Pages", "tbPageCount"},
    {ItemKind::PageNofM, "Page N of M", "tbPageNofM"},
    {ItemKind::PrintDate, "Date", "tbPrintDate"},
    {ItemKind::PrintTime, "Time", "tbPrintTime"},
    {ItemKind::PrintDateTime, "Date/Time", "tbPrintDateTime"},
};
} // namespace

// Build order matters here. `scene_` must exist before `buildDesignTab`, because the view and the
// property panel take it. `buildDesignTab` must run before `buildMenus` and `buildToolbox`, which
// use `scene_`, `view_` and the rulers. With delete-on-close off, closing only hides the window,
// and the object stays for later use.
ReportDesigner::ReportDesigner(DesignerHost& host, QWidget* parent) : QMainWindow(parent), host_(host)
{
    setObjectName(QStringLiteral("ppDesigner"));
    setWindowTitle(QStringLiteral("ReportBuilder"));
    setAttribute(Qt::WA_DeleteOnClose, false);

    scene_ = new DesignScene(document_, this);
    tabs_ = new QTabWidget;
    tabs_->setObjectName(QStringLiteral("tabs"));
    data_ = new DataPanel(document_, host_);
    // The tabs scroll rather than hold the window above the size it starts at.
    auto* dataScroll = new QScrollArea;
    dataScroll->setWidgetResizable(true);
    dataScroll->setFrameShape(QFrame::NoFrame);
    dataScroll->setWidget(data_);
    tabs_->addTab(dataScroll, QStringLiteral("Data"));
    // Tab indices are Data 0, Design 1 and Preview 2, and the window opens on Design.
    tabs_->addTab(buildDesignTab(), QStringLiteral("Design"));
    previewPage_ = new QWidget;
    previewPage_->setObjectName(QStringLiteral("tsPreview"));
    auto* previewLayout = new QVBoxLayout(previewPage_);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    tabs_->addTab(previewPage_, QStringLiteral("Preview"));
    tabs_->setCurrentIndex(1);
    setCentralWidget(tabs_);
    // Choosing Preview builds a preview from the layout as it is now; leaving it closes that
    // preview. `preview_` is a `QPointer`, so it reads null once the window is gone.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        if (tabs_->widget(index) == previewPage_)
            showPreview();
        else if (preview_)
            preview_->close();
    });

    buildMenus();
    buildToolbox();
    statusBar();

    // A change can add or remove datasets and bands, so both the field tree and the band menu
    // checks are redone.
    connect(&document_, &DesignDocument::changed, this, [this] {
        refreshFieldTree();
        updateBandActions();
    });
    // The clean state flips when edits are made or undone back to the saved point, and that
    // toggles the caption's asterisk.
    connect(document_.undoStack(), &QUndoStack::cleanChanged, this, &ReportDesigner::updateCaption);

    // 600 × 400 the first time, then the size the user left it at; centred on the screen.
    resize(host_.designerSize().isValid() ? host_.designerSize() : QSize(600, 400));
    // Moves the window so its centre sits on the screen's available centre. For example, 600×400
    // on a 1920×1040 area gives (959, 519) − (299, 199) = (660, 320).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // The initial layout raises no `changed`, so the tree, the band checks and the caption are
    // filled here once.
    refreshFieldTree();
    updateBandActions();
    updateCaption();
}

// `document_` is a member and outlives this body, whereas children of the window are destroyed
// only after the members. Deleting the scene here therefore removes it while the document it
// refers to still exists.
ReportDesigner::~ReportDesigner()
{
    delete preview_;
    // The canvas goes before the document it shows.
    view_->setScene(nullptr);
    delete scene_;
}

// Three panes in a splitter: the field tree, the canvas with its rulers, and the property panel
// inside a scroll area.
QWidget* ReportDesigner::buildDesignTab()
{
    auto* split = new QSplitter;
    split->setObjectName(QStringLiteral("tsDesign"));
    fieldTree_ = new FieldTree;
    split->addWidget(fieldTree_);

    auto* canvas = new QWidget;
    auto* grid = new QGridLayout(canvas);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    view_ = new DesignView(scene_, this);
    hruler_ = new RulerWidget(Qt::Horizontal, view_, canvas);
    vruler_ = new RulerWidget(Qt::Vertical, view_, canvas);
    // The rulers count from the printable area's corner: the canvas margin.
    hruler_->setOrigin(QPointF(12, 12));
    vruler_->setOrigin(QPointF(12, 12));
    auto* corner = new QWidget;
    // The empty corner cell is as wide and tall as a ruler's thickness, so each ruler lines up
    // with the view's edge.
    corner->setFixedSize(hruler_->sizeHint().height(), hruler_->sizeHint().height());
    grid->addWidget(corner, 0, 0);
    grid->addWidget(hruler_, 0, 1);
    grid->addWidget(vruler_, 1, 0);
    grid->addWidget(view_, 1, 1);
    split->addWidget(canvas);

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    properties_ = new PropertyPanel(*scene_, host_);
    scroll->setWidget(properties_);
    scroll->setMinimumWidth(160);
    split->addWidget(scroll);
    // Extra width on resize goes to the panes in the ratio 1:4:2. `setSizes` only sets the
    // starting widths of 150, 500 and 260.
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 4);
    split->setStretchFactor(2, 2);
    split->setSizes({150, 500, 260});

    // Double-clicking a dataset row does nothing. For a field, `bottom` is the lowest item edge in
    // the band: items at y = 0, height 5000 and y = 6000, height 4000 give 10000, and an empty
    // band gives 0. The point, at a fixed horizontal offset, is mapped from the band's view into
    // scene coordinates and nudged one unit inside, then placed as a drop would be. If no view
    // shows the current band, nothing is added.
    connect(fieldTree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (!item->parent())
            return;
        // A double click places the field in the current band, below what is there.
        const BandRef band = scene_->currentBand();
        const Band* b = bandAt(document_.report(), band);
        if (!b)
            return;
        Micrometres bottom = 0;
        for (const Item& i : b->items)
            bottom = std::max(bottom, i.y + i.height);
        QPoint at;
        for (const QGraphicsItem* g : scene_->items())
            if (const auto* bv = dynamic_cast<const BandView*>(g); bv && bv->ref() == band) {
                const QPointF p =
                    bv->mapToScene(QPointF(design::toScene(inches(3, 2)), design::toScene(bottom)));
                scene_->dropField(item->parent()->data(0, Qt::UserRole).toString(),
                                  item->data(0, Qt::UserRole).toString(),
                                  item->data(0, Qt::UserRole + 1).toString(), p + QPointF(1, 1));
                break;
            }
        (void)at;
    });
    return split;
}

// The `add` helper gives each action an object name and sets a shortcut only when the key sequence
// is non-empty.
void ReportDesigner::buildMenus()
{
    auto add = [this](QMenu* menu, const QString& text, const char* name, const QKeySequence& key,
                      auto slot) {
        QAction* a = menu->addAction(text, this, slot);
        a->setObjectName(QString::fromLatin1(name));
        if (!key.isEmpty())
            a->setShortcut(key);
        return a;
    };
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    // New and Open first settle unsaved changes. New uses `folderId_`, so the new report is saved
    // into the current report's folder.
    add(file, QStringLiteral("&New"), "actNew", QKeySequence::New, [this] {
        if (maySwitchAway())
            newReport(folderId_);
    });
    add(file, QStringLiteral("&Open..."), "actOpen", QKeySequence::Open, [this] {
        if (maySwitchAway())
            emit openRequested();
    });
    add(file, QStringLiteral("&Save"), "actSave", QKeySequence(Qt::CTRL | Qt::Key_S), [this] { save(); });
    add(file, QStringLiteral("Save &As..."), "actSaveAs", {}, [this] { saveAs(); });
    file->addSeparator();
    add(file, QStringLiteral("Page Set&up..."), "actPageSetup", {}, [this] { pageSetup(); });
    add(file, QStringLiteral("&Print..."), "actPrint", QKeySequence(Qt::CTRL | Qt::Key_P),
        [this] { printReport(); });
    file->addSeparator();
    add(file, QStringLiteral("&Close"), "actClose", {}, [this] { close(); });

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    // Actions created by the undo stack enable, disable and retitle themselves from the stack's
    // state.
    QAction* undo = document_.undoStack()->createUndoAction(this, QStringLiteral("&Undo"));
    undo->setObjectName(QStringLiteral("actUndo"));
    undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    QAction* redo = document_.undoStack()->createRedoAction(this, QStringLiteral("&Redo"));
    redo->setObjectName(QStringLiteral("actRedo"));
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    edit->addAction(undo);
    edit->addAction(redo);
    edit->addSeparator();
    add(edit, QStringLiteral("Cu&t"), "actCut", QKeySequence::Cut, [this] { cutSelection(); });
    add(edit, QStringLiteral("&Copy"), "actCopy", QKeySequence::Copy, [this] { copySelection(); });
    add(edit, QStringLiteral("&Paste"), "actPaste", QKeySequence::Paste, [this] { paste(); });
    add(edit, QStringLiteral("&Delete"), "actDelete", QKeySequence::Delete, [this] { deleteSelection(); });
    edit->addSeparator();
    add(edit, QStringLiteral("Select &All"), "actSelectAll", QKeySequence::SelectAll,
        [this] { selectAll(); });
    edit->addSeparator();
    QMenu* align = edit->addMenu(QStringLiteral("A&lign"));
    const QPair<const char*, Qt::Alignment> aligns[] = {
        {"&Left Edges", Qt::AlignLeft},       {"&Right Edges", Qt::AlignRight},
        {"&Top Edges", Qt::AlignTop},         {"&Bottom Edges", Qt::AlignBottom},
        {"Centres Across", Qt::AlignHCenter}, {"Centres Down", Qt::AlignVCenter}};
    for (const auto& [text, how] : aligns) {
        // The alignment is copied into a plain local that the lambda captures by value.
        const Qt::Alignment h = how;
        align->addAction(QString::fromUtf8(text), this,
                         [this, h] { document_.alignItems(scene_->selectedItems(), h); });
    }
    align->addSeparator();
    align->addAction(QStringLiteral("Distribute &Across"), this,
                     [this] { document_.distributeItems(scene_->selectedItems(), Qt::Horizontal); });
    align->addAction(QStringLiteral("Distribute &Down"), this,
                     [this] { document_.distributeItems(scene_->selectedItems(), Qt::Vertical); });

    QMenu* viewMenu = menuBar()->addMenu(QStringLiteral("&View"));
    add(viewMenu, QStringLiteral("Zoom &In"), "actZoomIn", QKeySequence::ZoomIn,
        [this] { setZoom(zoom_ * 1.25); });
    add(viewMenu, QStringLiteral("Zoom &Out"), "actZoomOut", QKeySequence::ZoomOut,
        [this] { setZoom(zoom_ * 0.8); });
    add(viewMenu, QStringLiteral("&100%"), "actZoom100", QKeySequence(Qt::CTRL | Qt::Key_0),
        [this] { setZoom(1); });
    viewMenu->addSeparator();
    // The group makes the two unit actions mutually exclusive; `setUnit` re-checks the matching
    // one when the unit is set from elsewhere.
    auto* units = new QActionGroup(this);
    inches_ = viewMenu->addAction(QStringLiteral("&Inches"), this, [this] { setUnit(design::Unit::Inches); });
    millimetres_ = viewMenu->addAction(QStringLiteral("&Millimetres"), this,
                                       [this] { setUnit(design::Unit::Millimetres); });
    for (QAction* a : {inches_, millimetres_}) {
        a->setCheckable(true);
        units->addAction(a);
    }
    inches_->setChecked(true);
    QAction* snap = viewMenu->addAction(QStringLiteral("&Snap to Grid"));
    snap->setObjectName(QStringLiteral("actSnap"));
    snap->setCheckable(true);
    // Starts from the scene's own setting, and each toggle writes straight back to the scene.
    snap->setChecked(scene_->snapToGrid());
    connect(snap, &QAction::toggled, scene_, &DesignScene::setSnapToGrid);

    QMenu* report = menuBar()->addMenu(QStringLiteral("&Report"));
    const QPair<const char*, BandSlot> bands[] = {{"&Title", BandSlot::Title},
                                                  {"Page &Header", BandSlot::PageHeader},
                                                  {"&Column Header", BandSlot::ColumnHeader},
                                                  {"&Summary", BandSlot::Summary},
                                                  {"Page &Footer", BandSlot::PageFooter}};
    for (const auto& [text, slot] : bands) {
        const BandSlot s = slot;
        QAction* a = report->addAction(QString::fromUtf8(text));
        a->setCheckable(true);
        // This reacts to `triggered`, which only user clicks emit. `updateBandActions` can
        // therefore set the checks without sending a change back to the document.
        connect(a, &QAction::triggered, this, [this, s](bool on) { document_.setBandPresent(s, on); });
        bandActions_.append({a, s});
    }
    report->addSeparator();
    // The group goes into the section of the current band and is grouped on the first field of
    // that section's dataset. With no section or no fields, `fields.value(0)` passes an empty
    // string.
    report->addAction(QStringLiteral("Add &Group"), this, [this] {
        const QList<int> path = scene_->currentBand().section;
        const Section* s = sectionAt(document_.report(), path);
        const QStringList fields =
            PropertyPanel::fieldsOf(document_.report(), s ? s->dataset : QString(), host_.dictionary());
        document_.addGroup(path, fields.value(0));
    });

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    add(help, QStringLiteral("ReportBuilder &Manual"), "actManual", QKeySequence::HelpContents,
        [this] { host_.openManual(); });
}

// `ExclusiveOptional` allows at most one checked tool and lets a click on the checked tool clear
// it. Each toggle sets or clears the scene's pending kind and the crosshair cursor. Once the scene
// uses the pending kind, every tool is unchecked, and those toggles reset the pending kind and
// cursor, so each click on a tool places one item.
void ReportDesigner::buildToolbox()
{
    QToolBar* box = addToolBar(QStringLiteral("Toolbox"));
    box->setObjectName(QStringLiteral("tbToolbox"));
    box->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto* group = new QActionGroup(this);
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (const ToolKind& t : Tools) {
        QAction* a = box->addAction(QString::fromUtf8(t.caption));
        a->setObjectName(QString::fromLatin1(t.name));
        a->setCheckable(true);
        a->setToolTip(
            QStringLiteral("Click, then click on a band to place a %1").arg(QString::fromUtf8(t.caption)));
        group->addAction(a);
        const ItemKind kind = t.kind;
        connect(a, &QAction::toggled, this, [this, kind](bool on) {
            scene_->setPendingKind(on ? std::optional<ItemKind>(kind) : std::nullopt);
            view_->setCursor(on ? Qt::CrossCursor : Qt::ArrowCursor);
        });
        toolActions_.append(a);
    }
    connect(scene_, &DesignScene::pendingKindUsed, this, [this] {
        for (QAction* a : toolActions_)
            a->setChecked(false);
    });
}

// Rebuilt from scratch on every change. Dataset rows keep the dataset name in `UserRole`, and
// field rows keep the field name in `UserRole` and the shown label in `UserRole + 1`; drags and
// double-clicks read these roles. A label becomes the dictionary alias only for a dataset without
// a pipeline whose table the dictionary knows; otherwise it is the field name.
void ReportDesigner::refreshFieldTree()
{
    fieldTree_->clear();
    const Report& report = document_.report();
    for (const DatasetSpec& d : report.datasets) {
        auto* top = new QTreeWidgetItem(fieldTree_, {d.name});
        top->setData(0, Qt::UserRole, d.name);
        const auto table = d.pipeline.isEmpty() ? host_.dictionary().table(d.table) : std::nullopt;
        for (const QString& f : PropertyPanel::fieldsOf(report, d.name, host_.dictionary())) {
            QString label = f;
            if (table)
                if (const DictionaryField* info = table->field(f))
                    label = info->alias;
            auto* child = new QTreeWidgetItem(top, {label});
            child->setData(0, Qt::UserRole, f);
            child->setData(0, Qt::UserRole + 1, label);
            child->setToolTip(0, QStringLiteral("Drag onto a band to print it"));
        }
        top->setExpanded(true);
    }
}

// For example, a modified report named Invoices shows "ReportBuilder - Invoices*", and an unnamed
// one shows "New Report".
void ReportDesigner::updateCaption()
{
    const QString name = name_.isEmpty() ? QStringLiteral("New Report") : name_;
    setWindowTitle(QStringLiteral("ReportBuilder - %1%2").arg(name, document_.isModified() ? "*" : ""));
}

// Each band action is checked exactly when `bandAt` finds that slot's band in the current layout.
void ReportDesigner::updateBandActions()
{
    const Report& r = document_.report();
    for (const auto& [action, slot] : bandActions_) {
        const BandRef ref{slot, {}, -1};
        action->setChecked(bandAt(r, ref) != nullptr);
    }
}

// Parsing happens before `setReport`, so a read or parse `Error` leaves the current document
// untouched. Name and folder come from scanning the store's items; with no match the name stays
// empty and the folder stays 0.
bool ReportDesigner::openItem(qint64 itemId)
{
    try {
        const QByteArray bytes = host_.store().layout(itemId);
        Report report = ReportJson::read(bytes);
        QString name;
        qint64 folder = 0;
        for (const StoredItem& i : host_.store().items())
            if (i.id == itemId) {
                name = i.name;
                folder = i.folderId;
            }
        setReport(report, itemId, folder, name);
        return true;
    } catch (const Error& e) {
        host_.showError(this, e.message());
        return false;
    }
}

// `itemId` 0 marks the layout as not yet stored, so its first save goes through `saveAs`.
void ReportDesigner::newReport(qint64 folderId)
{
    setReport(DesignDocument::blankReport(QStringLiteral("New Report")), 0, folderId, QString());
}

// After the document is reset, the view returns to the top left. If the Preview tab is showing, it
// is rebuilt so it shows the new layout.
void ReportDesigner::setReport(const Report& report, qint64 itemId, qint64 folderId, const QString& name)
{
    itemId_ = itemId;
    folderId_ = folderId;
    name_ = name;
    document_.reset(report);
    updateCaption();
    // From the top left of the page, not the middle the view would centre on.
    view_->horizontalScrollBar()->setValue(view_->horizontalScrollBar()->minimum());
    view_->verticalScrollBar()->setValue(view_->verticalScrollBar()->minimum());
    if (tabs_->currentWidget() == previewPage_)
        showPreview();
}

// If writing fails, the error is shown and the document stays modified, so the caption keeps its
// asterisk and `maySwitchAway` still refuses.
bool ReportDesigner::save()
{
    if (itemId_ <= 0)
        return saveAs();
    try {
        host_.store().saveLayout(itemId_, ReportJson::write(document_.report()));
    } catch (const Error& e) {
        host_.showError(this, e.message());
        return false;
    }
    document_.markSaved();
    updateCaption();
    emit saved(itemId_);
    return true;
}

// The dialog suggests a name that `freeReportName` derives from the current one. It repeats until
// a report is created or the user cancels, and on each `Error` it reopens with the typed text
// kept. Every success creates a new stored item; `itemId_` then refers to it and `name_` keeps the
// trimmed text.
bool ReportDesigner::saveAs()
{
    ReportExplorerModel explorer(host_.store());
    QInputDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Save As"));
    dialog.setLabelText(QStringLiteral("Report name:"));
    dialog.setTextValue(
        explorer.freeReportName(folderId_, name_.isEmpty() ? QStringLiteral("New Report") : name_));
    for (;;) {
        if (host_.runModal(dialog) != QDialog::Accepted)
            return false;
        try {
            const qint64 id =
                explorer.createReport(folderId_, dialog.textValue(), ReportJson::write(document_.report()));
            itemId_ = id;
            name_ = dialog.textValue().trimmed();
            break;
        } catch (const Error& e) {
            host_.showError(this, e.message()); // and let the user choose another name
        }
    }
    document_.markSaved();
    updateCaption();
    emit saved(itemId_);
    return true;
}

// An unmodified layout passes without a question. Yes returns the result of `save`, so a failed
// save or a cancelled Save As keeps the user where they are.
bool ReportDesigner::maySwitchAway()
{
    if (!document_.isModified())
        return true;
    const QString name = name_.isEmpty() ? QStringLiteral("New Report") : name_;
    switch (host_.ask(this, QStringLiteral("Save changes to \"%1\"?").arg(name), true)) {
    case DesignerHost::Choice::Yes:
        return save();
    case DesignerHost::Choice::No:
        return true;
    case DesignerHost::Choice::Cancel:
        break;
    }
    return false;
}

// Ignoring the event keeps the window open. Otherwise the size is recorded and the embedded
// preview is closed before the window hides.
void ReportDesigner::closeEvent(QCloseEvent* event)
{
    if (!maySwitchAway()) {
        event->ignore();
        return;
    }
    host_.setDesignerSize(size());
    if (preview_)
        preview_->close();
    event->accept();
}

// Only visible resizes are recorded, so sizes applied before the window is first shown are not
// stored.
void ReportDesigner::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (isVisible())
        host_.setDesignerSize(size());
}

// The transform is replaced rather than multiplied, so `zoom_` is the absolute scale. For example,
// 5.0 clamps to 4.0, and 1.5625 shows "Zoom 156%" for two seconds.
void ReportDesigner::setZoom(double zoom)
{
    zoom_ = std::clamp(zoom, 0.25, 4.0);
    view_->setTransform(QTransform::fromScale(zoom_, zoom_));
    hruler_->update();
    vruler_->update();
    statusBar()->showMessage(QStringLiteral("Zoom %1%").arg(qRound(zoom_ * 100)), 2000);
}

// The property panel is rebuilt so its lengths are shown in the new unit.
void ReportDesigner::setUnit(design::Unit unit)
{
    scene_->setUnit(unit);
    hruler_->setUnit(unit);
    vruler_->setUnit(unit);
    (unit == design::Unit::Inches ? inches_ : millimetres_)->setChecked(true);
    properties_->rebuild();
}

// Copies of the selected items; references that no longer resolve are skipped.
QList<Item> ReportDesigner::selectedItemValues() const
{
    QList<Item> items;
    for (const ItemRef& ref : scene_->selectedItems())
        if (const Item* item = itemAt(document_.report(), ref))
            items.append(*item);
    return items;
}

// Nothing selected leaves the clipboard unchanged. The items are stored in the detail band of an
// otherwise empty report, and the item labels go along as plain text for other applications.
void ReportDesigner::copySelection()
{
    const QList<Item> items = selectedItemValues();
    if (items.isEmpty())
        return;
    // The items travel as a layout of their own in the stored form.
    Report carrier;
    carrier.body.detail.items = items;
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(ItemsMime), ReportJson::write(carrier));
    QStringList texts;
    for (const Item& i : items)
        texts.append(itemLabel(i));
    data->setText(texts.join(QLatin1Char('\n')));
    QGuiApplication::clipboard()->setMimeData(data);
}

// The copy comes first, while the selection still exists. The macro makes the deletion a single
// undo step.
void ReportDesigner::cutSelection()
{
    copySelection();
    document_.undoStack()->beginMacro(QStringLiteral("Cut"));
    document_.deleteItems(scene_->selectedItems());
    document_.undoStack()->endMacro();
}

// Pasted items go into the current band, shifted by one grid step on both axes, e.g. x = 1000 with
// a step of 500 becomes 1500. The new items become the selection, and malformed clipboard data
// shows an error instead.
void ReportDesigner::paste()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasFormat(QString::fromLatin1(ItemsMime)))
        return;
    try {
        const Report carrier = ReportJson::read(data->data(QString::fromLatin1(ItemsMime)));
        QList<Item> items = carrier.body.detail.items;
        const BandRef band = scene_->currentBand();
        // Pasted beside the originals rather than on top of them.
        const Micrometres offset = design::gridStep(scene_->unit());
        for (Item& i : items) {
            i.x += offset;
            i.y += offset;
        }
        const QList<ItemRef> refs = document_.addItems(band, items);
        scene_->selectItems(refs);
    } catch (const Error& e) {
        host_.showError(this, e.message());
    }
}

void ReportDesigner::deleteSelection()
{
    document_.deleteItems(scene_->selectedItems());
}

// With the current band missing or empty, every item of every band is selected, in `bandsInOrder`
// order.
void ReportDesigner::selectAll()
{
    QList<ItemRef> refs;
    const BandRef band = scene_->currentBand();
    const Band* b = bandAt(document_.report(), band);
    // Everything of the report when the current band has nothing to select.
    if (b && !b->items.isEmpty()) {
        for (int i = 0; i < b->items.size(); ++i)
            refs.append({band, i});
    } else {
        for (const BandRef& ref : bandsInOrder(document_.report()))
            for (int i = 0; i < bandAt(document_.report(), ref)->items.size(); ++i)
                refs.append({ref, i});
    }
    scene_->selectItems(refs);
}

// The dialog shows lengths in the scene's unit, and the page setup is applied only when the dialog
// is accepted.
void ReportDesigner::pageSetup()
{
    PageSetupDialog dialog(document_.report().page, scene_->unit(), this);
    if (host_.runModal(dialog) == QDialog::Accepted)
        document_.setPageSetup(dialog.pageSetup());
}

// The window stays off screen, and it is deleted once control returns to the event loop.
void ReportDesigner::printReport()
{
    // The preview's own printing: the layout is run over the data and the print dialog follows.
    auto* printing =
        new PreviewWindow(document_.report(), host_.dataProvider(), host_.previewServices(), this);
    printing->setAttribute(Qt::WA_DontShowOnScreen);
    printing->printReport();
    printing->deleteLater();
}

// Any earlier preview is closed and deleted first. The window flag embeds the new one in the tab
// instead of opening it as a separate window.
void ReportDesigner::showPreview()
{
    if (preview_)
        preview_->close();
    delete preview_;
    auto* preview =
        new PreviewWindow(document_.report(), host_.dataProvider(), host_.previewServices(), previewPage_);
    preview->setWindowFlags(Qt::Widget);
    previewPage_->layout()->addWidget(preview);
    preview->show();
    preview_ = preview;
}

} // namespace dw::report
