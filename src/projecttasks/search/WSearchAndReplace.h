#pragma once

#include "CSearchSheet.h"

class MyBevelButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

// The search-and-replace sheet of a project window: the text to find (a keyword or a regular expression), its
// replacement, where to replace (the shown record, the marked records or all records) and the options. The search
// type and the options go into the window's ProjectSearch the moment they change; the location when a run starts.
// A run that replaced something closes the sheet; otherwise it stays open with its input and the red status line.
class WSearchAndReplace : public CSearchSheet
{
    Q_OBJECT

public:
    // A new sheet in its initial state, for one showing on one window.
    static WSearchAndReplace* Instance();

    // Fills the sheet from parent (its selected rows, the editor's selected text or the search field, its
    // ProjectSearch), shows it modal within parent and returns True once it has closed.
    bool ShowMe(WProjectView& parent);

    static QString SayTitle(const QString& language = QString());
    static QString SayLSearchQuery(const QString& language = QString());
    static QString SaySearchTypeRegEx(const QString& language = QString());
    static QString SaySearchTypeString(const QString& language = QString());
    static QString SayLReplacementString(const QString& language = QString());
    static QString SayLReplacementLocations(const QString& language = QString());
    static QString SayCurrentRecord(const QString& language = QString());
    static QString SaySelectedRecords(const QString& language = QString());
    static QString SayAllRecords(const QString& language = QString());
    static QString SayLOptions(const QString& language = QString());
    static QString SayCBCaseSensitivity(const QString& language = QString());
    static QString SayCBWholeWordSearch(const QString& language = QString());

    QGroupBox* GB1 = nullptr;
    QLabel* LSearchQuery = nullptr;
    MyBevelButton* BBReplace = nullptr;
    MyBevelButton* BBCancel = nullptr;
    QLineEdit* TFSearchQuery = nullptr;
    QComboBox* PMSearchType = nullptr;
    QLineEdit* TFReplacementString = nullptr;
    QLabel* LReplacementString = nullptr;
    QCheckBox* CBWholeWordSearch = nullptr;
    QLabel* LOptions = nullptr;
    QCheckBox* CBCaseSensitivity = nullptr;
    QComboBox* PMReplacementLocations = nullptr;
    QLabel* LReplacementLocations = nullptr;

private:
    friend class CSearchSheet;
    WSearchAndReplace();

    void BBReplace_Action();
    void BBCancel_Action();
    void TFSearchQuery_KeyUp(const QString& key);
    void TFSearchQuery_TextChange();
    void PMSearchType_Change();
    void CBWholeWordSearch_Action();
    void CBCaseSensitivity_Action();
    void PMReplacementLocations_Change();

    // Runs one replacement with the sheet's input; the sheet closes when something was replaced.
    bool StartSearchReplace();
};
