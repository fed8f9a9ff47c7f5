#pragma once

#include <QString>

// Texts of the output helpers that every window which prints or saves text shares.
namespace SayOutput {

QString TargetRefusedHeadline(const QString& language = {});
QString TargetRefusedMessage(const QString& language = {});

} // namespace SayOutput
