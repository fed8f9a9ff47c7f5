#pragma once

#include <QDialog>
#include <QPixmap>
#include <QRect>
#include <functional>

class CPictureCanvas;
class MyBevelButton;
class MyLine;
class QLabel;

// The frame shared by the common dialogues: a grey content area of a fixed size without a menu bar, controls placed
// by pixel, a product-prefixed title, no close button, and keys that do nothing except Return,
// which presses the window's first button.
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
    // parent: the widget the button is placed in; the content area when none is given.
    MyBevelButton* AddButton(const QString& name, const QRect& geometry, std::function<QPixmap()> face, bool bold,
                             int captionDelta, QWidget* parent = nullptr);
    MyLine* AddLine(const QRect& geometry);
    static void SetTextColour(QLabel* label, const QColor& colour);

    // Makes the window a sheet of parent's window: modal within that window only, and placed over it, so that it
    // opens on the window it belongs to when several are open. A window without a parent keeps its own place.
    void AttachAsSheet(QWidget& parent);

    // Shows the window as a sheet, modal within parent's window, through the modal seam and waits until it has
    // closed. False when the window was destroyed meanwhile.
    bool ExecSheetOn(QWidget& parent);
    // Ends a sheet after its showing: hidden, taken out of its parent and deleted later.
    void Dismiss();

    // What Return does: the window's first (bold) button.
    virtual void ReturnPressed() = 0;

    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* m_content = nullptr;
};
