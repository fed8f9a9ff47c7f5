#pragma once

#include "PasswordDraw.h"
#include "dialogs/CMessageWindow.h"

#include <QPointer>
#include <functional>

class MyBevelButton;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;

// The password generator: a sheet that suggests passwords from the ticked character classes and hands each
// suggestion to the window it was opened on (the project information sheet takes it as its new password, a project
// window into its record editor). It keeps, stores and logs nothing.
class WPasswordTool : public CMessageWindow
{
    Q_OBJECT

public:
    // A generator that is not shown yet, or a new one with the design's defaults.
    static WPasswordTool* Instance();

    // Shows the generator modal within parent, which receives each suggestion through take while it exists; True
    // once the generator has closed.
    bool ShowMe(QWidget& parent, std::function<void(const QString&)> take);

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

    // The window that receives the suggestions, while the generator is shown on it.
    QPointer<QWidget> Receiver;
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
    std::function<void(const QString&)> m_take;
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
