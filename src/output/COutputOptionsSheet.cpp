/*
 * Builds a modal sheet that asks for an output format and three inclusion choices and returns them
 * as a map. The constructor places the controls at fixed positions and takes the varying texts
 * from the caller's Design. UserSettings carries the result: ShowMe empties it and runs the sheet,
 * a button handler fills it and ends the dialog, and ShowMe then copies it out and disposes of the
 * sheet.
 */
#include "COutputOptionsSheet.h"

#include "OutputOptionKeys.h"
#include "core/BundleResources.h"
#include "core/MyBevelButton.h"
#include "core/MyLog.h"
#include "core/Say1.h"
#include "core/SayProject.h"
#include "dialogs/WindowKeyWatcher.h"
#include "platform/ModalSeam.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>

namespace {

// The parent owns the box. Only the top differs between the boxes; the callers step it by 22 (100,
// 122, 144), which leaves 2 pixels between boxes 20 high.
QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const QString& text, int top)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(20, top, 412, 20);
    return box;
}

} // namespace

COutputOptionsSheet::COutputOptionsSheet(const Design& design)
    : CMessageWindow(QSize(450, 218)), m_keyNote(design.keyNote)
{
    setObjectName(design.objectName);

    LHeadline = AddHeadline(QRect(20, 13, 412, 20));
    LHeadline->setText(design.headline);
    AddLine(QRect(20, 34, 410, 1));

    LOutputFormat = new QLabel(SayProject::OutputFormat(), Content());
    LOutputFormat->setObjectName(QStringLiteral("LOutputFormat"));
    LOutputFormat->setGeometry(20, 47, 412, 20);

    PMOutputFormat = new QComboBox(Content());
    PMOutputFormat->setObjectName(QStringLiteral("PMOutputFormat"));
    PMOutputFormat->setGeometry(20, 68, 412, 20);
    // The order of the two rows is fixed: BBAction1_Action reads index 1 as RTF and any other
    // index as text.
    PMOutputFormat->addItem(design.textFormatRow);
    PMOutputFormat->addItem(design.rtfFormatRow);
    PMOutputFormat->setCurrentIndex(0);

    CBHeadlines = MakeCheckBox(Content(), "CBHeadlines", SayProject::IncludeHeadlines(), 100);
    CBAttachments = MakeCheckBox(Content(), "CBAttachments", SayProject::IncludeAttachments(), 122);
    CBHyperlinks = MakeCheckBox(Content(), "CBHyperlinks", SayProject::IncludeHyperlinks(), 144);

    BBAction1 = AddButton(QStringLiteral("BBAction1"), QRect(20, 176, 267, 22), &BundleResources::Button_Choice1_265x20,
                          true, 30);
    BBAction1->setText(design.startCaption);
    BBAction2 = AddButton(QStringLiteral("BBAction2"), QRect(299, 176, 133, 22),
                          &BundleResources::Button_Choice2_131x20, false, 30);
    BBAction2->setText(Say1::Cancel());
    connect(BBAction1, &QAbstractButton::clicked, this, &COutputOptionsSheet::BBAction1_Action);
    connect(BBAction2, &QAbstractButton::clicked, this, &COutputOptionsSheet::BBAction2_Action);

    const QList<QWidget*> focusOrder = {PMOutputFormat, CBHeadlines, CBAttachments, CBHyperlinks, BBAction1, BBAction2};
    // Starts at 1 because each step links a control to the one before it; six controls make five
    // links.
    for (qsizetype i = 1; i < focusOrder.size(); ++i) {
        setTabOrder(focusOrder.at(i - 1), focusOrder.at(i));
    }
    // Without a note no watcher is made, so Event_KeyDown never has an empty text to log.
    if (!m_keyNote.isEmpty()) {
        new WindowKeyWatcher(this, [this](const QString& key) { Event_KeyDown(key); });
    }

    PlaceHigh();
    setWindowTitle(TitlePrefix() + design.title);
}

QVariantMap COutputOptionsSheet::ShowMe(QWidget& parent)
{
    // Starts empty, so a close that runs neither button handler answers a map without even the
    // success flag.
    UserSettings = QVariantMap();
    AttachAsSheet(parent);
    // The popup leads the focus order: a button that held the focus would act on the next Space.
    PMOutputFormat->setFocus(Qt::OtherFocusReason);
    // The sheet can be destroyed while it is shown, for instance together with its parent. The
    // guard then turns null, and no member may be touched after Exec.
    const QPointer<COutputOptionsSheet> self(this);
    ModalSeam::Exec(*this);
    if (self.isNull()) {
        return QVariantMap();
    }
    const QVariantMap answer = UserSettings;
    Forget();
    hide();
    setParent(nullptr);
    // Deletion waits for the event loop, so this method can still return. A sheet therefore serves
    // for one ShowMe, and the caller must not keep its pointer.
    deleteLater();
    return answer;
}

void COutputOptionsSheet::Event_KeyDown(const QString& key)
{
    if (key.compare(QLatin1String("t"), Qt::CaseInsensitive) == 0) {
        MyLog::WriteEntry(QStringLiteral("Info"), m_keyNote, true);
    }
}

void COutputOptionsSheet::BBAction1_Action()
{
    // An index of -1, which a combo box gives when nothing is selected, also ends up as text.
    UserSettings.insert(OutputOptionKeys::OutputFormat, PMOutputFormat->currentIndex() == 1
                                                            ? OutputOptionKeys::FormatRtf
                                                            : OutputOptionKeys::FormatText);
    UserSettings.insert(OutputOptionKeys::ShowHeadlines, CBHeadlines->isChecked());
    UserSettings.insert(OutputOptionKeys::IncludeAttachments, CBAttachments->isChecked());
    UserSettings.insert(OutputOptionKeys::IncludeHyperlinks, CBHyperlinks->isChecked());
    UserSettings.insert(OutputOptionKeys::SuccessFlag, true);
    done(QDialog::Accepted);
}

void COutputOptionsSheet::BBAction2_Action()
{
    // The flag is the only key written on cancel, so a reader has to test it before looking for
    // the format or the inclusion choices.
    UserSettings.insert(OutputOptionKeys::SuccessFlag, false);
    done(QDialog::Rejected);
}
