#pragma once

#include "core/AnchoredPlacements.h"

#include <QString>
#include <QWidget>

class MyBevelButton;
class MyLine;
class QComboBox;
class QLabel;
class QMenu;
class QTabWidget;
class QTextEdit;

// The software health report: the first tab shows the application log or one of its older generations, only the
// lines with a level marker, their level words coloured, with the counts of entries, warnings and errors; it prints
// or saves what it shows. The second tab holds the system data report, built once when the window is made, which it
// prints, saves or copies. At most one exists.
class WSoftwareHealthReport : public QWidget
{
    Q_OBJECT

public:
    // The open health report, or a new one. Callers show it; showing an open one brings it to the front.
    static WSoftwareHealthReport* Instance();

    // Shows the window: placement, title, to the front.
    void ShowMe();

    // Reloads the log view from the generation chosen in the popup; a file that cannot be opened leaves the view
    // empty and goes to the unhandled-error path (log entry and error window). True when it finished.
    bool ReadLog();

    static QString SayWindowHeadline(const QString& language = {});
    static QString SayTab0(const QString& language = {});
    static QString SayTab1(const QString& language = {});
    static QString SayTab1Headline(const QString& language = {});
    static QString SayCurrentLog(const QString& language = {});
    static QString SayLog1(const QString& language = {});
    static QString SayLog2(const QString& language = {});
    static QString SayLog3(const QString& language = {});
    static QString SayRefreshView(const QString& language = {});
    static QString SaySave(const QString& language = {});
    static QString SaySaveDialogTitle1(const QString& language = {});
    static QString SayLSummary1(const QString& language = {});
    static QString SayLSummary2(const QString& language = {});
    static QString SayLSummary3(const QString& language = {});
    static QString SayClipboardCopy(const QString& language = {});
    static QString SayInfoSensitiveData(const QString& language = {});
    static QString SaySaveDialogTitle2(const QString& language = {});

    static constexpr int DesignWidth = 700;
    static constexpr int DesignHeight = 500;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WSoftwareHealthReport();
    void CreateControls();
    void ShowTab(int index);

    void Tab0PMAvailableLogs_Open();
    void Tab0PMAvailableLogs_Change();
    void Tab0BBRefreshView_Action();
    void Tab0BBTasks_Open();
    void Tab0BBTasks_Action(int value);
    void Tab1TASystemData_Open();
    void Tab1BBTasks_Open();
    void Tab1BBTasks_Action(int value);
    void Tab1BBTasks_MouseEnter();
    void Tab1BBTasks_MouseExit();
    void BBClose_Action();
    void Event_Open();

    void PrintLog();
    void SaveLog();
    void PrintSystemData();
    void SaveSystemData();
    void CopySystemData();
    // The generation (0 to 3) of the popup's selected row; 0 when no log row is selected.
    int SelectedGeneration() const;
    void PopUp(QMenu* menu, MyBevelButton* button);

    AnchoredPlacements m_placements;
    QWidget* m_content = nullptr;
    QTabWidget* TabPanel1 = nullptr;
    QComboBox* Tab0PMAvailableLogs = nullptr;
    QLabel* Tab0LSummary = nullptr;
    MyBevelButton* Tab0BBRefreshView = nullptr;
    MyLine* Tab0MyLine1 = nullptr;
    QTextEdit* Tab0TALogContents = nullptr;
    MyBevelButton* Tab0BBTasks = nullptr;
    QLabel* LTab1Headline = nullptr;
    MyLine* Tab1MyLine1 = nullptr;
    QTextEdit* Tab1TASystemData = nullptr;
    MyBevelButton* Tab1BBTasks = nullptr;
    QLabel* Tab1LInfoMessages = nullptr;
    MyBevelButton* BBClose = nullptr;
    QList<QWidget*> m_tabControls[2];
};
