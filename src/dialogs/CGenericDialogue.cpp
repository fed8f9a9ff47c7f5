#include "CGenericDialogue.h"

#include "core/BundleResources.h"
#include "core/MyBevelButton.h"
#include "core/Say1.h"
#include "platform/ModalSeam.h"

#include <QLabel>
#include <QPointer>

namespace {
constexpr int ButtonTop = 119;
constexpr int ButtonHeight = 22;
constexpr int TextLeft = 20;
// Room between the end of the text and the picture, so that no letter touches it.
constexpr int PictureGap = 6;
} // namespace

CGenericDialogue::CGenericDialogue(const QSize& contentSize, int pictureLeft, int lineLeft, int lineWidth,
                                   const QList<ButtonDesign>& buttons)
    : CMessageWindow(contentSize)
{
    setWindowTitle(Say1::Notification());
    AddPicture(QRect(pictureLeft, 8, 54, 100), &BundleResources::ExclamationMark_PallowenMedium_96x174);
    const int textWidth = pictureLeft - PictureGap - TextLeft;
    m_headline = AddHeadline(QRect(TextLeft, 13, textWidth, 20));
    m_message = AddGrowingMessage(QRect(TextLeft, 46, textWidth, 67));
    const int captionDelta = buttons.size() == 1 ? 30 : 25;
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        const ButtonDesign& design = buttons.at(i);
        MyBevelButton* button = AddButton(design.name, QRect(design.left, ButtonTop, design.width, ButtonHeight),
                                          design.face, i == 0, captionDelta);
        const int number = static_cast<int>(i) + 1;
        connect(button, &QAbstractButton::clicked, this, [this, number] { Answer(number); });
        if (!m_buttons.isEmpty()) {
            setTabOrder(m_buttons.last(), button);
        }
        m_buttons.append(button);
    }
    AddLine(QRect(lineLeft, 34, lineWidth, 1));

    // Opening: placed high on the main screen, titled with the product's prefix.
    PlaceHigh();
    setWindowTitle(TitlePrefix() + windowTitle());
}

QString CGenericDialogue::Ask(QWidget* parent, const QString& headline, const QString& message,
                              const QStringList& captions)
{
    if (m_waiting) {
        return QString();
    }
    m_headline->setText(headline);
    m_message->setText(message);
    for (qsizetype i = 0; i < m_buttons.size() && i < captions.size(); ++i) {
        m_buttons.at(i)->setText(captions.at(i));
    }
    // Before the window is placed over its parent, so that it is placed at its final height.
    GrowToMessage();
    if (parent != nullptr) {
        AttachAsSheet(*parent);
    } else {
        setWindowModality(Qt::ApplicationModal);
    }
    m_buttons.first()->setFocus();
    m_waiting = true;
    const QPointer<CGenericDialogue> self(this);
    ModalSeam::Exec(*this);
    if (self.isNull()) {
        // The parent window went away while the question was open, and took the window with it.
        return QString();
    }
    m_waiting = false;
    Forget();
    hide();
    deleteLater();
    return m_userInput;
}

void CGenericDialogue::Answer(int buttonNumber)
{
    m_userInput = QString::number(buttonNumber);
    done(QDialog::Accepted);
}

void CGenericDialogue::ReturnPressed()
{
    // The button with the focus frame is the one the user chose; the first, bold one when none has it.
    if (MyBevelButton* focused = FocusedButton()) {
        focused->click();
    } else {
        Answer(1);
    }
}
