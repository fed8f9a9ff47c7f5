#pragma once

// What every test of a project window needs around it: a clean application state before each test, the window
// opened the way every opener does, and every window closed without questions afterwards.

#include "core/App.h"
#include "core/WMain.h"
#include "platform/ModalSeam.h"
#include "projectwindow/ProjectFileCommands.h"
#include "projectwindow/WProjectView.h"

#include <QApplication>
#include <QListWidget>
#include <QPointer>
#include <QStringList>
#include <QTest>

namespace ProjectWindowFixture {

// No queued answers, the built configuration and no project open, as at the start of the program.
inline void ResetAppState()
{
    ModalSeam::Reset();
    App::Instance()->ConfigDetails = App::Instance()->BuildConfiguration();
    App::Instance()->DataExchange.insert(QStringLiteral("OpenProjectFiles"), QStringList());
}

// Opens path in a new project window the way every opener does; null when it cannot be opened.
inline QPointer<WProjectView> Open(const QString& path)
{
    if (!ProjectFileCommands::ClaimProjectPath(path)) {
        return nullptr;
    }
    auto* window = new WProjectView;
    const QPointer<WProjectView> guard(window);
    if (!window->ShowMe(path)) {
        return nullptr;
    }
    return guard;
}

// The names of the attachments listed for the shown record, top to bottom.
inline QStringList AttachmentTags(const WProjectView& window)
{
    QStringList tags;
    for (int row = 0; row < window.LBAttachments->count(); ++row) {
        tags.append(window.LBAttachments->item(row)->data(WProjectView::RowTagRole).toString());
    }
    return tags;
}

// Closes every project window and the start window without questions.
inline void CloseAll()
{
    App::Instance()->DataExchange.insert(QStringLiteral("ForcedQuit"), true);
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<WProjectView*>(widget) != nullptr || qobject_cast<WMain*>(widget) != nullptr) {
            widget->close();
        }
    }
    App::Instance()->DataExchange.remove(QStringLiteral("ForcedQuit"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The end of every window test: all windows closed, and every scripted answer used and no dialogue left unanswered.
inline void CloseAllAndCheckAnswers()
{
    CloseAll();
    QCOMPARE(ModalSeam::UnansweredCount(), 0);
    QCOMPARE(ModalSeam::PendingCount(), 0);
}

} // namespace ProjectWindowFixture
