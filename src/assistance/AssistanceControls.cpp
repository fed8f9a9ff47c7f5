/*
 * Supplies what the update and about windows have in common: widgets set up the same way, and the
 * GET with which both the release check and the package download start. The returned reply is
 * handed to the caller, which connects to it and deletes it.
 */
#include "AssistanceControls.h"

#include "core/MyBevelButton.h"

#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace AssistanceControls {

QLabel* MakeLabel(QWidget* parent, const char* name, const QRect& place)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    // Plain text keeps Qt from guessing at rich text, so markup characters in a label appear as
    // they are.
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(place);
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

MyBevelButton* MakeButton(QWidget* parent, const char* name, const QRect& place, QPixmap (*face)())
{
    auto* button = new MyBevelButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(place);
    button->SetPicture(face, MyBevelButton::PictureUse::Face);
    button->SetCaptionDelta(35);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

void SetTextColour(QLabel* label, const QColor& colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

QNetworkReply* HttpsOnlyGet(QNetworkAccessManager& network, const QUrl& url)
{
    QNetworkRequest request(url);
    // With this policy Qt holds each redirection until redirectAllowed is emitted, so the handler
    // below judges every hop of a chain, not only the first.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    QNetworkReply* reply = network.get(request);
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl& target) {
        if (target.scheme() == QLatin1String("https")) {
            emit reply->redirectAllowed();
        } else {
            reply->abort();
        }
    });
    return reply;
}

} // namespace AssistanceControls
