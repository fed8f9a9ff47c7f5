// The whole-process half of the benchmark: the program's own start-up path in a fresh process, timed to the first
// drawing of the start window, or followed by opening a project as a path on the command line would, to report the
// process's peak memory once the project window's record list has been drawn.
//
//   bwk_bench_process startup <program folder>
//   bwk_bench_process first-text <program folder> <project file>
//   bwk_bench_process open <program folder> <project file>
//   bwk_bench_process export <program folder> <project file> <output folder> <format: rtf or txt>
//
// It prints "shown <CLOCK_MONOTONIC ns>" (startup), "drawn <CLOCK_MONOTONIC ns>" (first-text: the paint round in
// which the project window had drawn both its record list and text in its record editor is over; also
// "text-chars <n>" and "selected <n>", what the editor showed and how many records were selected then) or
// "rows <n>" (open; export also "exported <bytes>" after exporting every record in the given format), and
// "peak-kb <kB>" (its peak resident memory), on standard output.

#include "PaintWatcher.h"
#include "TimedBackups.h"
#include "app/ProgramParts.h"
#include "app/ProgramStart.h"
#include "core/App.h"
#include "output/OutputOptionKeys.h"
#include "platform/ModalSeam.h"
#include "projecttasks/output/ProjectTasksOutput.h"
#include "projectwindow/MyTextArea.h"
#include "projectwindow/WProjectView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>
#include <ctime>

namespace {

qint64 MonotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<qint64>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The peak resident set of this process. VmHWM rather than getrusage's ru_maxrss: Linux carries ru_maxrss over
// from the process that forked this one, so a large parent would show as this process's peak.
long PeakResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmHWM:")) {
                return line.mid(6).trimmed().split(' ').value(0).toLong();
            }
        }
    }
    return -1;
}

void Finish(App& app, int code)
{
    std::fflush(stdout);
    app.Event_Close();
    QCoreApplication::exit(code);
}

} // namespace

int main(int argc, char** argv)
{
    const QString mode = argc > 2 ? QString::fromLocal8Bit(argv[1]) : QString();
    const bool withProject = mode == QLatin1String("open") || mode == QLatin1String("first-text");
    if ((mode != QLatin1String("startup") || argc != 3) && (!withProject || argc != 4) &&
        (mode != QLatin1String("export") || argc != 6)) {
        std::fprintf(stderr, "usage: bwk_bench_process startup <program folder> | first-text <program folder> "
                             "<project> | open <program folder> <project> | export <program folder> <project> "
                             "<output folder> <rtf or txt>\n");
        return 2;
    }
    const QString outputFolder = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QString();
    const QString exportFormat = argc > 5 ? QString::fromLocal8Bit(argv[5]) : QString();
    const QString programFolder = QString::fromLocal8Bit(argv[2]);
    const QString projectPath = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();

    // The program's start-up path as main() runs it; only the program folder is given instead of taken from the
    // program file's place, and the project (if any) is passed on as the one document instead of the process's
    // own arguments.
    int appArgc = 1;
    App app(appArgc, argv, programFolder);
    ProgramParts::Register();
    // Nothing may wait for an answer in a measurement: an unexpected dialogue is rejected instead of blocking.
    ModalSeam::SetScripted(true);
    // An export of every record takes far longer than starting or opening, all the more on a busy machine.
    QTimer::singleShot(mode == QLatin1String("export") ? 150000 : 30000, &app, [&app] {
        std::fprintf(stderr, "timed out\n");
        Finish(app, 3);
    });

    if (mode == QLatin1String("startup")) {
        PaintWatcher watcher([](const QWidget& widget) { return widget.window()->inherits("WMain"); },
                             [&app] {
                                 // Once the paint round that drew the start window is over.
                                 QTimer::singleShot(0, &app, [&app] {
                                     const qint64 shown = MonotonicNanoseconds();
                                     std::printf("shown %lld\npeak-kb %ld\n", static_cast<long long>(shown),
                                                 PeakResidentKb());
                                     Finish(app, 0);
                                 });
                             });
        ProgramStart::Begin(app, {});
        TimedBackups::TurnOff(app);
        return app.exec();
    }

    if (mode == QLatin1String("first-text")) {
        // What the user sees first of the opened project: the record list and whatever the record editor shows by
        // itself, drawn in the same paint round or one after the other.
        const auto editorOf = [](const QWidget& widget) {
            const QWidget* parent = widget.parentWidget();
            return parent != nullptr && parent->objectName() == QLatin1String("TARecordContents")
                       ? qobject_cast<const QTextEdit*>(parent)
                       : nullptr;
        };
        bool listDrawn = false;
        bool textDrawn = false;
        const auto reportOnceBoth = [&app, &listDrawn, &textDrawn] {
            if (!listDrawn || !textDrawn) {
                return;
            }
            QTimer::singleShot(0, &app, [&app] {
                const qint64 drawn = MonotonicNanoseconds();
                int textCharacters = -1;
                int selected = -1;
                int rows = -1;
                for (QWidget* widget : QApplication::topLevelWidgets()) {
                    if (auto* window = qobject_cast<WProjectView*>(widget)) {
                        textCharacters = static_cast<int>(window->TARecordContents->toPlainText().size());
                        selected = static_cast<int>(window->LBRecordIndex->selectedItems().size());
                        rows = window->LBRecordIndex->topLevelItemCount();
                    }
                }
                std::printf("drawn %lld\nrows %d\ntext-chars %d\nselected %d\npeak-kb %ld\n",
                            static_cast<long long>(drawn), rows, textCharacters, selected, PeakResidentKb());
                Finish(app, 0);
            });
        };
        PaintWatcher listWatcher(PaintWatcher::IsRecordIndexList, [&listDrawn, &reportOnceBoth] {
            listDrawn = true;
            reportOnceBoth();
        });
        PaintWatcher textWatcher(
            [editorOf](const QWidget& widget) {
                const QTextEdit* editor = editorOf(widget);
                return editor != nullptr && !editor->document()->isEmpty();
            },
            [&textDrawn, &reportOnceBoth] {
                textDrawn = true;
                reportOnceBoth();
            });
        ProgramStart::Begin(app, {projectPath});
        TimedBackups::TurnOff(app);
        return app.exec();
    }

    PaintWatcher watcher(PaintWatcher::IsRecordIndexList, [&app, outputFolder, exportFormat] {
        QTimer::singleShot(0, &app, [&app, outputFolder, exportFormat] {
            int rows = -1;
            WProjectView* window = nullptr;
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* candidate = qobject_cast<WProjectView*>(widget)) {
                    window = candidate;
                    rows = window->LBRecordIndex->topLevelItemCount();
                }
            }
            std::printf("rows %d\n", rows);
            if (!outputFolder.isEmpty() && window != nullptr) {
                qint64 exported = 0;
                for (const QString& format : {exportFormat}) {
                    const QString target = QDir(outputFolder).filePath(QStringLiteral("process-export.") + format);
                    ModalSeam::QueueFileName(target);
                    const QVariantMap options{{OutputOptionKeys::OutputFormat, format},
                                              {OutputOptionKeys::ShowHeadlines, true},
                                              {OutputOptionKeys::IncludeAttachments, true},
                                              {OutputOptionKeys::IncludeHyperlinks, true},
                                              {OutputOptionKeys::SuccessFlag, true}};
                    if (ProjectTasks::ExportRecords(*window, options, true)) {
                        exported += QFileInfo(target).size();
                    }
                    QFile::remove(target);
                }
                std::printf("exported %lld\n", static_cast<long long>(exported));
            }
            std::printf("peak-kb %ld\n", PeakResidentKb());
            Finish(app, 0);
        });
    });
    ProgramStart::Begin(app, {projectPath});
    TimedBackups::TurnOff(app);
    return app.exec();
}
