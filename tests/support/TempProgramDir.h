#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

class TdataMod;

namespace dw::test {

// A program directory of its own for one test: the thirty tables, an engine configuration file that
// no other test or user shares, and optionally the data module opened over them.
class TempProgramDir
{
public:
    explicit TempProgramDir(bool createTables = true);
    ~TempProgramDir();

    QString path() const; // ends in a separator
    QString filePath(const QString& name) const;
    QString engineConfigPath() const;

    // Registers the engine alias of the data module over this directory, quietly, as an earlier run
    // of the program would have done.
    void registerAlias();
    // Creates the data module, runs DataModuleCreate (the alias is registered quietly beforehand)
    // and makes it the program's `dataMod`.
    TdataMod& openDataModule();
    TdataMod* dataModule() const { return module_.get(); }
    void closeDataModule();

private:
    QTemporaryDir dir_;
    QByteArray previousConfig_;
    std::unique_ptr<TdataMod> module_;
};

} // namespace dw::test
