#pragma once

#include <QFrame>
#include <QImage>

namespace dw {

class DataSource;
class Field;
class FieldLink;

// Shows the picture stored in a blob field of the current row: scaled down to fit when it is larger
// than the view, keeping its aspect ratio (each side to the nearest pixel), centred, never enlarged;
// the rest of the view has the view's background colour. A picture that cannot be decoded shows
// nothing.
class PictureView : public QFrame
{
    Q_OBJECT
public:
    explicit PictureView(QWidget* parent = nullptr);

    void setDataSource(DataSource* source);
    DataSource* dataSource() const;
    void setDataField(const QString& name);
    QString dataField() const;

    const QImage& image() const { return image_; }
    bool hasPicture() const { return !image_.isNull(); }
    // Where a picture of this size is drawn inside the area.
    static QRect placement(const QSize& picture, const QRect& area);
    QRect pictureRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showField();

    FieldLink* link_;
    QImage image_;
};

} // namespace dw
