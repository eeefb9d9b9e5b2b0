#pragma once

#include "ScanProtocol.h"

#include <QList>
#include <QString>

#include <memory>

namespace dw::scan {

class ArgList;
class DefinitionReceiver;

// The checker's state between DEF calls: the opening, the run's settings, the registered tables and
// the error text that GET hands out. No error ever leaves DEF; the first one is kept as the text.
class CheckerSession
{
public:
    static CheckerSession& instance();

    void define(const Arg* list, std::int32_t lastIndex) noexcept;
    void errorText(std::uint8_t* buffer, std::int32_t capacity) const noexcept;

private:
    struct Registration
    {
        DefinitionProvider provider;
        QString name;
    };

    void dispatch(const ArgList& list);
    void open(const ArgList& list);
    void settings(const ArgList& list);
    void registration(const ArgList& list);
    void run();
    void requireOpened() const;
    void setError(const QString& text);

    bool opened_ = false;
    bool haveSettings_ = false;
    bool running_ = false;
    QString directory_;
    ProgressCallback callback_ = nullptr;
    QList<Registration> registrations_;
    DefinitionReceiver* receiver_ = nullptr; // while a provider answers
    QString error_;
};

} // namespace dw::scan
