#pragma once

#include "CHyperlinkSheet.h"

// The sheet that changes the link and the description of one hyperlink of the shown record. Its input and answer
// are the entry's identifier, TAB, the link, TAB and the description; the identifier comes back unchanged. Cancel
// answers the empty text.
class WEditHyperlink : public CHyperlinkSheet
{
    Q_OBJECT

public:
    // A new sheet at every call, as WAddHyperlink::Instance.
    static WEditHyperlink* Instance();

    // linkData: identifier, TAB, link, TAB, description; missing fields count as empty, fields after the third are
    // ignored. The link is shown as stored. Shows the sheet modal within parent and answers once it has closed.
    QString ShowMe(QWidget* parent, const QString& linkData);

    // The identifier of the edited entry; the sheet neither reads nor checks it.
    QString LinkID;
    MyBevelButton* BBSaveLink = nullptr;

    static QString SayTitle(const QString& language = QString());
    static QString SayHeadline(const QString& language = QString());
    static QString SaySTLink(const QString& language = QString());
    static QString SaySTTitle(const QString& language = QString());
    static QString SayBBVerifyLink(const QString& language = QString());
    static QString SayButtonSaveChanges(const QString& language = QString());
    static QString SayResultOkay(const QString& language = QString());
    static QString SayResultRedirection(const QString& language = QString());
    static QString SayResultError(const QString& language = QString());
    static QString SayStatusCode(const QString& language = QString());

protected:
    QString AcceptedAnswer() const override;

private:
    WEditHyperlink();
};
