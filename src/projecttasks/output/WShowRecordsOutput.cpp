/*
 * Shows one concatenated text in a read-only window, counts it, and saves or prints it. ShowMe
 * converts the text once and keeps the styled form and its RTF; the text area, the information
 * line and both save formats work from that conversion, while printing uses the text area's
 * document. A resize changes the wrapping, so it starts a timer that counts again. The window
 * deletes itself on closing, so callers should ask Instance for it each time instead of keeping
 * the pointer.
 */
#include "WShowRecordsOutput.h"

#include "core/BundleResources.h"
#include "core/DesignFonts.h"
#include "core/DocumentFileTypes.h"
#include "core/MenuBarMain.h"
#include "core/MyBevelButton.h"
#include "core/MyLine.h"
#include "core/Say1.h"
#include "core/SayProject.h"
#include "dialogs/CMessageWindow.h"
#include "output/ProjectTasksRecordOutput.h"
#include "output/TextPrinting.h"
#include "output/TextSaving.h"
#include "platform/LocalizedText.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

BWK_LOCALIZED_TEXT(WShowRecordsOutput, SayTitle, "Concatenated View")
BWK_LOCALIZED_TEXT(WShowRecordsOutput, SaySaveView, "Save...")
BWK_LOCALIZED_TEXT(WShowRecordsOutput, SayPrintView, "Print...")
BWK_LOCALIZED_TEXT(WShowRecordsOutput, SayInfoCharacters, "characters")
BWK_LOCALIZED_TEXT(WShowRecordsOutput, SayInfoLines, "lines")
BWK_LOCALIZED_TEXT(WShowRecordsOutput, SayInfoDataSize, "Size")

namespace {

// A QPointer turns null when its object is destroyed, so after the view has closed Instance sees
// that and builds a new one; a plain pointer would be left dangling.
QPointer<WShowRecordsOutput>& Current()
{
    static QPointer<WShowRecordsOutput> view;
    return view;
}

// A count in the pattern "#,###,###,###": grouped, and without a fixed digit, so that nothing stands for zero.
QString CountText(qint64 count)
{
    return count == 0 ? QString() : QLocale().toString(count);
}

MyBevelButton* MakeButton(QWidget* parent, const char* name, int width, std::function<QPixmap()> face,
                          const QString& caption)
{
    auto* button = new MyBevelButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(width, 22);
    button->SetPicture(std::move(face), MyBevelButton::PictureUse::Face);
    // The caption starts behind the face's icon.
    button->SetCaptionDelta(30);
    button->setText(caption);
    return button;
}

} // namespace

WShowRecordsOutput* WShowRecordsOutput::Instance()
{
    if (Current().isNull()) {
        Current() = new WShowRecordsOutput();
    }
    return Current();
}

WShowRecordsOutput::WShowRecordsOutput() : QMainWindow(nullptr)
{
    setObjectName(QStringLiteral("WShowRecordsOutput"));
    // Closing destroys the window together with m_sizedForText, so the next view is centred and
    // fitted to its text afresh.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint);
    setWindowTitle(SayTitle());

    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("WShowRecordsOutputContent"));
    // Without this the plain widget would not paint the window colour that its palette gets below.
    content->setAutoFillBackground(true);
    QPalette palette = content->palette();
    palette.setColor(QPalette::Window, CMessageWindow::BackgroundColour());
    content->setPalette(palette);
    setCentralWidget(content);
    auto* outer = new QVBoxLayout(content);
    outer->setContentsMargins(10, 10, 10, 10);

    GB1 = new QGroupBox(content);
    GB1->setObjectName(QStringLiteral("GB1"));
    outer->addWidget(GB1);
    auto* inner = new QVBoxLayout(GB1);

    TAContents = new QTextEdit(GB1);
    TAContents->setObjectName(QStringLiteral("TAContents"));
    TAContents->setReadOnly(true);
    TAContents->setAcceptRichText(true);
    TAContents->setTabChangesFocus(false);
    TAContents->setLineWrapMode(QTextEdit::WidgetWidth);
    // With the bar always present, the writing width does not depend on the length of the text,
    // and the width that FitFirstLine measures around it holds for a long text as well as a short
    // one.
    TAContents->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TAContents->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette textPalette = TAContents->palette();
    textPalette.setColor(QPalette::Base, Qt::white);
    textPalette.setColor(QPalette::Text, Qt::black);
    TAContents->setPalette(textPalette);
    inner->addWidget(TAContents, 1);

    LInformation = new QLabel(GB1);
    LInformation->setObjectName(QStringLiteral("LInformation"));
    LInformation->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LInformation->setTextFormat(Qt::PlainText);
    LInformation->setTextInteractionFlags(Qt::NoTextInteraction);
    LInformation->setFont(DesignFonts::Sized(LInformation->font(), 11));
    QPalette grey = LInformation->palette();
    grey.setColor(QPalette::WindowText, QColor(96, 96, 96));
    LInformation->setPalette(grey);
    inner->addWidget(LInformation);

    MyLine1 = new MyLine(GB1);
    MyLine1->setObjectName(QStringLiteral("MyLine1"));
    MyLine1->setFixedHeight(1);
    inner->addWidget(MyLine1);

    auto* buttons = new QHBoxLayout();
    BBSaveDocument = MakeButton(GB1, "BBSaveDocument", 140, &BundleResources::Button_Action_138x20, SaySaveView());
    BBPrintDocument = MakeButton(GB1, "BBPrintDocument", 140, &BundleResources::Button_Print_138x20, SayPrintView());
    BBClose = MakeButton(GB1, "BBClose", 133, &BundleResources::Button_Cancel_131x20, Say1::Close());
    buttons->addWidget(BBSaveDocument);
    buttons->addWidget(BBPrintDocument);
    buttons->addStretch(1);
    buttons->addWidget(BBClose);
    inner->addLayout(buttons);

    // The save button's menu: the row that the user picks is the file's format.
    BBSaveDocumentMenu = new QMenu(BBSaveDocument);
    BBSaveDocumentMenu->setObjectName(QStringLiteral("BBSaveDocumentMenu"));
    // The numbers passed here are the rows that BBSaveDocument_Action tells apart, so the two have
    // to change together.
    BBSaveDocumentMenu->addAction(SayProject::PureTextFile(), this, [this] { BBSaveDocument_Action(0); });
    BBSaveDocumentMenu->addAction(SayProject::RichTextFile(), this, [this] { BBSaveDocument_Action(1); });
    connect(BBSaveDocument, &QAbstractButton::clicked, this,
            [this] { BBSaveDocumentMenu->popup(BBSaveDocument->mapToGlobal(QPoint(0, BBSaveDocument->height()))); });
    connect(BBPrintDocument, &QAbstractButton::clicked, this, &WShowRecordsOutput::BBPrintDocument_Action);
    connect(BBClose, &QAbstractButton::clicked, this, &QWidget::close);

    m_infoTimer = new QTimer(this);
    // Single shot with a zero interval: the count runs once, when control is back in the event
    // loop and the pending events have been handled.
    m_infoTimer->setSingleShot(true);
    m_infoTimer->setInterval(0);
    connect(m_infoTimer, &QTimer::timeout, this, &WShowRecordsOutput::UpdateInfo);

    setMinimumSize(450, 150);
    setMaximumSize(32000, 32000);
    resize(579, 590);
    // Comes last because it centres the window by the size set just above and puts the prefix
    // before the title set at the start.
    Event_Open();
}

void WShowRecordsOutput::Event_Open()
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    const QScreen* screen = screens.isEmpty() ? QGuiApplication::primaryScreen() : screens.first();
    if (screen != nullptr) {
        const QRect area = screen->geometry();
        // On a screen 1920 by 1080 at the origin, the first size of 579 by 590 gives 960 - 289.5 =
        // 670.5, cut to 670, and 540 - 295 = 245. Adding left and top keeps this right for a
        // screen that does not start at zero.
        move(area.left() + static_cast<int>(area.width() / 2.0 - width() / 2.0),
             area.top() + static_cast<int>(area.height() / 2.0 - height() / 2.0));
    }
    setWindowTitle(CMessageWindow::TitlePrefix() + windowTitle());
    if (QMenuBar* bar = MenuBarMain::Instance()->CreateBarFor(this)) {
        setMenuBar(bar);
    }
}

bool WShowRecordsOutput::ShowMe(const QString& name, const StyledText& text)
{
    // Built from SayTitle and not from the current title, so that the names of earlier views do
    // not pile up in an open window.
    setWindowTitle(CMessageWindow::TitlePrefix() + SayTitle() + QStringLiteral(": ") + name);
    const ProjectTasks::StyledTextConversion converted = ProjectTasks::ConvertStyledText(text);
    // The converted form is kept, not the text passed in, so that the plain text, the RTF and the
    // display have one source.
    m_shown = converted.Styled;
    m_rtf = converted.RTFData;
    m_shown.ToDocument(*TAContents->document());
    // A new text is read from its beginning.
    TAContents->moveCursor(QTextCursor::Start);
    // Shown before the fitting, because the text area's width is settled only once the layouts
    // have run.
    show();
    FitFirstLine();
    TAContents->verticalScrollBar()->setValue(0);
    // Called directly, since a new text in a window of unchanged size brings no resize event.
    UpdateInfo();
    raise();
    activateWindow();
    return true;
}

void WShowRecordsOutput::FitFirstLine()
{
    if (m_sizedForText) {
        return;
    }
    // Set before the text is looked at, so an empty first text also uses up the one widening.
    m_sizedForText = true;
    const QTextBlock first = TAContents->document()->firstBlock();
    const QTextBlock::iterator piece = first.begin();
    if (piece.atEnd()) {
        return;
    }
    // The whole line is measured in the font of its first piece; a first line in mixed fonts is
    // therefore only estimated.
    const qreal line = QFontMetricsF(piece.fragment().charFormat().font()).horizontalAdvance(first.text());
    // What the window needs around the text area's writing width: frames, margins, scroll bar.
    const int around = width() - TAContents->viewport()->width();
    const int needed = static_cast<int>(std::ceil(line + 2 * TAContents->document()->documentMargin())) + around + 1;
    if (needed > width()) {
        resize(needed, height());
    }
}

bool WShowRecordsOutput::UpdateInfo()
{
    QTextDocument* document = TAContents->document();
    // The document counts its closing paragraph separator as a character, so an empty text gives 1
    // - 1 = 0. The result is also the last valid position, which is used below to find the last
    // block.
    const int characters = document->characterCount() - 1;
    // The line count follows the current wrapping, so the whole layout is brought up to date first.
    document->documentLayout()->documentSize();
    // The rich-text layout keeps no line numbers across blocks, so the wrapped lines of the blocks before the last
    // position are added up.
    const QTextBlock last = document->findBlock(characters);
    // Starts at 1 because the line number added at the end counts from zero. Two blocks of 3 and 1
    // lines, with the last position on the second line of the third block, give 1 + 3 + 1 + 1 = 6.
    int lines = 1;
    for (QTextBlock block = document->begin(); block.isValid() && block != last; block = block.next()) {
        // A block without laid-out lines still counts as one.
        lines += std::max(1, block.layout()->lineCount());
    }
    if (last.isValid() && last.layout()->lineCount() > 0) {
        // The layout expects a position relative to its own block. If no line is found for it, the
        // block's last line is taken.
        const QTextLine line = last.layout()->lineForTextPosition(characters - last.position());
        lines += line.isValid() ? line.lineNumber() : last.layout()->lineCount() - 1;
    }
    QLocale decimals;
    // The size is written without grouping, unlike the two counts: 1572864 bytes show as 1536 with
    // two decimals, in the locale's decimal mark.
    decimals.setNumberOptions(QLocale::OmitGroupSeparator);
    LInformation->setText(CountText(characters) + QStringLiteral(" ") + SayInfoCharacters() + QStringLiteral(" (") +
                          CountText(lines) + QStringLiteral(" ") + SayInfoLines() + QStringLiteral(") | ") +
                          SayInfoDataSize() + QStringLiteral(": ") + decimals.toString(m_rtf.size() / 1024.0, 'f', 2) +
                          QStringLiteral(" KB"));
    return true;
}

void WShowRecordsOutput::BBSaveDocument_Action(int row)
{
    if (row != 0 && row != 1) {
        return;
    }
    TextSaving::SaveDialogue dialogue;
    dialogue.filterText =
        row == 0 ? DocumentFileTypes::UnicodeText().Name() : DocumentFileTypes::ApplicationRtf().Name();
    const QString path = TextSaving::AskTarget(this, dialogue);
    if (path.isEmpty()) {
        return;
    }
    // Plain text is made from the styled text only when it is saved; the RTF goes out as the very
    // bytes whose size the information line shows.
    const QByteArray bytes = row == 0 ? m_shown.PlainText().toUtf8() : m_rtf;
    TextSaving::WriteTo(this, path, bytes, QStringLiteral("WShowRecordsOutput.BBSaveDocument_Action"));
}

void WShowRecordsOutput::BBPrintDocument_Action()
{
    // Prints the text area's own document, which ShowMe has filled from the converted text.
    TextPrinting::Print(*TAContents->document(), this);
}

void WShowRecordsOutput::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // Counted once the text area has wrapped its text to the new width, after the layouts have settled.
    if (isVisible()) {
        // Resizes before the window is visible are skipped, as ShowMe counts after showing it.
        // Starting a waiting timer begins it anew, so several resizes handled before it fires end
        // in one count.
        m_infoTimer->start();
    }
}
