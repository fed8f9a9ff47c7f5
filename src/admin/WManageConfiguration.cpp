#include "WManageConfiguration.h"

#include "CSignCanvas.h"
#include "MyStaticBasisToolsConfiguration.h"
#include "PreferencesValues.h"
#include "SayConfiguration.h"
#include "core/App.h"
#include "core/BundleResources.h"
#include "core/ConfigValue.h"
#include "core/DesignFonts.h"
#include "core/MakerSite.h"
#include "core/MyBevelButton.h"
#include "core/MyIdentity.h"
#include "core/MyLine.h"
#include "core/Say1.h"
#include "core/WMain.h"
#include "core/WindowFrame.h"
#include "dialogs/CMessageWindow.h"
#include "dialogs/WGenericOneButtonDialogue.h"
#include "dialogs/WGenericTwoButtonDialogue.h"
#include "platform/DesktopOpener.h"
#include "platform/FontFamilies.h"
#include "platform/LocalizedText.h"
#include "platform/ModalSeam.h"
#include "store/GeneralTasks.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QTabWidget>
#include <QTextEdit>
#include <functional>

BWK_LOCALIZED_TEXT(WManageConfiguration, SayTab1, "General Behaviour")
BWK_LOCALIZED_TEXT(WManageConfiguration, SayLTab1Section1, "Layout")
BWK_LOCALIZED_TEXT(WManageConfiguration, SayLPMDefaultFont, "Font type")
BWK_LOCALIZED_TEXT(WManageConfiguration, SayLPMDefaultFontSize, "Font size")
BWK_LOCALIZED_TEXT(WManageConfiguration, SayLPMDefaultTextColour, "Text colour")
BWK_LOCALIZED_TEXT(WManageConfiguration, SayBBDefaultTextColour, "Select colour...")
BWK_LOCALIZED_TEXT(WManageConfiguration, SayLTab1Section2, "Sharing Options")
BWK_LOCALIZED_TEXT(WManageConfiguration, SayLRecordSeparator, "Record separator (view, print, export)")
BWK_LOCALIZED_TEXT(WManageConfiguration, SayLExportLayoutHeadline,
                   "Text styles used for \"pure text\" output (view, print)")
BWK_LOCALIZED_TEXT(WManageConfiguration, SayLPMDefaultExportFont, "Font type")
BWK_LOCALIZED_TEXT(WManageConfiguration, SayLPMDefaultExportFontSize, "Font size")
BWK_LOCALIZED_TEXT(WManageConfiguration, SayLPMDefaultExportTextColour, "Text colour")
BWK_LOCALIZED_TEXT(WManageConfiguration, SayLTab1Section3, "System Performance")
BWK_LOCALIZED_TEXT(WManageConfiguration, SayCBPerformanceWarnings,
                   "Show performance warnings and limit attachments size to 20 MB per record")
BWK_LOCALIZED_TEXT(WManageConfiguration, SayPerformanceInfo,
                   "On slow computers, you should enable this option to guarantee a fluent workflow.")
BWK_LOCALIZED_TEXT(WManageConfiguration, SayLTab0Section3, "Project Snapshots")
BWK_LOCALIZED_TEXT(WManageConfiguration, SayCBProjectBackup1, "Create a backup of the project file every 10 minutes")
BWK_LOCALIZED_TEXT(WManageConfiguration, SayCBProjectBackup2,
                   "Create a backup of the project file after saving a record")
BWK_LOCALIZED_TEXT(WManageConfiguration, SayFontDemoText,
                   "Sample text: Hello, I’m your personal data vault, keeping your notes safe and sound :-)")
BWK_LOCALIZED_TEXT(WManageConfiguration, SayRBRecordSeparatorDefault, "Dashed line (---), 60 chars")
BWK_LOCALIZED_TEXT(WManageConfiguration, SayRBRecordSeparatorSolidLine, "Solid line (___), 60 chars")
BWK_LOCALIZED_TEXT(WManageConfiguration, SayRBRecordSeparatorStars, "Stars (***), 60 chars")
BWK_LOCALIZED_TEXT(WManageConfiguration, SayRBRecordSeparatorHash, "Hashes (###), 60 chars")
BWK_LOCALIZED_TEXT(WManageConfiguration, SayRBRecordSeparatorEqualitySign, "Equality signs (===), 55 chars")
BWK_LOCALIZED_TEXT(WManageConfiguration, SayRBRecordSeparatorNone, "None (empty line)")
BWK_LOCALIZED_TEXT(WManageConfiguration, SayRBRecordSeparatorCustom, "Custom separator; use the following string:")

namespace {

QPointer<WManageConfiguration>& Current()
{
    static QPointer<WManageConfiguration> window;
    return window;
}

const QString CheckMark = QStringLiteral("\u2714 ");

QVariantMap& Config()
{
    return App::Instance()->ConfigDetails;
}

// The keys, sample area and sign of one of the two text styles.
struct StyleKeys
{
    QString font;
    QString size;
    QString colour;
    int factorySize;
};

const StyleKeys& Keys(bool output)
{
    static const StyleKeys record{QStringLiteral("DefaultFont"), QStringLiteral("DefaultFontSize"),
                                  QStringLiteral("DefaultTextColour"), 12};
    static const StyleKeys exported{QStringLiteral("DefaultExportFont"), QStringLiteral("DefaultExportFontSize"),
                                    QStringLiteral("DefaultExportTextColour"), 11};
    return output ? exported : record;
}

const QString SeparatorIDKey = QStringLiteral("DefaultRecordSeparatorID");
const QString SeparatorLineKey = QStringLiteral("DefaultRecordSeparatorLine");

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, bool heading = false)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    if (heading) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

// The smaller grey note text of the design (size 11).
void MakeNote(QLabel* label, const QColor& colour)
{
    label->setFont(DesignFonts::Sized(label->font(), 11));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

MyBevelButton* MakeButton(QWidget* parent, const char* name, const QString& text, QPixmap (*face)(), int delta)
{
    auto* button = new MyBevelButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(text);
    button->SetPicture(face, MyBevelButton::PictureUse::Face);
    button->SetCaptionDelta(delta);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

QComboBox* MakePopup(QWidget* parent, const char* name)
{
    auto* popup = new QComboBox(parent);
    popup->setObjectName(QString::fromLatin1(name));
    popup->setFocusPolicy(Qt::StrongFocus);
    return popup;
}

QTextEdit* MakeSampleArea(QWidget* parent, const char* name)
{
    auto* area = new QTextEdit(parent);
    area->setObjectName(QString::fromLatin1(name));
    area->setReadOnly(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area->setFocusPolicy(Qt::ClickFocus);
    QPalette palette = area->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    area->setPalette(palette);
    return area;
}

QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const QString& text)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

CSignCanvas* MakeSign(QWidget* parent, const char* name)
{
    auto* sign = new CSignCanvas(parent);
    sign->setObjectName(QString::fromLatin1(name));
    return sign;
}

// Gives a popup its rows and selects the row of the stored value without raising its change event: only a user's
// choice writes a setting, so that opening the window changes nothing.
void FillQuietly(QComboBox* popup, const std::function<void(QComboBox&)>& addRows, int selected)
{
    const QSignalBlocker quiet(popup);
    popup->clear();
    addRows(*popup);
    popup->setCurrentIndex(selected);
}

MyLine* MakeLine(QWidget* parent, const char* name)
{
    auto* line = new MyLine(parent);
    line->setObjectName(QString::fromLatin1(name));
    return line;
}

} // namespace

WManageConfiguration::WManageConfiguration() : QWidget(nullptr)
{
    setObjectName(QStringLiteral("WManageConfiguration"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    MissingElements = QVariantMap();
    setWindowTitle(CMessageWindow::TitlePrefix() + SayConfiguration::GeneralSoftwareConfiguration());
    CreateControls();
    FillControls();
}

void WManageConfiguration::CreateControls()
{
    QWidget* content = WindowFrame::AddFixedContent(*this, QSize(ContentWidth, ContentHeight), QColor(232, 232, 232),
                                                    WindowFrame::MenuBar::Shown);

    BBClose = MakeButton(content, "BBClose", Say1::Close(), &BundleResources::Button_Cancel_138x20, 35);
    BBClose->setGeometry(540, 558, 140, 22);
    BBSave =
        MakeButton(content, "BBSave", SayConfiguration::SaveSettings(), &BundleResources::Button_Action_198x20, 35);
    BBSave->setGeometry(20, 558, 200, 22);
    BBSave->setEnabled(false);
    BBTasks = MakeButton(content, "BBTasks", SayConfiguration::Tasks(), &BundleResources::Button_TasksMenu_138x20, 30);
    BBTasks->setGeometry(232, 558, 140, 22);
    BBTasksMenu = new QMenu(this);
    BBTasksMenu->setObjectName(QStringLiteral("BBTasksMenu"));

    TabPanel1 = new QTabWidget(content);
    TabPanel1->setObjectName(QStringLiteral("TabPanel1"));
    TabPanel1->setGeometry(20, 14, 660, 532);
    auto* panel0 = new QWidget;
    panel0->setObjectName(QStringLiteral("TabPanel1Panel0"));
    auto* panel1 = new QWidget;
    panel1->setObjectName(QStringLiteral("TabPanel1Panel1"));
    TabPanel1->addTab(panel0, SayTab1());
    TabPanel1->addTab(panel1, SayConfiguration::Tab0());
    CreatePanel0(panel0);
    CreatePanel1(panel1);
    TabPanel1->setCurrentIndex(0);

    // A print buffer only: never seen, never focused, but its text can be set and printed.
    TAPrintConfigHelper = new QTextEdit(content);
    TAPrintConfigHelper->setObjectName(QStringLiteral("TAPrintConfigHelper"));
    TAPrintConfigHelper->setGeometry(745, 500, 100, 100);
    TAPrintConfigHelper->setFocusPolicy(Qt::NoFocus);
    TAPrintConfigHelper->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TAPrintConfigHelper->setFont(QFont(QStringLiteral("Courier New"), 10));
    TAPrintConfigHelper->setVisible(false);

    setTabOrder(BBClose, BBSave);
    setTabOrder(BBSave, BBTasks);
    setTabOrder(BBTasks, TabPanel1);

    connect(BBClose, &QAbstractButton::clicked, this, &WManageConfiguration::BBClose_Action);
    connect(BBSave, &QAbstractButton::clicked, this, &WManageConfiguration::BBSave_Action);
    connect(BBTasks, &QAbstractButton::clicked, this,
            [this] { BBTasksMenu->popup(BBTasks->mapToGlobal(QPoint(0, BBTasks->height()))); });
    connect(BBTasksMenu, &QMenu::triggered, this,
            [this](QAction* action) { BBTasks_Action(static_cast<int>(BBTasksMenu->actions().indexOf(action))); });
    connect(TabPanel1, &QTabWidget::currentChanged, this, &WManageConfiguration::TabPanel1_Change);

    // The panels' controls are given in window coordinates; the tab panel's own layout decides where its pages are.
    TabPanel1->installEventFilter(this);
    panel0->installEventFilter(this);
    panel1->installEventFilter(this);
    PlacePanelControls();
}

void WManageConfiguration::CreatePanel0(QWidget* panel)
{
    LTab1Section1 = MakeLabel(panel, "LTab1Section1", SayLTab1Section1(), true);
    PlaceOnPanel(LTab1Section1, QRect(31, 51, 638, 20));
    LPMDefaultFont = MakeLabel(panel, "LPMDefaultFont", SayLPMDefaultFont());
    PlaceOnPanel(LPMDefaultFont, QRect(31, 84, 258, 20));
    PMDefaultFont = MakePopup(panel, "PMDefaultFont");
    PlaceOnPanel(PMDefaultFont, QRect(31, 107, 258, 20));
    LPMDefaultFontSize = MakeLabel(panel, "LPMDefaultFontSize", SayLPMDefaultFontSize());
    PlaceOnPanel(LPMDefaultFontSize, QRect(301, 84, 149, 20));
    PMDefaultFontSize = MakePopup(panel, "PMDefaultFontSize");
    PlaceOnPanel(PMDefaultFontSize, QRect(301, 107, 144, 20));
    LPMDefaultTextColour = MakeLabel(panel, "LPMDefaultTextColour", SayLPMDefaultTextColour());
    PlaceOnPanel(LPMDefaultTextColour, QRect(462, 84, 165, 20));
    BBDefaultTextColour =
        MakeButton(panel, "BBDefaultTextColour", SayBBDefaultTextColour(), &BundleResources::Button_General_158x20, 20);
    BBDefaultTextColour->setFocusPolicy(Qt::NoFocus);
    PlaceOnPanel(BBDefaultTextColour, QRect(457, 107, 160, 22));
    TAFontDemo = MakeSampleArea(panel, "TAFontDemo");
    PlaceOnPanel(TAFontDemo, QRect(31, 140, 638, 50));
    CSignDefaultLayout = MakeSign(panel, "CSignDefaultLayout");
    PlaceOnPanel(CSignDefaultLayout, QRect(629, 83, 40, 20));

    LTab1Section2 = MakeLabel(panel, "LTab1Section2", SayLTab1Section2(), true);
    PlaceOnPanel(LTab1Section2, QRect(31, 202, 638, 20));
    LRecordSeparator = MakeLabel(panel, "LRecordSeparator", SayLRecordSeparator());
    PlaceOnPanel(LRecordSeparator, QRect(31, 234, 596, 20));
    PMRecordSeparator = MakePopup(panel, "PMRecordSeparator");
    PlaceOnPanel(PMRecordSeparator, QRect(31, 257, 586, 20));
    TFCustomRecordSeparator = new QLineEdit(panel);
    TFCustomRecordSeparator->setObjectName(QStringLiteral("TFCustomRecordSeparator"));
    TFCustomRecordSeparator->setEnabled(false);
    TFCustomRecordSeparator->installEventFilter(this);
    PlaceOnPanel(TFCustomRecordSeparator, QRect(31, 283, 586, 22));
    CSignRecordSeparator = MakeSign(panel, "CSignRecordSeparator");
    PlaceOnPanel(CSignRecordSeparator, QRect(629, 234, 40, 20));

    LExportLayoutHeadline = MakeLabel(panel, "LExportLayoutHeadline", SayLExportLayoutHeadline());
    PlaceOnPanel(LExportLayoutHeadline, QRect(31, 317, 638, 20));
    LPMDefaultExportFont = MakeLabel(panel, "LPMDefaultExportFont", SayLPMDefaultExportFont());
    PlaceOnPanel(LPMDefaultExportFont, QRect(31, 340, 258, 20));
    PMDefaultExportFont = MakePopup(panel, "PMDefaultExportFont");
    PlaceOnPanel(PMDefaultExportFont, QRect(31, 363, 258, 20));
    LPMDefaultExportFontSize = MakeLabel(panel, "LPMDefaultExportFontSize", SayLPMDefaultExportFontSize());
    PlaceOnPanel(LPMDefaultExportFontSize, QRect(301, 340, 149, 20));
    PMDefaultExportFontSize = MakePopup(panel, "PMDefaultExportFontSize");
    PlaceOnPanel(PMDefaultExportFontSize, QRect(301, 363, 144, 20));
    LPMDefaultExportTextColour = MakeLabel(panel, "LPMDefaultExportTextColour", SayLPMDefaultExportTextColour());
    PlaceOnPanel(LPMDefaultExportTextColour, QRect(462, 340, 165, 20));
    BBDefaultExportTextColour = MakeButton(panel, "BBDefaultExportTextColour", SayBBDefaultTextColour(),
                                           &BundleResources::Button_General_158x20, 20);
    BBDefaultExportTextColour->setFocusPolicy(Qt::NoFocus);
    PlaceOnPanel(BBDefaultExportTextColour, QRect(457, 363, 160, 22));
    TAExportFontDemo = MakeSampleArea(panel, "TAExportFontDemo");
    PlaceOnPanel(TAExportFontDemo, QRect(31, 396, 638, 50));
    CSignDefaultExportLayout = MakeSign(panel, "CSignDefaultExportLayout");
    PlaceOnPanel(CSignDefaultExportLayout, QRect(629, 339, 40, 20));

    Tab1MyLine1 = MakeLine(panel, "Tab1MyLine1");
    PlaceOnPanel(Tab1MyLine1, QRect(31, 72, 638, 1));
    Tab1MyLine2 = MakeLine(panel, "Tab1MyLine2");
    PlaceOnPanel(Tab1MyLine2, QRect(31, 223, 638, 1));
    Tab1MyLine3 = MakeLine(panel, "Tab1MyLine3");
    PlaceOnPanel(Tab1MyLine3, QRect(31, 479, 638, 1));

    LTab1Section3 = MakeLabel(panel, "LTab1Section3", SayLTab1Section3(), true);
    PlaceOnPanel(LTab1Section3, QRect(31, 458, 638, 20));
    CBPerformanceWarnings = MakeCheckBox(panel, "CBPerformanceWarnings", SayCBPerformanceWarnings());
    PlaceOnPanel(CBPerformanceWarnings, QRect(31, 492, 598, 20));
    CSignCBPerformanceWarnings = MakeSign(panel, "CSignCBPerformanceWarnings");
    PlaceOnPanel(CSignCBPerformanceWarnings, QRect(629, 492, 40, 20));
    LPerformanceInfo = MakeLabel(panel, "LPerformanceInfo", SayPerformanceInfo());
    MakeNote(LPerformanceInfo, NoteColour());
    PlaceOnPanel(LPerformanceInfo, QRect(31, 516, 638, 20));

    connect(PMDefaultFont, &QComboBox::currentIndexChanged, this,
            [this] { StylePopup_Change(PMDefaultFont, Keys(false).font, false); });
    connect(PMDefaultExportFont, &QComboBox::currentIndexChanged, this,
            [this] { StylePopup_Change(PMDefaultExportFont, Keys(true).font, true); });
    connect(PMDefaultFontSize, &QComboBox::currentIndexChanged, this,
            [this] { StylePopup_Change(PMDefaultFontSize, Keys(false).size, false); });
    connect(PMDefaultExportFontSize, &QComboBox::currentIndexChanged, this,
            [this] { StylePopup_Change(PMDefaultExportFontSize, Keys(true).size, true); });
    connect(BBDefaultTextColour, &QAbstractButton::clicked, this, [this] { ColourButton_Action(false); });
    connect(BBDefaultExportTextColour, &QAbstractButton::clicked, this, [this] { ColourButton_Action(true); });
    connect(PMRecordSeparator, &QComboBox::currentIndexChanged, this, &WManageConfiguration::PMRecordSeparator_Change);
    connect(TFCustomRecordSeparator, &QLineEdit::textChanged, this,
            &WManageConfiguration::TFCustomRecordSeparator_TextChange);
    connect(CBPerformanceWarnings, &QCheckBox::toggled, this, [this] {
        CheckBox_Action(CBPerformanceWarnings, QStringLiteral("PerformanceWarnings"), CSignCBPerformanceWarnings);
    });
}

void WManageConfiguration::CreatePanel1(QWidget* panel)
{
    LTab0Section1 = MakeLabel(panel, "LTab0Section1", SayConfiguration::LTab0Section1(), true);
    PlaceOnPanel(LTab0Section1, QRect(31, 51, 638, 20));
    CBUpdateAutoSearch = MakeCheckBox(panel, "CBUpdateAutoSearch", SayConfiguration::CBUpdateAutoSearch());
    PlaceOnPanel(CBUpdateAutoSearch, QRect(31, 84, 598, 20));
    CSignCBUpdateAutoSearch = MakeSign(panel, "CSignCBUpdateAutoSearch");
    PlaceOnPanel(CSignCBUpdateAutoSearch, QRect(629, 84, 40, 20));
    BBNewsletter = MakeButton(panel, "BBNewsletter", SayConfiguration::BBNewsletter(),
                              &BundleResources::Button_General_138x20, 20);
    PlaceOnPanel(BBNewsletter, QRect(37, 140, 140, 22));
    BBNewsletter->installEventFilter(this);
    // The label's two lines are parted by a carriage return, which a label does not break on.
    LNewsletter = MakeLabel(panel, "LNewsletter", SayConfiguration::LNewsletterMessage().replace(u'\r', u'\n'));
    MakeNote(LNewsletter, NoteColour());
    PlaceOnPanel(LNewsletter, QRect(189, 138, 480, 30));
    LTab0Section2 = MakeLabel(panel, "LTab0Section2", SayConfiguration::LTab0Section2(), true);
    PlaceOnPanel(LTab0Section2, QRect(31, 180, 638, 20));
    CBReliableWANCheck = MakeCheckBox(panel, "CBReliableWANCheck", SayConfiguration::CBReliableWANCheck());
    PlaceOnPanel(CBReliableWANCheck, QRect(31, 213, 598, 20));
    CSignCBReliableWANCheck = MakeSign(panel, "CSignCBReliableWANCheck");
    PlaceOnPanel(CSignCBReliableWANCheck, QRect(629, 213, 40, 20));
    LTab0Section4 = MakeLabel(panel, "LTab0Section4", SayLTab0Section3(), true);
    PlaceOnPanel(LTab0Section4, QRect(31, 245, 638, 20));
    CBProjectBackup = MakeCheckBox(panel, "CBProjectBackup", SayCBProjectBackup1());
    PlaceOnPanel(CBProjectBackup, QRect(31, 278, 598, 20));
    CSignCBProjectBackup1 = MakeSign(panel, "CSignCBProjectBackup1");
    PlaceOnPanel(CSignCBProjectBackup1, QRect(629, 278, 40, 20));
    CBProjectBackup2 = MakeCheckBox(panel, "CBProjectBackup2", SayCBProjectBackup2());
    PlaceOnPanel(CBProjectBackup2, QRect(31, 300, 598, 20));
    CSignCBProjectBackup2 = MakeSign(panel, "CSignCBProjectBackup2");
    PlaceOnPanel(CSignCBProjectBackup2, QRect(629, 300, 40, 20));
    Tab0MyLine1 = MakeLine(panel, "Tab0MyLine1");
    PlaceOnPanel(Tab0MyLine1, QRect(31, 72, 638, 1));
    Tab0MyLine2 = MakeLine(panel, "Tab0MyLine2");
    PlaceOnPanel(Tab0MyLine2, QRect(31, 201, 638, 1));
    Tab0MyLine3 = MakeLine(panel, "Tab0MyLine3");
    PlaceOnPanel(Tab0MyLine3, QRect(31, 266, 638, 1));

    connect(CBUpdateAutoSearch, &QCheckBox::toggled, this, [this] {
        CheckBox_Action(CBUpdateAutoSearch, QStringLiteral("UpdateAutoSearch"), CSignCBUpdateAutoSearch);
    });
    connect(CBReliableWANCheck, &QCheckBox::toggled, this, [this] {
        CheckBox_Action(CBReliableWANCheck, QStringLiteral("ReliableWANCheck"), CSignCBReliableWANCheck);
    });
    connect(CBProjectBackup, &QCheckBox::toggled, this,
            [this] { CheckBox_Action(CBProjectBackup, QStringLiteral("AutoProjectBackup1"), CSignCBProjectBackup1); });
    connect(CBProjectBackup2, &QCheckBox::toggled, this,
            [this] { CheckBox_Action(CBProjectBackup2, QStringLiteral("AutoProjectBackup2"), CSignCBProjectBackup2); });
    connect(BBNewsletter, &QAbstractButton::clicked, this, &WManageConfiguration::BBNewsletter_Action);
    // The newsletter page lives on the maker's web server, whose address is a site setting.
    BBNewsletter->setEnabled(MakerSite::MakerPageUrl(QStringLiteral("/Newsletter/")).isValid());
}

void WManageConfiguration::PlaceOnPanel(QWidget* control, const QRect& design)
{
    m_panelDesign.insert(control, design);
}

void WManageConfiguration::PlacePanelControls()
{
    QWidget* content = findChild<QWidget*>(QStringLiteral("Content"));
    QWidget* page = TabPanel1->currentWidget();
    if (content == nullptr || page == nullptr) {
        return;
    }
    // Both pages share the place of the current one.
    const QPoint offset = page->mapTo(content, QPoint(0, 0));
    for (auto placed = m_panelDesign.constBegin(); placed != m_panelDesign.constEnd(); ++placed) {
        placed.key()->setGeometry(placed.value().translated(-offset));
    }
}

void WManageConfiguration::FillControls()
{
    // The Open handlers of the setting controls, in the design's order. They show the stored values and write none:
    // a stored value stays as it is until the user changes its control.
    FontPopup_Open(false);
    SizePopup_Open(false);
    PMRecordSeparator_Open();
    FontPopup_Open(true);
    SizePopup_Open(true);
    CheckBox_Open(CBPerformanceWarnings, QStringLiteral("PerformanceWarnings"), CSignCBPerformanceWarnings);
    LPerformanceInfo_Open();
    CheckBox_Open(CBUpdateAutoSearch, QStringLiteral("UpdateAutoSearch"), CSignCBUpdateAutoSearch);
    CheckBox_Open(CBReliableWANCheck, QStringLiteral("ReliableWANCheck"), CSignCBReliableWANCheck);
    CheckBox_Open(CBProjectBackup, QStringLiteral("AutoProjectBackup1"), CSignCBProjectBackup1);
    CheckBox_Open(CBProjectBackup2, QStringLiteral("AutoProjectBackup2"), CSignCBProjectBackup2);
    BBTasks_Open();
}

WManageConfiguration* WManageConfiguration::Instance()
{
    if (Current().isNull()) {
        Current() = new WManageConfiguration();
        Current()->Event_Open();
    }
    return Current();
}

bool WManageConfiguration::Exists()
{
    return !Current().isNull();
}

void WManageConfiguration::Show()
{
    if (isMinimized()) {
        showNormal();
    }
    show();
    raise();
    activateWindow();
}

void WManageConfiguration::Event_Open()
{
    CheckRequiredElements();
    const QList<QScreen*> screens = QGuiApplication::screens();
    QScreen* screen = screens.isEmpty() ? QGuiApplication::primaryScreen() : screens.first();
    const QRect area = screen != nullptr ? screen->geometry() : QRect(0, 0, 1024, 768);
    const int top = static_cast<int>(area.height() / 2.0 - ContentHeight / 2.0);
    const int left = static_cast<int>(area.width() / 2.0 - ContentWidth / 2.0);
    move(area.left() + left, area.top() + top);
    show();
    raise();
    activateWindow();
    PlacePanelControls();
}

void WManageConfiguration::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        Event_Activate();
    }
    QWidget::changeEvent(event);
}

void WManageConfiguration::Event_Activate()
{
    // Save starts off at the first activation whatever happened before; only the user's changes enable it.
    if (!FlagSaveButtonStatus) {
        BBSave->setEnabled(false);
        FlagSaveButtonStatus = true;
    }
}

bool WManageConfiguration::CheckRequiredElements()
{
    TabPanel1->setTabText(0, CheckMark + SayTab1());
    TabPanel1->setTabText(1, CheckMark + SayConfiguration::Tab0());
    return true;
}

void WManageConfiguration::TabPanel1_Change()
{
    CheckRequiredElements();
    PlacePanelControls();
}

bool WManageConfiguration::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Move:
    case QEvent::Show:
    case QEvent::LayoutRequest:
        if (watched == TabPanel1 ||
            (watched->isWidgetType() && TabPanel1->indexOf(static_cast<QWidget*>(watched)) >= 0)) {
            PlacePanelControls();
        }
        break;
    case QEvent::Enter:
        if (watched == BBNewsletter) {
            QPalette palette = LNewsletter->palette();
            palette.setColor(QPalette::WindowText, NewsletterHoverColour());
            LNewsletter->setPalette(palette);
        }
        break;
    case QEvent::Leave:
        if (watched == BBNewsletter) {
            QPalette palette = LNewsletter->palette();
            palette.setColor(QPalette::WindowText, NoteColour());
            LNewsletter->setPalette(palette);
        }
        break;
    case QEvent::KeyRelease:
        if (watched == TFCustomRecordSeparator) {
            TFCustomRecordSeparator_KeyUp();
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void WManageConfiguration::BBSave_Action()
{
    MyIdentity::ConfigSave(false);
    BBSave->setEnabled(false);
    close();
}

void WManageConfiguration::BBClose_Action()
{
    close();
}

void WManageConfiguration::closeEvent(QCloseEvent* event)
{
    if (!m_closed) {
        m_closed = true;
        Event_CancelClose();
        if (Current() == this) {
            Current() = nullptr;
        }
    }
    event->accept();
}

bool WManageConfiguration::Event_CancelClose()
{
    if (FlagCloseWindowImmediately) {
        return false;
    }
    if (BBSave->isEnabled()) {
        const QString answer = WGenericTwoButtonDialogue::Instance()->ShowMe(
            this, SayConfiguration::SaveChangesHeadline(), SayConfiguration::SaveChangesMessage(), Say1::SaveSettings(),
            Say1::No());
        if (answer.toInt() == 1) {
            MyIdentity::ConfigSave(false);
        } else {
            MyIdentity::ConfigLoad();
        }
    }
    WMain::RefreshPreferencesMarks();
    return false;
}

// ---- Text styles -------------------------------------------------------------------------------------------------

void WManageConfiguration::FontPopup_Open(bool output)
{
    QComboBox* popup = output ? PMDefaultExportFont : PMDefaultFont;
    const PreferencesValues::FontRows rows = PreferencesValues::FillFontRows(
        FontFamilies::Installed(), ConfigValue::ToText(Config().value(Keys(output).font)));
    FillQuietly(
        popup,
        [&rows](QComboBox& filled) {
            filled.addItems(rows.preferred);
            filled.insertSeparator(rows.SeparatorRow());
            filled.addItems(rows.all);
        },
        rows.selected);
    RefreshSample(output);
}

void WManageConfiguration::SizePopup_Open(bool output)
{
    QComboBox* popup = output ? PMDefaultExportFontSize : PMDefaultFontSize;
    FillQuietly(
        popup, [](QComboBox& filled) { filled.addItems(PreferencesValues::FontSizeRows()); },
        PreferencesValues::FontSizeRow(Config().value(Keys(output).size), Keys(output).factorySize));
    RefreshSample(output);
}

void WManageConfiguration::StylePopup_Change(QComboBox* popup, const QString& key, bool output)
{
    if (popup->currentIndex() < 0) {
        return;
    }
    BBSave->setEnabled(true);
    Config().insert(key, popup->currentText());
    RefreshSample(output);
}

void WManageConfiguration::RefreshSample(bool output)
{
    QTextEdit* area = output ? TAExportFontDemo : TAFontDemo;
    QComboBox* fontPopup = output ? PMDefaultExportFont : PMDefaultFont;
    QComboBox* sizePopup = output ? PMDefaultExportFontSize : PMDefaultFontSize;
    QFont font = area->font();
    if (fontPopup->currentIndex() >= 0) {
        font.setFamily(fontPopup->currentText());
    }
    if (sizePopup->currentIndex() >= 0) {
        font.setPointSize(sizePopup->currentText().toInt());
    }
    area->setFont(font);
    // A colour text that only an imported file can bring shows as the factory colour.
    QPalette palette = area->palette();
    palette.setColor(QPalette::Text, GeneralTasks::StringToColor(
                                         PreferencesValues::ColourTextOrFactory(Config().value(Keys(output).colour))));
    area->setPalette(palette);
    area->setPlainText(SayFontDemoText());
    (output ? CSignDefaultExportLayout : CSignDefaultLayout)->update();
}

void WManageConfiguration::ColourButton_Action(bool output)
{
    QColorDialog picker(QColor(0, 0, 0), this);
    picker.setWindowTitle(QString());
    if (ModalSeam::Exec(picker) == QDialog::Accepted) {
        const QColor colour = picker.selectedColor().isValid() ? picker.selectedColor() : picker.currentColor();
        if (colour.isValid()) {
            BBSave->setEnabled(true);
            Config().insert(Keys(output).colour, PreferencesValues::ColourText(colour));
            RefreshSample(output);
        }
    }
    (output ? CSignDefaultExportLayout : CSignDefaultLayout)->update();
}

// ---- Record separator ----------------------------------------------------------------------------------------------

void WManageConfiguration::PMRecordSeparator_Open()
{
    FillQuietly(
        PMRecordSeparator,
        [](QComboBox& filled) {
            filled.addItems({SayRBRecordSeparatorDefault(), SayRBRecordSeparatorSolidLine(),
                             SayRBRecordSeparatorStars(), SayRBRecordSeparatorHash(),
                             SayRBRecordSeparatorEqualitySign(), SayRBRecordSeparatorNone(),
                             SayRBRecordSeparatorCustom()});
        },
        PreferencesValues::ShownSeparatorRow(Config().value(SeparatorIDKey),
                                             ConfigValue::ToText(Config().value(SeparatorLineKey))));
    TFCustomRecordSeparator_Open();
}

void WManageConfiguration::PMRecordSeparator_Change()
{
    const int row = PMRecordSeparator->currentIndex();
    if (row < 0) {
        return;
    }
    BBSave->setEnabled(true);
    Config().insert(SeparatorIDKey, row);
    if (row == PreferencesValues::CustomSeparatorRow) {
        TFCustomRecordSeparator->setText(ConfigValue::ToText(Config().value(SeparatorLineKey)));
        TFCustomRecordSeparator->setEnabled(true);
    } else {
        Config().insert(SeparatorLineKey, PreferencesValues::SeparatorLine(row));
        TFCustomRecordSeparator->setText(QString());
        TFCustomRecordSeparator->setEnabled(false);
    }
    CSignRecordSeparator->update();
}

void WManageConfiguration::TFCustomRecordSeparator_Open()
{
    if (PMRecordSeparator->currentIndex() == PreferencesValues::CustomSeparatorRow) {
        const QSignalBlocker quiet(TFCustomRecordSeparator);
        TFCustomRecordSeparator->setEnabled(true);
        TFCustomRecordSeparator->setText(ConfigValue::ToText(Config().value(SeparatorLineKey)));
    }
    CSignRecordSeparator->update();
}

void WManageConfiguration::TFCustomRecordSeparator_TextChange()
{
    BBSave->setEnabled(true);
    if (PMRecordSeparator->currentIndex() == PreferencesValues::CustomSeparatorRow) {
        Config().insert(SeparatorLineKey, TFCustomRecordSeparator->text());
    }
    CSignRecordSeparator->update();
}

void WManageConfiguration::TFCustomRecordSeparator_KeyUp()
{
    // The field takes keys only while it is enabled, that is while the custom row is chosen.
    if (TFCustomRecordSeparator->isEnabled()) {
        Config().insert(SeparatorLineKey, TFCustomRecordSeparator->text());
    }
    CSignRecordSeparator->update();
}

// ---- Behaviour switches --------------------------------------------------------------------------------------------

void WManageConfiguration::CheckBox_Open(QCheckBox* box, const QString& key, CSignCanvas* sign)
{
    // Shown without its change handler, which would turn a stored text into a Boolean and enable Save.
    const QSignalBlocker quiet(box);
    box->setChecked(ConfigValue::ToBool(Config().value(key)));
    sign->update();
}

void WManageConfiguration::CheckBox_Action(QCheckBox* box, const QString& key, CSignCanvas* sign)
{
    BBSave->setEnabled(true);
    Config().insert(key, box->isChecked());
    sign->update();
}

void WManageConfiguration::BBNewsletter_Action()
{
    const QUrl url = MakerSite::MakerPageUrl(QStringLiteral("/Newsletter/"));
    if (url.isValid()) {
        DesktopOpener::Open(url);
    }
}

void WManageConfiguration::LPerformanceInfo_Open()
{
    LPerformanceInfo->setEnabled(false);
}

// ---- Tasks menu ----------------------------------------------------------------------------------------------------

void WManageConfiguration::BBTasks_Open()
{
    BBTasksMenu->clear();
    BBTasksMenu->addAction(SayConfiguration::BBTasksMenu1());
    BBTasksMenu->addAction(SayConfiguration::BBTasksMenu2());
    BBTasksMenu->addSeparator();
    BBTasksMenu->addAction(SayConfiguration::BBTasksMenu3());
    BBTasksMenu->addAction(SayConfiguration::BBTasksMenu4());
    BBTasksMenu->addSeparator();
    BBTasksMenu->addAction(SayConfiguration::BBTasksMenu5());
    BBTasksMenu->addAction(SayConfiguration::BBTasksMenu6());
}

void WManageConfiguration::BBTasks_Action(int menuValue)
{
    switch (menuValue) {
    case 0:
    case 1:
    case 7:
        RunReplacingTask(menuValue);
        break;
    case 3:
        MyStaticBasisTools::ConfigPrintSheet();
        break;
    case 4:
        MyStaticBasisTools::ConfigSaveSheet();
        break;
    case 6:
        MyStaticBasisTools::ConfigExport();
        break;
    default:
        break;
    }
}

void WManageConfiguration::RunReplacingTask(int menuValue)
{
    const QString answer = WGenericTwoButtonDialogue::Instance()->ShowMe(this, SayConfiguration::ConfirmationQuestion(),
                                                                         SayConfiguration::ResetWarningMessage(),
                                                                         Say1::Proceed(), Say1::Cancel());
    if (answer != QLatin1String("1")) {
        return;
    }
    bool done = false;
    switch (menuValue) {
    case 0:
        done = MyIdentity::ConfigLoad();
        break;
    case 1:
        done = MyIdentity::ConfigReset();
        break;
    default:
        done = MyStaticBasisTools::ConfigImport();
        break;
    }
    if (!done) {
        return;
    }
    WGenericOneButtonDialogue::Instance()->ShowMe(this, SayConfiguration::ConfigurationLoadedHeadline(),
                                                  SayConfiguration::ConfigurationLoadedMessage(), Say1::Okay());
    FlagCloseWindowImmediately = true;
    close();
    Instance()->Show();
}
