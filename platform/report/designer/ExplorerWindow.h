#pragma once

#include "report/design/ReportExplorerModel.h"
#include "report/designer/ReportDesigner.h"
#include "report/model/Report.h"

#include <QDialog>
#include <QPointer>

class QAction;
class QTreeWidget;
class QTreeWidgetItem;

namespace dw::report {

class DesignerHost;

// The report explorer: the folder tree of the repository on the left (with the recycle bin), the
// reports of the chosen folder on the right. Reports open in the designer; the explorer previews
// and prints them, and moves them between folders by dragging.
class ExplorerWindow : public QDialog
{
    Q_OBJECT
public:
    static constexpr qint64 RecycleBin = -1;

    explicit ExplorerWindow(DesignerHost& host, QWidget* parent = nullptr);
    ~ExplorerWindow() override;

    ReportExplorerModel& model() { return model_; }
    QTreeWidget* folderTree() const { return folders_; }
    QTreeWidget* reportList() const { return reports_; }
    qint64 currentFolder() const;
    qint64 currentReport() const; // 0: none
    void selectFolder(qint64 folderId);
    void selectReport(qint64 itemId);
    void refresh();

    void newFolder();
    void newReport();
    void renameSelected();
    void deleteSelected();
    void deleteSelectedReport();
    void deleteSelectedFolder(); // only an empty one, after a question
    void restoreSelected();
    void designSelected();
    void previewSelected();
    void printSelected();
    // The designer window, once a report has been opened in it.
    ReportDesigner* designer() const { return designer_; }
    ReportDesigner* openDesigner(qint64 itemId, bool blank = false);
    // The drop of report `itemId` onto folder `folderId`.
    bool moveReport(qint64 itemId, qint64 folderId);

private:
    void fillFolders();
    void fillReports();
    void updateActions();
    void itemRenamed(QTreeWidgetItem* item, int column, bool folder);
    bool guarded(const std::function<void()>& work);
    std::optional<Report> selectedLayout();

    DesignerHost& host_;
    ReportExplorerModel model_;
    QTreeWidget* folders_ = nullptr;
    QTreeWidget* reports_ = nullptr;
    QAction* restore_ = nullptr;
    QList<QAction*> reportActions_;
    QPointer<ReportDesigner> designer_;
    bool filling_ = false;
};

} // namespace dw::report
