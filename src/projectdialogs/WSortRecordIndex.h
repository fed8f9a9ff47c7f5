#pragma once

#include "dialogs/CMessageWindow.h"

#include <QVariantMap>

class MyBevelButton;
class MyLine;
class QComboBox;
class QLabel;
class WProjectView;

// The sort scheme sheet of a project window: asks by which of four schemes the record index is to be put in order and
// hands the choice back as the sort options dictionary ("SortScheme", "SuccessFlag"). It changes nothing itself.
class WSortRecordIndex : public CMessageWindow
{
    Q_OBJECT

public:
    static constexpr int ContentWidth = 450;
    static constexpr int ContentHeight = 147;

    // The open sheet, or a new one with the first scheme chosen.
    static WSortRecordIndex* Instance();

    // Shows the sheet modal within parent until one of its buttons closes it and returns the dictionary of this
    // showing. The sheet is gone afterwards, so the next showing starts again with the first scheme.
    QVariantMap ShowMe(WProjectView& parent);

    static QString SayTitle(const QString& language = QString());
    static QString SayHeadline(const QString& language = QString());
    static QString SayLSortScheme(const QString& language = QString());
    static QString SayStartSorting(const QString& language = QString());
    static QString SayAlphabeticallyAscending(const QString& language = QString());
    static QString SayAlphabeticallyDescending(const QString& language = QString());
    static QString SayAdditionDateAscending(const QString& language = QString());
    static QString SayAdditionDateDescending(const QString& language = QString());

    QVariantMap UserSettings;

    QLabel* LHeadline = nullptr;
    MyLine* MyLine1 = nullptr;
    QLabel* LSortScheme = nullptr;
    QComboBox* PMSortScheme = nullptr;
    MyBevelButton* BBAction1 = nullptr;
    MyBevelButton* BBAction2 = nullptr;

protected:
    // Return and Escape have no meaning of their own on this sheet.
    void ReturnPressed() override {}

private:
    WSortRecordIndex();
    void BBAction1_Action();
    void BBAction2_Action();
    void PMSortScheme_Open();
    void Event_Open();
    bool Event_KeyDown(const QString& key);
};
