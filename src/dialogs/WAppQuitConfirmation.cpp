/*
 * Builds the quit question and runs it as one modal exchange. Instance hands out the current
 * window, and ShowMe fills in the texts, fits the height and waits. The button handlers store the
 * answer in m_userInput and then close the dialogue, which lets ShowMe continue, give up the
 * window and return the stored text. The caller thus gets its answer from m_userInput, not from
 * the dialogue's result code.
 */
#include "WAppQuitConfirmation.h"

#include "core/BundleResources.h"
#include "core/MyBevelButton.h"
#include "core/MyLog.h"
#include "platform/LocalizedText.h"
#include "platform/ModalSeam.h"

#include <QLabel>
#include <QPointer>

BWK_LOCALIZED_TEXT(WAppQuitConfirmation, SayDefaultWindowHeadline, "Quit Application")
BWK_LOCALIZED_TEXT(WAppQuitConfirmation, SayDefaultHeadline, "Do you want to quit the application ?")
BWK_LOCALIZED_TEXT(WAppQuitConfirmation, SayDefaultMessage, "All windows will be closed.")
BWK_LOCALIZED_TEXT(WAppQuitConfirmation, SayButtonQuit, "Yes, quit application")
BWK_LOCALIZED_TEXT(WAppQuitConfirmation, SayButtonCancel, "Cancel")

namespace {
constexpr int ContentWidth = 450;
constexpr int ContentHeight = 160;

// The QPointer turns null by itself when the window is destroyed, so Instance never returns a
// dangling pointer.
QPointer<WAppQuitConfirmation>& Current()
{
    static QPointer<WAppQuitConfirmation> window;
    return window;
}
} // namespace

WAppQuitConfirmation::WAppQuitConfirmation() : CMessageWindow(QSize(ContentWidth, ContentHeight))
{
    setObjectName(QStringLiteral("WAppQuitConfirmation"));
    setWindowTitle(SayDefaultWindowHeadline());
    AddPicture(QRect(340, 8, 100, 100), &BundleResources::SingleKevo_PallowenMedium_151x152);
    m_headline = AddHeadline(QRect(20, 13, 412, 20));
    m_headline->setText(SayDefaultHeadline());
    m_message = AddGrowingMessage(QRect(20, 46, 412, 67));
    m_message->setText(SayDefaultMessage());
    MyBevelButton* quit =
        AddButton(QStringLiteral("BBQuit"), QRect(20, 118, 260, 22), &BundleResources::Button_QuitApp_258x20, true, 35);
    quit->setText(SayButtonQuit());
    MyBevelButton* cancel = AddButton(QStringLiteral("BBCancel"), QRect(292, 118, 140, 22),
                                      &BundleResources::Button_Cancel_138x20, false, 35);
    cancel->setText(SayButtonCancel());
    setTabOrder(quit, cancel);
    AddLine(QRect(20, 34, 410, 1));
    connect(quit, &QAbstractButton::clicked, this, &WAppQuitConfirmation::BBQuit_Action);
    connect(cancel, &QAbstractButton::clicked, this, &WAppQuitConfirmation::BBCancel_Action);

    // Opening: its top edge well above the middle of the main screen, centred across it.
    const QRect screen = MainScreenGeometry();
    // On a 1024 x 768 screen at the origin this gives top 384 - 240 = 144 and left 512 - 225 =
    // 287.
    PlaceAt(screen.top() + screen.height() / 2.0 - ContentHeight * 1.5,
            screen.left() + screen.width() / 2.0 - ContentWidth / 2.0);
    setWindowModality(Qt::ApplicationModal);
    quit->setFocus();
}

WAppQuitConfirmation* WAppQuitConfirmation::Instance()
{
    if (Current().isNull()) {
        Current() = new WAppQuitConfirmation();
    }
    return Current();
}

QString WAppQuitConfirmation::ShowMe(const QString& windowTitle, const QString& headline, const QString& message)
{
    // Events still run during the wait, so a second request can arrive through Instance; it gets
    // the empty text and leaves the open question's texts alone.
    if (m_waiting) {
        return QString();
    }
    setWindowTitle(TitlePrefix() + (windowTitle.isEmpty() ? SayDefaultWindowHeadline() : windowTitle));
    m_headline->setText(headline.isEmpty() ? SayDefaultHeadline() : headline);
    m_message->setText(message.isEmpty() ? SayDefaultMessage() : message);
    // Follows the new message text, whose height it measures.
    GrowToMessage();
    m_waiting = true;
    const QPointer<WAppQuitConfirmation> self(this);
    ModalSeam::Exec(*this);
    // Destroyed during the wait: no member may be touched from here on.
    if (self.isNull()) {
        return QString();
    }
    m_waiting = false;
    // Released before deleteLater, because the window lives on until the event loop deletes it,
    // and Instance would otherwise hand it out again.
    if (Current() == this) {
        Current() = nullptr;
    }
    hide();
    deleteLater();
    // Still readable, as the deletion is only scheduled.
    return m_userInput;
}

void WAppQuitConfirmation::BBQuit_Action()
{
    // Stored before done() ends the wait, since ShowMe returns this member.
    m_userInput = QStringLiteral("1");
    MyLog::WriteEntry(QStringLiteral("Info"), QStringLiteral("User confirmed to quit the application now."), false);
    done(QDialog::Accepted);
}

void WAppQuitConfirmation::BBCancel_Action()
{
    m_userInput = QStringLiteral("0");
    done(QDialog::Rejected);
}

void WAppQuitConfirmation::ReturnPressed()
{
    // Return answers the button with the focus frame, as a click would; the quit button when none has it.
    if (MyBevelButton* focused = FocusedButton()) {
        focused->click();
    } else {
        BBQuit_Action();
    }
}
