#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Small services that many windows share: the reachability check, the stamp from which record and hyperlink keys
// are made, and the folder in which the next file dialogue starts.
namespace MyStaticBasisTools {

// -1: no network connection. Otherwise 1, or with reliable set, 1 when one ping to the reachability address was
// answered and 0 when not. Blocks at most 2.5 seconds with reliable set, not at all without.
int WANCheck(bool reliable);

// Puts another answer in place of the system's reachability check, so that tests never depend on this machine's
// network; an empty function restores the real check.
void SetWANCheck(std::function<int(bool reliable)> check);

// The address that the reliable check pings: "ReachabilityAddress" under "[Network]" in the program folder's
// "Burrowkeep.ini", else the factory value.
QString ReachabilityAddress();

// The arguments of the ping tool for one echo request to address, or an empty list when address is neither an IP
// address nor a host name (so that nothing else, such as an option, can reach the tool).
QStringList PingArguments(const QString& address);

// compact/randomOnly/addMicroseconds as follows: randomOnly gives eight random digits (10000000 to 99999999);
// otherwise the local date-time "yyyy-MM-dd HH:mm:ss", " ... " and the eight digits, or with compact the same as one
// run of 22 digits. addMicroseconds appends the digits of a microsecond counter that never repeats within a run.
QString UniqueStamp(bool compact, bool randomOnly, bool addMicroseconds);

// The native path of the folder in which a file dialogue starts: the remembered one while it is an existing folder,
// else the first existing one of the Desktop, the documents folder and the home folder.
QString LastFolderGet();

// Remembers the folder of path (a folder, or a file whose folder is taken). Empty or missing: nothing changes and
// the answer is false.
bool LastFolderSet(const QString& path);

} // namespace MyStaticBasisTools
