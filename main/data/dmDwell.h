#pragma once

#include <QList>
#include <QObject>
#include <QString>

namespace dw {
class DataSource;
class Field;
class Table;
} // namespace dw

// The data module: the one owner of the thirty tables, their data sources and field objects. Every
// window binds to these data sources and calls these tables; none opens a schema table itself. Its
// table hooks hand out record numbers, set the defaults of new rows and keep derived fields.
class TdataMod : public QObject
{
    Q_OBJECT
public:
    // Builds the tables closed; DataModuleCreate opens them.
    explicit TdataMod(const QString& programDirectory, QObject* parent = nullptr);
    ~TdataMod() override;

    // Registers the alias "dw" on the first run (and says so), points it and every table at the
    // program directory and opens the tables in their opening order. An error opening a table stops
    // here, leaving the tables after it closed.
    void DataModuleCreate();

    QString programDirectory() const { return programDirectory_; }
    const QList<dw::Table*>& openingOrder() const { return openingOrder_; }
    dw::Table* tableByFileName(const QString& fileName) const;
    // A field object by its name: table component and field, e.g. "tbHomeInvInvID".
    dw::Field* field(const QString& objectName) const;

    dw::Table *tbOptions, *tbCategory, *tbRoom, *tbStatus, *tbMfgr, *tbPlace, *tbCondition, *tbWarranty,
        *tbMedia, *tbGenre, *tbArtist, *tbBookType, *tbHomeInv, *tbHomeInvMaint, *tbHomeInvPic, *tbVehicle,
        *tbVehHist, *tbBooks, *tbMusic, *tbCoupon, *tbAccount, *tbAddr, *tbAddrCard, *tbMRBase, *tbMRDoctors,
        *tbMREmerContact, *tbMRMeds, *tbMRHistory, *tbCbook, *tbCbooki;

    dw::DataSource *dsOptions, *dsCategory, *dsRoom, *dsStatus, *dsMfgr, *dsPlace, *dsCondition, *dsWarranty,
        *dsMedia, *dsGenre, *dsArtist, *dsBookType, *dsHomeInv, *dsHomeInvMaint, *dsHomeInvPic, *dsVehicle,
        *dsVehHist, *dsBooks, *dsMusic, *dsCoupon, *dsAccounts, *dsAddr, *dsAddrCard, *dsMRBase, *dsMRDoctors,
        *dsMREmerContact, *dsMRMeds, *dsMRHistory, *dsCbook, *dsCbooki;

    // Placeholders that mark a recipe or ingredient whose number the after-post hook still assigns.
    static constexpr double NewRecipeId = 99999999;
    static constexpr double NewIngredientNo = 9999;

    void tbHomeInvNewRecord(dw::Table& table);
    void tbVehHistNewRecord(dw::Table& table);
    void tbAddrNewRecord(dw::Table& table);
    void tbCouponNewRecord(dw::Table& table);
    void tbCategoryNewRecord(dw::Table& table);
    void tbAddrCardNewRecord(dw::Table& table);
    void tbCbookNewRecord(dw::Table& table);
    void tbCbookiNewRecord(dw::Table& table);
    void tbHomeInvBeforePost(dw::Table& table);
    void tbAccountBeforePost(dw::Table& table);
    void tbAddrBeforePost(dw::Table& table);
    void tbMRMedsBeforePost(dw::Table& table);
    void tbCbookAfterPost(dw::Table& table);
    void tbCbookiAfterPost(dw::Table& table);

    static constexpr const char* AliasName = "dw";
    static constexpr const char* AliasAddedMessage = "BDE Alias Added";

private:
    dw::Table* makeTable(const char* component, const char* fileName, dw::DataSource** source,
                         const char* sourceName, const char* order);
    void configureFields();
    void connectHooks();
    // Takes the next number from an Options counter for a new row: edit, count, post at once.
    void takeNumber(dw::Table& row, const char* counter, const char* numberField);

    // Set while a hook posts its own renumbering, so that a number that happens to equal the
    // placeholder is kept instead of being renumbered again without end.
    bool renumberingRecipe_ = false;
    bool renumberingIngredient_ = false;

    QString programDirectory_;
    QList<dw::Table*> openingOrder_;
    QList<dw::Table*> tables_;
};

// The one data module of the program, created at start-up.
extern TdataMod* dataMod;
