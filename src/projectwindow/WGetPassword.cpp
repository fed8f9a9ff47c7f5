/*
 * Asks for a project's password and tries it directly on the project window's database connection.
 * ShowMe runs the prompt and waits; each attempt goes through DatabaseConnect, which ends the
 * prompt on success or on an unreadable file and leaves it open after a wrong password.
 * SuccessFlag carries the outcome from there back to ShowMe. One prompt at a time is kept for the
 * program, and ShowMe lets go of it at the end so that the next request starts with a fresh one.
 */
#include "WGetPassword.h"

#include "core/BundleResources.h"
#include "core/DesignFonts.h"
#include "core/MyBevelButton.h"
#include "core/MyLog.h"
#include "core/Say1.h"
#include "core/SayProject.h"
#include "core/WMain.h"
#include "platform/LocalizedText.h"
#include "projectwindow/WProjectView.h"
#include "store/ProjectFile.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

BWK_LOCALIZED_TEXT(WGetPassword, SayTitle, "Password Authentication")
BWK_LOCALIZED_TEXT(WGetPassword, SayHeadline, "Provide your password to open the project file...")
BWK_LOCALIZED_TEXT(WGetPassword, SayLPassword, "Password")
BWK_LOCALIZED_TEXT(WGetPassword, SayLNote, "Password is case-sensitive.")
BWK_LOCALIZED_TEXT(WGetPassword, SayStatusWrongPassword,
                   "Unfortunately, the password does not match. Please try again.")

namespace {

QPointer<WGetPassword>& Current()
{
    // A guarded pointer: it turns null by itself when the prompt is deleted, and Instance then
    // builds another.
    static QPointer<WGetPassword> prompt;
    return prompt;
}

} // namespace

WGetPassword* WGetPassword::Instance()
{
    if (Current().isNull()) {
        Current() = new WGetPassword();
    }
    return Current();
}

WGetPassword::WGetPassword() : CMessageWindow(QSize(450, 165))
{
    setObjectName(QStringLiteral("WGetPassword"));
    setWindowTitle(SayTitle());

    LHeadline = AddHeadline(QRect(20, 13, 410, 20));
    LHeadline->setText(SayHeadline());
    AddLine(QRect(20, 38, 410, 1));

    LPassword = new QLabel(SayLPassword(), Content());
    LPassword->setObjectName(QStringLiteral("LPassword"));
    LPassword->setGeometry(20, 48, 200, 18);

    LNote = new QLabel(SayLNote(), Content());
    LNote->setObjectName(QStringLiteral("LNote"));
    LNote->setGeometry(220, 48, 210, 18);
    LNote->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const QFont small = DesignFonts::Sized(LNote->font(), 11);
    LNote->setFont(small);
    SetTextColour(LNote, QColor(96, 96, 96));

    TFPassword = new QLineEdit(Content());
    TFPassword->setObjectName(QStringLiteral("TFPassword"));
    TFPassword->setGeometry(20, 68, 410, 22);
    TFPassword->setEchoMode(QLineEdit::Password);
    TFPassword->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);

    LStatus = new QLabel(Content());
    LStatus->setObjectName(QStringLiteral("LStatus"));
    LStatus->setGeometry(20, 92, 410, 34);
    LStatus->setFont(small);
    LStatus->setWordWrap(true);
    LStatus->setTextFormat(Qt::PlainText);
    LStatus->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Must follow the interaction flags, since making a label's text selectable also lets it take
    // the focus on a click. The other way round, a click on the status line would take the
    // keyboard from the password field.
    LStatus->setFocusPolicy(Qt::NoFocus);

    BBAction1 = AddButton(QStringLiteral("BBAction1"), QRect(20, 130, 260, 22), &BundleResources::Button_Login_258x20,
                          true, 30);
    BBAction1->setText(SayProject::ButtonDecryptData());
    // The field starts empty; TFPassword_TextChange enables the button with the first character.
    BBAction1->setEnabled(false);
    BBAction2 = AddButton(QStringLiteral("BBAction2"), QRect(290, 130, 140, 22), &BundleResources::Button_Cancel_138x20,
                          false, 30);
    BBAction2->setText(Say1::Cancel());

    setTabOrder(TFPassword, BBAction1);
    setTabOrder(BBAction1, BBAction2);

    connect(TFPassword, &QLineEdit::textChanged, this, &WGetPassword::TFPassword_TextChange);
    connect(BBAction1, &QAbstractButton::clicked, this, &WGetPassword::BBAction1_Action);
    connect(BBAction2, &QAbstractButton::clicked, this, &WGetPassword::BBAction2_Action);

    TimerSetWindowForeground = new QTimer(this);
    TimerSetWindowForeground->setObjectName(QStringLiteral("TimerSetWindowForeground"));
    TimerSetWindowForeground->setSingleShot(true);
    TimerSetWindowForeground->setInterval(100);
    connect(TimerSetWindowForeground, &QTimer::timeout, this, &WGetPassword::TimerSetWindowForeground_Action);
    // Fires once, 100 milliseconds later, when the event loop of the running prompt handles it,
    // and brings the prompt to the front.
    TimerSetWindowForeground->start();

    // Opening: placed high on the main screen, titled with the product's prefix.
    PlaceHigh();
    setWindowTitle(TitlePrefix() + windowTitle());
}

bool WGetPassword::ShowMe(WProjectView& parent)
{
    MyParentWindow = &parent;
    // Named after its project, since several may be opened at once (from the command line, say).
    const QString fileName = QFileInfo(parent.ProjectData.value(QStringLiteral("FilePath")).toString()).fileName();
    // Built anew from SayTitle and not from the present title, which already carries the prefix
    // from the constructor and would get it twice.
    setWindowTitle(TitlePrefix() + SayTitle() + (fileName.isEmpty() ? QString() : QStringLiteral(" – ") + fileName));
    TFPassword->setFocus();
    // Over the project window once it is shown; before that over the window the user asked from; at start, with no
    // window of the program active, where the opening placed it.
    QWidget* asking = parent.isVisible() ? &parent : QApplication::activeWindow();
    // The prompt cannot be placed over itself, so in that case it counts as having no asking
    // window.
    if (asking == this) {
        asking = nullptr;
    }
    if (!ExecSheetOn(parent, asking)) {
        return false;
    }
    // Copied now, because the prompt's members must not be relied on once Dismiss has run.
    const bool success = SuccessFlag;
    // The typed password is not kept beyond the prompt.
    TFPassword->clear();
    // Forgotten before the dismissal, so that a later Instance call cannot hand out a prompt that
    // is on its way out.
    if (Current() == this) {
        Current() = nullptr;
    }
    Dismiss();
    if (success && WMain::Exists()) {
        WMain::Instance()->close();
    }
    return success;
}

void WGetPassword::DatabaseConnect()
{
    // The project window is held by a guarded pointer and may have gone while the prompt waited;
    // there is then no connection to open.
    if (MyParentWindow.isNull()) {
        return;
    }
    WProjectView& window = *MyParentWindow;
    const QString path = window.ProjectData.value(QStringLiteral("FilePath")).toString();
    // The key is the typed text as UTF-8 bytes, so a password with accented letters gives the same
    // key on every system.
    switch (ProjectFile::Open(window.ProjectDatabase, path, TFPassword->text().toUtf8())) {
    case ProjectFile::OpenResult::Opened:
        SuccessFlag = true;
        done(QDialog::Accepted);
        return;
    case ProjectFile::OpenResult::WrongKey:
        SetTextColour(LStatus, QColor(255, 0, 0));
        // Neither setting the focus nor selecting the text changes it, so this message stays until
        // the user types.
        LStatus->setText(SayStatusWrongPassword());
        // Selected, so that the next password typed replaces it.
        TFPassword->setFocus();
        TFPassword->selectAll();
        return;
    case ProjectFile::OpenResult::Failed:
        // The file itself cannot be read (gone, locked, no access): no password can help, so the prompt ends.
        MyLog::WriteEntry(QStringLiteral("Error"),
                          QStringLiteral("WGetPassword.DatabaseConnect: Cannot open the project file %1 (%2: %3).")
                              .arg(QFileInfo(path).fileName())
                              .arg(window.ProjectDatabase.ErrorCode())
                              .arg(window.ProjectDatabase.ErrorMessage()),
                          true);
        SuccessFlag = false;
        done(QDialog::Rejected);
        return;
    }
}

// The Return key does not go through the open button, so the rule that an empty password is not
// tried has to be checked here as well.
void WGetPassword::ReturnPressed()
{
    if (!TFPassword->text().isEmpty()) {
        DatabaseConnect();
    }
}

void WGetPassword::BBAction1_Action()
{
    DatabaseConnect();
}

void WGetPassword::BBAction2_Action()
{
    // Set on each way out, since ShowMe judges the outcome by this flag.
    SuccessFlag = false;
    done(QDialog::Rejected);
}

void WGetPassword::TFPassword_TextChange()
{
    BBAction1->setEnabled(!TFPassword->text().isEmpty());
    // A refusal belongs to the password that was tried; the first edit makes it stale.
    LStatus->clear();
}

void WGetPassword::TimerSetWindowForeground_Action()
{
    raise();
    activateWindow();
    TFPassword->setFocus();
}
