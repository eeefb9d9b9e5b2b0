/*
 * Holds the fixed name masks: those a backup archives, the journal patterns every archive and
 * stage call excludes, and the restore window's groups. Each group ties a check box to a mask and
 * a column. Each list is a function-local static, built on the first call and returned by
 * reference, so every caller reads the same object. The order of restoreGroups sets both the order
 * in which the restore window creates its check boxes and the indexes it later uses to find them.
 * keepsItsState picks two of those entries out by box name.
 */
#include "BackupMasks.h"

namespace dwbackup {

const QStringList& backupMasks()
{
    // The order of this list is the order in which backUpTables archives. The single mask "rb*.*"
    // covers the five rb tables that restoreGroups lists one by one.
    static const QStringList masks{
        QStringLiteral("account.*"),  QStringLiteral("addr*.*"),    QStringLiteral("books.*"),
        QStringLiteral("category.*"), QStringLiteral("cbook*.*"),   QStringLiteral("condition.*"),
        QStringLiteral("coupon.*"),   QStringLiteral("homeinv*.*"), QStringLiteral("mfgr.*"),
        QStringLiteral("MR*.*"),      QStringLiteral("music.*"),    QStringLiteral("options.*"),
        QStringLiteral("rb*.*"),      QStringLiteral("rooms.*"),    QStringLiteral("source.*"),
        QStringLiteral("status.*"),   QStringLiteral("veh*.*"),     QStringLiteral("warranty.*"),
        QStringLiteral("Artist.*"),   QStringLiteral("Genre.*"),    QStringLiteral("BookType.*"),
        QStringLiteral("Media.*"),
    };
    return masks;
}

const QStringList& journalMasks()
{
    // "-mj…" are the super-journals of commits that span several table files.
    static const QStringList masks{QStringLiteral("*-journal"), QStringLiteral("*-wal"),
                                   QStringLiteral("*-shm"), QStringLiteral("*-mj*")};
    return masks;
}

const QList<RestoreGroup>& restoreGroups()
{
    // An entry's position is the index of its check box in TfmRestore::boxes_, because the window
    // appends the boxes in this order. Inserting an entry anywhere keeps the pairing, since both
    // sides read this one list. column must stay between 1 and 3, because the window indexes a
    // three-element array with column - 1.
    static const QList<RestoreGroup> groups{
        {QStringLiteral("cbAccounts"), QStringLiteral("Accounts"), QStringLiteral("account.*"), 1},
        {QStringLiteral("cbAddress"), QStringLiteral("Name/Address"), QStringLiteral("addr.*"), 1},
        {QStringLiteral("cbBooks"), QStringLiteral("Books"), QStringLiteral("books.*"), 1},
        {QStringLiteral("cbCbook"), QStringLiteral("Cook Book"), QStringLiteral("cbook*.*"), 1},
        {QStringLiteral("cbCoupon"), QStringLiteral("Coupon"), QStringLiteral("coupon.*"), 1},
        {QStringLiteral("cbInventory"), QStringLiteral("Inventory"), QStringLiteral("homeinv*.*"), 1},
        {QStringLiteral("cbMedRecords"), QStringLiteral("Medical Records"), QStringLiteral("MR*.*"), 1},
        {QStringLiteral("cbMusic"), QStringLiteral("Music"), QStringLiteral("music.*"), 2},
        {QStringLiteral("cbOptions"), QStringLiteral("Options"), QStringLiteral("options.*"), 2},
        {QStringLiteral("cbVehicle"), QStringLiteral("Vehicle"), QStringLiteral("veh*.*"), 2},
        {QStringLiteral("cbrbField"), QStringLiteral("rbField"), QStringLiteral("rbfield.*"), 2},
        {QStringLiteral("cbrbFolder"), QStringLiteral("rbFolder"), QStringLiteral("RBFolder.*"), 2},
        {QStringLiteral("cbrbItem"), QStringLiteral("rbItem"), QStringLiteral("rbItem.*"), 2},
        {QStringLiteral("cbrbJoin"), QStringLiteral("rbJoin"), QStringLiteral("rbJoin.*"), 2},
        {QStringLiteral("cbrbTable"), QStringLiteral("rbTable"), QStringLiteral("rbTable.*"), 2},
        {QStringLiteral("cbCategory"), QStringLiteral("Category"), QStringLiteral("category.*"), 3},
        {QStringLiteral("cbCondition"), QStringLiteral("Condition"), QStringLiteral("condition.*"), 3},
        {QStringLiteral("cbMfgr"), QStringLiteral("Manufacturer"), QStringLiteral("mfgr.*"), 3},
        {QStringLiteral("cbMedia"), QStringLiteral("Media"), QStringLiteral("Media.*"), 3},
        {QStringLiteral("cbRooms"), QStringLiteral("Rooms"), QStringLiteral("rooms.*"), 3},
        {QStringLiteral("cbSource"), QStringLiteral("Source"), QStringLiteral("source.*"), 3},
        {QStringLiteral("cbStatus"), QStringLiteral("Status"), QStringLiteral("status.*"), 3},
        {QStringLiteral("cbWarranty"), QStringLiteral("Warranty"), QStringLiteral("warranty.*"), 3},
        {QStringLiteral("cbArtist"), QStringLiteral("Artist"), QStringLiteral("artist.*"), 3},
        {QStringLiteral("cbGenre"), QStringLiteral("Genre"), QStringLiteral("genre.*"), 3},
        {QStringLiteral("cbBookType"), QStringLiteral("Book Type"), QStringLiteral("booktype.*"), 3},
    };
    return groups;
}

bool keepsItsState(const RestoreGroup& group)
{
    // The match is by object name, so renaming either box in the list above takes it out of this
    // set without any error.
    return group.box == QLatin1String("cbOptions") || group.box == QLatin1String("cbVehicle");
}

} // namespace dwbackup
