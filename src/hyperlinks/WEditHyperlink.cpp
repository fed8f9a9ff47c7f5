/*
 * Supplies the edit sheet's object names, geometry and texts to CHyperlinkSheet and carries one
 * stored entry through it. ShowMe splits the entry into the identifier and the two fields before
 * Run shows the sheet; AcceptedAnswer joins them again in the same order, so input and answer
 * share one format.
 */
#include "WEditHyperlink.h"

#include "platform/LocalizedText.h"

#include <QLineEdit>

BWK_LOCALIZED_TEXT(WEditHyperlink, SayTitle, "Hyperlink")
BWK_LOCALIZED_TEXT(WEditHyperlink, SayHeadline, "Edit hyperlink")
BWK_LOCALIZED_TEXT(WEditHyperlink, SaySTLink, "Link address (URL):")
BWK_LOCALIZED_TEXT(WEditHyperlink, SaySTTitle, "Description:")
BWK_LOCALIZED_TEXT(WEditHyperlink, SayBBVerifyLink, "Validate...")
BWK_LOCALIZED_TEXT(WEditHyperlink, SayButtonSaveChanges, "Save changes")
BWK_LOCALIZED_TEXT(WEditHyperlink, SayResultOkay, "The URL has been successfully validated.")
BWK_LOCALIZED_TEXT(WEditHyperlink, SayResultRedirection,
                   "The URL has been successfully validated (check status code for details).")
BWK_LOCALIZED_TEXT(WEditHyperlink, SayResultError, "Cannot find this URL. Please check your entries and try it again.")
BWK_LOCALIZED_TEXT(WEditHyperlink, SayStatusCode, "Server status code")

WEditHyperlink::WEditHyperlink()
    : CHyperlinkSheet({QStringLiteral("WEditHyperlink"), QStringLiteral("BBSaveLink"), QRect(160, 45, 282, 22),
                       QRect(18, 81, 124, 20), QRect(20, 34, 513, 1), &SayTitle, &SayHeadline, &SaySTLink, &SaySTTitle,
                       &SayBBVerifyLink, &SayButtonSaveChanges, &SayResultOkay, &SayResultRedirection, &SayResultError,
                       &SayStatusCode})
{
    BBSaveLink = AcceptButton();
}

WEditHyperlink* WEditHyperlink::Instance()
{
    return new WEditHyperlink();
}

QString WEditHyperlink::ShowMe(QWidget* parent, const QString& linkData)
{
    const QStringList fields = linkData.split(u'\t');
    // Kept in a member because no field of the sheet holds it; AcceptedAnswer puts it back in
    // front.
    LinkID = fields.value(0);
    // Written also when empty, so that the design text goes and the buttons follow the stored link.
    TFLink->setText(fields.value(1));
    TFTitle->setText(fields.value(2));
    return Run(parent);
}

QString WEditHyperlink::AcceptedAnswer() const
{
    return LinkID + u'\t' + TFLink->text() + u'\t' + TFTitle->text();
}
