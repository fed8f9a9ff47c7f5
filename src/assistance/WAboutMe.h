#pragma once

#include <QString>
#include <QWidget>

class MyBevelButton;
class MyLine;
class QGroupBox;
class QLabel;

// The about window: the product, the installed release and the date of the first start, links to the maker's pages
// (disabled while no web server is set), a button that opens the update window, and the "i" key that writes the
// product's identity into the log. At most one exists; closing destroys it.
class WAboutMe : public QWidget
{
    Q_OBJECT

public:
    // The open about window, or a new one; the caller then calls Show.
    static WAboutMe* Instance();
    void Show();

    // SQL date-time text as the long date of the user's language and region; text that is no valid date-time is
    // returned as it stands.
    static QString DateStringConverter(const QString& sqlDateTime);

    static QString SayWindowHeadline(const QString& language = {});
    static QString SaySoftwareDetails(const QString& language = {});
    static QString SaySoftwareVersion(const QString& language = {});
    static QString SayInitialExecution(const QString& language = {});
    static QString SayButtonWebsite(const QString& language = {});
    static QString SayButtonAssistance(const QString& language = {});
    static QString SayButtonFAQs(const QString& language = {});
    static QString SayButtonCheckUpdates(const QString& language = {});
    static QString SayMakerCredit(const QString& language = {});

    static constexpr int DesignWidth = 820;
    static constexpr int DesignHeight = 400;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WAboutMe();
    void CreateControls();
    void Event_Open();
    bool Event_KeyDown(const QString& key);
    void OpenLink(const char* path);

    QGroupBox* GB1 = nullptr;
    QLabel* CLogo = nullptr;
    MyBevelButton* BBVisitWebsite = nullptr;
    MyBevelButton* BBVisitAssistance = nullptr;
    MyBevelButton* BBVisitAssistance1 = nullptr;
    MyBevelButton* BBUpdatesCheck = nullptr;
    MyLine* MyLine3 = nullptr;
    QLabel* LHeadline1 = nullptr;
    MyLine* MyLine1 = nullptr;
    QLabel* LSoftware = nullptr;
    QLabel* LText1 = nullptr;
    QLabel* LText2 = nullptr;
    MyBevelButton* BBClose = nullptr;
};
