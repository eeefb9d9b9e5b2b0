#pragma once

#include <QString>

namespace dw {

// Lets programs that write the same table take turns. SQLite only lets a waiting program look again
// now and then, and a program that posts without pause takes the lock again right after its commit,
// so the waiting one would hardly ever get in. Here a program that waits for the table's lock notes
// so, each time it looks again, in a small file beside the table's access mark; a program that has
// just committed and finds a fresh note pauses until the note stops being renewed (the waiting one
// got in) or a short bound has passed. The marks live in the data directory's lock folder, which no
// backup takes.
class TurnMarker
{
public:
    // The marker of the table file `fileName` in `directory`; a marker that cannot be set up does
    // nothing (waiting then works as without it, only less evenly).
    TurnMarker(const QString& directory, const QString& fileName);
    ~TurnMarker();
    TurnMarker(const TurnMarker&) = delete;
    TurnMarker& operator=(const TurnMarker&) = delete;

    void noteWaiting();
    void giveWay();

private:
    int fd_ = -1;
};

} // namespace dw
