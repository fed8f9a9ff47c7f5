#pragma once

#include "dialogs/CMessageWindow.h"

#include <QString>
#include <QVariantMap>

class MyBevelButton;
class QCheckBox;
class QComboBox;
class QLabel;

// The option sheet shown before records are printed, exported or viewed: the output format and whether each record
// carries its headline, its attachments and its hyperlinks. The three sheets differ only in their texts and in
// whether typing "t" writes a note to the log; each showing starts from the first format and three unchecked boxes.
class COutputOptionsSheet : public CMessageWindow
{
    Q_OBJECT

public:
    // The texts that make one sheet of the family; keyNote empty: the sheet has no key handler.
    struct Design
    {
        QString objectName;
        QString title;
        QString headline;
        QString textFormatRow;
        QString rtfFormatRow;
        QString startCaption;
        QString keyNote;
    };

    // Shows the sheet modal within parent and answers its options (UserSettings): after the start button
    // "OutputFormat" ("txt" or "rtf"), the three inclusions and "SuccessFlag" True; after the cancel button only
    // "SuccessFlag" False; when the sheet closed otherwise, nothing. The sheet is gone afterwards.
    QVariantMap ShowMe(QWidget& parent);

    QVariantMap UserSettings;

    QLabel* LHeadline = nullptr;
    QLabel* LOutputFormat = nullptr;
    QComboBox* PMOutputFormat = nullptr;
    QCheckBox* CBHeadlines = nullptr;
    QCheckBox* CBAttachments = nullptr;
    QCheckBox* CBHyperlinks = nullptr;
    MyBevelButton* BBAction1 = nullptr;
    MyBevelButton* BBAction2 = nullptr;

protected:
    explicit COutputOptionsSheet(const Design& design);

    // Neither button is a default: Return presses nothing.
    void ReturnPressed() override {}

    // Called once the sheet has closed, so that the next request of the class builds a new sheet.
    virtual void Forget() = 0;

private:
    // A key typed anywhere in the print or view sheet: "t" writes the sheet's note to the log and shows it.
    void Event_KeyDown(const QString& key);

    void BBAction1_Action();
    void BBAction2_Action();

    QString m_keyNote;
};
