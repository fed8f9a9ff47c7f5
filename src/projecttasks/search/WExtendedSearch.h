#pragma once

#include "CSearchSheet.h"

class MyBevelButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;

// The advanced search sheet of a project window: the query (typed, or picked from the project's search history),
// keyword or regular-expression search, the areas of the project to search, and the options. Every choice goes into
// the window's ProjectSearch the moment it is made, so the sheet opens with the choices last made, Cancel included.
// A search with hits closes the sheet; otherwise it stays open with its input and the red status line.
class WExtendedSearch : public CSearchSheet
{
    Q_OBJECT

public:
    // A new sheet in its initial state, for one showing on one window.
    static WExtendedSearch* Instance();

    // Fills the sheet from parent's ProjectSearch, its search field and its project's history, shows it modal within
    // parent and returns True once it has closed.
    bool ShowMe(WProjectView& parent);

    // Fills the query's rows from the project's search history, newest first, keeping the typed text; False (logged
    // and shown) when the history cannot be read.
    bool ReadSearchHistory();

    static QString SayTitle(const QString& language = QString());
    static QString SayLSearchQuery(const QString& language = QString());
    static QString SayLSource(const QString& language = QString());
    static QString SayFilterIndex(const QString& language = QString());
    static QString SayFilterRecordContents(const QString& language = QString());
    static QString SayFilterAttachments(const QString& language = QString());
    static QString SayFilterHyperlinks(const QString& language = QString());
    static QString SayLOptions(const QString& language = QString());
    static QString SayCBCaseSensitivity(const QString& language = QString());
    static QString SayCBWholeWordSearch(const QString& language = QString());
    static QString SayCBSelectFoundRecords(const QString& language = QString());
    static QString SaySearchTypeString(const QString& language = QString());
    static QString SaySearchTypeRegEx(const QString& language = QString());

    QGroupBox* GB1 = nullptr;
    QLabel* LSearchQuery = nullptr;
    QComboBox* CBSearchQuery = nullptr;
    QComboBox* PMSearchType = nullptr;
    QLabel* LSource = nullptr;
    QListWidget* LBProjectAreas = nullptr;
    QLabel* LOptions = nullptr;
    QCheckBox* CBCaseSensitivity = nullptr;
    QCheckBox* CBWholeWordSearch = nullptr;
    QCheckBox* CBSelectFoundRecords = nullptr;
    MyBevelButton* BBSearch = nullptr;
    MyBevelButton* BBCancel = nullptr;

private:
    friend class CSearchSheet;
    WExtendedSearch();

    void BBSearch_Action();
    void BBCancel_Action();
    void CBCaseSensitivity_Action();
    void CBWholeWordSearch_Action();
    void LBProjectAreas_CellClick();
    void CBSearchQuery_TextChanged();
    void CBSearchQuery_KeyUp(const QString& key);
    void CBSelectFoundRecords_Action();
    void PMSearchType_Change();

    // Runs the search with the sheet's input; the sheet closes when it found something.
    bool StartSearch();
    // Search is possible while an area is chosen and the query is not empty.
    void ApplySearchButtonRule();
    bool AnyAreaSelected() const;
    void StoreAreas();

    // While ShowMe fills the sheet, the list's selection is not the user's choice.
    bool m_filling = false;
    QList<int> m_areasBefore;
};
