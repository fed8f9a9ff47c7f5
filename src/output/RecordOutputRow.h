#pragma once

#include <QByteArray>
#include <QString>

// What the output of one record takes from its Data row: the styled text as stored RTF bytes, the attachments
// listing and the hyperlinks text (either empty when the record has none).
struct RecordOutputRow
{
    QByteArray Text;
    QString Attachments;
    QString Hyperlinks;
};
