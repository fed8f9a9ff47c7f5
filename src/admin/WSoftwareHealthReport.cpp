/*
 * Builds and runs a window with two tabs: the program's log in four generations, and a report of
 * system data. The constructor creates the controls, then reads the current log and gathers the
 * system data, so both text views are filled before the window is shown. ReadLog is the path for a
 * new row of the popup, for the refresh button and for restoring the view after printing. Print
 * and save take what the views hold, not the source behind them. One window exists at a time;
 * closing deletes it, and the next Instance() builds a new one with fresh contents.
 */
#include "WSoftwareHealthReport.h"

#include "HealthLogView.h"
#include "SystemDataReport.h"
#include "SystemDataSources.h"
#include "core/App.h"
#include "core/BundleResources.h"
#include "core/ConfigFileTypes.h"
#include "core/MenuBarMain.h"
#include "core/MyBevelButton.h"
#include "core/MyLine.h"
#include "core/MyLog.h"
#include "core/ProductRelease.h"
#include "core/Say1.h"
#include "dialogs/CMessageWindow.h"
#include "output/TextPrinting.h"
#include "output/TextSaving.h"
#include "platform/LocalizedText.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>
#include <cmath>

// The four log captions serve twice, as rows of the popup and in the header PrintLog puts on the
// printout, so a new wording changes both.
BWK_LOCALIZED_TEXT(WSoftwareHealthReport, SayWindowHeadline, "Software Health Report")
BWK_LOCALIZED_TEXT(WSoftwareHealthReport, SayTab0, "Software Logfiles")
BWK_LOCALIZED_TEXT(WSoftwareHealthReport, SayTab1, "System Data")
BWK_LOCALIZED_TEXT(WSoftwareHealthReport, SayTab1Headline, "System Data (For Customer Service Use)")
BWK_LOCALIZED_TEXT(WSoftwareHealthReport, SayCurrentLog, "Active standard logfile")
BWK_LOCALIZED_TEXT(WSoftwareHealthReport, SayLog1, "Log - Backup 1")
BWK_LOCALIZED_TEXT(WSoftwareHealthReport, SayLog2, "Log - Backup 2")
BWK_LOCALIZED_TEXT(WSoftwareHealthReport, SayLog3, "Log - Backup 3 (oldest)")
BWK_LOCALIZED_TEXT(WSoftwareHealthReport, SayRefreshView, "Refresh...")
BWK_LOCALIZED_TEXT(WSoftwareHealthReport, SaySave, "Save as file...")
BWK_LOCALIZED_TEXT(WSoftwareHealthReport, SaySaveDialogTitle1, "Save copy of selected log file...")
BWK_LOCALIZED_TEXT(WSoftwareHealthReport, SayLSummary1, "Total entries: ")
BWK_LOCALIZED_TEXT(WSoftwareHealthReport, SayLSummary2, "Warnings: ")
BWK_LOCALIZED_TEXT(WSoftwareHealthReport, SayLSummary3, "Errors: ")
BWK_LOCALIZED_TEXT(WSoftwareHealthReport, SayClipboardCopy, "Copy to clipboard")
BWK_LOCALIZED_TEXT(WSoftwareHealthReport, SayInfoSensitiveData,
                   "System data may contain sensitive information; please share responsibly.")
BWK_LOCALIZED_TEXT(WSoftwareHealthReport, SaySaveDialogTitle2, "Save system data as a file...")

namespace {

using Anchor = AnchoredPlacements::Anchor;

// Returns a reference so that Instance() can assign through it. The QPointer turns null by itself
// when the closed window is deleted, which is how Instance() learns that it must build another.
QPointer<WSoftwareHealthReport>& Current()
{
    static QPointer<WSoftwareHealthReport> window;
    return window;
}

// Popup rows: the current log, a separator, then the three older generations.
constexpr int SeparatorRow = 1;

// The separator takes a row index of its own, so a backup's generation is its row less one: row 4
// is generation 3. Row 0, the separator and -1 (no selection) all fall to generation 0, the
// current log. A change to the order of the popup rows must be made here, in SuggestedLogName and
// in PrintLog alike.
int GenerationOfRow(int row)
{
    switch (row) {
    case 2:
        return 1;
    case 3:
        return 2;
    case 4:
        return 3;
    default:
        return 0;
    }
}

// Uses the same row numbers as GenerationOfRow, but the separator or no selection gives an empty
// name here instead of the current log's.
QString SuggestedLogName(int row)
{
    switch (row) {
    case 0:
        return QStringLiteral("BWK.AppLog.txt");
    case 2:
        return QStringLiteral("BWK.AppLog1.txt");
    case 3:
        return QStringLiteral("BWK.AppLog2.txt");
    case 4:
        return QStringLiteral("BWK.AppLog3.txt");
    default:
        return QString();
    }
}

QFont CourierFont()
{
    QFont font(QStringLiteral("Courier"), 10);
    // Where no Courier is installed, the hint makes Qt look for another typewriter face.
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

QTextEdit* MakeTextView(QWidget* parent, const char* name, const QColor& textColour)
{
    auto* view = new QTextEdit(parent);
    view->setObjectName(QString::fromLatin1(name));
    view->setReadOnly(true);
    view->setAcceptRichText(true);
    view->setFont(CourierFont());
    view->setTextColor(textColour);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setLineWrapMode(QTextEdit::WidgetWidth);
    view->setTabChangesFocus(false);
    // Set after setReadOnly, which chooses interaction flags itself; the text can then be selected
    // by keyboard as well as by mouse, though not edited.
    view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Base, Qt::white);
    view->setPalette(palette);
    return view;
}

// Start and length count positions in the document, and these match indexes into the inserted
// string because a line feed takes one position in both. The format is merged, so only weight and
// colour change and the Courier font stays.
void Highlight(QTextEdit& view, int start, int length, const QColor& colour)
{
    QTextCursor cursor(view.document());
    cursor.setPosition(start);
    cursor.setPosition(start + length, QTextCursor::KeepAnchor);
    QTextCharFormat format;
    format.setFontWeight(QFont::Bold);
    format.setForeground(colour);
    cursor.mergeCharFormat(format);
}

// Inserts through a cursor with an explicit format, so angle brackets in the text remain
// characters and are not read as markup, and no formatting of earlier highlights carries over.
// Highlights must be applied after this call, since it replaces the whole document.
void SetPlainText(QTextEdit& view, const QString& text, const QColor& colour)
{
    view.clear();
    QTextCharFormat plain;
    plain.setFont(CourierFont());
    plain.setForeground(colour);
    QTextCursor cursor(view.document());
    cursor.setCharFormat(plain);
    cursor.insertText(text, plain);
}

// The picture is handed over as a function, not as a finished pixmap.
MyBevelButton* MakeButton(QWidget* parent, const char* name, const QString& caption, QPixmap (*picture)(), int delta)
{
    auto* button = new MyBevelButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->SetPicture(picture, MyBevelButton::PictureUse::Face);
    button->SetCaptionDelta(delta);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

QLabel* MakeLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    // Without this QLabel guesses the format and could treat a text with angle brackets as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

WSoftwareHealthReport::WSoftwareHealthReport() : QWidget(nullptr), m_placements(QSize(DesignWidth, DesignHeight))
{
    setObjectName(QStringLiteral("WSoftwareHealthReport"));
    // Closing frees the window, so no caller may keep the pointer from Instance() beyond that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    setWindowTitle(SayWindowHeadline());
    CreateControls();

    // The controls must exist by now: this call fills the popup and, through ReadLog, writes to
    // the text view and the summary.
    Tab0PMAvailableLogs_Open();
    Tab1TASystemData_Open();
    // The tab panel selected its first tab before its signal was connected, so the controls of the
    // second tab have to be hidden by this explicit call.
    ShowTab(0);
}

void WSoftwareHealthReport::CreateControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // There may be no menu bar for this window; the size set at the end of this method allows for
    // both cases.
    if (QMenuBar* bar = MenuBarMain::Instance()->CreateBarFor(this)) {
        layout->setMenuBar(bar);
    }
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("Content"));
    m_content->setAutoFillBackground(true);
    QPalette background = m_content->palette();
    background.setColor(QPalette::Window, QColor(232, 232, 232));
    m_content->setPalette(background);
    m_content->setMinimumSize(600, 400);
    m_content->setMaximumSize(32000, 32000);
    m_content->resize(DesignWidth, DesignHeight);
    // Lets eventFilter place the controls again whenever the layout gives the content area a new
    // size.
    m_content->installEventFilter(this);
    layout->addWidget(m_content);

    // The tab panel draws the tabs and their frame; the controls of each tab lie above it in window coordinates, as
    // the design places them, and are shown with their tab.
    TabPanel1 = new QTabWidget(m_content);
    TabPanel1->setObjectName(QStringLiteral("TabPanel1"));
    // The pages stay empty and only provide the tabs. The visible controls are children of
    // m_content, not of these pages, so QTabWidget neither shows nor hides them; ShowTab does.
    TabPanel1->addTab(new QWidget(TabPanel1), SayTab0());
    TabPanel1->addTab(new QWidget(TabPanel1), SayTab1());
    // The panel spans 20 to 680 across. The lines and text views inside it span 31 to 669 (31 +
    // 638), an inset of 11 on either side, and BBClose ends at 540 + 140 = 680, flush with the
    // panel.
    m_placements.Place(TabPanel1, QRect(20, 14, 660, 432), Anchor::Left | Anchor::Top | Anchor::Right | Anchor::Bottom);
    connect(TabPanel1, &QTabWidget::currentChanged, this, &WSoftwareHealthReport::ShowTab);

    Tab0PMAvailableLogs = new QComboBox(m_content);
    Tab0PMAvailableLogs->setObjectName(QStringLiteral("Tab0PMAvailableLogs"));
    m_placements.Place(Tab0PMAvailableLogs, QRect(31, 52, 200, 20), Anchor::Left | Anchor::Top);

    Tab0LSummary = MakeLabel(m_content, "Tab0LSummary");
    // Stays as a bare caption until a log has been read, so this is what shows if the first
    // reading fails.
    Tab0LSummary->setText(SayLSummary1());
    Tab0LSummary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Tab0LSummary->setAutoFillBackground(true);
    m_placements.Place(Tab0LSummary, QRect(243, 53, 317, 20), Anchor::Left | Anchor::Top | Anchor::Right);

    Tab0BBRefreshView =
        MakeButton(m_content, "Tab0BBRefreshView", SayRefreshView(), &BundleResources::Button_Choice_98x18, 20);
    QFont small = Tab0BBRefreshView->font();
    // Two points smaller, but not below 7: 13 becomes 11, and 8 becomes 7. A font sized in pixels
    // reports -1 and also ends at 7.
    small.setPointSize(std::max(7, small.pointSize() - 2));
    Tab0BBRefreshView->setFont(small);
    m_placements.Place(Tab0BBRefreshView, QRect(572, 55, 100, 18), Anchor::Top | Anchor::Right);

    Tab0MyLine1 = new MyLine(m_content);
    Tab0MyLine1->setObjectName(QStringLiteral("Tab0MyLine1"));
    m_placements.Place(Tab0MyLine1, QRect(31, 85, 638, 1), Anchor::Left | Anchor::Top | Anchor::Right);

    Tab0TALogContents = MakeTextView(m_content, "Tab0TALogContents", QColor(77, 77, 77));
    m_placements.Place(Tab0TALogContents, QRect(31, 97, 638, 303),
                       Anchor::Left | Anchor::Top | Anchor::Right | Anchor::Bottom);

    Tab0BBTasks =
        MakeButton(m_content, "Tab0BBTasks", Say1::MoreTasks(), &BundleResources::Button_TasksMenu_138x20, 30);
    m_placements.Place(Tab0BBTasks, QRect(31, 412, 140, 22), Anchor::Left | Anchor::Bottom);

    LTab1Headline = MakeLabel(m_content, "LTab1Headline");
    QFont bold = LTab1Headline->font();
    bold.setBold(true);
    LTab1Headline->setFont(bold);
    LTab1Headline->setText(SayTab1Headline());
    m_placements.Place(LTab1Headline, QRect(31, 52, 638, 20), Anchor::Left | Anchor::Top);

    Tab1MyLine1 = new MyLine(m_content);
    Tab1MyLine1->setObjectName(QStringLiteral("Tab1MyLine1"));
    m_placements.Place(Tab1MyLine1, QRect(31, 73, 638, 1), Anchor::Left | Anchor::Top | Anchor::Right);

    Tab1TASystemData = MakeTextView(m_content, "Tab1TASystemData", QColor(96, 96, 96));
    m_placements.Place(Tab1TASystemData, QRect(31, 84, 638, 316),
                       Anchor::Left | Anchor::Top | Anchor::Right | Anchor::Bottom);

    Tab1BBTasks =
        MakeButton(m_content, "Tab1BBTasks", Say1::MoreTasks(), &BundleResources::Button_TasksMenu_138x20, 30);
    // Hovering is noticed through eventFilter, which shows and clears the note about sensitive
    // data.
    Tab1BBTasks->installEventFilter(this);
    m_placements.Place(Tab1BBTasks, QRect(31, 412, 140, 22), Anchor::Left | Anchor::Bottom);

    Tab1LInfoMessages = MakeLabel(m_content, "Tab1LInfoMessages");
    QFont info = Tab1LInfoMessages->font();
    info.setPointSize(std::max(7, info.pointSize() - 1));
    Tab1LInfoMessages->setFont(info);
    QPalette grey = Tab1LInfoMessages->palette();
    grey.setColor(QPalette::WindowText, QColor(96, 96, 96));
    Tab1LInfoMessages->setPalette(grey);
    Tab1LInfoMessages->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_placements.Place(Tab1LInfoMessages, QRect(183, 412, 486, 20), Anchor::Left | Anchor::Right | Anchor::Bottom);

    BBClose = MakeButton(m_content, "BBClose", Say1::Close(), &BundleResources::Button_Cancel_138x20, 35);
    m_placements.Place(BBClose, QRect(540, 458, 140, 22), Anchor::Right | Anchor::Bottom);

    // These lists decide what ShowTab shows and hides. A new control of a tab must be entered
    // here, or it remains visible on both tabs, as BBClose does on purpose by being in neither
    // list.
    m_tabControls[0] = {Tab0PMAvailableLogs, Tab0LSummary,      Tab0BBRefreshView,
                        Tab0MyLine1,         Tab0TALogContents, Tab0BBTasks};
    m_tabControls[1] = {LTab1Headline, Tab1MyLine1, Tab1TASystemData, Tab1BBTasks, Tab1LInfoMessages};

    // Fires only when the row really changes. Choosing the same row again reads nothing, which is
    // what the refresh button is for.
    connect(Tab0PMAvailableLogs, &QComboBox::currentIndexChanged, this,
            &WSoftwareHealthReport::Tab0PMAvailableLogs_Change);
    connect(Tab0BBRefreshView, &QAbstractButton::clicked, this, &WSoftwareHealthReport::Tab0BBRefreshView_Action);
    connect(Tab0BBTasks, &QAbstractButton::clicked, this, &WSoftwareHealthReport::Tab0BBTasks_Open);
    connect(Tab1BBTasks, &QAbstractButton::clicked, this, &WSoftwareHealthReport::Tab1BBTasks_Open);
    connect(BBClose, &QAbstractButton::clicked, this, &WSoftwareHealthReport::BBClose_Action);

    // The height of the menu bar is added so that the content area still gets its full design
    // height: a bar of 22 makes the window 22 taller.
    resize(DesignWidth, DesignHeight + (layout->menuBar() != nullptr ? layout->menuBar()->sizeHint().height() : 0));
}

WSoftwareHealthReport* WSoftwareHealthReport::Instance()
{
    if (Current().isNull()) {
        // Current() is still null while the constructor runs and reads the log, so code reached
        // from the constructor must not call Instance(), or a second window would be built.
        Current() = new WSoftwareHealthReport();
    }
    return Current();
}

// Positions the window only when it is hidden, and before show(), so it appears in its place at
// once. A window already visible stays where the user has moved it and only comes to the front.
void WSoftwareHealthReport::ShowMe()
{
    if (!isVisible()) {
        Event_Open();
    }
    show();
    raise();
    activateWindow();
}

void WSoftwareHealthReport::Event_Open()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen != nullptr ? screen->geometry() : QRect(0, 0, 1024, 768);
    // Leaves 30 percent of the half height above the window, that is 15 percent of the screen: for
    // a height of 1080, 540 - 378 = 162.
    const double top = area.height() / 2.0 - ((area.height() / 2.0) / 100.0) * 70.0;
    const double left = area.width() / 2.0 - width() / 2.0;
    // The offsets of the screen are added because the primary screen need not begin at 0, 0. The
    // left value centres the window: 1920 wide with a window of 700 gives 960 - 350 = 610.
    move(area.left() + static_cast<int>(std::lround(left)), area.top() + static_cast<int>(std::lround(top)));
    // Replaces the title from the constructor, which has no prefix; the prefix is fetched anew at
    // each opening.
    setWindowTitle(CMessageWindow::TitlePrefix() + SayWindowHeadline());
}

void WSoftwareHealthReport::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_placements.Apply(m_content->size());
}

// Only observes: the events go on to their receivers, so the button keeps its own hover behaviour.
// The content area is watched besides resizeEvent because the layout can resize it while the
// window keeps its size, for example when the menu bar changes height.
bool WSoftwareHealthReport::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_content && event->type() == QEvent::Resize) {
        m_placements.Apply(m_content->size());
    } else if (watched == Tab1BBTasks) {
        if (event->type() == QEvent::Enter) {
            Tab1BBTasks_MouseEnter();
        } else if (event->type() == QEvent::Leave) {
            Tab1BBTasks_MouseExit();
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Raising is needed because the controls are siblings of the tab panel and would be covered if it
// lay above them. An index of -1 matches no tab and hides both sets.
void WSoftwareHealthReport::ShowTab(int index)
{
    for (int tab = 0; tab < 2; ++tab) {
        for (QWidget* control : std::as_const(m_tabControls[tab])) {
            control->setVisible(tab == index);
            if (tab == index) {
                control->raise();
            }
        }
    }
}

void WSoftwareHealthReport::Tab0PMAvailableLogs_Open()
{
    // The first addItem makes row 0 current and would emit the change signal, reading the log
    // while the list is half built. With signals blocked, the call at the end reads it exactly
    // once.
    const QSignalBlocker quiet(Tab0PMAvailableLogs);
    Tab0PMAvailableLogs->clear();
    Tab0PMAvailableLogs->addItem(SayCurrentLog());
    // Counts as a row, which shifts the backups to rows 2 to 4.
    Tab0PMAvailableLogs->insertSeparator(SeparatorRow);
    Tab0PMAvailableLogs->addItem(SayLog1());
    Tab0PMAvailableLogs->addItem(SayLog2());
    Tab0PMAvailableLogs->addItem(SayLog3());
    Tab0PMAvailableLogs->setCurrentIndex(0);
    // Selecting the row loads the log, as the user's choice does.
    Tab0PMAvailableLogs_Change();
}

void WSoftwareHealthReport::Tab0PMAvailableLogs_Change()
{
    ReadLog();
}

void WSoftwareHealthReport::Tab0BBRefreshView_Action()
{
    ReadLog();
}

int WSoftwareHealthReport::SelectedGeneration() const
{
    return GenerationOfRow(Tab0PMAvailableLogs->currentIndex());
}

// Empties the view before trying to open the file, so after a failure no text of another
// generation stands under the newly chosen row. Returns false in that case and true once view and
// summary are both renewed.
bool WSoftwareHealthReport::ReadLog()
{
    Tab0TALogContents->clear();
    const std::unique_ptr<QFile> log = MyLog::OpenLogFile(SelectedGeneration());
    if (!log) {
        // The summary keeps its earlier text; the failure is shown as any unhandled error is.
        const QString path = MyLog::LogFilePath(SelectedGeneration());
        if (App* app = App::Instance()) {
            app->Event_UnhandledException(QStringLiteral("Cannot open the log file \"%1\".").arg(path));
        }
        return false;
    }
    // Bytes that are not valid UTF-8 become replacement characters and do not stop the reading.
    const HealthLogView::View view = HealthLogView::Build(QString::fromUtf8(log->readAll()));
    log->close();

    SetPlainText(*Tab0TALogContents, view.text, QColor(96, 96, 96));
    // The offsets refer to view.text, so they fit only while the document holds exactly that text;
    // nothing may be inserted before this loop.
    for (const HealthLogView::Highlight& highlight : view.highlights) {
        Highlight(*Tab0TALogContents, highlight.start, highlight.length, highlight.colour);
    }
    // Moving the text cursor scrolls the view to the end of the log.
    QTextCursor end(Tab0TALogContents->document());
    end.movePosition(QTextCursor::End);
    Tab0TALogContents->setTextCursor(end);
    Tab0LSummary->setText(HealthLogView::Summary(view));
    return true;
}

// popup() returns at once while the menu is still open, so the menu has to live on the heap; it
// deletes itself on closing, together with its triggered connection. It opens at the lower left
// corner of the button.
void WSoftwareHealthReport::PopUp(QMenu* menu, MyBevelButton* button)
{
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(button->mapToGlobal(QPoint(0, button->height())));
}

void WSoftwareHealthReport::Tab0BBTasks_Open()
{
    auto* menu = new QMenu(Tab0BBTasks);
    menu->setObjectName(QStringLiteral("Tab0BBTasksMenu"));
    // The data values, not the positions in the menu, select the task, and they must agree with
    // the tests in Tab0BBTasks_Action.
    menu->addAction(Say1::Print())->setData(0);
    menu->addAction(SaySave())->setData(1);
    connect(menu, &QMenu::triggered, this, [this](QAction* action) { Tab0BBTasks_Action(action->data().toInt()); });
    PopUp(menu, Tab0BBTasks);
}

void WSoftwareHealthReport::Tab0BBTasks_Action(int value)
{
    if (value == 0) {
        PrintLog();
    } else if (value == 1) {
        SaveLog();
    }
}

void WSoftwareHealthReport::PrintLog()
{
    // The printout carries a bold header naming the product and the generation; the view drops it again afterwards.
    QString rowText;
    switch (Tab0PMAvailableLogs->currentIndex()) {
    case 0:
        rowText = SayCurrentLog();
        break;
    case 2:
        rowText = SayLog1();
        break;
    case 3:
        rowText = SayLog2();
        break;
    case 4:
        rowText = SayLog3();
        break;
    default:
        break;
    }
    // Empty for the separator or no selection; the log is then printed without a header.
    if (!rowText.isEmpty()) {
        const QString header = ProductRelease::ProductLine() + QLatin1Char('\n') + rowText + QStringLiteral("...\n\n");
        // The header goes into the displayed document itself, because that is the document passed
        // to the printer.
        QTextCursor start(Tab0TALogContents->document());
        start.movePosition(QTextCursor::Start);
        QTextCharFormat plain;
        plain.setFont(CourierFont());
        plain.setForeground(QColor(96, 96, 96));
        start.insertText(header, plain);
        // The header starts at position 0, so its string length is the length to mark. The colour
        // is the one it already has; only the bold weight is new.
        Highlight(*Tab0TALogContents, 0, static_cast<int>(header.size()), QColor(96, 96, 96));
    }
    TextPrinting::Print(*Tab0TALogContents->document(), this);
    // Reads the file again instead of removing the header, so the view may afterwards hold entries
    // added since the last reading. The view also jumps back to its end.
    ReadLog();
}

void WSoftwareHealthReport::SaveLog()
{
    TextSaving::SaveDialogue dialogue;
    dialogue.caption = SaySaveDialogTitle1();
    dialogue.suggestedName = SuggestedLogName(Tab0PMAvailableLogs->currentIndex());
    dialogue.filterText = ConfigFileTypes::UnicodeText().Name() + QLatin1Char(';');
    // Saves the text as displayed, which is what HealthLogView::Build made of the log, and not a
    // copy of the file's bytes.
    TextSaving::SaveTextAs(this, dialogue, Tab0TALogContents->toPlainText(),
                           QStringLiteral("WSoftwareHealthReport.SaveLog"));
}

// The constructor runs this once, and the refresh button concerns only the log. The data is
// therefore a snapshot from the building of the window, and print, save and copy all use it.
void WSoftwareHealthReport::Tab1TASystemData_Open()
{
    const SystemDataReport::Inputs inputs = SystemDataSources::Gather();
    const SystemDataReport::Report report = SystemDataReport::Build(inputs);
    SetPlainText(*Tab1TASystemData, report.text, QColor(96, 96, 96));
    for (const auto& [start, length] : report.headings) {
        Highlight(*Tab1TASystemData, start, length, QColor(22, 62, 255));
    }
    // Puts the cursor at the start, so the report is read from its top, unlike the log, which
    // opens at its end.
    QTextCursor top(Tab1TASystemData->document());
    top.movePosition(QTextCursor::Start);
    Tab1TASystemData->setTextCursor(top);
    if (!report.complete) {
        // A report that silently lacks its log would look whole; the user is told why it ends early.
        MyLog::WriteEntry(QStringLiteral("Error"),
                          QStringLiteral("WSoftwareHealthReport.Tab1TASystemData_Open: The current log cannot be "
                                         "read (%1); the system data report ends there.")
                              .arg(inputs.logError),
                          true);
    }
}

void WSoftwareHealthReport::Tab1BBTasks_Open()
{
    auto* menu = new QMenu(Tab1BBTasks);
    menu->setObjectName(QStringLiteral("Tab1BBTasksMenu"));
    // Tab1BBTasks_Action switches on these values, so a new row needs a new value here and a case
    // there.
    menu->addAction(Say1::Print())->setData(0);
    menu->addAction(SaySave())->setData(1);
    menu->addAction(SayClipboardCopy())->setData(2);
    connect(menu, &QMenu::triggered, this, [this](QAction* action) { Tab1BBTasks_Action(action->data().toInt()); });
    PopUp(menu, Tab1BBTasks);
}

void WSoftwareHealthReport::Tab1BBTasks_Action(int value)
{
    switch (value) {
    case 0:
        PrintSystemData();
        break;
    case 1:
        SaveSystemData();
        break;
    case 2:
        CopySystemData();
        break;
    default:
        break;
    }
}

// Adds no header to the document, so unlike PrintLog it has nothing to restore afterwards.
void WSoftwareHealthReport::PrintSystemData()
{
    TextPrinting::Print(*Tab1TASystemData->document(), this);
}

void WSoftwareHealthReport::SaveSystemData()
{
    TextSaving::SaveDialogue dialogue;
    dialogue.caption = SaySaveDialogTitle2();
    dialogue.suggestedName = QStringLiteral("BWK.SystemData.txt");
    dialogue.filterText = ConfigFileTypes::UnicodeText().Name() + QLatin1Char(';');
    TextSaving::SaveTextAs(this, dialogue, Tab1TASystemData->toPlainText(),
                           QStringLiteral("WSoftwareHealthReport.SaveSystemData"));
}

void WSoftwareHealthReport::CopySystemData()
{
    // Takes plain text, so the colours and bold type of the headings are left behind.
    QGuiApplication::clipboard()->setText(Tab1TASystemData->toPlainText());
}

// The note stands beside the button only while the pointer is over it, before the user opens the
// menu to pass the data on.
void WSoftwareHealthReport::Tab1BBTasks_MouseEnter()
{
    Tab1LInfoMessages->setText(SayInfoSensitiveData());
}

void WSoftwareHealthReport::Tab1BBTasks_MouseExit()
{
    Tab1LInfoMessages->clear();
}

void WSoftwareHealthReport::BBClose_Action()
{
    // Goes the same way as the close button of the title bar, so the window is deleted in both
    // cases.
    close();
}
