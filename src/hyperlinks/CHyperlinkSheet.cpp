/*
 * Builds and runs the modal sheet in which a link and its title are entered, with an optional
 * on-line check of the link. Run shows the sheet and returns UserInput, which the accept or cancel
 * action sets before ending it. BBVerifyLink_Action locks the fields and starts a check;
 * AttemptEnded stores its outcome in ThreadVerifyLinkCommunication, and TimerVerifyLink_Action
 * polls that map, shows the verdict and unlocks the fields. m_checking marks this span and keeps a
 * second check from starting. Event_Close ends the timer and a running check.
 */
#include "CHyperlinkSheet.h"

#include "CProgressWheel.h"
#include "CVerifyLinkHTTP.h"
#include "CVerifyLinkHTTPS.h"
#include "HyperlinkInput.h"
#include "core/App.h"
#include "core/BundleResources.h"
#include "core/DesignFonts.h"
#include "core/MyBevelButton.h"
#include "core/MyLine.h"
#include "core/MyStaticBasisTools.h"
#include "core/Say1.h"
#include "core/SayProject.h"
#include "dialogs/WGenericOneButtonDialogue.h"
#include "platform/ModalSeam.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace {

const QString KeyURL = QStringLiteral("URL");
const QString KeyStatus = QStringLiteral("Status");
const QString KeyTestResult = QStringLiteral("TestResult");
const QString KeyHTTPStatusCode = QStringLiteral("HTTPStatusCode");

constexpr int StatusRunning = 0;
constexpr int StatusDone = 100;

const QColor Black(0, 0, 0);
const QColor Grey(96, 96, 96);
const QColor Green(0, 153, 114);
const QColor Red(255, 0, 0);
const QColor Blue(22, 62, 255);

QLabel* MakeLabel(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    // With the automatic format, a text that looks like markup would be rendered as rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLineEdit* MakeField(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setGeometry(geometry);
    return field;
}

} // namespace

CHyperlinkSheet::CHyperlinkSheet(const Design& design) : CMessageWindow(QSize(554, 203)), m_design(design)
{
    setObjectName(design.Name);
    setWindowTitle(design.SayTitle(QString()));
    QWidget* content = Content();

    LHeadline = AddHeadline(QRect(20, 13, 516, 20));
    LHeadline->setText(design.SayHeadline(QString()));
    MyLine1 = AddLine(design.Line);

    STLink = MakeLabel(content, "STLink", QRect(18, 46, 130, 20));
    STLink->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    STLink->setText(design.SaySTLink(QString()));

    TFLink = MakeField(content, "TFLink", design.LinkField);
    // Written before textChanged is connected, so TFLink_TextChange does not run for this prefix;
    // Validate and the accept button are disabled separately and wait for the first change.
    TFLink->setText(QStringLiteral("https://"));

    BBVerifyLink = new MyBevelButton(content);
    BBVerifyLink->setObjectName(QStringLiteral("BBVerifyLink"));
    BBVerifyLink->setGeometry(454, 45, 80, 22);
    BBVerifyLink->SetCaptionAlignment(MyBevelButton::CaptionAlignment::Centre);
    BBVerifyLink->setText(design.SayBBVerifyLink(QString()));
    BBVerifyLink->setEnabled(false);

    STTitle = MakeLabel(content, "STTitle", design.TitleLabel);
    STTitle->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    STTitle->setText(design.SaySTTitle(QString()));

    TFTitle = MakeField(content, "TFTitle", QRect(154, 79, 380, 22));

    PWTaskRunning = new CProgressWheel(content);
    PWTaskRunning->setObjectName(QStringLiteral("PWTaskRunning"));
    PWTaskRunning->setGeometry(20, 113, 16, 16);
    PWTaskRunning->setVisible(false);

    const QFont small = DesignFonts::Sized(font(), 11);
    // The first line's box is 40 high and reaches down to 153, across the second one, which starts
    // at 130. That works because the two-line time-out text appears only while the second line is
    // empty; a longer text beside a status code would overlap it.
    STVerifyLinkResult1 = MakeLabel(content, "STVerifyLinkResult1", QRect(45, 113, 482, 40));
    STVerifyLinkResult2 = MakeLabel(content, "STVerifyLinkResult2", QRect(45, 130, 482, 20));
    for (QLabel* line : {STVerifyLinkResult1, STVerifyLinkResult2}) {
        line->setFont(small);
        line->setWordWrap(true);
        line->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    SetTextColour(STVerifyLinkResult1, Black);
    SetTextColour(STVerifyLinkResult2, Grey);

    m_accept = AddButton(design.AcceptName, QRect(189, 161, 200, 22), &BundleResources::Button_Choice_198x20, true, 30);
    m_accept->setText(design.SayAccept(QString()));
    m_accept->setEnabled(false);
    BBCancel = AddButton(QStringLiteral("BBCancel"), QRect(401, 161, 133, 22), &BundleResources::Button_Cancel_131x20,
                         false, 35);
    BBCancel->setText(Say1::Cancel());
    // With StrongFocus a click gives the button the focus. Validate thus takes it from the field,
    // which is why m_lastField remembers where to return.
    for (MyBevelButton* button : {BBVerifyLink, m_accept, BBCancel}) {
        button->setFocusPolicy(Qt::StrongFocus);
    }
    // The fields first, so that Tab from the address leads to the description and never onto a button that a space
    // typed next would press.
    setTabOrder(TFLink, TFTitle);
    setTabOrder(TFTitle, BBVerifyLink);
    setTabOrder(BBVerifyLink, m_accept);
    setTabOrder(m_accept, BBCancel);
    m_lastField = TFLink;
    // Only the two fields are recorded. When the focus moves to a button or leaves the program,
    // the last field stays remembered for ReturnToField.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now == TFLink || now == TFTitle) {
            m_lastField = static_cast<QLineEdit*>(now);
        }
    });

    TimerVerifyLink = new QTimer(this);
    TimerVerifyLink->setObjectName(QStringLiteral("TimerVerifyLink"));
    TimerVerifyLink->setInterval(100);

    connect(m_accept, &QAbstractButton::clicked, this, &CHyperlinkSheet::BBAccept_Action);
    connect(BBCancel, &QAbstractButton::clicked, this, &CHyperlinkSheet::BBCancel_Action);
    connect(TFLink, &QLineEdit::textChanged, this, &CHyperlinkSheet::TFLink_TextChange);
    connect(BBVerifyLink, &QAbstractButton::clicked, this, &CHyperlinkSheet::BBVerifyLink_Action);
    connect(TFTitle, &QLineEdit::textChanged, this, &CHyperlinkSheet::TFTitle_TextChange);
    connect(TimerVerifyLink, &QTimer::timeout, this, &CHyperlinkSheet::TimerVerifyLink_Action);

    // Opening: placed high on the main screen, titled with the product's prefix.
    PlaceHigh();
    setWindowTitle(TitlePrefix() + windowTitle());
}

CHyperlinkSheet::~CHyperlinkSheet()
{
    // Needed when the parent deletes the sheet during a check. The timer and m_check can still be
    // used here, since child objects and members are destroyed only after this body.
    Event_Close();
}

QString CHyperlinkSheet::Run(QWidget* parent)
{
    if (parent != nullptr) {
        AttachAsSheet(*parent);
    } else {
        setWindowModality(Qt::ApplicationModal);
    }
    TFLink->setFocus();
    // After the modal wait no member may be touched until this pointer has shown that the sheet
    // still exists.
    const QPointer<CHyperlinkSheet> self(this);
    ModalSeam::Exec(*this);
    if (self.isNull()) {
        // The parent window went away while the sheet was open, and took the sheet with it.
        return QString();
    }
    // Repeats what the buttons do, for a sheet that closed without one of them; UserInput is then
    // still empty.
    Event_Close();
    const QString answer = UserInput;
    hide();
    // Detached, the sheet no longer depends on the parent's lifetime. deleteLater waits for the
    // event loop, so the code still running in this object can finish first.
    setParent(nullptr);
    deleteLater();
    return answer;
}

void CHyperlinkSheet::BBAccept_Action()
{
    // Both fields get their final form before AcceptedAnswer is called. A check that is still
    // running is not awaited: Event_Close aborts it.
    VerifyUserInput();
    const QString title = HyperlinkInput::WithoutSeparators(TFTitle->text());
    if (title != TFTitle->text()) {
        TFTitle->setText(title);
    }
    UserInput = AcceptedAnswer();
    Event_Close();
    done(QDialog::Accepted);
}

void CHyperlinkSheet::BBCancel_Action()
{
    // The empty answer is also what Run returns when the parent took the sheet with it, so a
    // caller cannot tell the two apart.
    UserInput.clear();
    Event_Close();
    done(QDialog::Rejected);
}

void CHyperlinkSheet::ClearResults()
{
    SetTextColour(STVerifyLinkResult1, Black);
    STVerifyLinkResult1->clear();
    STVerifyLinkResult2->clear();
}

void CHyperlinkSheet::SetResult1(const QString& text, const QColor& colour)
{
    SetTextColour(STVerifyLinkResult1, colour);
    STVerifyLinkResult1->setText(text);
}

void CHyperlinkSheet::TFLink_TextChange()
{
    // The verdict on display belonged to the former text.
    ClearResults();
    const QString link = TFLink->text();
    // The completion at the start of a check writes the field; the running check keeps Validate disabled.
    BBVerifyLink->setEnabled(!m_checking && HyperlinkInput::CanValidate(link));
    m_accept->setEnabled(HyperlinkInput::CanAccept(link));
}

void CHyperlinkSheet::TFTitle_TextChange()
{
    ClearResults();
}

void CHyperlinkSheet::VerifyUserInput()
{
    const QString completed = HyperlinkInput::Complete(HyperlinkInput::WithoutSeparators(TFLink->text()));
    // Writing even an equal text would move the cursor and drop the selection and the undo
    // history.
    if (completed != TFLink->text()) {
        TFLink->setText(completed);
    }
}

void CHyperlinkSheet::BBVerifyLink_Action()
{
    if (m_checking) {
        return;
    }
    // Validate was enabled for the text as typed; the completed text is tested again, because
    // completion can turn it into another kind of link.
    if (!HyperlinkInput::CanValidate(HyperlinkInput::Complete(HyperlinkInput::WithoutSeparators(TFLink->text())))) {
        // A bare e-mail address becomes a mail link, which no web server can confirm: the completion is shown and
        // the field's rule disables Validate, rather than a web check that could only time out.
        VerifyUserInput();
        ReturnToField();
        return;
    }
    const bool reliable = App::Instance()->ConfigBool(QStringLiteral("ReliableWANCheck"));
    // This exit comes before m_checking is set and the fields are locked, so there is nothing to
    // restore.
    if (MyStaticBasisTools::WANCheck(reliable) != 1) {
        WGenericOneButtonDialogue::Instance()->ShowMe(
            this, SayProject::WindowNotificationDisconnectedFromNetworkHeadline(),
            SayProject::WindowNotificationDisconnectedFromNetworkMessage(), Say1::Okay());
        return;
    }
    m_checking = true;
    // The fields are disabled for the check: the focus waits on the sheet itself, where a key presses no button,
    // rather than passing on to the next control that takes it.
    if (QWidget* focused = focusWidget(); focused == TFLink || focused == TFTitle || focused == BBVerifyLink) {
        // The cast is valid only because the button is ruled out first. If Validate has the focus,
        // m_lastField already names the field used before it.
        if (focused != BBVerifyLink) {
            m_lastField = static_cast<QLineEdit*>(focused);
        }
        setFocus();
    }
    TFLink->setEnabled(false);
    TFTitle->setEnabled(false);
    BBVerifyLink->setEnabled(false);
    // Must come before the progress text: a changed link runs TFLink_TextChange, which clears both
    // result lines. The address to check is read from the field only after this completion.
    VerifyUserInput();
    ThreadVerifyLinkCommunication.clear();
    SetResult1(SayProject::ValidatingLinks(), Blue);
    STVerifyLinkResult2->clear();
    ThreadVerifyLinkCommunication.insert(KeyURL, TFLink->text());
    TimerVerifyLink->start();
    ThreadVerifyLink_Run();
}

void CHyperlinkSheet::ThreadVerifyLink_Run()
{
    ThreadVerifyLinkCommunication.insert(KeyStatus, StatusRunning);
    m_secondAttemptMade = false;
    // StartAttempt uses the connection type only for a link with TLS; a plain one ignores it.
    StartAttempt(CVerifyLinkHTTPS::ConnectionTypeTLSv12);
}

void CHyperlinkSheet::StartAttempt(int connectionType)
{
    const QString url = ThreadVerifyLinkCommunication.value(KeyURL).toString();
    CVerifyLink* check = nullptr;
    if (HyperlinkInput::UsesTls(url)) {
        check = new CVerifyLinkHTTPS(url, CVerifyLinkHTTPS::DefaultPort, connectionType, this);
    } else {
        check = new CVerifyLinkHTTP(url, CVerifyLinkHTTP::DefaultPort, this);
    }
    m_check = check;
    // The sheet is the context object of this connection, which lets Event_Close cut it with
    // disconnect(this).
    connect(check, &CVerifyLink::Ended, this, [this, check] { AttemptEnded(check); });
}

void CHyperlinkSheet::AttemptEnded(CVerifyLink* check)
{
    const QString verdict = check->ObjectCommunication.value(KeyTestResult).toString();
    ThreadVerifyLinkCommunication.insert(KeyTestResult, verdict);
    ThreadVerifyLinkCommunication.insert(KeyHTTPStatusCode,
                                         check->ObjectCommunication.value(KeyHTTPStatusCode, QString()).toString());
    // The check is still emitting its signal here, so it may only be deleted later; its results
    // were copied above. m_check is cleared now because a second attempt stores its own check
    // there.
    check->deleteLater();
    m_check = nullptr;
    const bool secure = HyperlinkInput::UsesTls(ThreadVerifyLinkCommunication.value(KeyURL).toString());
    // Status stays at 0 between the attempts, so the timer shows no interim verdict. If the first
    // ends with "FALSE" and the second with "TRUE", the user sees only the success. A link without
    // TLS gets a single attempt.
    if (secure && !m_secondAttemptMade && verdict != QLatin1String("TRUE")) {
        // A server that does not speak TLS 1.2 gets one more try, with the version negotiated.
        m_secondAttemptMade = true;
        StartAttempt(CVerifyLinkHTTPS::ConnectionTypeNegotiated);
        return;
    }
    // The verdict is complete before the display may read it.
    ThreadVerifyLinkCommunication.insert(KeyStatus, StatusDone);
}

void CHyperlinkSheet::TimerVerifyLink_Action()
{
    const int status = ThreadVerifyLinkCommunication.value(KeyStatus, StatusRunning).toInt();
    if (status == StatusRunning) {
        // The wheel first appears at a tick that finds the check still running; a check that ends
        // before the first tick never shows it.
        PWTaskRunning->setVisible(true);
        return;
    }
    if (status != StatusDone) {
        return;
    }
    TimerVerifyLink->stop();
    const QString verdict = ThreadVerifyLinkCommunication.value(KeyTestResult).toString();
    const QString code = ThreadVerifyLinkCommunication.value(KeyHTTPStatusCode).toString();
    const QString codeLine = m_design.SayStatusCode(QString()) + QStringLiteral(": ") + code;
    if (verdict == QLatin1String("TRUE")) {
        // A "TRUE" verdict with code "301" gives the redirection text, one with "200" the okay
        // text; both count as success and appear in green.
        SetResult1(code.startsWith(u'3') ? m_design.SayResultRedirection(QString()) : m_design.SayResultOkay(QString()),
                   Green);
        STVerifyLinkResult2->setText(codeLine);
    } else if (verdict == QLatin1String("FALSE")) {
        SetResult1(m_design.SayResultError(QString()), Red);
        STVerifyLinkResult2->setText(codeLine);
    } else if (verdict == QLatin1String("TIMEOUT")) {
        SetResult1(Say1::Timeout() + QStringLiteral(" !\n") + SayProject::ServerNotRespondingNetworkDown(), Grey);
    }
    m_checking = false;
    TFLink->setEnabled(true);
    TFTitle->setEnabled(true);
    // The same rule as at every change of the field.
    BBVerifyLink->setEnabled(HyperlinkInput::CanValidate(TFLink->text()));
    PWTaskRunning->setVisible(false);
    // Comes after the fields are enabled, since a disabled widget does not accept the focus.
    ReturnToField();
}

void CHyperlinkSheet::ReturnToField()
{
    if (!m_lastField.isNull()) {
        m_lastField->setFocus();
    }
}

void CHyperlinkSheet::Event_Close()
{
    // May run several times for one sheet: from a button, from Run and from the destructor. Later
    // calls find the timer stopped and m_check null, and do nothing more.
    if (TimerVerifyLink != nullptr) {
        TimerVerifyLink->stop();
    }
    // The running check is aborted, so that nothing writes into a closed sheet.
    if (!m_check.isNull()) {
        CVerifyLink* check = m_check;
        // The pointer is cleared and the connection cut before the deletion, so that no late Ended
        // signal can reach AttemptEnded and start another attempt.
        m_check = nullptr;
        check->disconnect(this);
        delete check;
    }
}
