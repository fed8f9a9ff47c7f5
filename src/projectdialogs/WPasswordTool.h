#pragma once

#include "PasswordDraw.h"
#include "dialogs/CMessageWindow.h"

#include <QPointer>

class MyBevelButton;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class WProjectInformation;
class WProjectView;

// The password generator: a sheet that suggests passwords from the ticked character classes and hands each
// suggestion to the window it was opened on, the project information sheet (as its new password) or a project
// window (into the record editor, in place of the selection). It keeps, stores and logs nothing.
class WPasswordTool : public CMessageWindow
{
    Q_OBJECT

public:
    // A generator that is not shown yet, or a new one with the design's defaults.
    static WPasswordTool* Instance();

    // Shows the generator modal within w, whose password field receives each suggestion; True once it has closed.
    bool ShowMe1(WProjectInformation& w);
    // Shows the generator modal within v, whose record editor receives each suggestion; True once it has closed.
    bool ShowMe2(WProjectView& v);

    // One suggestion from the ticked options and the length.
    QString CreatePassword() const;
    bool OptionsValidation() const;

    static QString SayTitle(const QString& language = QString());
    static QString SayBBCreatePassword(const QString& language = QString());
    static QString SayLOptionsPasswordLength(const QString& language = QString());
    static QString SayCBOptionsCapitalChars(const QString& language = QString());
    static QString SayCBOptionsLowerCaseChars(const QString& language = QString());
    static QString SayCBOptionsNumbers(const QString& language = QString());
    static QString SayCBOptionsSpecialChars(const QString& language = QString());
    static QString SayCBOptionsEasyToRemember(const QString& language = QString());

    QPointer<WProjectInformation> MyWProjectInformation;
    QPointer<WProjectView> MyWProjectView;
    // Where the suggestions' characters come from; tests put a fixed sequence here.
    PasswordDraw::DrawIndex DrawSource = PasswordDraw::SystemDraw();

    QGroupBox* GB1 = nullptr;
    QLineEdit* TFPassword = nullptr;
    MyBevelButton* BBCreatePassword = nullptr;
    MyBevelButton* BBClose = nullptr;
    QLabel* LOptionsPasswordLength = nullptr;
    QLineEdit* TFOptionsPasswordLength = nullptr;
    MyBevelButton* BBOptionsPasswordLengthPlus = nullptr;
    MyBevelButton* BBOptionsPasswordLengthMinus = nullptr;
    QCheckBox* CBOptionsCapitalChars = nullptr;
    QCheckBox* CBOptionsLowerCaseChars = nullptr;
    QCheckBox* CBOptionsNumbers = nullptr;
    QCheckBox* CBOptionsSpecialChars = nullptr;
    QCheckBox* CBOptionsEasyToRemember = nullptr;

protected:
    void ReturnPressed() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WPasswordTool();
    bool Show(QWidget& parent);
    PasswordDraw::Options Options() const;
    int PasswordLength() const;

    void BBCreatePassword_Action();
    void BBClose_Action();
    void CBOptions_Action();
    void BBOptionsPasswordLengthMinus_Action();
    void BBOptionsPasswordLengthPlus_Action();
    bool TFOptionsPasswordLength_KeyDown(int key, const QString& text);
    void TFOptionsPasswordLength_KeyUp();
};
