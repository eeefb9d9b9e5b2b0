#pragma once

#include "engine/TableDef.h"

namespace dw::scan {

class ArgList;

// Collects the entries a definition provider sends for one table (one header, its fields in physical
// order, its indexes) and turns them into a checked table definition.
class DefinitionReceiver
{
public:
    explicit DefinitionReceiver(const QString& registeredName) : registeredName_(registeredName) {}

    void header(const ArgList& list);
    void field(const ArgList& list);
    void index(const ArgList& list);

    // The definition as received; refuses one that is incomplete or contradicts itself.
    TableDef finish() const;

private:
    [[noreturn]] void fail(const QString& problem) const;

    QString registeredName_;
    bool haveHeader_ = false;
    int expectedFields_ = 0;
    int expectedIndexes_ = 0;
    TableDef def_;
};

} // namespace dw::scan
