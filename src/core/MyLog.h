#pragma once

#include <QFile>
#include <QString>
#include <functional>
#include <memory>

// The application log: "AppLog.dat" in the System folder, one line per entry ("date-time | level | message"), with
// three older generations "AppLog1.dat" to "AppLog3.dat" that the start-up rotation shifts. Every entry is its own
// open-write-close, so a line is in the file when WriteEntry returns and nothing is lost on a crash.
namespace MyLog {

// Appends one entry. With showError set, the message is afterwards handed to the error presenter (the software
// error window), also when the log itself could not be written, so that the error still reaches the user.
// Never throws; returns false when the entry could not be written (the failure also goes to Qt's warning output).
bool WriteEntry(const QString& level, const QString& message, bool showError = false);

// Creates the System folder and any missing generation, then shifts the generations when "AppLog.dat" has grown
// beyond RotationThreshold bytes. Returns false when the folder or a log file could not be created.
bool Rotate();

// The log file of a generation (0 to 3; any other number means 0), opened for reading as UTF-8 text, or nullptr
// when it is missing or unreadable. The caller owns and closes it.
std::unique_ptr<QFile> OpenLogFile(int generation);

// The path of a generation's file, with the same mapping as OpenLogFile.
QString LogFilePath(int generation);

// Who shows an entry written with showError. The program registers the software error window at start-up; without
// one nothing is shown. Entries written from a worker thread reach the presenter on the application's thread.
void SetErrorPresenter(std::function<void(const QString&)> presenter);
// Shows message (may be empty: the presenter's default text) through the presenter, without writing an entry.
void PresentError(const QString& message);

// "AppLog.dat" is rotated at start-up only when it is strictly larger than this.
inline constexpr qint64 RotationThreshold = 102400;

} // namespace MyLog
