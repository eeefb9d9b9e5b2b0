/*
 * Holds one process-wide session that receives every DEF call, routes it by the tag and value of
 * its first element, and keeps the first error as the text GET returns. The expected order is the
 * opening, then settings and registrations, then the run command. During the run each registered
 * provider calls back into DEF with header, field and index entries, which go to the receiver set
 * up for that table. Errors never escape define(); they become the session's error text, which
 * run() and GET consult.
 */
#include "CheckerSession.h"

#include "ArgList.h"
#include "CheckRun.h"
#include "DefinitionReceiver.h"
#include "base/Error.h"

#include <exception>

namespace dw::scan {

CheckerSession& CheckerSession::instance()
{
    // A function-local static, created on the first DEF or GET call and shared by both.
    static CheckerSession session;
    return session;
}

void CheckerSession::setError(const QString& text)
{
    // Only the first error is kept; later ones are dropped, so the text names what failed first.
    if (error_.isEmpty())
        error_ = text;
}

void CheckerSession::define(const Arg* list, std::int32_t lastIndex) noexcept
{
    try {
        dispatch(ArgList(list, lastIndex));
    } catch (const Error& e) {
        setError(e.message());
    } catch (const std::exception& e) {
        setError(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        setError(QStringLiteral("The structure checker failed."));
    }
}

void CheckerSession::errorText(std::uint8_t* buffer, std::int32_t capacity) const noexcept
{
    if (!buffer || capacity < 0)
        return;
    // The text is cut to the capacity and to 255 bytes, because its length must fit the leading
    // byte; for example, capacity 100 and a 300-byte text give a length byte of 100 followed by
    // 100 bytes.
    const QByteArray text = error_.toLocal8Bit().left(qMin<qsizetype>(capacity, 255));
    buffer[0] = std::uint8_t(text.size());
    std::memcpy(buffer + 1, text.constData(), std::size_t(text.size()));
}

void CheckerSession::dispatch(const ArgList& list)
{
    const Tag first = list.tag(0);
    if (first == Tag::Integer) {
        const std::int32_t command = list.integer(0);
        // Definition entries are accepted even while running, because providers send them from
        // inside run().
        if (command == HeaderEntry || command == FieldEntry || command == IndexEntry) {
            if (!receiver_)
                throw Error(QStringLiteral("A table definition entry came outside a definition provider."));
            if (command == HeaderEntry)
                receiver_->header(list);
            else if (command == FieldEntry)
                receiver_->field(list);
            else
                receiver_->index(list);
            return;
        }
        // Other commands are refused while running, so a provider cannot reopen the session or
        // start a nested run.
        if (running_)
            throw Error(QStringLiteral("Command %1 came while the check was running.").arg(command));
        if (command == OpeningCommand)
            open(list);
        else if (command == RunCommand)
            run();
        else
            throw Error(QStringLiteral("Unknown command %1.").arg(command));
        return;
    }
    if (running_)
        throw Error(QStringLiteral("A command came while the check was running."));
    // A first element that is a boolean marks the settings; an address marks a registration.
    if (first == Tag::Boolean)
        settings(list);
    else if (first == Tag::Address)
        registration(list);
    else
        throw Error(QStringLiteral("Unknown command."));
}

void CheckerSession::open(const ArgList& list)
{
    list.requireSize(2, "opening");
    // The checker works on the table files themselves; the session only shows that the program's
    // engine is ready.
    list.address(1);
    *this = CheckerSession();
    opened_ = true;
}

void CheckerSession::requireOpened() const
{
    if (!opened_)
        throw Error(QStringLiteral("The structure checker was not opened."));
}

void CheckerSession::settings(const ArgList& list)
{
    requireOpened();
    list.requireSize(3, "settings");
    list.boolean(0); // the option is kept for callers that pass one; the check does not depend on it
    directory_ = list.countedText(1);
    // address() has already refused a null pointer, so callback_ is never null once the settings
    // are accepted.
    callback_ = reinterpret_cast<ProgressCallback>(const_cast<void*>(list.address(2)));
    if (directory_.isEmpty())
        throw Error(QStringLiteral("No data directory was given to the structure checker."));
    haveSettings_ = true;
}

void CheckerSession::registration(const ArgList& list)
{
    requireOpened();
    list.requireSize(2, "registration");
    const auto provider = reinterpret_cast<DefinitionProvider>(const_cast<void*>(list.address(0)));
    const QString name = list.shortString(1);
    if (name.trimmed().isEmpty())
        throw Error(QStringLiteral("A table was registered without a name."));
    // Names are compared ignoring case, so "Stock" and "STOCK" count as the same table.
    for (const Registration& r : registrations_)
        if (r.name.compare(name, Qt::CaseInsensitive) == 0)
            throw Error(QStringLiteral("Table %1 was registered twice.").arg(name));
    registrations_.append({provider, name});
}

void CheckerSession::run()
{
    requireOpened();
    if (!haveSettings_)
        throw Error(QStringLiteral("The structure checker got no settings before the run."));
    // When an earlier command failed, the run does not start, and GET reports that failure.
    if (!error_.isEmpty())
        return; // a command before failed; the text says why
    running_ = true;
    // Restores running_ and clears receiver_ whenever run() leaves, including by an exception, so
    // later DEF calls are accepted again.
    struct Reset
    {
        CheckerSession& s;
        ~Reset()
        {
            s.running_ = false;
            s.receiver_ = nullptr;
        }
    } reset{*this};

    QList<CheckRun::Table> tables;
    for (const Registration& r : registrations_)
        tables.append({r.name, [this, r]() {
                           DefinitionReceiver receiver(r.name);
                           // The provider's entries come back through DEF to dispatch(), which
                           // passes them to this receiver. The pointer must be cleared before the
                           // local receiver goes out of scope.
                           receiver_ = &receiver;
                           r.provider();
                           receiver_ = nullptr;
                           // define() catches a refused entry, so its only trace is error_, which
                           // was empty when the run started.
                           if (!error_.isEmpty()) // an entry of this definition was refused
                               throw DefinitionError(error_);
                           try {
                               return receiver.finish();
                           } catch (const Error& e) {
                               // The error is wrapped as a DefinitionError so that CheckRun stops
                               // the whole run instead of moving on to the next table.
                               throw DefinitionError(e.message());
                           }
                       }});
    CheckRun check(directory_, callback_);
    const QString problems = check.run(tables);
    if (!problems.isEmpty())
        setError(problems);
}

} // namespace dw::scan
