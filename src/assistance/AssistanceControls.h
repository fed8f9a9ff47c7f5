#pragma once

#include <QColor>
#include <QPixmap>
#include <QRect>
#include <QUrl>

class MyBevelButton;
class QLabel;
class QNetworkAccessManager;
class QNetworkReply;
class QWidget;

// What the update and about windows and their network requests share.
namespace AssistanceControls {

// A transparent plain-text label at place.
QLabel* MakeLabel(QWidget* parent, const char* name, const QRect& place);
// A picture button whose face fills it, with its caption 35 pixels in from the left.
MyBevelButton* MakeButton(QWidget* parent, const char* name, const QRect& place, QPixmap (*face)());
void SetTextColour(QLabel* label, const QColor& colour);

// A GET of url that follows redirections only to HTTPS addresses (any other one aborts the request) and keeps
// certificate verification on.
QNetworkReply* HttpsOnlyGet(QNetworkAccessManager& network, const QUrl& url);

} // namespace AssistanceControls
