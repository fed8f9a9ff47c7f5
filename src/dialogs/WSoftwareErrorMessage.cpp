#include "WSoftwareErrorMessage.h"

#include "core/App.h"
#include "core/BundleResources.h"
#include "core/MyBevelButton.h"
#include "core/MyLog.h"
#include "core/Say1.h"
#include "platform/LocalizedText.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPointer>

BWK_LOCALIZED_TEXT(WSoftwareErrorMessage, SayWindowHeadline, "Software Operation Error")
BWK_LOCALIZED_TEXT(WSoftwareErrorMessage, SayHeadline, "This problem needs your attention !")
BWK_LOCALIZED_TEXT(WSoftwareErrorMessage, SayDefaultMessage, "Internal error detected !")
BWK_LOCALIZED_TEXT(WSoftwareErrorMessage, SayMessageFooter,
                   "I'm trying to continue normal operation...\n\nHowever, it's recommended to restart the software. "
                   "If the problem persists, please contact our customer service for assistance.")
BWK_LOCALIZED_TEXT(WSoftwareErrorMessage, SayContinue, "Continue")

namespace {
constexpr int ContentWidth = 540;
constexpr int ContentHeight = 230;

QPointer<WSoftwareErrorMessage>& Current()
{
    static QPointer<WSoftwareErrorMessage> window;
    return window;
}
} // namespace

WSoftwareErrorMessage::WSoftwareErrorMessage() : CMessageWindow(QSize(ContentWidth, ContentHeight))
{
    setObjectName(QStringLiteral("WSoftwareErrorMessage"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(SayWindowHeadline());
    AddPicture(QRect(333, 8, 197, 173), &BundleResources::XFrame_PallowenMedium_208x183);
    QLabel* headline = AddHeadline(QRect(20, 13, 502, 20));
    QPalette red = headline->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    headline->setPalette(red);
    headline->setText(SayHeadline());
    m_message = AddMessage(QRect(20, 46, 502, 130));
    MyBevelButton* quit =
        AddButton(QStringLiteral("BBQuit"), QRect(20, 188, 350, 22), &BundleResources::Button_QuitApp_348x20, true, 35);
    quit->setText(Say1::QuitAppNow());
    MyBevelButton* cancel = AddButton(QStringLiteral("BBCancel"), QRect(382, 188, 140, 22),
                                      &BundleResources::Button_Cancel_138x20, false, 35);
    cancel->setText(SayContinue());
    // Continue comes first for the keyboard focus, and Return presses the focused button: quitting takes a
    // deliberate click or a move of the focus.
    setTabOrder(cancel, quit);
    AddLine(QRect(20, 34, 500, 1));
    connect(quit, &QAbstractButton::clicked, this, &WSoftwareErrorMessage::BBQuit_Action);
    connect(cancel, &QAbstractButton::clicked, this, &WSoftwareErrorMessage::BBCancel_Action);

    PlaceHigh();
    setWindowTitle(TitlePrefix() + windowTitle());
    setWindowModality(Qt::ApplicationModal);
    cancel->setFocus();
}

WSoftwareErrorMessage* WSoftwareErrorMessage::Instance()
{
    if (Current().isNull()) {
        Current() = new WSoftwareErrorMessage();
        // Shown without waiting: the caller goes on at once.
        Current()->show();
        Current()->raise();
    }
    return Current();
}

bool WSoftwareErrorMessage::IsShown()
{
    return !Current().isNull();
}

void WSoftwareErrorMessage::ShowMe(const QString& message)
{
    m_message->setText((message.isEmpty() ? SayDefaultMessage() : message) + QStringLiteral("\n\n") +
                       SayMessageFooter());
}

void WSoftwareErrorMessage::BBQuit_Action()
{
    App* app = App::Instance();
    MyLog::WriteEntry(QStringLiteral("Error"),
                      QStringLiteral("Runtime exception... a serious application error occurred. Please excuse, but I "
                                     "have to quit."),
                      false);
    if (app != nullptr) {
        // The quit closes this window together with all the others. Each window with unsaved work asks about it as
        // at any quit: an error elsewhere is no reason to drop the user's text.
        app->RequestQuit();
    }
}

void WSoftwareErrorMessage::BBCancel_Action()
{
    close();
}

void WSoftwareErrorMessage::ReturnPressed()
{
    if (focusWidget() != nullptr && focusWidget()->objectName() == QLatin1String("BBQuit")) {
        BBQuit_Action();
    } else {
        BBCancel_Action();
    }
}

void WSoftwareErrorMessage::closeEvent(QCloseEvent* event)
{
    // The next error opens a new window, placed and titled anew.
    if (Current() == this) {
        Current() = nullptr;
    }
    CMessageWindow::closeEvent(event);
}
