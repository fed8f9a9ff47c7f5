/*
 * A sheet that draws password suggestions and passes them to a callback. ShowMe stores the
 * receiving window and the callback, then waits in ExecSheetOn until Close ends it; meanwhile each
 * press of the suggest button gathers the options from the widgets, checks and draws through
 * PasswordDraw, shows the result and calls the callback. The widgets themselves hold the options,
 * so there is no second copy to keep in step. The length field is guarded on three levels: a
 * validator, an event filter for key presses and a repair on key release.
 */
#include "WPasswordTool.h"

#include "core/BundleResources.h"
#include "core/MyBevelButton.h"
#include "core/MyLine.h"
#include "platform/LocalizedText.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <utility>

BWK_LOCALIZED_TEXT(WPasswordTool, SayTitle, "Password Tool")
BWK_LOCALIZED_TEXT(WPasswordTool, SayBBCreatePassword, "Suggest...")
BWK_LOCALIZED_TEXT(WPasswordTool, SayLOptionsPasswordLength, "Password length")
BWK_LOCALIZED_TEXT(WPasswordTool, SayCBOptionsCapitalChars, "UPPER-CASE characters")
BWK_LOCALIZED_TEXT(WPasswordTool, SayCBOptionsLowerCaseChars, "lower-case characters")
BWK_LOCALIZED_TEXT(WPasswordTool, SayCBOptionsNumbers, "Digits")
BWK_LOCALIZED_TEXT(WPasswordTool, SayCBOptionsSpecialChars, "Special characters")
BWK_LOCALIZED_TEXT(WPasswordTool, SayCBOptionsEasyToRemember, "Easy to remember passwords")

namespace {

// The buttons never take the length outside these bounds; typing may go below.
constexpr int ShortestByButton = 3;
// The largest number that the two-character length field can hold.
constexpr int LongestByButton = 99;

// Holds the sheet that Instance hands out next; null again once that sheet is deleted or has
// closed through ShowMe.
QPointer<WPasswordTool>& Current()
{
    static QPointer<WPasswordTool> tool;
    return tool;
}

QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const QString& caption, const QRect& geometry, bool ticked)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(geometry);
    box->setChecked(ticked);
    return box;
}

} // namespace

// A sheet with a live Receiver is in use on some window already, so a second caller gets a sheet
// of its own; the first one lives on, though Current no longer points to it.
WPasswordTool* WPasswordTool::Instance()
{
    const bool inUse = !Current().isNull() && Current()->Receiver;
    if (Current().isNull() || inUse) {
        Current() = new WPasswordTool();
    }
    return Current();
}

WPasswordTool::WPasswordTool() : CMessageWindow(QSize(510, 202))
{
    setObjectName(QStringLiteral("WPasswordTool"));
    setWindowTitle(SayTitle());

    GB1 = new QGroupBox(Content());
    GB1->setObjectName(QStringLiteral("GB1"));
    GB1->setGeometry(10, 10, 490, 182);

    TFPassword = new QLineEdit(GB1);
    TFPassword->setObjectName(QStringLiteral("TFPassword"));
    TFPassword->setGeometry(15, 12, 267, 32);
    // Suggestions can be selected and copied here but not edited, so the field shows what the
    // receiver was given.
    TFPassword->setReadOnly(true);
    QFont courier(QStringLiteral("Courier"));
    courier.setStyleHint(QFont::Monospace);
    courier.setPointSize(22);
    TFPassword->setFont(courier);
    TFPassword->setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);

    BBCreatePassword = AddButton(QStringLiteral("BBCreatePassword"), QRect(292, 17, 140, 22),
                                 &BundleResources::Button_General_138x20, false, 30, GB1);
    BBCreatePassword->setText(SayBBCreatePassword());
    BBClose = AddButton(QStringLiteral("BBClose"), QRect(445, 17, 30, 22), &BundleResources::Button_XWithinFrame_28x20,
                        false, 0, GB1);

    auto* line = new MyLine(GB1);
    line->setObjectName(QStringLiteral("MyLine1"));
    line->setGeometry(15, 56, 460, 1);

    LOptionsPasswordLength = new QLabel(SayLOptionsPasswordLength(), GB1);
    LOptionsPasswordLength->setObjectName(QStringLiteral("LOptionsPasswordLength"));
    LOptionsPasswordLength->setGeometry(15, 70, 180, 22);

    TFOptionsPasswordLength = new QLineEdit(QStringLiteral("6"), GB1);
    TFOptionsPasswordLength->setObjectName(QStringLiteral("TFOptionsPasswordLength"));
    TFOptionsPasswordLength->setGeometry(200, 70, 50, 22);
    TFOptionsPasswordLength->setMaxLength(2);
    // The validator also admits an empty text, so the last digit can be deleted; the release of
    // the key then puts a 1 there.
    TFOptionsPasswordLength->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")), TFOptionsPasswordLength));
    TFOptionsPasswordLength->installEventFilter(this);

    BBOptionsPasswordLengthPlus = AddButton(QStringLiteral("BBOptionsPasswordLengthPlus"), QRect(258, 72, 20, 18),
                                            &BundleResources::ButtonPlus, false, 0, GB1);
    BBOptionsPasswordLengthMinus = AddButton(QStringLiteral("BBOptionsPasswordLengthMinus"), QRect(280, 72, 20, 18),
                                             &BundleResources::ButtonMinus, false, 0, GB1);

    CBOptionsCapitalChars =
        MakeCheckBox(GB1, "CBOptionsCapitalChars", SayCBOptionsCapitalChars(), QRect(15, 100, 225, 22), true);
    CBOptionsLowerCaseChars =
        MakeCheckBox(GB1, "CBOptionsLowerCaseChars", SayCBOptionsLowerCaseChars(), QRect(250, 100, 225, 22), true);
    CBOptionsNumbers = MakeCheckBox(GB1, "CBOptionsNumbers", SayCBOptionsNumbers(), QRect(15, 124, 225, 22), true);
    CBOptionsSpecialChars =
        MakeCheckBox(GB1, "CBOptionsSpecialChars", SayCBOptionsSpecialChars(), QRect(250, 124, 225, 22), false);
    CBOptionsEasyToRemember =
        MakeCheckBox(GB1, "CBOptionsEasyToRemember", SayCBOptionsEasyToRemember(), QRect(15, 148, 460, 22), true);

    connect(BBCreatePassword, &QAbstractButton::clicked, this, &WPasswordTool::BBCreatePassword_Action);
    connect(BBClose, &QAbstractButton::clicked, this, &WPasswordTool::BBClose_Action);
    connect(BBOptionsPasswordLengthMinus, &QAbstractButton::clicked, this,
            &WPasswordTool::BBOptionsPasswordLengthMinus_Action);
    connect(BBOptionsPasswordLengthPlus, &QAbstractButton::clicked, this,
            &WPasswordTool::BBOptionsPasswordLengthPlus_Action);
    for (QCheckBox* box : {CBOptionsCapitalChars, CBOptionsLowerCaseChars, CBOptionsNumbers, CBOptionsSpecialChars,
                           CBOptionsEasyToRemember}) {
        connect(box, &QCheckBox::clicked, this, &WPasswordTool::CBOptions_Action);
    }

    // The calls form a chain: each one starts at the widget where the one before ended, so a new
    // control must be linked in between two of them.
    setTabOrder(TFPassword, BBCreatePassword);
    setTabOrder(BBCreatePassword, BBClose);
    setTabOrder(BBClose, TFOptionsPasswordLength);
    setTabOrder(TFOptionsPasswordLength, BBOptionsPasswordLengthPlus);
    setTabOrder(BBOptionsPasswordLengthPlus, BBOptionsPasswordLengthMinus);
    setTabOrder(BBOptionsPasswordLengthMinus, CBOptionsCapitalChars);
    setTabOrder(CBOptionsCapitalChars, CBOptionsLowerCaseChars);
    setTabOrder(CBOptionsLowerCaseChars, CBOptionsNumbers);
    setTabOrder(CBOptionsNumbers, CBOptionsSpecialChars);
    setTabOrder(CBOptionsSpecialChars, CBOptionsEasyToRemember);
}

// Blocks until the sheet has ended. After a false from ExecSheetOn no member is touched any more;
// a true leads to the clearing and to Dismiss.
bool WPasswordTool::ShowMe(QWidget& parent, std::function<void(const QString&)> take)
{
    // Set before the sheet shows, since it marks the sheet as in use for Instance and lets
    // suggestions through.
    Receiver = &parent;
    m_take = std::move(take);
    setWindowTitle(TitlePrefix() + SayTitle());
    BBCreatePassword->setFocus();
    if (ExecSheetOn(parent)) {
        // Nothing of this showing is kept: options, length and the last suggestion go with the window.
        TFPassword->clear();
        // Another caller may have replaced Current while this sheet was open; that newer sheet
        // must stay registered.
        if (Current() == this) {
            Current() = nullptr;
        }
        Dismiss();
    }
    return true;
}

PasswordDraw::Options WPasswordTool::Options() const
{
    PasswordDraw::Options options;
    options.CapitalChars = CBOptionsCapitalChars->isChecked();
    options.LowerCaseChars = CBOptionsLowerCaseChars->isChecked();
    options.Numbers = CBOptionsNumbers->isChecked();
    options.SpecialChars = CBOptionsSpecialChars->isChecked();
    options.EasyToRemember = CBOptionsEasyToRemember->isChecked();
    options.Length = PasswordLength();
    return options;
}

// An empty field gives 0, as toInt() does for text that is no number.
int WPasswordTool::PasswordLength() const
{
    return TFOptionsPasswordLength->text().toInt();
}

QString WPasswordTool::CreatePassword() const
{
    return PasswordDraw::CreatePassword(Options(), DrawSource);
}

bool WPasswordTool::OptionsValidation() const
{
    return PasswordDraw::OptionsValidation(Options());
}

void WPasswordTool::ReturnPressed()
{
    // No button has a default role here.
}

// The button follows the ticked boxes here; a change of the length does not pass through, so the
// button's action checks the options again.
void WPasswordTool::CBOptions_Action()
{
    BBCreatePassword->setEnabled(OptionsValidation());
}

void WPasswordTool::BBCreatePassword_Action()
{
    if (!OptionsValidation()) {
        return;
    }
    const QString password = CreatePassword();
    TFPassword->setText(password);
    // The receiver can vanish while the sheet is open; the callback may refer to it and must then
    // not be called.
    if (!Receiver.isNull() && m_take) {
        m_take(password);
    }
}

void WPasswordTool::BBClose_Action()
{
    done(QDialog::Accepted);
}

// At 3 or below nothing happens: 4 becomes 3, but a typed 2 stays 2.
void WPasswordTool::BBOptionsPasswordLengthMinus_Action()
{
    const int length = PasswordLength();
    if (length > ShortestByButton) {
        TFOptionsPasswordLength->setText(QString::number(length - 1));
    }
}

// Works up from typed values below 3 as well, 1 to 2 for example, and stops at 99, as 100 would
// not fit the field.
void WPasswordTool::BBOptionsPasswordLengthPlus_Action()
{
    const int length = PasswordLength();
    if (length < LongestByButton) {
        TFOptionsPasswordLength->setText(QString::number(length + 1));
    }
}

// True means that the key is swallowed. Arrow, deletion and tab keys pass, and otherwise only a
// key whose text is a single digit; Return, whose text is a control character, is thus stopped
// here.
bool WPasswordTool::TFOptionsPasswordLength_KeyDown(int key, const QString& text)
{
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
    // Moving the focus belongs to the window, not to the field.
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return false;
    default:
        break;
    }
    static const QRegularExpression allowed(QStringLiteral("^[0-9]$"));
    return !allowed.match(text).hasMatch();
}

// Deleting the last digit leaves the field empty until the key is released, then 1 appears; a
// typed 0 is left alone.
void WPasswordTool::TFOptionsPasswordLength_KeyUp()
{
    if (TFOptionsPasswordLength->text().isEmpty()) {
        TFOptionsPasswordLength->setText(QStringLiteral("1"));
    }
}

bool WPasswordTool::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == TFOptionsPasswordLength) {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (TFOptionsPasswordLength_KeyDown(key->key(), key->text())) {
                // Returning true ends the event here; the field never receives the key.
                return true;
            }
        } else if (event->type() == QEvent::KeyRelease) {
            TFOptionsPasswordLength_KeyUp();
        }
    }
    return CMessageWindow::eventFilter(watched, event);
}
