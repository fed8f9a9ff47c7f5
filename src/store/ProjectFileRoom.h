#pragma once

#include <QString>

// Free room for rewriting a project file as a whole: a copy under a new key beside it, or the journal that a VACUUM
// fills with the old pages. Asked before such work starts, so that a disk without the room refuses it with a note
// rather than in the middle; the work itself must still end whole when the disk fills anyway.
namespace ProjectFileRoom {

struct Check
{
    qint64 Needed = 0;
    qint64 Available = 0;
    bool Enough() const { return Available >= Needed; }
};

// The room that rewriting the project at projectPath needs in its folder, and the room there is now.
Check ForRewrite(const QString& projectPath);

// A size for a note ("12.4 MB"), in the system's language.
QString SizeText(qint64 bytes);

} // namespace ProjectFileRoom
