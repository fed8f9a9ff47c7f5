/*
 * Supplies the add sheet's object names, geometry and texts to CHyperlinkSheet and packs its two
 * fields into one answer. ShowMe puts a proposed link into the link field before Run shows the
 * sheet, and AcceptedAnswer later reads the fields as they stand then, with whatever the user
 * changed.
 */
#include "WAddHyperlink.h"

#include "HyperlinkInput.h"
#include "platform/LocalizedText.h"

#include <QLineEdit>

BWK_LOCALIZED_TEXT(WAddHyperlink, SayTitle, "Hyperlink")
BWK_LOCALIZED_TEXT(WAddHyperlink, SayHeadline, "Add hyperlink")
BWK_LOCALIZED_TEXT(WAddHyperlink, SaySTLink, "Link address (URL):")
BWK_LOCALIZED_TEXT(WAddHyperlink, SaySTTitle, "Description:")
BWK_LOCALIZED_TEXT(WAddHyperlink, SayBBVerifyLink, "Validate...")
BWK_LOCALIZED_TEXT(WAddHyperlink, SayButtonAddLink, "Add link")
BWK_LOCALIZED_TEXT(WAddHyperlink, SayResultOkay, "The URL has been successfully validated.")
BWK_LOCALIZED_TEXT(WAddHyperlink, SayResultRedirection,
                   "The URL has been successfully validated (check status code for details).")
BWK_LOCALIZED_TEXT(WAddHyperlink, SayResultError, "Cannot find this URL. Please check your entries and try it again.")
BWK_LOCALIZED_TEXT(WAddHyperlink, SayStatusCode, "Server status code")

WAddHyperlink::WAddHyperlink()
    : CHyperlinkSheet({QStringLiteral("WAddHyperlink"), QStringLiteral("BBAddLink"), QRect(154, 45, 288, 22),
                       QRect(18, 81, 130, 20), QRect(20, 34, 514, 1), &SayTitle, &SayHeadline, &SaySTLink, &SaySTTitle,
                       &SayBBVerifyLink, &SayButtonAddLink, &SayResultOkay, &SayResultRedirection, &SayResultError,
                       &SayStatusCode})
{
    BBAddLink = AcceptButton();
}

WAddHyperlink* WAddHyperlink::Instance()
{
    return new WAddHyperlink();
}

QString WAddHyperlink::ShowMe(QWidget* parent, const QString& url)
{
    if (!url.isEmpty()) {
        TFLink->setText(HyperlinkInput::Complete(HyperlinkInput::WithoutSeparators(url)));
    }
    return Run(parent);
}

QString WAddHyperlink::AcceptedAnswer() const
{
    return TFLink->text() + u'\t' + TFTitle->text();
}
