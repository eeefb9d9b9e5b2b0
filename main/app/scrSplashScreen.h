#pragma once

#include <QImage>
#include <QWidget>

#include <memory>

class AliasDatabase;
class QLabel;
class QLineEdit;

// The splash window of DWELL. Its creation handler compares the program's version with the one that
// `version.txt` (in the current directory) records and, when they differ, runs the table structure
// check and records the new version.
class TfmSplashScreen : public QWidget
{
    Q_OBJECT
public:
    // `programDirectory`: where the tables are when the alias "DW" is not yet defined.
    explicit TfmSplashScreen(const QString& programDirectory, QWidget* parent = nullptr);
    ~TfmSplashScreen() override;

    QLabel* Image1;
    QLabel* Image2;
    QLabel* Label1;
    QLineEdit* programversion;
    std::unique_ptr<AliasDatabase> Database1;

    // The splash picture, drawn here so that the program needs no picture file.
    static QImage picture(int size);

    static constexpr const char* VersionFile = "version.txt";
    static constexpr const char* RestructuredMessage = "Tables Restructured";

public slots:
    void FormCreate();

private:
    QString tablesDirectory();
    void recordVersion();

    QString programDirectory_;
};

// The splash window while the program starts; null before and after.
extern TfmSplashScreen* fmSplashScreen;
