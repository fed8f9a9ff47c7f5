#pragma once

#include <QDialog>
#include <QPixmap>
#include <QRect>
#include <functional>

class CPictureCanvas;
class MyBevelButton;
class MyLine;
class QLabel;
class QScrollArea;

// The frame shared by the common dialogues: a grey content area of a fixed size without a menu bar, controls placed
// by pixel, a product-prefixed title, no close button, and keys that do nothing except Return.
class CMessageWindow : public QDialog
{
    Q_OBJECT

public:
    static QString TitlePrefix() { return QStringLiteral("KEVO Burrowkeep | "); }
    static QColor BackgroundColour() { return QColor(232, 232, 232); }

    QWidget* Content() const { return m_content; }

protected:
    explicit CMessageWindow(const QSize& contentSize);

    // Top and left of the window on the main screen, rounded to whole pixels.
    void PlaceAt(double top, double left);
    static QRect MainScreenGeometry();
    // Top at 15 % of the main screen's height, centred across it.
    void PlaceHigh();

    CPictureCanvas* AddPicture(const QRect& geometry, std::function<QPixmap()> accessor);
    QLabel* AddHeadline(const QRect& geometry);
    QLabel* AddMessage(const QRect& geometry);
    // A message that shows its whole text: it lies in an area of geometry's place and width whose height
    // GrowToMessage fits to the text.
    QLabel* AddGrowingMessage(const QRect& geometry);
    // Fits the growing message's area to its text, never lower than it was built, and never higher than the screen
    // holds (the text scrolls beyond that). The controls below the area move down with its lower edge, the window
    // grows with them and is moved up where it would leave the screen.
    void GrowToMessage();
    // parent: the widget the button is placed in; the content area when none is given.
    MyBevelButton* AddButton(const QString& name, const QRect& geometry, std::function<QPixmap()> face, bool bold,
                             int captionDelta, QWidget* parent = nullptr);
    MyLine* AddLine(const QRect& geometry);
    static void SetTextColour(QLabel* label, const QColor& colour);

    // Makes the window a sheet of parent's window: modal within that window only, and placed over it (or over
    // placeOver's window when given), so that it opens on the window it belongs to when several are open. Where that
    // window is not shown yet, the sheet keeps the place its opening gave it.
    void AttachAsSheet(QWidget& parent, QWidget* placeOver = nullptr);

    // Shows the window as a sheet, modal within parent's window, through the modal seam and waits until it has
    // closed. False when the window was destroyed meanwhile.
    bool ExecSheetOn(QWidget& parent, QWidget* placeOver = nullptr);
    // Ends a sheet after its showing: hidden, taken out of its parent and deleted later.
    void Dismiss();

    // What Return does.
    virtual void ReturnPressed() = 0;
    // The button of this window that has the keyboard focus, which Return answers in a question; nullptr when none
    // has it.
    MyBevelButton* FocusedButton() const;

    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* m_content = nullptr;
    QScrollArea* m_messageArea = nullptr;
    // The growing message's height as built, which it never falls below.
    int m_messageHeight = 0;
    // Room kept for the title bar and frame that the platform puts around the window, unknown before it is shown.
    static constexpr int FrameAllowance = 48;
};
