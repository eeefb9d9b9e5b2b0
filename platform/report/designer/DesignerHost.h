#pragma once

#include "report/design/DataDictionary.h"
#include "report/design/ReportStore.h"
#include "report/layout/ReportData.h"

#include <QSize>
#include <QString>

#include <memory>

class QDialog;
class QWidget;

namespace dw::report {

class PreviewServices;

// What the explorer and the designer ask of the program around them: questions and messages (which
// the program shows through its own dialogs and tests answer from a script), the repository, the
// dictionary, the data, and the designer's manual.
class DesignerHost
{
public:
    enum class Choice { Yes, No, Cancel };

    virtual ~DesignerHost() = default;

    // Yes/No, or Yes/No/Cancel when `withCancel`.
    virtual Choice ask(QWidget* parent, const QString& text, bool withCancel) = 0;
    virtual void showError(QWidget* parent, const QString& text) = 0;
    virtual int runModal(QDialog& dialog) = 0;

    virtual ReportStore& store() = 0;
    virtual DataDictionary& dictionary() = 0;
    virtual std::shared_ptr<ReportDataProvider> dataProvider() = 0;
    virtual PreviewServices& previewServices() = 0;
    virtual void openManual() = 0;

    // The designer's size, kept from one opening to the next.
    virtual QSize designerSize() const { return size_; }
    virtual void setDesignerSize(const QSize& size) { size_ = size; }

private:
    QSize size_{600, 400};
};

} // namespace dw::report
