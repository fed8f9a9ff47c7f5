/*
 * Checks how a record's attachments move between its workspace folder and the binary data of a
 * project: packing, unpacking, listing, and refusing bad tags or containers. Before each test,
 * init clears the workspace and makes a new window folder, whose path in m_window leads to the
 * record folders. Tests write files directly or build a container with VirtualVolume, then call
 * RecordWorkspace and look at the folders, permissions and log. A container is built in a fixed
 * order: AddData for its files, then Finish, then Container.
 */
#include "ContainerFixtures.h"
#include "TestMain.h"
#include "core/MyLog.h"
#include "core/ProgramWorkspace.h"
#include "platform/VirtualVolume.h"
#include "store/GeneralTasks.h"
#include "store/RecordWorkspace.h"

#include <QDir>
#include <QFile>

namespace {
// Two records in the same window folder: the second serves as the target of an unpack or as the
// record shown before.
const QString RecordID = QStringLiteral("2026-12-17 03:25:28 ... 12345678111111111111111110");
const QString OtherID = QStringLiteral("2026-12-17 03:25:29 ... 87654321222222222222222220");

// Makes missing parent folders first, so a test's first write also creates the record's folder. A
// failed mkpath shows up when open fails. The file is closed on return, so its content can be read
// at once.
bool WriteFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// A file that cannot be opened gives the same empty array as an empty file. Comparing with content
// that is not empty therefore also proves that the file is there.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Keeps the order of the list, so a comparison of names also checks how AttachmentFiles sorts.
QStringList Names(const QList<ProjectFormat::AttachmentFile>& files)
{
    QStringList names;
    for (const ProjectFormat::AttachmentFile& file : files) {
        names.append(file.Name);
    }
    return names;
}

// Counts hidden files and folders too, so leftovers show up. The names are sorted to make the
// order independent of QDir. A folder that does not exist gives an empty list, like an empty one.
QStringList FolderContents(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

// Reads the whole file. The log is rotated once per run, not per test, so lines from earlier tests
// are in it as well.
QString LogText()
{
    return QString::fromUtf8(ReadFile(MyLog::LogFilePath(0)));
}
} // namespace

class TestRecordWorkspace : public QObject
{
    Q_OBJECT

private:
    // Set anew by init, so a path built from it is good for one test or one table row.
    QString m_window;
    QString Attachments(const QString& idTag = RecordID) const
    {
        return GeneralTasks::RecordAttachmentsFolder(m_window, idTag);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(MyLog::Rotate()); }

    // Qt Test runs this before each test and each table row. The window folder must be made after
    // the removal, which would otherwise delete it; an empty path means that it could not be made.
    void init()
    {
        QDir(App::Instance()->WorkspaceFolder()).removeRecursively();
        QVERIFY(QDir().mkpath(App::Instance()->TemporaryFolder()));
        m_window = App::Instance()->OwnWorkspace().NewWindowFolder();
        QVERIFY(!m_window.isEmpty());
    }

    void packAndUnpackRoundTrip()
    {
        const QByteArray pdf(1000, 'p');
        QVERIFY(WriteFile(Attachments() + QStringLiteral("/b.txt"), QByteArray(20, 'b')));
        QVERIFY(WriteFile(Attachments() + QStringLiteral("/a.pdf"), pdf));
        // A name that Qt's path joining would take for one of its resources.
        QVERIFY(WriteFile(Attachments() + QStringLiteral("/:c.txt"), "c"));
        // Names that start with an underscore or a dot are left out of the attachments, and so are
        // folders. The list of expected names below has none of the three.
        QVERIFY(WriteFile(Attachments() + QStringLiteral("/_scratch"), "kept out"));
        QVERIFY(WriteFile(Attachments() + QStringLiteral("/.DS_Store"), "kept out"));
        QVERIFY(QDir().mkpath(Attachments() + QStringLiteral("/a folder")));

        const QStringList names{QStringLiteral(":c.txt"), QStringLiteral("a.pdf"), QStringLiteral("b.txt")};
        QCOMPARE(Names(RecordWorkspace::AttachmentFiles(m_window, RecordID)), names);
        RecordWorkspace::PackedAttachments packed;
        QString error;
        QVERIFY2(RecordWorkspace::PackAttachments(m_window, RecordID, packed, &error), qPrintable(error));
        // Each file is listed as its size, a TAB, its name and two TABs: 1 byte for :c.txt, 1000
        // for a.pdf and 20 for b.txt, in the same order as in the container.
        QCOMPARE(packed.Listing, QStringLiteral("1\t:c.txt\t\t1000\ta.pdf\t\t20\tb.txt\t\t"));
        QStringList packedNames;
        QVERIFY(VirtualVolume::ListEntries(packed.BinaryData, packedNames));
        QCOMPARE(packedNames, names);

        // Unpacked into another record's workspace, exactly the packed files come out.
        QVERIFY2(RecordWorkspace::UnpackAttachments(m_window, OtherID, packed.BinaryData, &error), qPrintable(error));
        // Also proves that the hidden names and the folder did not get into the container, since
        // unpacking would have brought them back.
        QCOMPARE(FolderContents(Attachments(OtherID)), names);
        QCOMPARE(ReadFile(Attachments(OtherID) + QStringLiteral("/a.pdf")), pdf);
        QCOMPARE(ReadFile(Attachments(OtherID) + QStringLiteral("/:c.txt")), QByteArray("c"));
    }

    // Attachments lie unpacked on the disk in readable form, so access by the group or by others
    // has to be shut off at each level of the path.
    void unpackedAttachmentsAreClosedToOtherUsers()
    {
        VirtualVolume volume;
        QVERIFY(volume.AddData(QStringLiteral("secret.txt"), "plaintext"));
        QVERIFY(volume.Finish());
        QVERIFY(RecordWorkspace::UnpackAttachments(m_window, RecordID, volume.Container()));
        const QFileDevice::Permissions ownerOnly =
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                QFileDevice::WriteOther | QFileDevice::ExeOther;
        // Every folder from the program's own on, and the file itself.
        const QString program = App::Instance()->OwnWorkspace().Folder();
        for (const QString& folder :
             {program, m_window, GeneralTasks::RecordWorkspaceFolder(m_window, RecordID), Attachments()}) {
            // The mask keeps the owner, group and other bits. QFile::permissions can also report
            // bits for the current user, which would upset a plain comparison.
            QCOMPARE(QFile::permissions(folder) & (ownerOnly | others), ownerOnly);
        }
        // For the file only the bits of group and others matter; which rights the owner has is not
        // checked.
        QCOMPARE(QFile::permissions(Attachments() + QStringLiteral("/secret.txt")) & others,
                 QFileDevice::Permissions());
    }

    void listedFilesMissingFromTheWorkspaceAreNamed()
    {
        QVERIFY(WriteFile(Attachments() + QStringLiteral("/here.txt"), "h"));
        // Only the name without a file comes back: here.txt was written above, gone.pdf was not.
        QCOMPARE(RecordWorkspace::MissingAttachmentFiles(m_window, RecordID,
                                                         {QStringLiteral("here.txt"), QStringLiteral("gone.pdf")}),
                 QStringList{QStringLiteral("gone.pdf")});
        // A vanished workspace misses every listed file.
        QVERIFY(QDir(GeneralTasks::RecordWorkspaceFolder(m_window, RecordID)).removeRecursively());
        // The same here.txt that was found a moment ago is now missing. A folder that is gone is
        // no error, just a folder with none of the files.
        QCOMPARE(RecordWorkspace::MissingAttachmentFiles(m_window, RecordID, {QStringLiteral("here.txt")}),
                 QStringList{QStringLiteral("here.txt")});
    }

    // Unpacking writes these names to the disk, while listing passes over them. Packing leaves
    // such names out as well, as packAndUnpackRoundTrip shows.
    void unpackKeepsHiddenNamesButDoesNotListThem()
    {
        VirtualVolume volume;
        QVERIFY(volume.AddData(QStringLiteral("_notes"), "n"));
        QVERIFY(volume.AddData(QStringLiteral(".hidden"), "h"));
        QVERIFY(volume.AddData(QStringLiteral("shown.txt"), "s"));
        QVERIFY(volume.Finish());
        QVERIFY(RecordWorkspace::UnpackAttachments(m_window, RecordID, volume.Container()));
        QCOMPARE(FolderContents(Attachments()),
                 (QStringList{QStringLiteral(".hidden"), QStringLiteral("_notes"), QStringLiteral("shown.txt")}));
        QCOMPARE(Names(RecordWorkspace::AttachmentFiles(m_window, RecordID)), QStringList{QStringLiteral("shown.txt")});
    }

    void noAttachments()
    {
        // Packing an empty folder stores the marker, never an empty container.
        QVERIFY(QDir().mkpath(Attachments()));
        RecordWorkspace::PackedAttachments packed;
        QVERIFY(RecordWorkspace::PackAttachments(m_window, RecordID, packed));
        // The marker is the plain bytes None, and the listing that goes with it is empty.
        QCOMPARE(packed.BinaryData, QByteArrayLiteral("None"));
        QCOMPARE(packed.Listing, QString());

        // Unpacking the marker still makes the workspace, and clears what an earlier showing left there.
        QVERIFY(WriteFile(Attachments() + QStringLiteral("/stale.txt"), "stale"));
        // If the old file stayed, it would count as an attachment of this record and be packed
        // with it the next time.
        QVERIFY(RecordWorkspace::UnpackAttachments(m_window, RecordID, QByteArrayLiteral("None")));
        QVERIFY(QFileInfo(Attachments()).isDir());
        QCOMPARE(FolderContents(Attachments()), QStringList());
    }

    // Showing a record without attachments after one whose workspace is empty may rename that workspace into place;
    // anything left in it (the user's files, hidden ones too) keeps it where it is.
    void previousWorkspaceIsTakenOverOnlyWhenEmpty_data()
    {
        // leftBehind is a path inside the previous record's folder; an empty one means that
        // nothing is put there.
        QTest::addColumn<QString>("leftBehind");
        QTest::addColumn<bool>("newHasAttachments");
        QTest::addColumn<bool>("takenOver");
        QTest::newRow("empty") << QString() << false << true;
        QTest::newRow("a file") << QStringLiteral("Attachments/a.txt") << false << false;
        QTest::newRow("a hidden file") << QStringLiteral("Attachments/_notes") << false << false;
        QTest::newRow("a file beside the attachments") << QStringLiteral("other.txt") << false << false;
        // Here the previous workspace is empty too, but the new record has files to unpack, so it
        // gets a folder of its own and the old one stays.
        QTest::newRow("empty, the new record has attachments") << QString() << true << false;
    }

    void previousWorkspaceIsTakenOverOnlyWhenEmpty()
    {
        QFETCH(QString, leftBehind);
        QFETCH(bool, newHasAttachments);
        QFETCH(bool, takenOver);
        // Unpacking the marker gives the previous record a workspace with an empty attachments
        // folder, the only state that may be taken over.
        QVERIFY(RecordWorkspace::UnpackAttachments(m_window, OtherID, QByteArrayLiteral("None")));
        const QString previous = GeneralTasks::RecordWorkspaceFolder(m_window, OtherID);
        if (!leftBehind.isEmpty()) {
            QVERIFY(WriteFile(QDir(previous).filePath(leftBehind), "the user's"));
        }
        VirtualVolume volume;
        QVERIFY(volume.AddData(QStringLiteral("new.txt"), "new"));
        QVERIFY(volume.Finish());

        // The last argument names the record shown before. nullptr stands in the place of the
        // error text, which is not wanted here.
        QVERIFY(RecordWorkspace::UnpackAttachments(
            m_window, RecordID, newHasAttachments ? volume.Container() : QByteArrayLiteral("None"), nullptr, OtherID));
        // A rename shows in the old folder being gone; in the other cases it must still be there.
        QCOMPARE(QFileInfo::exists(previous), !takenOver);
        if (!leftBehind.isEmpty()) {
            QCOMPARE(ReadFile(QDir(previous).filePath(leftBehind)), QByteArrayLiteral("the user's"));
        }
        // Whether renamed or newly made, the new record's folder holds Attachments and nothing
        // else.
        QCOMPARE(FolderContents(GeneralTasks::RecordWorkspaceFolder(m_window, RecordID)),
                 QStringList{QStringLiteral("Attachments")});
        QCOMPARE(FolderContents(Attachments()),
                 newHasAttachments ? QStringList{QStringLiteral("new.txt")} : QStringList());
        const QFileDevice::Permissions everyone =
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
            QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
        // A folder that was renamed into place must be as closed to other users as a new one.
        QCOMPARE(QFile::permissions(Attachments()) & everyone,
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // Joined to a folder path, an empty tag would name that folder itself and .. its parent. Since
    // unpacking clears out its target, such tags must be refused before anything on the disk is
    // touched.
    void recordsWithoutAValidWorkspaceAreRefused_data()
    {
        QTest::addColumn<QString>("idTag");
        QTest::newRow("empty") << QString();
        QTest::newRow("dots") << QStringLiteral("..");
        QTest::newRow("letters") << QStringLiteral("Temporary");
        QTest::newRow("path") << QStringLiteral("../../etc");
    }

    void recordsWithoutAValidWorkspaceAreRefused()
    {
        QFETCH(QString, idTag);
        // A file that must survive. The comparison of the workspace folder covers only the names
        // directly in it, so the content of the temporary folder is checked separately.
        QVERIFY(WriteFile(App::Instance()->TemporaryFolder() + QStringLiteral("/keep"), "keep"));
        const QStringList before = FolderContents(App::Instance()->WorkspaceFolder());
        VirtualVolume volume;
        QVERIFY(volume.AddData(QStringLiteral("x.txt"), "x"));
        QVERIFY(volume.Finish());

        QString error;
        QVERIFY(!RecordWorkspace::UnpackAttachments(m_window, idTag, volume.Container(), &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(LogText().contains(QStringLiteral("cannot name a workspace folder")));
        QCOMPARE(FolderContents(App::Instance()->WorkspaceFolder()), before);
        QCOMPARE(FolderContents(App::Instance()->TemporaryFolder()), QStringList{QStringLiteral("keep")});

        RecordWorkspace::PackedAttachments packed;
        // Packing and listing must refuse the tag too: packing reports failure, while listing just
        // gives no files.
        QVERIFY(!RecordWorkspace::PackAttachments(m_window, idTag, packed));
        QVERIFY(RecordWorkspace::AttachmentFiles(m_window, idTag).isEmpty());
    }

    void hostileContainerIsRefusedAndLogged()
    {
        // A container naming a file beside the record's folder, as a damaged or crafted project might hold.
        const QByteArray out = ContainerWithEntryNamed("../../escaped.txt");

        QString error;
        // A name that climbs out of the folder makes the whole unpack fail with a log message, and
        // no file may be left behind, neither in the attachments folder nor further up.
        QVERIFY(!RecordWorkspace::UnpackAttachments(m_window, RecordID, out, &error));
        QVERIFY(LogText().contains(QStringLiteral("cannot be unpacked")));
        QCOMPARE(FolderContents(Attachments()), QStringList());
        QVERIFY(!QFileInfo::exists(App::Instance()->WorkspaceFolder() + QStringLiteral("/escaped.txt")));
        QVERIFY(!QFileInfo::exists(App::Instance()->ProgramFolder() + QStringLiteral("/escaped.txt")));
    }

    void linksAreNotPacked()
    {
        QVERIFY(WriteFile(Attachments() + QStringLiteral("/a.txt"), "a"));
        // A link would put whatever it points to into the project; it is no attachment of the record.
        QVERIFY(QFile::link(QStringLiteral("/etc/hostname"), Attachments() + QStringLiteral("/hostname")));
        // The target of this link does not exist, while the one above points to a file found on
        // many Linux systems. Both kinds have to be left out.
        QVERIFY(QFile::link(QStringLiteral("/nonexistent/target"), Attachments() + QStringLiteral("/link")));
        RecordWorkspace::PackedAttachments packed;
        QVERIFY(RecordWorkspace::PackAttachments(m_window, RecordID, packed));
        // Packing still succeeds: links are passed over without an error, and the ordinary file is
        // stored.
        QCOMPARE(packed.Listing, QStringLiteral("1\ta.txt\t\t"));
    }
};

// As Q_OBJECT stands in a .cpp file, the generated .moc file has to be included after the class.
BWK_TEST_MAIN(TestRecordWorkspace)
#include "tst_RecordWorkspace.moc"
