#pragma once

#include "CHyperlinkSheet.h"

// The sheet that asks for a new hyperlink of the shown record: a link and a description, with an optional on-line
// check of the link. It stores nothing itself; its answer is the link, TAB and the description, or the empty text
// when it was cancelled.
class WAddHyperlink : public CHyperlinkSheet
{
    Q_OBJECT

public:
    // A new sheet in its design state at every call, so that two windows never share one sheet's answer; ShowMe
    // disposes of it.
    static WAddHyperlink* Instance();

    // url: the proposed link, or the empty text for none (the field then keeps "https://"). A proposed link without
    // a scheme is completed as the accept button completes it. Shows the sheet modal within parent and answers once
    // it has closed.
    QString ShowMe(QWidget* parent, const QString& url);

    MyBevelButton* BBAddLink = nullptr;

    static QString SayTitle(const QString& language = QString());
    static QString SayHeadline(const QString& language = QString());
    static QString SaySTLink(const QString& language = QString());
    static QString SaySTTitle(const QString& language = QString());
    static QString SayBBVerifyLink(const QString& language = QString());
    static QString SayButtonAddLink(const QString& language = QString());
    static QString SayResultOkay(const QString& language = QString());
    static QString SayResultRedirection(const QString& language = QString());
    static QString SayResultError(const QString& language = QString());
    static QString SayStatusCode(const QString& language = QString());

protected:
    QString AcceptedAnswer() const override;

private:
    WAddHyperlink();
};
