/*
 * Supplies the controls, the status line and the modal run on which a concrete search sheet is
 * built. Choices made on the sheet go straight into the parent window's ProjectSearch, so the
 * sheet has no result to hand back. RunModal sets that parent and keeps a list of open sheets, by
 * which a repeated request finds the one already showing. A derived sheet must add its status line
 * and type popup before using the methods that work on them, since both pointers start as null.
 */
#include "CSearchSheet.h"

#include "core/DesignFonts.h"
#include "platform/ModalSeam.h"
#include "projectwindow/WProjectView.h"
#include "search/ProjectSearchKeys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

CSearchSheet::CSearchSheet(const QSize& contentSize, const QString& title) : CMessageWindow(contentSize)
{
    setWindowTitle(TitlePrefix() + title);
    PlaceHigh();
}

void CSearchSheet::ShowStatus(const QString& text)
{
    SetTextColour(LStatus, QColor(255, 0, 0));
    LStatus->setText(text);
}

void CSearchSheet::ClearStatus()
{
    if (!LStatus->text().isEmpty()) {
        SetTextColour(LStatus, QColor(0, 0, 0));
        LStatus->clear();
    }
}

QLabel* CSearchSheet::AddLabel(const char* name, const QRect& geometry, const QString& text)
{
    auto* label = new QLabel(text, Content());
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

QCheckBox* CSearchSheet::AddCheckBox(const char* name, const QRect& geometry, const QString& text)
{
    auto* box = new QCheckBox(text, Content());
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(geometry);
    return box;
}

QLabel* CSearchSheet::AddStatusLine(const QRect& geometry)
{
    LStatus = AddLabel("LStatus", geometry, QString());
    LStatus->setFont(DesignFonts::Sized(LStatus->font(), 11));
    LStatus->setTextInteractionFlags(Qt::NoTextInteraction);
    SetTextColour(LStatus, QColor(0, 0, 0));
    return LStatus;
}

QComboBox* CSearchSheet::AddSearchTypePopup(const QRect& geometry, const QString& regExText, const QString& stringText)
{
    m_searchType = new QComboBox(Content());
    m_searchType->setObjectName(QStringLiteral("PMSearchType"));
    m_searchType->setGeometry(geometry);
    m_searchType->addItems({regExText, stringText});
    m_searchType->setCurrentIndex(0);
    m_regExText = regExText;
    m_stringText = stringText;
    return m_searchType;
}

QString CSearchSheet::ChosenSearchType() const
{
    const QString shown = m_searchType->currentText();
    if (shown == m_stringText) {
        return ProjectSearchKeys::TypeString;
    }
    if (shown == m_regExText) {
        return ProjectSearchKeys::TypeRegEx;
    }
    return QString();
}

void CSearchSheet::ChooseSearchType(const QString& type, QCheckBox* wholeWord)
{
    // Row 1 is the keyword search; any other stored value, an empty one included, selects row 0.
    const int row = type == ProjectSearchKeys::TypeString ? 1 : 0;
    if (m_searchType->currentIndex() != row) {
        // The popup's change handler follows, as after the user's choice.
        m_searchType->setCurrentIndex(row);
    } else {
        // The options follow the chosen type from the start, also when the type needed no change.
        SearchTypeChanged(wholeWord);
    }
}

void CSearchSheet::StoreChoice(const QString& key, const QVariant& value)
{
    // Without a parent window, before RunModal has set it or after the window is gone, the choice
    // is dropped, yet the status line is still cleared.
    if (!MyParentWindow.isNull()) {
        MyParentWindow->ProjectSearch.insert(key, value);
    }
    ClearStatus();
}

void CSearchSheet::SearchTypeChanged(QCheckBox* wholeWord)
{
    const QString type = ChosenSearchType();
    if (!type.isEmpty() && !MyParentWindow.isNull()) {
        MyParentWindow->ProjectSearch.insert(ProjectSearchKeys::SearchType, type);
    }
    if (!type.isEmpty()) {
        wholeWord->setEnabled(type == ProjectSearchKeys::TypeString);
    }
    ClearStatus();
}

// The list is shared by all sheets. Its QPointer entries turn null when a sheet is destroyed, so a
// stale entry never dangles.
QList<QPointer<CSearchSheet>>& CSearchSheet::OpenSheets()
{
    static QList<QPointer<CSearchSheet>> sheets;
    return sheets;
}

CSearchSheet* CSearchSheet::OpenOn(const WProjectView& parent) const
{
    for (const QPointer<CSearchSheet>& sheet : std::as_const(OpenSheets())) {
        // Comparing meta-objects matches the exact class, so a sheet of another class on the same
        // window does not count.
        if (!sheet.isNull() && sheet != this && sheet->metaObject() == metaObject() &&
            sheet->MyParentWindow.data() == &parent) {
            return sheet.data();
        }
    }
    return nullptr;
}

// Returns true on every path, also when this sheet was discarded in favour of an open one.
bool CSearchSheet::RunModal(WProjectView& parent, QWidget* firstFocus)
{
    if (m_open) {
        return true;
    }
    if (CSearchSheet* open = OpenOn(parent)) {
        // The window already shows this sheet: the request brings it forward rather than doing nothing.
        open->raise();
        open->activateWindow();
        deleteLater();
        return true;
    }
    m_open = true;
    MyParentWindow = &parent;
    // Removes the entries of sheets destroyed in the meantime, which have become null.
    OpenSheets().removeAll(QPointer<CSearchSheet>());
    OpenSheets().append(this);
    AttachAsSheet(parent);
    // The first control of the focus order: a button that held the focus would act on the next Space.
    firstFocus->setFocus(Qt::OtherFocusReason);
    // The sheet can be destroyed while it is shown, for example along with its parent window. The
    // guard detects that, and no member may be touched afterwards.
    const QPointer<CSearchSheet> self(this);
    ModalSeam::Exec(*this);
    if (self.isNull()) {
        return true;
    }
    m_open = false;
    OpenSheets().removeAll(self);
    hide();
    // Detached from the project window, the sheet is no longer its child; deleteLater then frees
    // it once control is back in the event loop.
    setParent(nullptr);
    deleteLater();
    return true;
}
