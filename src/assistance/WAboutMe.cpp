/*
 * Builds the single about window and answers its clicks and keys. Instance creates the window,
 * lets CreateControls lay out the controls and Event_Open fill in product, release, first launch
 * date and credit line, and leaves showing it to the caller's Show. Page links run through
 * LinkUrl, whose address is invalid while no web server is set; OpenLink then does nothing.
 * Buttons report through signals, while the logo and the credit line are plain labels whose mouse
 * events come through eventFilter.
 */
#include "WAboutMe.h"

#include "AssistanceControls.h"
#include "MyIdentityUpdates.h"
#include "WUpdatesCheck.h"
#include "core/BundleResources.h"
#include "core/MakerSite.h"
#include "core/MyBevelButton.h"
#include "core/MyIdentity.h"
#include "core/MyLine.h"
#include "core/MyLog.h"
#include "core/ProductRelease.h"
#include "core/Say1.h"
#include "core/SayMe.h"
#include "core/WindowFrame.h"
#include "dialogs/CMessageWindow.h"
#include "platform/DesktopOpener.h"
#include "platform/LocalizedText.h"

#include <QDateTime>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QSoundEffect>

BWK_LOCALIZED_TEXT(WAboutMe, SayWindowHeadline, "About This Software")
BWK_LOCALIZED_TEXT(WAboutMe, SaySoftwareDetails, "About This Software")
BWK_LOCALIZED_TEXT(WAboutMe, SaySoftwareVersion, "Installed version:")
BWK_LOCALIZED_TEXT(WAboutMe, SayInitialExecution, "Application's first launch was on")
BWK_LOCALIZED_TEXT(WAboutMe, SayButtonWebsite, "More")
BWK_LOCALIZED_TEXT(WAboutMe, SayButtonAssistance, "Help and Support Center")
BWK_LOCALIZED_TEXT(WAboutMe, SayButtonFAQs, "FAQs and How-To Articles")
BWK_LOCALIZED_TEXT(WAboutMe, SayButtonCheckUpdates, "Check for Updates...")
BWK_LOCALIZED_TEXT(WAboutMe, SayMakerCredit, "Made by KEVO Homeline Software")

namespace {

const char ProductLinePath[] = "/HomelineSoftware/";
const char SoftwareCenterPath[] = "/Assistance/SoftwareCenter/";
const char FaqPath[] = "/Assistance/SoftwareCenter/FAQs/KEVOBurrowkeep/";
const char HomePath[] = "/";

const QColor CreditGrey(160, 160, 160);
const QColor CreditBlue(22, 62, 255);

// The pointer turns null by itself when Qt destroys the window, so Instance needs no notice of the
// closing to build the next one.
QPointer<WAboutMe>& Current()
{
    static QPointer<WAboutMe> window;
    return window;
}

QUrl LinkUrl(const char* path)
{
    return MakerSite::MakerPageUrl(QString::fromLatin1(path));
}

// The full address while a web server is set, else the path alone, so that the log line still says which page.
QString LinkText(const char* path)
{
    const QUrl url = LinkUrl(path);
    return url.isValid() ? url.toString() : QString::fromLatin1(path);
}

MyBevelButton* MakeButton(QWidget* parent, const char* name, const QRect& place, QPixmap (*face)(),
                          const QString& caption)
{
    MyBevelButton* button = AssistanceControls::MakeButton(parent, name, place, face);
    button->setText(caption);
    return button;
}

} // namespace

using AssistanceControls::MakeLabel;
using AssistanceControls::SetTextColour;

WAboutMe* WAboutMe::Instance()
{
    if (Current().isNull()) {
        // Texts are filled in for a new window only; a window that is already open comes back
        // unchanged.
        Current() = new WAboutMe();
        Current()->Event_Open();
    }
    return Current();
}

WAboutMe::WAboutMe() : QWidget(nullptr)
{
    setObjectName(QStringLiteral("WAboutMe"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    setWindowTitle(SayWindowHeadline());
    CreateControls();
}

void WAboutMe::CreateControls()
{
    QWidget* content = WindowFrame::AddFixedContent(*this, QSize(DesignWidth, DesignHeight), QColor(232, 232, 232),
                                                    WindowFrame::MenuBar::Shown);
    GB1 = new QGroupBox(content);
    GB1->setObjectName(QStringLiteral("GB1"));
    GB1->setGeometry(10, 10, 800, 380);
    // The controls lie inside the group box but are placed in window coordinates.
    const QPoint inset = GB1->pos();
    // With the box at (10, 10), at(30, 28, 240, 120) gives (20, 18, 240, 120): only the position
    // is shifted, the size stays.
    auto at = [inset](int left, int top, int width, int height) {
        return QRect(left - inset.x(), top - inset.y(), width, height);
    };

    // Asked once, while the window is built: the three link buttons keep this state until the
    // window closes, whereas eventFilter asks again at each event of its labels.
    const bool linksAvailable = LinkUrl(ProductLinePath).isValid();

    CLogo = MakeLabel(GB1, "CLogo", at(30, 28, 240, 120));
    CLogo->setAlignment(Qt::AlignCenter);
    CLogo->setPixmap(BundleResources::BWKLogo1());
    CLogo->setFocusPolicy(Qt::NoFocus);
    // A label has no clicked signal; the filter supplies the click and the hover look for the
    // logo, as it does for LText2 below.
    CLogo->installEventFilter(this);

    BBVisitWebsite = MakeButton(GB1, "BBVisitWebsite", at(30, 175, 240, 22), &BundleResources::Button_Kevo_238x20,
                                SayButtonWebsite() + QStringLiteral(" HomelineSoftware"));
    BBVisitAssistance = MakeButton(GB1, "BBVisitAssistance", at(30, 209, 240, 22),
                                   &BundleResources::Button_QuestionExclamationMark_238x20, SayButtonAssistance());
    BBVisitAssistance1 = MakeButton(GB1, "BBVisitAssistance1", at(30, 235, 240, 22),
                                    &BundleResources::Button_QuestionExclamationMark_238x20, SayButtonFAQs());
    BBUpdatesCheck = MakeButton(GB1, "BBUpdatesCheck", at(30, 352, 240, 22), &BundleResources::Button_Globe_238x20,
                                SayButtonCheckUpdates());
    for (MyBevelButton* link : {BBVisitWebsite, BBVisitAssistance, BBVisitAssistance1}) {
        // No web server is set: these buttons would lead nowhere.
        link->setEnabled(linksAvailable);
    }
    connect(BBVisitWebsite, &QAbstractButton::clicked, this, [this] { OpenLink(ProductLinePath); });
    connect(BBVisitAssistance, &QAbstractButton::clicked, this, [this] { OpenLink(SoftwareCenterPath); });
    connect(BBVisitAssistance1, &QAbstractButton::clicked, this, [this] { OpenLink(FaqPath); });
    // This button stays enabled without a web server, since the update window has a message for
    // that cause. While that window is open, a second click only brings it to the front.
    connect(BBUpdatesCheck, &QAbstractButton::clicked, this, [] { WUpdatesCheck::Instance()->Show(); });

    MyLine3 = new MyLine(GB1);
    MyLine3->setObjectName(QStringLiteral("MyLine3"));
    MyLine3->setGeometry(at(285, 28, 1, 346));
    MyLine3->Direction = QStringLiteral("Vertical");

    LHeadline1 = MakeLabel(GB1, "LHeadline1", at(302, 28, 488, 20));
    QFont bold = LHeadline1->font();
    bold.setBold(true);
    LHeadline1->setFont(bold);
    LHeadline1->setText(SaySoftwareDetails());

    MyLine1 = new MyLine(GB1);
    MyLine1->setObjectName(QStringLiteral("MyLine1"));
    MyLine1->setGeometry(at(302, 49, 488, 1));

    LSoftware = MakeLabel(GB1, "LSoftware", at(302, 61, 488, 21));
    LSoftware->setFont(bold);
    LSoftware->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    LSoftware->setWordWrap(true);
    LSoftware->setTextInteractionFlags(Qt::TextSelectableByMouse);

    LText1 = MakeLabel(GB1, "LText1", at(302, 94, 488, 44));
    LText1->setWordWrap(true);
    LText1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LText1->setTextInteractionFlags(Qt::TextSelectableByMouse);
    SetTextColour(LText1, QColor(77, 77, 77));

    LText2 = MakeLabel(GB1, "LText2", at(302, 138, 488, 20));
    QFont small = LText2->font();
    small.setPointSize(12);
    LText2->setFont(small);
    LText2->setWordWrap(true);
    LText2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SetTextColour(LText2, CreditGrey);
    LText2->installEventFilter(this);

    BBClose = MakeButton(GB1, "BBClose", at(650, 352, 140, 22), &BundleResources::Button_Cancel_138x20, Say1::Close());
    BBClose->SetCaptionBold(true);
    connect(BBClose, &QAbstractButton::clicked, this, &QWidget::close);

    // The tab order is a chain of pairs: each call continues from the control the previous one
    // ended with, so a new button has to be linked between two neighbours here.
    setTabOrder(BBVisitWebsite, BBVisitAssistance);
    setTabOrder(BBVisitAssistance, BBVisitAssistance1);
    setTabOrder(BBVisitAssistance1, BBUpdatesCheck);
    setTabOrder(BBUpdatesCheck, BBClose);
}

void WAboutMe::Event_Open()
{
    LSoftware->setText(ProductRelease::ProductName());
    // A missing date is read as empty text, which DateStringConverter hands back unchanged, so the
    // line is still written.
    const QString firstLaunch = MyIdentity::SettingsDatesLoad().value(QStringLiteral("FirstLaunchDate")).toString();
    LText1->setText(SaySoftwareVersion() + u' ' + ProductRelease::ReleaseCode() + u'\n' + SayInitialExecution() + u' ' +
                    DateStringConverter(firstLaunch) + u'.');
    const QUrl home = LinkUrl(HomePath);
    // The address follows the credit only when there is one; the hover look and the click depend
    // on the same HomePath address.
    LText2->setText(home.isValid() ? SayMakerCredit() + QStringLiteral(" · ") + home.toString() : SayMakerCredit());
    WindowFrame::PlaceAtFifteenPercent(*this, width());
    setWindowTitle(CMessageWindow::TitlePrefix() + SayWindowHeadline());
    // The welcome is a nicety: a missing or unplayable sound leaves the window silent.
    if (QSoundEffect* sound = BundleResources::WelcomeSound()) {
        sound->setVolume(0.2f);
        sound->play();
    }
}

void WAboutMe::Show()
{
    show();
    raise();
    activateWindow();
}

QString WAboutMe::DateStringConverter(const QString& sqlDateTime)
{
    // Spaces at the ends are dropped for parsing only. "2021-03-05 08:15:00" becomes "Friday,
    // March 5, 2021" in US English, without the time; "2021-03-05" alone does not match the
    // pattern and comes back as given.
    const QDateTime date = QDateTime::fromString(sqlDateTime.trimmed(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!date.isValid()) {
        return sqlDateTime;
    }
    return QLocale().toString(date.date(), QLocale::LongFormat);
}

void WAboutMe::OpenLink(const char* path)
{
    const QUrl url = LinkUrl(path);
    // The two labels stay clickable without a web server, so the check has to be here and not only
    // in the buttons' enabled state.
    if (url.isValid()) {
        DesktopOpener::Open(url);
    }
}

// Returning true ends the event here; returning the base class's answer lets the label handle it
// as well. Enter and Leave take the second way, since they only change the look.
bool WAboutMe::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != CLogo && watched != LText2) {
        return QWidget::eventFilter(watched, event);
    }
    // Just the two labels get past the test above, so the cast to QWidget holds.
    auto* control = static_cast<QWidget*>(watched);
    const bool linked = LinkUrl(HomePath).isValid();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // Taken, so that the release reaches the same control wherever it happens.
        return true;
    case QEvent::MouseButtonRelease:
        OpenLink(watched == CLogo ? MyIdentity::ProductPagePath : HomePath);
        return true;
    case QEvent::Enter:
        if (linked) {
            control->setCursor(Qt::PointingHandCursor);
            if (watched == LText2) {
                SetTextColour(LText2, CreditBlue);
            }
        }
        break;
    case QEvent::Leave:
        // Reset without asking for the web server, so the hand and the blue cannot stick if the
        // setting changed while the pointer was inside.
        control->setCursor(Qt::ArrowCursor);
        if (watched == LText2) {
            SetTextColour(LText2, CreditGrey);
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void WAboutMe::keyPressEvent(QKeyEvent* event)
{
    QString key = event->text();
    // Both Enter keys are mapped to character 13, so Event_KeyDown needs one comparison whatever
    // text the platform delivers for them.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        key = QString(QChar(13));
    }
    if (!Event_KeyDown(key)) {
        QWidget::keyPressEvent(event);
    }
}

// True means the key was used. The comparison is on typed text, not on key codes, and takes "i"
// and "I" alike.
bool WAboutMe::Event_KeyDown(const QString& key)
{
    if (key.compare(QLatin1String("i"), Qt::CaseInsensitive) == 0) {
        MyLog::WriteEntry(QStringLiteral("Info"), ProductRelease::ProductName() + QStringLiteral("|BWK|") +
                                                      ProductRelease::ReleaseCode() + u'|' + SayMe::SoftwarePackage() +
                                                      QStringLiteral("|14122015"));
        // LinkText is used here because the text of an invalid address is empty and would leave
        // nothing between the bars.
        MyLog::WriteEntry(QStringLiteral("Info"), LinkText(MyIdentity::ProductPagePath) + u'|' +
                                                      LinkText(ProductLinePath) + u'|' +
                                                      LinkText(MyIdentity::DownloadFolderPath));
        return true;
    }
    if (key == QString(QChar(13))) {
        // With WA_DeleteOnClose, Qt deletes the window later from the event loop, so this object
        // still exists while keyPressEvent finishes.
        close();
        return true;
    }
    return false;
}
