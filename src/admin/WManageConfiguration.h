#pragma once

#include <QHash>
#include <QRect>
#include <QString>
#include <QVariantMap>
#include <QWidget>

class CSignCanvas;
class MyBevelButton;
class MyLine;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTabWidget;
class QTextEdit;

// The preferences window. It edits the live configuration (App::ConfigDetails): every change of a setting control
// takes effect for the whole program at once and enables BBSave, the window's only record of unsaved changes. The
// settings database changes only through Save, the first answer of the question on closing, or a task of the tasks
// menu. At most one window exists (Instance). Controls are public members under their design names, which are also
// their object names.
class WManageConfiguration : public QWidget
{
    Q_OBJECT

public:
    static constexpr int ContentWidth = 700;
    static constexpr int ContentHeight = 600;

    // The open window, or a newly built and opened one.
    static WManageConfiguration* Instance();
    static bool Exists();
    // Brings the window to the front.
    void Show();

    // Writes the two tab captions; always true.
    bool CheckRequiredElements();

    // No setting of the window is required, so this stays empty.
    QVariantMap MissingElements;
    // True: the next close asks nothing, saves nothing and reloads nothing.
    bool FlagCloseWindowImmediately = false;
    // True once the window has been activated for the first time.
    bool FlagSaveButtonStatus = false;

    // Texts of the window.
    static QString SayTab1(const QString& language = {});
    static QString SayLTab1Section1(const QString& language = {});
    static QString SayLPMDefaultFont(const QString& language = {});
    static QString SayLPMDefaultFontSize(const QString& language = {});
    static QString SayLPMDefaultTextColour(const QString& language = {});
    static QString SayBBDefaultTextColour(const QString& language = {});
    static QString SayLTab1Section2(const QString& language = {});
    static QString SayLRecordSeparator(const QString& language = {});
    static QString SayLExportLayoutHeadline(const QString& language = {});
    static QString SayLPMDefaultExportFont(const QString& language = {});
    static QString SayLPMDefaultExportFontSize(const QString& language = {});
    static QString SayLPMDefaultExportTextColour(const QString& language = {});
    static QString SayLTab1Section3(const QString& language = {});
    static QString SayCBPerformanceWarnings(const QString& language = {});
    static QString SayPerformanceInfo(const QString& language = {});
    static QString SayLTab0Section3(const QString& language = {});
    static QString SayCBProjectBackup1(const QString& language = {});
    static QString SayCBProjectBackup2(const QString& language = {});
    static QString SayFontDemoText(const QString& language = {});
    static QString SayRBRecordSeparatorDefault(const QString& language = {});
    static QString SayRBRecordSeparatorSolidLine(const QString& language = {});
    static QString SayRBRecordSeparatorStars(const QString& language = {});
    static QString SayRBRecordSeparatorHash(const QString& language = {});
    static QString SayRBRecordSeparatorEqualitySign(const QString& language = {});
    static QString SayRBRecordSeparatorNone(const QString& language = {});
    static QString SayRBRecordSeparatorCustom(const QString& language = {});

    // On the window.
    MyBevelButton* BBClose;
    MyBevelButton* BBSave;
    MyBevelButton* BBTasks;
    QTabWidget* TabPanel1;
    QTextEdit* TAPrintConfigHelper;

    // Panel 0, "General Behaviour".
    QLabel* LTab1Section1;
    QLabel* LPMDefaultFont;
    QComboBox* PMDefaultFont;
    QLabel* LPMDefaultFontSize;
    QComboBox* PMDefaultFontSize;
    QLabel* LPMDefaultTextColour;
    MyBevelButton* BBDefaultTextColour;
    QTextEdit* TAFontDemo;
    CSignCanvas* CSignDefaultLayout;
    QLabel* LTab1Section2;
    QLabel* LRecordSeparator;
    QComboBox* PMRecordSeparator;
    QLineEdit* TFCustomRecordSeparator;
    CSignCanvas* CSignRecordSeparator;
    QLabel* LExportLayoutHeadline;
    QLabel* LPMDefaultExportFont;
    QComboBox* PMDefaultExportFont;
    QLabel* LPMDefaultExportFontSize;
    QComboBox* PMDefaultExportFontSize;
    QLabel* LPMDefaultExportTextColour;
    MyBevelButton* BBDefaultExportTextColour;
    QTextEdit* TAExportFontDemo;
    CSignCanvas* CSignDefaultExportLayout;
    MyLine* Tab1MyLine1;
    MyLine* Tab1MyLine2;
    MyLine* Tab1MyLine3;
    QLabel* LTab1Section3;
    QCheckBox* CBPerformanceWarnings;
    CSignCanvas* CSignCBPerformanceWarnings;
    QLabel* LPerformanceInfo;

    // Panel 1, "Global Preferences".
    QLabel* LTab0Section1;
    QCheckBox* CBUpdateAutoSearch;
    CSignCanvas* CSignCBUpdateAutoSearch;
    MyBevelButton* BBNewsletter;
    QLabel* LNewsletter;
    QLabel* LTab0Section2;
    QCheckBox* CBReliableWANCheck;
    CSignCanvas* CSignCBReliableWANCheck;
    QLabel* LTab0Section4;
    QCheckBox* CBProjectBackup;
    CSignCanvas* CSignCBProjectBackup1;
    QCheckBox* CBProjectBackup2;
    CSignCanvas* CSignCBProjectBackup2;
    MyLine* Tab0MyLine1;
    MyLine* Tab0MyLine2;
    MyLine* Tab0MyLine3;

    // The drop-down menu of BBTasks; the row index of a chosen row is its menu value.
    QMenu* BBTasksMenu;

    static QColor NewsletterHoverColour() { return QColor(22, 62, 255); }
    static QColor NoteColour() { return QColor(96, 96, 96); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WManageConfiguration();

    void CreateControls();
    void CreatePanel0(QWidget* panel);
    void CreatePanel1(QWidget* panel);
    // Places a control of a panel by its window coordinates.
    void PlaceOnPanel(QWidget* control, const QRect& design);
    void PlacePanelControls();
    void FillControls();

    void Event_Open();
    void Event_Activate();
    // Always false: the window never keeps itself open.
    bool Event_CancelClose();

    void TabPanel1_Change();
    void BBSave_Action();
    void BBClose_Action();

    // The twin handlers of the record style (output false) and the output style (output true).
    void FontPopup_Open(bool output);
    void SizePopup_Open(bool output);
    // The font or size change: the popup's row text goes under key.
    void StylePopup_Change(QComboBox* popup, const QString& key, bool output);
    void ColourButton_Action(bool output);
    void RefreshSample(bool output);

    void PMRecordSeparator_Open();
    void PMRecordSeparator_Change();
    void TFCustomRecordSeparator_Open();
    void TFCustomRecordSeparator_TextChange();
    void TFCustomRecordSeparator_KeyUp();

    void CheckBox_Open(QCheckBox* box, const QString& key, CSignCanvas* sign);
    void CheckBox_Action(QCheckBox* box, const QString& key, CSignCanvas* sign);

    void BBNewsletter_Action();
    void LPerformanceInfo_Open();

    void BBTasks_Open();
    void BBTasks_Action(int menuValue);
    // Runs a task that replaces the settings in memory; on success tells the user and reopens the window.
    void RunReplacingTask(int menuValue);

    QHash<QWidget*, QRect> m_panelDesign;
    bool m_closed = false;
};
