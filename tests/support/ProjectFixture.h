#pragma once

// Small project files made by the tests themselves, and the answers to the questions that the windows ask.

#include "ProjectTemplate.h"
#include "core/MyIdentity.h"
#include "core/MyLog.h"
#include "platform/Database.h"
#include "platform/ModalSeam.h"
#include "platform/Statement.h"
#include "platform/StyledText.h"
#include "store/ProjectFile.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <memory>

namespace ProjectFixture {

struct Record
{
    QString Title;
    bool Completed = false;
    int Level = 0;
    QString Colour = QStringLiteral("0|0|0");
};

// A 49-character key of the form the program makes, distinct per number.
inline QString IDTag(int number)
{
    QString tag = QStringLiteral("2026-01-02 03:04:05 ... 1234567") + QString::number(number % 10);
    tag += QString::number(1000000 + number);
    return tag.leftJustified(49, u'0', true);
}

inline QString RecordIndexText(const QList<Record>& records)
{
    QString text;
    for (qsizetype i = 0; i < records.size(); ++i) {
        const Record& record = records.at(i);
        text += IDTag(static_cast<int>(i)) + u'\t' +
                (record.Completed ? QStringLiteral("TRUE") : QStringLiteral("FALSE")) + u'\t' +
                QString::number(record.Level) + u'\t' + record.Colour + u'\t' + record.Title + QStringLiteral("\t\t");
    }
    return text;
}

// Creates a project at path with the given records (each with a Data row whose text is "Body <n>"), keyed with the
// default database key or, when password is given, with that password.
inline bool MakeProject(const QString& path, const QList<Record>& records, const QByteArray& password = {})
{
    if (!ProjectTemplate::Create(path)) {
        return false;
    }
    Database database;
    if (!ProjectTemplate::Connect(database, path)) {
        return false;
    }
    Statement update(database, QStringLiteral("UPDATE ProjectInfo SET RecordIndex = ?"));
    if (!update.BindText(0, RecordIndexText(records)) || !update.Run()) {
        return false;
    }
    for (qsizetype i = 0; i < records.size(); ++i) {
        StyledText text;
        StyleRun run;
        run.text = QStringLiteral("Body %1").arg(i);
        text.AppendRun(run);
        Statement insert(database, QStringLiteral("INSERT INTO Data (IDTag, Text, BinaryData, Hyperlinks, "
                                                  "AdditionDate, UpdateDate) VALUES (?, ?, ?, '', '', '')"));
        if (!insert.BindText(0, IDTag(static_cast<int>(i))) || !insert.BindText(1, QString::fromLatin1(text.Rtf())) ||
            !insert.BindBlob(2, QByteArrayLiteral("None")) || !insert.Run()) {
            return false;
        }
    }
    return password.isEmpty() || database.Rekey(password);
}

// What a dialogue showed when the test answered it.
struct Shown
{
    QString Headline;
    QString Message;
    QString WindowName;
};

// Answers the next dialogue by clicking its button of that name, noting what it showed.
inline std::shared_ptr<Shown> QueueClick(const QString& buttonName)
{
    auto shown = std::make_shared<Shown>();
    ModalSeam::QueueDialogHandler([shown, buttonName](QDialog& dialog) {
        shown->WindowName = dialog.objectName();
        if (auto* headline = dialog.findChild<QLabel*>(QStringLiteral("LHeadline"))) {
            shown->Headline = headline->text();
        }
        if (auto* message = dialog.findChild<QLabel*>(QStringLiteral("LMessage"))) {
            shown->Message = message->text();
        }
        if (auto* button = dialog.findChild<QAbstractButton*>(buttonName)) {
            button->click();
        }
        return dialog.result();
    });
    return shown;
}

// Collects what would reach the software error window.
struct ErrorCapture
{
    QStringList Messages;
    ErrorCapture()
    {
        MyLog::SetErrorPresenter([this](const QString& message) { Messages.append(message); });
    }
    ~ErrorCapture() { MyLog::SetErrorPresenter({}); }
};

} // namespace ProjectFixture
