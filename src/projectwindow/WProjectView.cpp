/*
 * Builds and runs the window of one project. The constructor lays out the controls and attaches
 * handler objects; ShowMe then checks, locks and opens the file, fills the record list and shows
 * the window, and any refusal leads through FailOpening to an ordinary close. ProjectData is the
 * state shared by the steps: file path and name, description, and the flag for unsaved changes,
 * from which UpdateGUI derives what is enabled. Closing runs through closeEvent, which may wait
 * for a running task or ask about changes, and then through Event_Close, which gives back
 * workspace, database and lock in that order.
 */
#include "WProjectView.h"

#include "CAttachmentsPanel.h"
#include "CHyperlinksPanel.h"
#include "CListDeleteKey.h"
#include "CPanelList.h"
#include "CProjectBackupHandlers.h"
#include "CRecordEditorTools.h"
#include "CRecordIndexHandlers.h"
#include "MyStatusLamp.h"
#include "MyTextArea.h"
#include "ProjectDatabaseJob.h"
#include "ProjectFileCommands.h"
#include "ProjectTasksSearchHistory.h"
#include "ProjectWindowParts.h"
#include "UnbuiltControls.h"
#include "core/App.h"
#include "core/BundleResources.h"
#include "core/DesignFonts.h"
#include "core/MenuBarMain.h"
#include "core/MyBevelButton.h"
#include "core/MyIdentity.h"
#include "core/MyLine.h"
#include "core/MyLog.h"
#include "core/ProgramWorkspace.h"
#include "core/Say1.h"
#include "core/SayProject.h"
#include "core/WMain.h"
#include "dialogs/WGenericOneButtonDialogue.h"
#include "dialogs/WGenericOneButtonNote.h"
#include "dialogs/WGenericThreeButtonDialogue.h"
#include "platform/LocalizedText.h"
#include "platform/MenuHandlers.h"
#include "projectwindow/ProjectTasksRecordIndexFill.h"
#include "projectwindow/ProjectTasksRecordSave.h"
#include "projectwindow/ProjectTasksWindowLabels.h"
#include "projectwindow/WGetPassword.h"
#include "store/GeneralTasks.h"
#include "store/GeneralTasksProjectFiles.h"
#include "store/ProjectFile.h"
#include "store/ProjectFileSaving.h"
#include "store/ProjectInfoRow.h"
#include "store/ProjectPreopen.h"
#include "store/SayProjectFile.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QTreeWidget>
#include <cmath>
#include <exception>
#include <utility>

// Texts of the window.
BWK_LOCALIZED_TEXT(WProjectView, SayCloseQuestionProject, "Project: %1")
BWK_LOCALIZED_TEXT(WProjectView, SayButtonRecordTasks, "Tasks...")
BWK_LOCALIZED_TEXT(WProjectView, SayAttachments, "Attachments")
BWK_LOCALIZED_TEXT(WProjectView, SayHyperlinks, "Hyperlinks")
BWK_LOCALIZED_TEXT(WProjectView, SayInfoAddRecord, "Add a record to the database.")
BWK_LOCALIZED_TEXT(WProjectView, SayInfoDeleteRecord, "Delete all marked records from the database.")
BWK_LOCALIZED_TEXT(WProjectView, SayInfoCloneRecord, "Insert a copy of the selected record.")
BWK_LOCALIZED_TEXT(WProjectView, SayInfoIndexColour, "Choose a different text colour for this record.")
BWK_LOCALIZED_TEXT(WProjectView, SayInfoMoveRecordUp,
                   "Move record one step up (or drag & drop entries with the mouse).")
BWK_LOCALIZED_TEXT(WProjectView, SayInfoMoveRecordDown,
                   "Move record one step down (or drag & drop entries with the mouse).")
BWK_LOCALIZED_TEXT(WProjectView, SayInfoMoveRecordLeft, "Move record to the left.")
BWK_LOCALIZED_TEXT(WProjectView, SayInfoMoveRecordRight, "Move record to the right.")
BWK_LOCALIZED_TEXT(WProjectView, SayInfoRecordTasks, "Perform various tasks related to the project.")
BWK_LOCALIZED_TEXT(WProjectView, SayInfoProjectRecordsArea,
                   "Project overview. Click to select or double-click to edit. Drag entries with mouse to rearrange "
                   "records. Context menu for additional tasks.")
BWK_LOCALIZED_TEXT(WProjectView, SayInfoSearchProject1,
                   "Search the entire project by keywords or phrases (index, record contents, attachments, "
                   "hyperlinks).")
BWK_LOCALIZED_TEXT(WProjectView, SayInfoSearchProject2,
                   "Start searching (found records will be highlighted in the index). Press CTRL/Command + E to "
                   "search and replace.")
BWK_LOCALIZED_TEXT(WProjectView, SayInfoSearchReset, "Reset the current search.")
BWK_LOCALIZED_TEXT(WProjectView, SayInfoSearchRecord1, "Do a quick search for keywords or phrases.")
BWK_LOCALIZED_TEXT(WProjectView, SayInfoSearchRecord2, "Start searching. Press CTRL/Command + E to search and replace.")
BWK_LOCALIZED_TEXT(WProjectView, SayInfoRecordContentsArea,
                   "Contents of the currently selected record. Context menu for tools.")
BWK_LOCALIZED_TEXT(WProjectView, SayInfoRecordSave, "Save the current record to the project file.")
BWK_LOCALIZED_TEXT(WProjectView, SayInfoRecordReset, "Discard unsaved changes of the current record.")
BWK_LOCALIZED_TEXT(WProjectView, SayInfoFontOptions,
                   "Change font size and style. Change existing text by selecting it first.")
BWK_LOCALIZED_TEXT(WProjectView, SayInfoTextStyleNormal,
                   "Toggle normal text style. Change existing text by selecting it first.")
BWK_LOCALIZED_TEXT(WProjectView, SayInfoTextStyleBold,
                   "Toggle bold text style (shortcut: CTRL/Command + B). Change existing text by selecting it first.")
BWK_LOCALIZED_TEXT(WProjectView, SayInfoTextStyleItalic,
                   "Toggle italic text style (shortcut: CTRL/Command + I). Change existing text by selecting it "
                   "first.")
BWK_LOCALIZED_TEXT(WProjectView, SayInfoTextStyleUnderline,
                   "Toggle underline text style (shortcut: CTRL/Command + U). Change existing text by selecting it "
                   "first.")
BWK_LOCALIZED_TEXT(WProjectView, SayInfoTextColour,
                   "Choose a different text colour. Change existing text by selecting it first.")
BWK_LOCALIZED_TEXT(WProjectView, SayInfoTextColourReset, "Reset the text colour to its default value.")
BWK_LOCALIZED_TEXT(WProjectView, SayInfoInsertTab,
                   "Insert a tabulator (used to build tables or to create hierarchical lists).")
BWK_LOCALIZED_TEXT(WProjectView, SayInfoRecordAttachmentsArea,
                   "Attachments. Click to select, double-click to execute, context menu for tasks, DEL key removes an "
                   "entry, drag & drop supported.")
BWK_LOCALIZED_TEXT(WProjectView, SayInfoAddAttachment,
                   "Add an attachment to the current record (file will be saved encrypted).")
BWK_LOCALIZED_TEXT(WProjectView, SayInfoDeleteAttachments, "Delete the selected attachment from the current record.")
BWK_LOCALIZED_TEXT(WProjectView, SayInfoAttachmentsSaveFile, "Save the selected file to your local computer.")
BWK_LOCALIZED_TEXT(WProjectView, SayInfoAttachmentsExecuteFile, "Open the selected file (by using its default app).")
BWK_LOCALIZED_TEXT(WProjectView, SayInfoRecordHyperlinksArea,
                   "Hyperlinks of the current record. Click to select or double-click to open. Press DEL key to "
                   "remove an entry.")
BWK_LOCALIZED_TEXT(WProjectView, SayInfoAddHyperlink, "Add a hyperlink to the current record.")
BWK_LOCALIZED_TEXT(WProjectView, SayInfoDeleteHyperlinks, "Delete the selected hyperlink from the current record.")
BWK_LOCALIZED_TEXT(WProjectView, SayInfoEditHyperlinks, "Edit the selected hyperlink.")
BWK_LOCALIZED_TEXT(WProjectView, SayInfoVisitHyperlinks, "Visit all selected hyperlinks using your webbrowser.")
BWK_LOCALIZED_TEXT(WProjectView, SayRecordsContextMenu1, "Insert date stamp")
BWK_LOCALIZED_TEXT(WProjectView, SayRecordsContextMenu2, "Insert time stamp")
BWK_LOCALIZED_TEXT(WProjectView, SayRecordsContextMenu3, "Insert date/time stamp")
BWK_LOCALIZED_TEXT(WProjectView, SayRecordsContextMenu41, "Mark entry as completed")
BWK_LOCALIZED_TEXT(WProjectView, SayRecordsContextMenu42, "Mark entry as open")
BWK_LOCALIZED_TEXT(WProjectView, SayRecordsContextMenu5, "Suggest a password…")
BWK_LOCALIZED_TEXT(WProjectView, SayRecordsContextMenu6, "Add as new hyperlink")
BWK_LOCALIZED_TEXT(WProjectView, SayAttachmentsContextMenu1, "Save file locally...")
BWK_LOCALIZED_TEXT(WProjectView, SayAttachmentsContextMenu2, "Execute file")
BWK_LOCALIZED_TEXT(WProjectView, SayInfoTextBoxInitialHelp,
                   "\n"
                   "• Click on the button „+“ located in the upper left corner of this window to add a new record to "
                   "your project.\n\n"
                   "• Do you want to view an existing record ? Just select the desired entry from the list to show "
                   "its contents. That’s it.\n\n"
                   "• Changes are taken over automatically as soon as you switch to another record. Alternatively, "
                   "click on the „Save“ button to do so.\n\n"
                   "➔ Hint: If you move the mouse over a user interface element, a short help text is shown in the "
                   "status bar at the bottom of this window.")
BWK_LOCALIZED_TEXT(WProjectView, SayNoteReadOnlyProjectFile,
                   "This project file cannot be written to (it is read-only, or its folder is). You can read it, but "
                   "changes cannot be saved.")
BWK_LOCALIZED_TEXT(WProjectView, SayNoteChangesKept,
                   "Your changes to this record are not saved; they stay in the window until you reload the record.")
BWK_LOCALIZED_TEXT(WProjectView, SayNoteChangeNotSaved,
                   "The change is not saved: the project file cannot be written (%1). The list shows the records as "
                   "the file holds them.")
BWK_LOCALIZED_TEXT(WProjectView, SayInfoTextBoxInitialHelpSetKeyNote,
                   "★ Important security note !\n"
                   "By default, your project file is encrypted using a hard-coded key. If not already done, you "
                   "should set your own key (password) as soon as possible. See button „Tasks…“, entry „Edit project "
                   "information“.")

namespace {

// Holds a bool under this key in ProjectData; a missing entry counts as false wherever it is read
// here.
const QString KeyCurrentRecordModifiedFlag = QStringLiteral("CurrentRecordModifiedFlag");
// ShowInitialHelp tests only whether this entry is present, so it must not be inserted with a
// value that means no.
const QString KeyCustomKeyFlag = QStringLiteral("CustomKeyFlag");
const QString KeyOpenProjectFiles = QStringLiteral("OpenProjectFiles");

// Whole pixels from a floating-point product, rounded, so that the design size gives the design's own figures
// (269.0002 → 269, 528.9998 → 529).
int Pixels(double value)
{
    return static_cast<int>(std::lround(value));
}

} // namespace

// The order matters: the controls need the content widget that Layout makes, and the handler
// objects are given the window, and some of them single controls, so they can be built only once
// the controls exist.
WProjectView::WProjectView(QWidget* parent) : QMainWindow(parent)
{
    // After an accepted close Qt deletes the window by itself, so nobody may keep a plain pointer
    // to it past that point.
    setAttribute(Qt::WA_DeleteOnClose);
    // A folder for this window alone; Event_Close removes it with everything in it.
    RecordWorkspaces = App::Instance()->OwnWorkspace().NewWindowFolder();
    Layout();
    CreateControls();
    // The record editor's tools, the attachments and hyperlinks panels and the record index list with its buttons
    // keep their handlers in objects of their own; the tasks started from the window's menus and search fields
    // attach theirs.
    new CRecordEditorTools(*this);
    new CAttachmentsPanel(*this);
    new CRecordIndexHandlers(*this);
    new CProjectBackupHandlers(*this);
    new CHyperlinksPanel(*this);
    new CListDeleteKey(*LBAttachments, *BBAttachmentsDelete);
    new CListDeleteKey(*LBHyperlinks, *BBHyperlinksDelete);
    // These parts are known here only as QObject, so the destructor cannot look them up by class
    // as it does with others; the returned pointers are kept for that purpose.
    m_attachedParts = ProjectWindowParts::AttachTo(*this);
}

WProjectView::~WProjectView()
{
    // A job on the connection must end before the connection goes.
    ProjectDatabaseJob::WaitFor(*this);
    // A control being destroyed still sends signals and events (focus and selection changes, a popup closing), which
    // the handler objects answer by reaching into this window. By the time the base classes delete the children, this
    // window's own members are gone; so the handlers go first, while the window is whole (their connections and event
    // filters go with them), and the window's own hover filters are taken off the controls.
    for (auto text = m_hoverTexts.cbegin(); text != m_hoverTexts.cend(); ++text) {
        // The filter object is this window, which must not be called back for events that the
        // controls still get while they are destroyed.
        text.key()->removeEventFilter(this);
    }
    m_hoverTexts.clear();
    qDeleteAll(findChildren<CRecordEditorTools*>(Qt::FindDirectChildrenOnly));
    ProjectWindowParts::Release(m_attachedParts);
    qDeleteAll(findChildren<CAttachmentsPanel*>(Qt::FindDirectChildrenOnly));
    qDeleteAll(findChildren<CRecordIndexHandlers*>(Qt::FindDirectChildrenOnly));
    qDeleteAll(findChildren<CProjectBackupHandlers*>(Qt::FindDirectChildrenOnly));
}

// Makes the content widget that carries all controls. Its minimum width is the design width, so
// the proportional widths in Event_Resized start from the design's figures and only grow.
void WProjectView::Layout()
{
    // Without a bar of its own the window simply keeps none.
    if (QMenuBar* bar = MenuBarMain::Instance()->CreateBarFor(this)) {
        setMenuBar(bar);
    }
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("WProjectViewContent"));
    // Without this a child widget does not paint the Window colour of its palette, and the grey
    // set below would not show.
    m_content->setAutoFillBackground(true);
    QPalette palette = m_content->palette();
    palette.setColor(QPalette::Window, QColor(232, 232, 232));
    m_content->setPalette(palette);
    m_content->setMinimumSize(DesignWidth, MinimumHeight);
    m_content->setMaximumSize(32000, 32000);
    setCentralWidget(m_content);
    m_content->resize(DesignWidth, DesignHeight);
    // The title stays empty until ShowMe has opened a project and can name it.
    setWindowTitle(QString());
    resize(DesignWidth, DesignHeight);
}

// Registers a control under its name with its design rectangle and locks. The position takes
// effect when ApplyLocks runs, not here. The control comes back with its own type, so the call can
// be assigned straight to a typed member.
template <typename Control>
Control* WProjectView::Place(Control* control, const char* name, const QRect& design, int locks)
{
    // UnbuiltControls recognises controls by this name, so a renamed control must be renamed there
    // too.
    control->setObjectName(QString::fromLatin1(name));
    // Event_Resized computes the panel buttons' places from this figure, which stays the same
    // however often the window is resized.
    control->setProperty("bwkDesignLeft", design.left());
    m_placements.Place(control, design, locks);
    return control;
}

// Creates a button on the content widget, with the picture given as a function. Which of the two
// picture uses applies is decided by comparing that function's address, so a further picture meant
// as a whole face has to be added to the comparison.
MyBevelButton* WProjectView::MakeButton(const char* name, const QRect& design, int locks, QPixmap (*picture)(),
                                        const QString& caption, int fontSize)
{
    auto* button = Place(new MyBevelButton(m_content), name, design, locks);
    button->setFont(DesignFonts::Sized(font(), fontSize));
    // Reached with Tab; a click leaves the keyboard where the user was typing (a button that disables itself, as
    // Save does, would otherwise hand it on to an unrelated control).
    button->setFocusPolicy(Qt::TabFocus);
    // The two wide pictures are the button's whole face with the caption drawn over them; every other picture is an
    // icon at the leading edge.
    const bool face =
        picture == &BundleResources::Button_Search_108x20 || picture == &BundleResources::Button_General_103x20;
    if (picture != nullptr) {
        button->SetPicture(picture, face ? MyBevelButton::PictureUse::Face : MyBevelButton::PictureUse::Icon);
    }
    button->setText(caption);
    return button;
}

// Keeps the text function and not its text, so the wording is fetched anew at each hover. The
// event filter and the entry belong together: eventFilter finds the text by the control, and the
// destructor removes the filters by walking the entries.
void WProjectView::AddHoverHelp(QWidget* control, QString (*text)(const QString&))
{
    m_hoverTexts.insert(control, text);
    control->installEventFilter(this);
}

// The second part uses controls of the first, for instance in the tab order, so the two cannot be
// swapped. The locks are applied last, when each control has been registered.
void WProjectView::CreateControls()
{
    _CreateControls0();
    _CreateControls1();
    ApplyLocks();
}

void WProjectView::_CreateControls0()
{
    // Makes a hidden rich-text editor that cannot take the focus; it serves as a working area and
    // not as a control for the user.
    const auto makeScratch = [this](const char* name, const QRect& design) {
        auto* area = Place(new QTextEdit(m_content), name, design, LockRight | LockBottom);
        area->setAcceptRichText(true);
        area->setFocusPolicy(Qt::NoFocus);
        area->setVisible(false);
        return area;
    };
    TAReplacementHelper = makeScratch("TAReplacementHelper", QRect(995, 608, 100, 100));
    TAPrintHelper = makeScratch("TAPrintHelper", QRect(883, 608, 100, 100));

    PMFont = Place(new QComboBox(m_content), "PMFont", QRect(609, 13, 221, 18), LockTop | LockRight);
    PMFontSize = Place(new QComboBox(m_content), "PMFontSize", QRect(538, 13, 61, 18), LockTop | LockRight);
    for (QComboBox* popup : {PMFont, PMFontSize}) {
        // A font chosen with the mouse leaves the keyboard in the text it was chosen for.
        popup->setFocusPolicy(Qt::TabFocus);
    }

    LInformation =
        Place(new QLabel(m_content), "LInformation", QRect(20, 551, 810, 20), LockLeft | LockRight | LockBottom);
    LInformation->setFont(DesignFonts::Sized(font(), 11));
    LInformation->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    LInformation->setTextFormat(Qt::PlainText);
    QPalette informationPalette = LInformation->palette();
    informationPalette.setColor(QPalette::WindowText, QColor(96, 96, 96));
    LInformation->setPalette(informationPalette);

    BBRecordsAdd = MakeButton("BBRecordsAdd", QRect(20, 14, 20, 18), LockLeft | LockTop, &BundleResources::ButtonPlus,
                              QString(), 10);
    BBRecordsDelete = MakeButton("BBRecordsDelete", QRect(42, 14, 20, 18), LockLeft | LockTop,
                                 &BundleResources::ButtonMinus, QString(), 10);
    // Controls that need a record start disabled; UpdateGUI enables this one once a row is
    // selected.
    BBRecordsDelete->setEnabled(false);

    TFSearch = Place(new QLineEdit(m_content), "TFSearch", QRect(301, 523, 378, 22), LockLeft | LockRight | LockBottom);
    BBSearchClear = MakeButton("BBSearchClear", QRect(800, 523, 30, 22), LockRight | LockBottom,
                               &BundleResources::ButtonClearSearch);
    BBSearchClear->setEnabled(false);
    // Covers the columns 691 to 800, and the clear button starts at 800, so the two share one
    // column of pixels and look joined. Moving one means moving the other.
    BBSearch = MakeButton("BBSearch", QRect(691, 523, 110, 22), LockRight | LockBottom,
                          &BundleResources::Button_Search_108x20, Say1::Search());

    BBSearch->SetCaptionDelta(30);
    BBSearch->setEnabled(false);

    LTotalRecords = Place(new QLabel(m_content), "LTotalRecords", QRect(136, 14, 153, 20), LockLeft | LockTop);
    LTotalRecords->setFont(DesignFonts::Sized(font(), 11));
    LTotalRecords->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LTotalRecords->setTextFormat(Qt::PlainText);

    BBRecordClone = MakeButton("BBRecordClone", QRect(68, 14, 20, 18), LockLeft | LockTop,
                               &BundleResources::ButtonClone, QString(), 10);
    BBRecordClone->setEnabled(false);
    BBToggleUnderline = MakeButton("BBToggleUnderline", QRect(357, 14, 25, 18), LockTop | LockRight,
                                   &BundleResources::ButtonTextStyleUnderline, QString(), 10);
    BBToggleItalic = MakeButton("BBToggleItalic", QRect(329, 14, 25, 18), LockTop | LockRight,
                                &BundleResources::ButtonTextStyleItalic, QString(), 10);
    BBToggleBold = MakeButton("BBToggleBold", QRect(301, 14, 25, 18), LockTop | LockRight,
                              &BundleResources::ButtonTextStyleBold, QString(), 10);
    BBTextColour = MakeButton("BBTextColour", QRect(459, 14, 50, 18), LockTop | LockRight,
                              &BundleResources::ButtonTextColour, QString(), 10);

    // The lamp is given ProjectData when it is built; later the window passes it no state and only
    // asks it to redraw.
    CStatus =
        Place(new MyStatusLamp(ProjectData, m_content), "CStatus", QRect(484, 477, 42, 22), LockRight | LockBottom);

    BBNavigateRecordsUp =
        MakeButton("BBNavigateRecordsUp", QRect(20, 523, 35, 22), LockLeft | LockBottom, &BundleResources::ArrowUp);
    BBNavigateRecordsDown =
        MakeButton("BBNavigateRecordsDown", QRect(59, 523, 35, 22), LockLeft | LockBottom, &BundleResources::ArrowDown);
    BBNavigateRecordsLeft =
        MakeButton("BBNavigateRecordsLeft", QRect(98, 523, 35, 22), LockLeft | LockBottom, &BundleResources::ArrowLeft);
    BBNavigateRecordsRight = MakeButton("BBNavigateRecordsRight", QRect(137, 523, 35, 22), LockLeft | LockBottom,
                                        &BundleResources::ArrowRight);
    for (MyBevelButton* move :
         {BBNavigateRecordsUp, BBNavigateRecordsDown, BBNavigateRecordsLeft, BBNavigateRecordsRight}) {
        move->setEnabled(false);
    }

    BBRecordTasks = MakeButton("BBRecordTasks", QRect(184, 523, 105, 22), LockLeft | LockBottom,
                               &BundleResources::Button_General_103x20, SayButtonRecordTasks());
    BBRecordTasks->SetCaptionDelta(20);
    // The menu is a child of its button and is deleted with it.
    BBRecordTasksMenu = new QMenu(BBRecordTasks);
    BBRecordTasksMenu->setObjectName(QStringLiteral("BBRecordTasksMenu"));

    BBResetRecord = MakeButton("BBResetRecord", QRect(690, 477, 140, 22), LockRight | LockBottom,
                               &BundleResources::ButtonResetRecord, Say1::Reload());
    BBResetRecord->SetCaptionDelta(40);
    BBResetRecord->setEnabled(false);
    BBUpdateRecord = MakeButton("BBUpdateRecord", QRect(538, 477, 140, 22), LockRight | LockBottom,
                                &BundleResources::ButtonSaveRecord, Say1::Save());
    BBUpdateRecord->SetCaptionDelta(40);
    BBUpdateRecord->SetCaptionBold(true);
    // Nothing is modified yet; UpdateGUIRecordModified enables saving and reloading with the first
    // change.
    BBUpdateRecord->setEnabled(false);

    const auto makePanelList = [this](const char* name, const QRect& design) {
        auto* list = Place(new CPanelList(m_content), name, design, LockLeft | LockRight | LockBottom);
        list->setFont(DesignFonts::Sized(font(), 11));
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        list->setDragEnabled(false);
        return list;
    };
    const auto makeHeader = [this](const char* name, const QRect& design, const QString& caption) {
        auto* label = Place(new QLabel(caption, m_content), name, design, LockLeft | LockRight | LockBottom);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setAttribute(Qt::WA_TranslucentBackground);
        return label;
    };

    LBAttachments = makePanelList("LBAttachments", QRect(301, 396, 257, 69));
    STHyperlinks = makeHeader("STHyperlinks", QRect(573, 374, 257, 20), SayHyperlinks());
    BBHyperlinksAdd = MakeButton("BBHyperlinksAdd", QRect(744, 374, 20, 18), LockRight | LockBottom,
                                 &BundleResources::ButtonPlus, QString(), 10);
    BBHyperlinksDelete = MakeButton("BBHyperlinksDelete", QRect(766, 374, 20, 18), LockRight | LockBottom,
                                    &BundleResources::ButtonMinus, QString(), 10);
    BBHyperlinksView = MakeButton("BBHyperlinksView", QRect(810, 374, 20, 18), LockRight | LockBottom,
                                  &BundleResources::ButtonExecute, QString(), 10);
    BBHyperlinksEdit = MakeButton("BBHyperlinksEdit", QRect(788, 374, 20, 18), LockRight | LockBottom,
                                  &BundleResources::ButtonNumberSign, QString(), 10);
    for (MyBevelButton* button : {BBHyperlinksAdd, BBHyperlinksDelete, BBHyperlinksView, BBHyperlinksEdit}) {
        button->setEnabled(false);
    }
}

void WProjectView::_CreateControls1()
{
    LBHyperlinks =
        Place(new CPanelList(m_content), "LBHyperlinks", QRect(573, 396, 257, 69), LockLeft | LockRight | LockBottom);
    LBHyperlinks->setFont(DesignFonts::Sized(font(), 11));
    LBHyperlinks->setSelectionMode(QAbstractItemView::SingleSelection);
    LBHyperlinks->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    STAttachments = Place(new QLabel(SayAttachments(), m_content), "STAttachments", QRect(301, 374, 257, 20),
                          LockLeft | LockRight | LockBottom);
    STAttachments->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    STAttachments->setAttribute(Qt::WA_TranslucentBackground);
    BBAttachmentsAdd = MakeButton("BBAttachmentsAdd", QRect(472, 374, 20, 18), LockRight | LockBottom,
                                  &BundleResources::ButtonPlus, QString(), 10);
    BBAttachmentsDelete = MakeButton("BBAttachmentsDelete", QRect(494, 374, 20, 18), LockRight | LockBottom,
                                     &BundleResources::ButtonMinus, QString(), 10);
    BBAttachmentsDownload = MakeButton("BBAttachmentsDownload", QRect(516, 374, 20, 18), LockRight | LockBottom,
                                       &BundleResources::ButtonGreaterThan, QString(), 10);
    BBAttachmentsExecute = MakeButton("BBAttachmentsExecute", QRect(538, 374, 20, 18), LockRight | LockBottom,
                                      &BundleResources::ButtonExecute, QString(), 10);
    for (MyBevelButton* button : {BBAttachmentsAdd, BBAttachmentsDelete, BBAttachmentsDownload, BBAttachmentsExecute}) {
        button->setEnabled(false);
    }

    BBToggleNormal = MakeButton("BBToggleNormal", QRect(385, 14, 25, 18), LockTop | LockRight,
                                &BundleResources::ButtonTextStyleNormal, QString(), 10);
    BBInsertTextTab = MakeButton("BBInsertTextTab", QRect(422, 14, 25, 18), LockTop | LockRight,
                                 &BundleResources::ButtonTab, QString(), 10);
    BBTextColourReset = MakeButton("BBTextColourReset", QRect(508, 14, 20, 18), LockTop | LockRight,
                                   &BundleResources::ButtonClearTextColour, QString(), 10);

    // The backup timer runs from the moment the window is built; what its ticks do belongs to the timed backup.
    TimerCreateProjectBackup = new QTimer(this);
    TimerCreateProjectBackup->setObjectName(QStringLiteral("TimerCreateProjectBackup"));
    // A tick every ten seconds. The timer also runs while ShowMe waits for the password, so
    // whoever answers a tick has to expect a window without an open project.
    TimerCreateProjectBackup->setInterval(10000);
    TimerCreateProjectBackup->setSingleShot(false);
    TimerCreateProjectBackup->start();

    BBRecordsTextColour = MakeButton("BBRecordsTextColour", QRect(94, 14, 40, 18), LockLeft | LockTop,
                                     &BundleResources::ButtonThreeDots, QString(), 10);
    BBRecordsTextColourMenu = new QMenu(BBRecordsTextColour);
    BBRecordsTextColourMenu->setObjectName(QStringLiteral("BBRecordsTextColourMenu"));
    BBRecordsTextColour->setEnabled(false);

    auto* line = new MyLine(m_content);
    line->Direction = QStringLiteral("Horizontal");
    line->Thickness = 1;
    line->Colour = QColor(0, 0, 0);
    // The cast makes Place return a plain QWidget pointer, which is why the line's own settings
    // are made before, while its full type is still at hand.
    MyLine1 = Place(static_cast<QWidget*>(line), "MyLine1", QRect(20, 511, 810, 1), LockLeft | LockRight | LockBottom);

    TFSearchRecord =
        Place(new QLineEdit(m_content), "TFSearchRecord", QRect(301, 344, 388, 18), LockRight | LockBottom);
    TFSearchRecord->setFont(DesignFonts::Sized(font(), 10));
    BBSearchRecord = MakeButton("BBSearchRecord", QRect(701, 344, 110, 18), LockRight | LockBottom,
                                &BundleResources::ButtonSearchSmall, SayProject::QuickSearchRecord(), 10);
    BBSearchRecord->SetCaptionDelta(25);
    BBSearchRecordClear = MakeButton("BBSearchRecordClear", QRect(810, 344, 20, 18), LockRight | LockBottom,
                                     &BundleResources::ButtonClearSearchSmall);
    BBSearchRecordClear->setEnabled(false);

    LBRecordIndex = Place(new CRecordIndexList(m_content), "LBRecordIndex", QRect(20, 35, 269, 464),
                          LockLeft | LockTop | LockBottom);
    // Column 0 holds the indented title, column 1 the completed mark with the record's colour.
    LBRecordIndex->setColumnCount(2);
    LBRecordIndex->setHeaderHidden(true);
    // The rows lie flat on the top level, and their depth shows only in the indented title, so
    // there is nothing to expand.
    LBRecordIndex->setRootIsDecorated(false);
    LBRecordIndex->setItemsExpandable(false);
    // Lets the view measure one row and take its height for all others, which matters with many
    // thousands of records.
    LBRecordIndex->setUniformRowHeights(true);
    LBRecordIndex->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LBRecordIndex->setDragDropMode(QAbstractItemView::InternalMove);
    LBRecordIndex->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LBRecordIndex->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The user cannot drag the columns; Event_Resized sets their widths and fills the list
    // exactly.
    LBRecordIndex->header()->setSectionResizeMode(QHeaderView::Fixed);
    LBRecordIndex->header()->setStretchLastSection(false);

    TARecordContents = Place(new MyTextArea(m_content), "TARecordContents", QRect(301, 35, 529, 305),
                             LockLeft | LockTop | LockRight | LockBottom);
    TARecordContents->setAcceptRichText(true);
    // Tab types a tabulator into the record instead of leaving the editor.
    TARecordContents->setTabChangesFocus(false);
    TARecordContents->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TARecordContents->setLineWrapMode(QTextEdit::WidgetWidth);
    // The colours are set for each state of the widget, so the editor stays black on white under a
    // dark system theme and also while UpdateGUI has it disabled.
    QPalette editorPalette = TARecordContents->palette();
    editorPalette.setColor(QPalette::Base, Qt::white);
    editorPalette.setColor(QPalette::Text, Qt::black);
    TARecordContents->setPalette(editorPalette);
    // While the editor has the focus, the Edit menu's paste brings plain text only into the record.
    MenuHandlers::Register(TARecordContents, QStringLiteral("EditPaste"),
                           [editor = TARecordContents] { return editor->_EditPaste_Action(); });

    // The keyboard order of the design; members that share a place keep the creation order between them.
    const QList<QWidget*> tabOrder = {LBRecordIndex,
                                      BBNavigateRecordsUp,
                                      BBNavigateRecordsDown,
                                      BBNavigateRecordsLeft,
                                      BBNavigateRecordsRight,
                                      BBRecordsAdd,
                                      BBRecordsDelete,
                                      BBRecordClone,
                                      BBRecordsTextColour,
                                      BBRecordTasks,
                                      TARecordContents,
                                      BBToggleBold,
                                      TFSearchRecord,
                                      BBToggleItalic,
                                      BBSearchRecord,
                                      BBToggleUnderline,
                                      BBSearchRecordClear,
                                      BBToggleNormal,
                                      BBInsertTextTab,
                                      BBTextColour,
                                      BBAttachmentsAdd,
                                      BBAttachmentsDelete,
                                      BBAttachmentsDownload,
                                      BBAttachmentsExecute,
                                      LBAttachments,
                                      BBTextColourReset,
                                      PMFontSize,
                                      BBHyperlinksAdd,
                                      BBHyperlinksDelete,
                                      BBHyperlinksEdit,
                                      BBHyperlinksView,
                                      LBHyperlinks,
                                      PMFont,
                                      BBUpdateRecord,
                                      BBResetRecord,
                                      TFSearch,
                                      BBSearch,
                                      BBSearchClear};
    // Each call puts the second control right behind the first, so the pairs must be worked
    // through from front to back for the whole chain to hold.
    for (qsizetype i = 1; i < tabOrder.size(); ++i) {
        setTabOrder(tabOrder.at(i - 1), tabOrder.at(i));
    }

    AddHoverHelp(LBRecordIndex, &SayInfoProjectRecordsArea);
    AddHoverHelp(BBRecordsAdd, &SayInfoAddRecord);
    AddHoverHelp(BBRecordsDelete, &SayInfoDeleteRecord);
    AddHoverHelp(BBRecordClone, &SayInfoCloneRecord);
    AddHoverHelp(BBNavigateRecordsUp, &SayInfoMoveRecordUp);
    AddHoverHelp(BBNavigateRecordsDown, &SayInfoMoveRecordDown);
    AddHoverHelp(BBNavigateRecordsLeft, &SayInfoMoveRecordLeft);
    AddHoverHelp(BBNavigateRecordsRight, &SayInfoMoveRecordRight);
    AddHoverHelp(BBRecordsTextColour, &SayInfoIndexColour);
    AddHoverHelp(BBRecordTasks, &SayInfoRecordTasks);
    AddHoverHelp(TFSearch, &SayInfoSearchProject1);
    AddHoverHelp(BBSearch, &SayInfoSearchProject2);
    AddHoverHelp(BBSearchClear, &SayInfoSearchReset);
    AddHoverHelp(TARecordContents, &SayInfoRecordContentsArea);
    AddHoverHelp(BBUpdateRecord, &SayInfoRecordSave);
    AddHoverHelp(BBResetRecord, &SayInfoRecordReset);
    AddHoverHelp(PMFont, &SayInfoFontOptions);
    AddHoverHelp(PMFontSize, &SayInfoFontOptions);
    AddHoverHelp(BBToggleBold, &SayInfoTextStyleBold);
    AddHoverHelp(BBToggleItalic, &SayInfoTextStyleItalic);
    AddHoverHelp(BBToggleUnderline, &SayInfoTextStyleUnderline);
    AddHoverHelp(BBToggleNormal, &SayInfoTextStyleNormal);
    AddHoverHelp(BBTextColour, &SayInfoTextColour);
    AddHoverHelp(BBTextColourReset, &SayInfoTextColourReset);
    AddHoverHelp(BBInsertTextTab, &SayInfoInsertTab);
    AddHoverHelp(TFSearchRecord, &SayInfoSearchRecord1);
    AddHoverHelp(BBSearchRecord, &SayInfoSearchRecord2);
    AddHoverHelp(BBSearchRecordClear, &SayInfoSearchReset);
    AddHoverHelp(LBAttachments, &SayInfoRecordAttachmentsArea);
    AddHoverHelp(BBAttachmentsAdd, &SayInfoAddAttachment);
    AddHoverHelp(BBAttachmentsDelete, &SayInfoDeleteAttachments);
    AddHoverHelp(BBAttachmentsDownload, &SayInfoAttachmentsSaveFile);
    AddHoverHelp(BBAttachmentsExecute, &SayInfoAttachmentsExecuteFile);
    AddHoverHelp(LBHyperlinks, &SayInfoRecordHyperlinksArea);
    AddHoverHelp(BBHyperlinksAdd, &SayInfoAddHyperlink);
    AddHoverHelp(BBHyperlinksDelete, &SayInfoDeleteHyperlinks);
    AddHoverHelp(BBHyperlinksView, &SayInfoVisitHyperlinks);
    AddHoverHelp(BBHyperlinksEdit, &SayInfoEditHyperlinks);
}

// Shows a control's help while the mouse is over it. Leaving passes an empty text, for which
// ShowInformation puts the project's description back. The event is only watched and still reaches
// the control.
bool WProjectView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
        const auto text = m_hoverTexts.constFind(watched);
        if (text != m_hoverTexts.constEnd()) {
            // The language argument is written out because a function pointer does not carry the
            // default argument of the function.
            ProjectTasks::ShowInformation(*this, event->type() == QEvent::Enter ? (*text)(QString()) : QString());
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// Computes positions from the content widget's present size and the design rectangles.
// Event_Resized then overrides the widths that are shared in proportion.
void WProjectView::ApplyLocks()
{
    m_placements.Apply(m_content->size());
}

// Recomputes the layout from the content width alone, without using earlier results, so repeated
// calls do not drift. The order counts: the editor follows the list's new width, the search field
// the editor's new left edge, and the panel buttons their headers' new right ends.
void WProjectView::Event_Resized()
{
    ApplyLocks();

    // The record list and the editor share the width in a fixed proportion, and so do the two panels below the
    // editor; heights and tops stay with the locks.
    const double width = m_content->width();
    // The width left for list and editor after the margins of 20 on both sides and the gap of 12.
    // At a width of 850 this is 798, which gives 269 for the list and 529 for the editor; at 1000
    // it is 948, giving 320 and 628.
    const double a = width - 52;
    LBRecordIndex->resize(Pixels(a * 33.7093 / 100), LBRecordIndex->height());
    TARecordContents->setGeometry(LBRecordIndex->x() + LBRecordIndex->width() + 12, TARecordContents->y(),
                                  Pixels(a * 66.2907 / 100), TARecordContents->height());
    LTotalRecords->resize(LBRecordIndex->width() - 114, LTotalRecords->height());
    // Ends 12 pixels before the search button, which the locks have already moved: at a width of
    // 850 that is 701 - 301 - 12 = 388.
    TFSearchRecord->setGeometry(TARecordContents->x(), TFSearchRecord->y(),
                                BBSearchRecord->x() - TARecordContents->x() - 12, TFSearchRecord->height());

    // The margins and the gap of 12 again, and 15 more between the two panels. At a width of 850
    // this leaves 783, and each panel gets 257; at 1000 it leaves 933, and each gets 306.
    const double b = width - 67;
    const int panelWidth = Pixels(b * 32.8225 / 100);
    // The same left edge as the editor above: list width, margin and gap, so 269 + 20 + 12 = 301
    // at a width of 850.
    const int attachmentsLeft = LBRecordIndex->width() + 20 + 12;
    STAttachments->setGeometry(attachmentsLeft, STAttachments->y(), panelWidth, STAttachments->height());
    LBAttachments->setGeometry(attachmentsLeft, LBAttachments->y(), panelWidth, LBAttachments->height());
    const int hyperlinksLeft = attachmentsLeft + STAttachments->width() + 15;
    STHyperlinks->setGeometry(hyperlinksLeft, STHyperlinks->y(), panelWidth, STHyperlinks->height());
    LBHyperlinks->setGeometry(hyperlinksLeft, LBHyperlinks->y(), panelWidth, LBHyperlinks->height());

    // The four buttons of each panel belong to its header: they stay flush with its right end.
    const auto alignButtons = [](QLabel* header, std::initializer_list<MyBevelButton*> buttons, int designRight) {
        // How far the header's right end lies from its place in the design. At a width of 1000 the
        // attachments header ends at 352 + 306 = 658, so the shift is 100 and the button designed
        // at 472 moves to 572. Starting from the design place and not from the present one keeps
        // shifts from adding up.
        const int shift = header->x() + header->width() - designRight;
        for (MyBevelButton* button : buttons) {
            const int designLeft = button->property("bwkDesignLeft").toInt();
            button->move(designLeft + shift, button->y());
        }
    };
    alignButtons(STAttachments, {BBAttachmentsAdd, BBAttachmentsDelete, BBAttachmentsDownload, BBAttachmentsExecute},
                 558);
    alignButtons(STHyperlinks, {BBHyperlinksAdd, BBHyperlinksDelete, BBHyperlinksEdit, BBHyperlinksView}, 830);

    // The viewport is measured rather than the list, since a visible vertical scroll bar takes
    // part of the list's width.
    const int listWidth = LBRecordIndex->viewport()->width();
    LBRecordIndex->setColumnWidth(0, Pixels(listWidth * 0.85));
    // The second column takes the remainder instead of a rounded 15 percent, so both always fill
    // the width: 267 is split into 227 and 40.
    LBRecordIndex->setColumnWidth(1, listWidth - Pixels(listWidth * 0.85));
}

void WProjectView::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    Event_Resized();
}

void WProjectView::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Placed at the first showing only; a window hidden and shown again stays where the user has
    // moved it.
    if (!m_placed) {
        m_placed = true;
        Event_Open();
    }
    Event_Resized();
}

// Centres the window on the main screen. It runs from the first show event, when the window has
// the size that it will be shown with.
void WProjectView::Event_Open()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no screen to measure, the window stays where the system puts it.
    if (screen == nullptr) {
        return;
    }
    const QRect available = screen->geometry();
    const int top = Pixels(available.height() / 2.0 - height() / 2.0);
    const int left = Pixels(available.width() / 2.0 - width() / 2.0);
    // The screen's own origin is added because the main screen need not begin at 0,0 in a setup
    // with several. On a screen 1920 wide that starts at 0, a window 850 wide goes to 960 - 425 =
    // 535.
    move(available.left() + left, available.top() + top);
}

// Opens the project in a fixed order: name length, lock, kind of file, default key, password,
// description, record list. Each step may rely on those before it, and the window is shown only
// after they have passed. True means that the window is up; False means that it is already
// closing, so the caller must not use it further.
bool WProjectView::ShowMe(const QString& filePath)
{
    try {
        ProjectData.clear();
        ProjectSearch.clear();
        RecordSearch.clear();
        // The file a link names is the project: it is locked, opened, backed up and re-keyed, and the link stays.
        const QString projectPath = ProjectFile::ResolvedPath(filePath);
        // Must be set before the password prompt runs, which reads the path from here, and before
        // FailOpening, whose close releases the path under this entry.
        ProjectData.insert(QStringLiteral("FilePath"), projectPath);

        const QFileInfo file(filePath);
        // It would open, but every save would fail: the engine's journal beside it could not be named.
        if (const QString name = QFileInfo(projectPath).fileName(); !ProjectFile::NameFitsEngine(name)) {
            MyLog::WriteEntry(
                QStringLiteral("Error"),
                QStringLiteral("WProjectView.ShowMe: The name of the project file %1 is too long.").arg(name));
            WGenericOneButtonNote::Instance()->ShowMe(
                SayProject::WindowErrorHeadline(),
                SayProjectFile::NameTooLongMessage().arg(name).arg(ProjectFile::LongestName), Say1::Okay());
            return FailOpening();
        }
        // Another running program that has the project open holds this lock: two programs writing one record index
        // would lose each other's records.
        const AdvisoryFileLock::Result locked = ProjectFileLock.TryLock(projectPath);
        // Only a lock held by another program ends the opening; with any other result it goes on.
        if (locked == AdvisoryFileLock::Result::HeldElsewhere) {
            MyLog::WriteEntry(QStringLiteral("Info"),
                              QStringLiteral("WProjectView.ShowMe: The project file %1 is open in another program.")
                                  .arg(file.fileName()));
            ProjectFileCommands::ShowProjectInUseNote(true);
            return FailOpening();
        }
        // No password can open what is no project: it is named as such before anything is asked.
        // Read through the lock's descriptor: a connection prepared ahead for this file may be open already.
        QString notAProject;
        // Only a clear verdict stops here. Other results go on to the opening, which finds out the
        // exact cause.
        if (ProjectFile::CheckFileKind(projectPath, &notAProject, ProjectFileLock.Descriptor()) ==
            ProjectFile::FileKind::NotAProject) {
            MyLog::WriteEntry(QStringLiteral("Error"),
                              QStringLiteral("WProjectView.ShowMe: %1 is not a project file (%2).")
                                  .arg(file.fileName(), notAProject));
            WGenericOneButtonNote::Instance()->ShowMe(SayProject::WindowErrorHeadline(),
                                                      SayProjectFile::NotAProjectFileMessage().arg(file.fileName()),
                                                      Say1::Okay());
            return FailOpening();
        }
        // The default key is tried first, so a project without a password of its own opens without
        // a question.
        const ProjectFile::OpenResult opened =
            ProjectPreopen::Open(ProjectDatabase, projectPath, MyIdentity::DefaultDatabaseKey());
        if (opened != ProjectFile::OpenResult::Opened) {
            // Only a key that does not fit asks for the password; a missing, damaged or locked file is reported as
            // what it is, since no password could open it: a note for the user, the engine's reason in the log.
            if (opened == ProjectFile::OpenResult::Failed) {
                MyLog::WriteEntry(QStringLiteral("Error"),
                                  QStringLiteral("WProjectView.ShowMe: Cannot open the project file %1 (%2: %3).")
                                      .arg(file.fileName())
                                      .arg(ProjectDatabase.ErrorCode())
                                      .arg(ProjectDatabase.ErrorMessage()));
                WGenericOneButtonNote::Instance()->ShowMe(
                    SayProject::WindowErrorHeadline(),
                    SayProjectFile::UnreadableProjectFileMessage().arg(file.fileName()), Say1::Okay());
                return FailOpening();
            }
            // The prompt opens ProjectDatabase itself, so after True the connection is ready and
            // nothing has to be opened again here.
            if (!WGetPassword::Instance()->ShowMe(*this)) {
                return FailOpening();
            }
            // Reached only when the default key did not fit, so this marks a project with its own
            // password; ShowInitialHelp then leaves out the advice to set one.
            ProjectData.insert(KeyCustomKeyFlag, QStringLiteral("TRUE"));
        }

        // The name the user chose, which for a link is the link's name, while FilePath holds the
        // file it leads to.
        ProjectData.insert(QStringLiteral("FileName"), file.fileName());

        QString description;
        if (!ProjectInfoRow::ReadDescription(ProjectDatabase, description)) {
            // A damaged file: the user gets a note on the file, the log the engine's reason.
            const QString reason =
                ProjectDatabase.ErrorCode() != 0
                    ? QStringLiteral("%1: %2").arg(ProjectDatabase.ErrorCode()).arg(ProjectDatabase.ErrorMessage())
                    : QStringLiteral("the table has no row");
            // An error code of 0 after a failed read means that the engine had no complaint and
            // there was just no row, which is why the reason is chosen above.
            MyLog::WriteEntry(QStringLiteral("Error"),
                              QStringLiteral("WProjectView.ShowMe: Error in project file; cannot read data from table "
                                             "'ProjectInfo' (%1).")
                                  .arg(reason));
            WGenericOneButtonNote::Instance()->ShowMe(
                SayProject::WindowErrorHeadline(), SayProjectFile::UnreadableProjectFileMessage().arg(file.fileName()),
                Say1::Okay());
            return FailOpening();
        }
        ProjectData.insert(QStringLiteral("Description"), description);
        // The empty text asks for the description, so the entry above has to be made first.
        ProjectTasks::ShowInformation(*this, QString());

        QString title = file.fileName();
        if (title.endsWith(QStringLiteral(".burrow"), Qt::CaseInsensitive)) {
            // The length of ".burrow": "Garden.burrow" becomes "Garden". A file with another
            // ending keeps its full name in the title.
            title.chop(7);
        }
        setWindowTitle(title);

        ProjectTasks::GetRecordIndex(*this, false);
        // Counts the rows of the list, so it must follow the filling.
        ProjectTasks::UpdateRecordCount(*this);

        // Shown before the notices below, which take this window as their parent.
        show();

        // The notice needs both the setting and a file strictly larger than the limit; a file of
        // exactly that size passes in silence.
        if (App::Instance()->ConfigBool(QStringLiteral("PerformanceWarnings")) && file.size() > LargeProjectFileSize) {
            WGenericOneButtonDialogue::Instance()->ShowMe(
                this, SayProject::WindowNotificationProjectExceedsSizeHeadline(),
                SayProject::WindowNotificationProjectExceedsSizeMessage(), Say1::Proceed());
        }
        // Said at once rather than at the first save that fails.
        if (!ProjectFile::ChangesCanBeSaved(ProjectDatabase)) {
            WGenericOneButtonDialogue::Instance()->ShowMe(this, SayProject::WindowImportantInformationHeadline(),
                                                          SayNoteReadOnlyProjectFile(), Say1::Okay());
        }

        LBRecordIndex->setFocus();
        // The start window gives way to a project window, whichever command opened it.
        if (WMain::Exists()) {
            WMain::Instance()->close();
        }
        return true;
    } catch (const std::exception& error) {
        // An exception is logged and shown, and then ends like any refusal in FailOpening, so that
        // no half-opened window stays behind.
        MyLog::WriteEntry(QStringLiteral("Error"),
                          QStringLiteral("WProjectView.ShowMe: %1").arg(QString::fromLocal8Bit(error.what())), true);
    } catch (...) {
        MyLog::WriteEntry(QStringLiteral("Error"), QStringLiteral("WProjectView.ShowMe: unexpected error."), true);
    }
    return FailOpening();
}

bool WProjectView::FailOpening()
{
    // An ordinary close and not a mere deletion: it gives back the path, the database and the
    // lock, and it shows the start window when no other window is visible. It works for a window
    // that was never shown, too.
    close();
    return false;
}

// Counts the selected rows up to stopAt, so the result means "at least" once it reaches that
// number. Callers pass 1 to learn whether anything is selected and 2 to tell one row from several.
int WProjectView::SelectedRowCount(int stopAt) const
{
    // Counted from the ranges of the selection, not by visiting every row: the window refreshes after each record
    // switch, and a project holds many thousands of rows. A row counts when its first cell is selected.
    QList<int> rows;
    const QItemSelection selection = LBRecordIndex->selectionModel()->selection();
    for (const QItemSelectionRange& range : selection) {
        // Ranges are flat rectangles of cells: one that starts right of column 0 does not contain
        // a row's first cell, and one with a valid parent is not on the top level.
        if (range.parent().isValid() || range.left() > 0) {
            continue;
        }
        // With 5000 rows selected and stopAt 2, this ends after two rows.
        for (int row = range.top(); row <= range.bottom() && rows.size() < stopAt; ++row) {
            // Several ranges may cover the same row, which must count once. The list never grows
            // beyond stopAt, so searching it costs little.
            if (!rows.contains(row)) {
                rows.append(row);
            }
        }
        if (rows.size() >= stopAt) {
            break;
        }
    }
    return static_cast<int>(rows.size());
}

// Fills the editor with the introductory text in place of a record. This replaces whatever the
// editor shows, so UpdateGUI calls it only while no unsaved changes are there.
void WProjectView::ShowInitialHelp()
{
    QFont helpFont(QStringLiteral("Helvetica"));
    if (!QFontDatabase::families().contains(QStringLiteral("Helvetica"), Qt::CaseInsensitive)) {
        // Where Helvetica is not installed the application's font takes its place, with the same
        // size and plain style set below.
        helpFont = QApplication::font();
    }
    helpFont.setPointSize(12);
    helpFont.setBold(false);
    helpFont.setItalic(false);
    helpFont.setUnderline(false);

    QString help = SayInfoTextBoxInitialHelp();
    if (!ProjectData.contains(KeyCustomKeyFlag)) {
        help += QStringLiteral("\n\n") + SayInfoTextBoxInitialHelpSetKeyNote();
    }
    TARecordContents->FillQuietly([this, &helpFont, &help] {
        TARecordContents->clear();
        TARecordContents->setCurrentFont(helpFont);
        TARecordContents->setTextColor(QColor(96, 96, 96));
        TARecordContents->setPlainText(help);
        QTextCharFormat format;
        format.setFont(helpFont);
        format.setForeground(QColor(96, 96, 96));
        QTextCursor cursor(TARecordContents->document());
        // The format is laid over the whole document after the text is in, so that each paragraph
        // has it, whatever the editor's previous content left behind.
        cursor.select(QTextCursor::Document);
        cursor.setCharFormat(format);
    });
    // Puts the start of the help in view, however far the previous record was scrolled.
    TARecordContents->moveCursor(QTextCursor::Start);
}

// Derives the state of the controls from three facts: the modified flag, the number of selected
// rows and whether the list has rows at all. It is to be called after any of them has changed.
void WProjectView::UpdateGUI()
{
    const bool modified = ProjectData.value(KeyCurrentRecordModifiedFlag, false).toBool();

    // Event_CancelClose puts a waiting text on this button while it saves; here the normal caption
    // returns.
    BBUpdateRecord->setText(Say1::Save());
    BBUpdateRecord->setEnabled(modified);
    BBResetRecord->setEnabled(modified);

    // One selected row is enough to know, so the count stops there.
    const bool rowSelected = SelectedRowCount(1) > 0;
    const QList<QWidget*> recordTools = {BBToggleNormal,    BBToggleBold,    BBToggleItalic,
                                         BBToggleUnderline, BBInsertTextTab, BBTextColour,
                                         BBTextColourReset, PMFontSize,      PMFont};
    for (QWidget* tool : recordTools) {
        tool->setEnabled(rowSelected);
    }
    if (!rowSelected) {
        // While the shown record holds unsaved changes its text and lists stay as they are (disabled), so that a
        // later save stores the user's work rather than the help text and empty lists.
        if (!modified) {
            // Safe to replace, as the record shown has no changes that are not stored.
            ShowInitialHelp();
            LBAttachments->clear();
            LBHyperlinks->clear();
        }
        TARecordContents->setEnabled(false);
        TFSearchRecord->setEnabled(false);
        // The search within the record has lost its record, so its text goes too and its button
        // gets the neutral caption back.
        TFSearchRecord->clear();
        BBSearchRecord->setEnabled(false);
        BBSearchRecord->setText(SayProject::QuickSearchRecord());
        BBSearchRecordClear->setEnabled(false);
        BBAttachmentsAdd->setEnabled(false);
        LBAttachments->setEnabled(false);
        LBHyperlinks->setEnabled(false);
    } else {
        TARecordContents->setEnabled(true);
        TFSearchRecord->setEnabled(true);
        BBAttachmentsAdd->setEnabled(true);
        LBAttachments->setEnabled(true);
        LBHyperlinks->setEnabled(true);
    }

    // Three cases are enough here: none, exactly one, or 2 for several. Cloning needs exactly one
    // row, while deleting and colouring take any number from one up.
    const int selected = SelectedRowCount(2);
    BBRecordsDelete->setEnabled(selected >= 1);
    BBRecordClone->setEnabled(selected == 1);
    BBRecordsTextColour->setEnabled(selected >= 1);

    if (LBRecordIndex->topLevelItemCount() == 0) {
        // A project without records has nothing to search.
        TFSearch->setEnabled(false);
        BBSearch->setEnabled(false);
    } else {
        TFSearch->setEnabled(true);
        // The typed text survives a refresh, so the button is judged by it and not simply enabled.
        UnbuiltControls::SetEnabled(BBSearch, !TFSearch->text().isEmpty());
    }

    // Drawn with the other controls once the event loop runs: drawn at once, a lamp leaving its busy colour between a
    // record's save and the next one's load would flash and draw the window beneath it twice more.
    CStatus->update();
}

// The short form of UpdateGUI for changes while typing: it sets the flag and the two buttons that
// depend on it and leaves the selection alone. The flag comes first, so that the lamp is redrawn
// with the new state in place.
void WProjectView::UpdateGUIRecordModified()
{
    ProjectData.insert(KeyCurrentRecordModifiedFlag, true);
    BBUpdateRecord->setEnabled(true);
    BBResetRecord->setEnabled(true);
    // At once only for the first change; every further keystroke leaves the unchanged lamp to the event loop.
    CStatus->Refresh();
}

// Looks for a visible window of the program apart from this one, and gives null when there is
// none. Event_CancelClose uses it to tell whether the program would be left without a window.
QWidget* WProjectView::OtherVisibleWindow() const
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (window == this || !window->isVisible()) {
            continue;
        }
        // Compared for equality and not as a bit test, because dialogs, tools and popups include
        // the bit of Qt::Window; this way only true main windows count.
        const Qt::WindowType type = window->windowType();
        if (type == Qt::Window) {
            return window;
        }
    }
    return nullptr;
}

// Saves without asking anything, and has no result because the window closes either way. Both
// outcomes go to the log only, without a message that would wait for an answer.
void WProjectView::KeepRecordAtSystemQuit()
{
    if (!ProjectData.value(KeyCurrentRecordModifiedFlag, false).toBool()) {
        return;
    }
    const QString project = ProjectData.value(QStringLiteral("FileName")).toString();
    if (ProjectTasks::SaveCurrentRecord(*this, QString())) {
        MyLog::WriteEntry(
            QStringLiteral("Info"),
            QStringLiteral("The quit asked by the system saved the changed record of the project %1.").arg(project),
            false);
        return;
    }
    // Nobody is there to mend the cause, and the system ends the program anyway once it has waited long enough.
    MyLog::WriteEntry(QStringLiteral("Error"),
                      QStringLiteral("The quit asked by the system could not save the changed record of the project "
                                     "%1; the window closes without it.")
                          .arg(project),
                      false);
}

// True keeps the window open. The cases are tried from the most pressing down: a quit by the
// system saves silently, a forced quit closes without a question, and only then is the user asked
// about changes.
bool WProjectView::Event_CancelClose(bool appQuitting)
{
    Q_UNUSED(appQuitting)
    if (App::Instance()->SystemQuitUnderWay()) {
        KeepRecordAtSystemQuit();
        return false;
    }
    if (App::Instance()->DataExchange.value(QStringLiteral("ForcedQuit"), false).toBool()) {
        // Returns before the end of the method, so the start window is not brought up in the
        // middle of a forced quit.
        return false;
    }
    if (ProjectData.value(KeyCurrentRecordModifiedFlag, false).toBool()) {
        // A quit asks every window in turn: each question comes with its own window in front and names the project,
        // so that an answer never lands on another project than the user meant.
        raise();
        activateWindow();
        // Answers "1" for saving and "2" for discarding; anything else, an empty answer included,
        // keeps the window.
        const QString answer = WGenericThreeButtonDialogue::Instance()->ShowMe(
            this, SayProject::WindowDiscardRecordModificationsHeadline(),
            SayProject::WindowDiscardRecordModificationsMessage() + QStringLiteral("\n\n") +
                SayCloseQuestionProject().arg(ProjectData.value(QStringLiteral("FileName")).toString()),
            Say1::Save(), SayProject::ButtonDiscardRecordModifications(), Say1::Cancel());
        if (App::Instance()->SystemQuitUnderWay()) {
            // The system asked for a quit while the question waited, and closed it: nobody answers any more.
            KeepRecordAtSystemQuit();
            return false;
        }
        if (answer == QLatin1String("1")) {
            // Disabled before the save starts, so that neither button can be pressed again while
            // the record is written.
            BBUpdateRecord->setEnabled(false);
            BBUpdateRecord->setText(Say1::PleaseWait());
            BBResetRecord->setEnabled(false);
            // Draws at once; update would wait for the event loop, and the waiting text might not
            // appear before the save is over.
            repaint();
            // A save that failed has reported itself; the window stays open so that the changes are not lost.
            if (!ProjectTasks::SaveCurrentRecord(*this, QString())) {
                return true;
            }
        } else if (answer != QLatin1String("2")) {
            // Cancel, and a question closed without an answer, keep the window and its changes.
            return true;
        }
    }
    // The user should not be left without a window. The check leaves this window out, since it is
    // still visible at this moment, and a start window already on screen counts as the other one.
    if (OtherVisibleWindow() == nullptr) {
        WMain::Instance()->show();
    }
    return false;
}

// Gives back what the window holds outside itself. It runs once, after the decision to close, and
// also for a window whose opening failed, so each step has to manage with a project that was never
// opened.
void WProjectView::Event_Close()
{
    // Each step is guarded on its own, so that the path always leaves the list and the database is always closed.
    try {
        // Every record workspace of the window goes, also those of records deleted while they were shown.
        if (!RecordWorkspaces.isEmpty()) {
            // The test for an empty path is vital: QDir takes an empty path as the current
            // directory, which would then be deleted with all its contents.
            QDir(RecordWorkspaces).removeRecursively();
        }
    } catch (...) {
    }
    try {
        // Uses the resolved path that ShowMe stored, not the name of a link.
        GeneralTasks::ReleaseProjectPath(ProjectData.value(QStringLiteral("FilePath")).toString());
    } catch (...) {
    }
    try {
        // The order here is fixed: a running job still uses the connection, and the search history
        // is written through it, so both must be done before the database closes.
        ProjectDatabaseJob::WaitFor(*this);
        // The queries searched since the record index was last stored.
        ProjectTasks::SaveSearchHistory(*this);
        ProjectDatabase.Close();
        // Only now: closing the lock's descriptor would drop the engine's own locks on the file.
        ProjectFileLock.Release();
    } catch (...) {
    }
}

// From here until EndStoppableTask a close request does not close the window but calls stop and
// waits. The function should only ask the task to end; the task itself reports its end.
void WProjectView::BeginStoppableTask(std::function<void()> stop)
{
    m_stopTask = std::move(stop);
}

// Every BeginStoppableTask needs this call, also when the task failed. Without it closeEvent would
// go on refusing to close the window.
void WProjectView::EndStoppableTask()
{
    // Cleared before the close is repeated, or closeEvent would take the task for still running
    // and refuse again.
    m_stopTask = nullptr;
    // Reads and resets the wish to close in one step, so that a later task does not close the
    // window on account of an old request.
    if (std::exchange(m_closeAfterTask, false)) {
        // A quit that waited for the task goes on and closes this window with the others.
        if (App::Instance()->TaskStoppedForQuit(*this)) {
            return;
        }
        // Queued: the task's caller is done with the window before it goes.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
}

// Handles a close in stages: a window already closed accepts at once, a running task postpones the
// close, and otherwise Event_CancelClose decides. Only after that are the resources given back.
void WProjectView::closeEvent(QCloseEvent* event)
{
    // A close event can arrive again for a window that is done; asking and releasing a second time
    // would be wrong.
    if (m_closed) {
        event->accept();
        return;
    }
    if (m_stopTask) {
        // The task still uses the project; the window closes once it has stopped and stored what it did.
        m_closeAfterTask = true;
        // The wish to close is noted before this call, because EndStoppableTask looks for it as
        // soon as the task ends.
        m_stopTask();
        App::Instance()->CloseWaitsForTask(*this);
        // Refused for now; EndStoppableTask asks for the close again, or the waiting quit does.
        event->ignore();
        return;
    }
    bool keepOpen = false;
    try {
        keepOpen = Event_CancelClose(false);
    } catch (const std::exception& error) {
        MyLog::WriteEntry(
            QStringLiteral("Error"),
            QStringLiteral("WProjectView.Event_CancelClose: %1").arg(QString::fromLocal8Bit(error.what())), true);
    } catch (...) {
        MyLog::WriteEntry(QStringLiteral("Error"), QStringLiteral("WProjectView.Event_CancelClose: unexpected error."),
                          true);
    }
    if (keepOpen) {
        event->ignore();
        return;
    }
    // Set before the release starts, so that a further close event arriving meanwhile, for example
    // while a database job is waited for, does not start it twice.
    m_closed = true;
    Event_Close();
    event->accept();
}
