#pragma once

#include "report/design/BandRef.h"
#include "report/model/Report.h"

#include <QObject>
#include <QRect>
#include <QUndoStack>

#include <functional>

namespace dw::report {

// The layout being designed and its one undo stack. Every change of the designer is a command on
// this stack, and the commands change nothing but the report held here; the canvas, the panels and
// the data tree are views that redraw themselves on changed(). Usable without any window.
class DesignDocument : public QObject
{
    Q_OBJECT
public:
    explicit DesignDocument(QObject* parent = nullptr);

    const Report& report() const { return report_; }
    QUndoStack* undoStack() { return &stack_; }

    // Starts over with `report`: no history, nothing to save.
    void reset(const Report& report);
    // A new layout on the default page: a page header, the detail band and a page footer.
    static Report blankReport(const QString& name);

    bool isModified() const { return !stack_.isClean(); }
    void markSaved() { stack_.setClean(); }

    // ---- commands: each is one step of the undo stack ----
    // `text` names the step in the Edit menu ("Undo Move"). Commands with the same `mergeKey`
    // that follow one another become one step (a run of arrow-key nudges); -1 never merges.
    void change(const QString& text, const std::function<void(Report&)>& edit, int mergeKey = -1);

    ItemRef addItem(const BandRef& band, const Item& item);
    QList<ItemRef> addItems(const BandRef& band, const QList<Item>& items);
    // Moves the items by the distance; `nudge` runs of the same selection merge into one step.
    void moveItems(const QList<ItemRef>& items, Micrometres dx, Micrometres dy, bool nudge = false);
    // Moves an item to another band, keeping its place on the page as far as the band allows.
    ItemRef moveItemToBand(const ItemRef& item, const BandRef& band, Micrometres x, Micrometres y);
    void setGeometry(const ItemRef& item, const QRect& box);
    void changeItem(const ItemRef& ref, const Item& item, const QString& text = QStringLiteral("Change"));
    void deleteItems(QList<ItemRef> items);
    void alignItems(const QList<ItemRef>& items, Qt::Alignment how);
    // Spreads three or more items evenly between the outermost ones.
    void distributeItems(const QList<ItemRef>& items, Qt::Orientation direction);

    void changeBand(const BandRef& ref, const Band& band);
    void setBandPresent(BandSlot slot,
                        bool present); // title, page header, column header, summary, page footer
    // A group on `field` of the section with a header and a footer band; its index.
    int addGroup(const QList<int>& section, const QString& field);
    void changeGroup(const QList<int>& section, int group, const Group& value);
    void removeGroup(const QList<int>& section, int group);

    void setPageSetup(const PageSetup& page);
    void setDatasets(const QList<DatasetSpec>& datasets);
    // The dataset whose rows the body's detail band prints.
    void setBodyDataset(const QString& name);
    // A detail section under `section` printing the rows of `dataset`; its path.
    QList<int> addSubsection(const QList<int>& section, const QString& dataset);

signals:
    // After every change, undo and redo, and after reset().
    void changed();

private:
    class Snapshot;
    void setReport(const Report& report);

    Report report_;
    QUndoStack stack_;
};

} // namespace dw::report
