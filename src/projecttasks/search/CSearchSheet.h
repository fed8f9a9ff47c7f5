#pragma once

#include "dialogs/CMessageWindow.h"

#include <QList>
#include <QPointer>
#include <QVariant>

class QCheckBox;
class QComboBox;
class QLabel;
class WProjectView;

// What the two search sheets of a project window share: the frame of the common dialogues (fixed size, placed high
// on the main screen, product-prefixed title, no close button, no key that closes it), the red status line, the
// search type popup, and the sheet's life: shown modal within one project window and discarded once it closes. Each
// project window gets its own sheet, so a sheet open on one window never silences the request of another.
class CSearchSheet : public CMessageWindow
{
    Q_OBJECT

public:
    // The project window whose project the sheet works on; set by ShowMe.
    QPointer<WProjectView> MyParentWindow;
    QLabel* LStatus = nullptr;

    // The status line in red with text: what the search functions report on the sheet.
    void ShowStatus(const QString& text);
    // The status line black and empty again, when it shows anything.
    void ClearStatus();

protected:
    CSearchSheet(const QSize& contentSize, const QString& title);

    // A new sheet of the class Sheet for one showing. Sheet names CSearchSheet its friend.
    template <typename Sheet> static Sheet* NewSheet() { return new Sheet(); }

    // Writes one choice into the parent window's ProjectSearch, where the searches read it, and clears the status
    // line: the line spoke of the choices before.
    void StoreChoice(const QString& key, const QVariant& value);
    // Stores the search type that the popup shows and enables the option boxes that go with it: word boundaries
    // only for keywords (a tick stays for when keywords come back). Clears the status line.
    void SearchTypeChanged(QCheckBox* wholeWord);

    QLabel* AddLabel(const char* name, const QRect& geometry, const QString& text);
    QCheckBox* AddCheckBox(const char* name, const QRect& geometry, const QString& text);
    QLabel* AddStatusLine(const QRect& geometry);
    // The popup PMSearchType with row 0 the regular-expression search and row 1 the keyword search, row 0 chosen.
    QComboBox* AddSearchTypePopup(const QRect& geometry, const QString& regExText, const QString& stringText);
    // "String" or "RegEx" by the popup's shown text (compared with its two texts); empty for any other text.
    QString ChosenSearchType() const;
    // Chooses the popup's row for a stored search type ("RegEx" for any other value); the options follow it.
    void ChooseSearchType(const QString& type, QCheckBox* wholeWord);

    // Shows the sheet modal within parent with the keyboard focus on firstFocus until it closes, then discards it;
    // True once it has closed. When parent already shows a sheet of this class, that one is brought forward instead
    // and this one is discarded.
    bool RunModal(WProjectView& parent, QWidget* firstFocus);
    bool IsOpen() const { return m_open; }

    // Return acts through the key handler of the search field only.
    void ReturnPressed() override {}

private:
    static QList<QPointer<CSearchSheet>>& OpenSheets();
    // The open sheet of this sheet's class on parent, or null.
    CSearchSheet* OpenOn(const WProjectView& parent) const;

    QComboBox* m_searchType = nullptr;
    QString m_regExText;
    QString m_stringText;
    bool m_open = false;
};
