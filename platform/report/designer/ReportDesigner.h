#pragma once

#include "report/design/DesignDocument.h"
#include "report/designer/DesignUnits.h"

#include <QMainWindow>
#include <QPointer>

class QAction;
class QGraphicsView;
class QTabWidget;
class QTreeWidget;

namespace dw::report {

class DataPanel;
class DesignScene;
class DesignerHost;
class PreviewWindow;
class PropertyPanel;
class RulerWidget;

// The report designer: the Data, Design and Preview tabs over one layout of the repository. Every
// change goes through the document's undo stack; saving writes the layout back to its stored item.
class ReportDesigner : public QMainWindow
{
    Q_OBJECT
public:
    explicit ReportDesigner(DesignerHost& host, QWidget* parent = nullptr);
    ~ReportDesigner() override;

    DesignDocument& document() { return document_; }
    DesignScene& scene() { return *scene_; }
    QGraphicsView* view() const { return view_; }
    QTabWidget* tabs() const { return tabs_; }
    DataPanel* dataPanel() const { return data_; }
    qint64 itemId() const { return itemId_; }
    QString reportName() const { return name_; }

    // Shows a stored layout; false (with the error shown) when it cannot be read.
    bool openItem(qint64 itemId);
    // A new layout, saved into `folderId` when first saved.
    void newReport(qint64 folderId);
    void setReport(const Report& report, qint64 itemId, qint64 folderId, const QString& name);

    // Both true when the layout is in the repository afterwards.
    bool save();
    bool saveAs();
    // Asks about unsaved changes: false when the user cancels (or saving fails).
    bool maySwitchAway();

    void setZoom(double zoom);
    double zoom() const { return zoom_; }
    void setUnit(design::Unit unit);

    void copySelection();
    void cutSelection();
    void paste();
    void deleteSelection();
    void selectAll();
    void pageSetup();
    void printReport();
    void showPreview();

signals:
    // After the layout was written to the repository.
    void saved(qint64 itemId);
    // When the user asks to open another layout (File > Open): the explorer's business.
    void openRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildMenus();
    void buildToolbox();
    QWidget* buildDesignTab();
    void refreshFieldTree();
    void updateCaption();
    void updateBandActions();
    QList<Item> selectedItemValues() const;

    DesignerHost& host_;
    DesignDocument document_;
    DesignScene* scene_ = nullptr;
    QGraphicsView* view_ = nullptr;
    RulerWidget* hruler_ = nullptr;
    RulerWidget* vruler_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QTreeWidget* fieldTree_ = nullptr;
    PropertyPanel* properties_ = nullptr;
    DataPanel* data_ = nullptr;
    QWidget* previewPage_ = nullptr;
    QPointer<PreviewWindow> preview_;
    QList<QAction*> toolActions_;
    QList<QPair<QAction*, BandSlot>> bandActions_;
    QAction* inches_ = nullptr;
    QAction* millimetres_ = nullptr;
    qint64 itemId_ = 0;
    qint64 folderId_ = 0;
    QString name_;
    double zoom_ = 1.0;
};

} // namespace dw::report
