/*
 * Checks the bundle's pictures, guides and sound against the files in the application's resources
 * folder, then renders the line and progress bar widgets off screen and compares single pixels.
 * The resource tests move or delete real files to tell a cached result from a fresh read, so they
 * depend on which resources the process has already loaded. The widget tests set plain properties,
 * paint through one helper and only then read positions and sizes, because painting is what
 * updates them.
 */
#include "TestMain.h"
#include "core/BundleResources.h"
#include "core/MyLine.h"
#include "core/MyProgressBar.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSoundEffect>
#include <QTimer>

namespace {

QString ResourcePath(const QString& name)
{
    return QDir(App::Instance()->ResourcesFolder()).filePath(name);
}

QImage Render(QWidget& widget)
{
    // grab() paints at once, without the widget being shown or an event loop running, so each call
    // is one paint the tests can count.
    return widget.grab().toImage();
}

} // namespace

class TestAppResources : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyPictureOfTheBundleExistsWithTheSizeItsNameCarries()
    {
        const QStringList names = BundleResources::PictureFileNames();
        QCOMPARE(names.size(), 59);
        // Matches a size at the very end of a name: "_410x20.png" gives 410 and 20. Names without
        // one are only checked for loading.
        static const QRegularExpression sized(QStringLiteral("_(\\d+)x(\\d+)\\.png$"));
        for (const QString& name : names) {
            const QImage image(ResourcePath(name));
            QVERIFY2(!image.isNull(), qPrintable(name));
            const QRegularExpressionMatch size = sized.match(name);
            if (size.hasMatch()) {
                QCOMPARE(image.size(), QSize(size.captured(1).toInt(), size.captured(2).toInt()));
            }
        }
    }

    void aCachedPictureIsTheSameObjectOnEveryCall()
    {
        const QPixmap first = BundleResources::ButtonPlus();
        QVERIFY(!first.isNull());
        // Copies of a QPixmap share their cache key, while a picture decoded again from the file
        // would get a new one.
        QCOMPARE(BundleResources::ButtonPlus().cacheKey(), first.cacheKey());
        QCOMPARE(BundleResources::Button_Choice_410x20().size(), QSize(410, 20));
        QCOMPARE(BundleResources::BWKLogo1().isNull(), false);
    }

    void aMissingPictureIsSoughtAgainAtEveryCall()
    {
        const QString path = ResourcePath(QStringLiteral("ButtonTab.png"));
        // The file has to be away before the first request in this process, as a picture already
        // cached would hide its absence.
        QVERIFY(QFile::rename(path, path + QStringLiteral(".away")));
        QVERIFY(BundleResources::ButtonTab().isNull());
        QVERIFY(BundleResources::ButtonTab().isNull());
        QVERIFY(QFile::rename(path + QStringLiteral(".away"), path));
        // The two failed lookups were not remembered: once the file is back, the next call loads
        // it.
        QVERIFY(!BundleResources::ButtonTab().isNull());
    }

    void aGuideIsReadOnceByteForByteAndAMissingOneStaysMissing()
    {
        QFile english(ResourcePath(QStringLiteral("UserGuide_english.pdf")));
        QVERIFY(english.open(QIODevice::ReadOnly));
        const QByteArray bytes = english.readAll();
        QCOMPARE(BundleResources::UserGuide_english(), bytes);
        // Later changes of the file do not reach the cached copy.
        english.close();
        QVERIFY(english.remove());
        // The file is gone now, so the bytes can only come from memory.
        QCOMPARE(BundleResources::UserGuide_english(), bytes);

        const QString german = ResourcePath(QStringLiteral("UserGuide_deutsch.pdf"));
        QVERIFY(QFile::rename(german, german + QStringLiteral(".away")));
        QVERIFY(BundleResources::UserGuide_deutsch().isEmpty());
        QVERIFY(QFile::rename(german + QStringLiteral(".away"), german));
        // Unlike a picture, a guide that was missing at its first request stays empty for the rest
        // of the process, even with its file back.
        QVERIFY(BundleResources::UserGuide_deutsch().isEmpty());
    }

    void theWelcomeSoundIsAPlayableWave()
    {
        QFile wave(ResourcePath(QStringLiteral("WelcomeSound.wav")));
        QVERIFY(wave.open(QIODevice::ReadOnly));
        const QByteArray header = wave.read(44);
        QVERIFY(header.startsWith("RIFF"));
        // The four bytes skipped after "RIFF" hold the chunk size, which varies with the file.
        QCOMPARE(header.mid(8, 8), QByteArray("WAVEfmt "));
        QSoundEffect* sound = BundleResources::WelcomeSound();
        QVERIFY(sound != nullptr);
        QCOMPARE(BundleResources::WelcomeSound(), sound);
        QCOMPARE(sound->source(), QUrl::fromLocalFile(wave.fileName()));
    }

    void lineDrawsInItsDefaultGreyAndTakesItsThicknessAsHeight()
    {
        QWidget parent;
        parent.resize(100, 40);
        auto* line = new MyLine(&parent);
        line->setGeometry(10, 10, 60, 5);
        line->Thickness = 2;
        QCOMPARE(line->focusPolicy(), Qt::NoFocus);
        const QImage image = Render(*line);
        QCOMPARE(line->Colour, QColor(160, 160, 160));
        // The geometry asked for a height of 5; by the time the line has been painted, its
        // thickness of 2 has replaced it.
        QCOMPARE(line->height(), 2);
        QCOMPARE(image.pixelColor(0, 0), QColor(160, 160, 160));
        QCOMPARE(image.pixelColor(59, 1), QColor(160, 160, 160));
    }

    void lineDirections_data()
    {
        QTest::addColumn<QString>("direction");
        QTest::addColumn<bool>("drawsLeftEdge");
        QTest::addColumn<bool>("drawsRightColumn");
        QTest::newRow("vertical") << "Vertical" << true << false;
        QTest::newRow("misspelt") << "Vertikal" << false << false;
        QTest::newRow("empty") << "" << false << false;
    }

    void lineDirections()
    {
        QFETCH(QString, direction);
        QFETCH(bool, drawsLeftEdge);
        QFETCH(bool, drawsRightColumn);
        QWidget parent;
        auto* line = new MyLine(&parent);
        line->setGeometry(0, 0, 4, 30);
        line->Direction = direction;
        line->Colour = QColor(10, 200, 10);
        const QImage image = Render(*line);
        // With these directions the height stays as set; the thickness does not replace it.
        QCOMPARE(line->height(), 30);
        QCOMPARE(image.pixelColor(0, 0) == QColor(10, 200, 10), drawsLeftEdge);
        QCOMPARE(image.pixelColor(0, 29) == QColor(10, 200, 10), drawsLeftEdge);
        // Column 3 is the last of the four, so a vertical line must leave it free instead of
        // filling the widget.
        QCOMPARE(image.pixelColor(3, 15) == QColor(10, 200, 10), drawsRightColumn);
    }

    void progressBarFillsItsShare_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("filled");
        QTest::newRow("nothing") << 0 << 0;
        // One percent of 444 pixels is 4.44, which becomes 5 columns.
        QTest::newRow("one percent rounds up") << 1 << 5;
        QTest::newRow("all") << 100 << 444;
        QTest::newRow("more than all") << 150 << 444;
        QTest::newRow("below zero") << -5 << 0;
    }

    void progressBarFillsItsShare()
    {
        QFETCH(int, value);
        QFETCH(int, filled);
        MyProgressBar bar;
        bar.resize(444, 12);
        bar.Value = value;
        const QImage image = Render(bar);
        QCOMPARE(bar.BarCurrentPosition(), filled);
        // Column 443 is the last one, so it has the foreground colour only when the bar is full.
        QCOMPARE(image.pixelColor(443, 6), filled == 444 ? bar.ForegroundColour : bar.BackgroundColour);
        if (filled > 0) {
            QCOMPARE(image.pixelColor(filled - 1, 6), bar.ForegroundColour);
        }
    }

    void progressBarValuesBeyondAPercentProductDoNotWrap()
    {
        MyProgressBar bar;
        bar.resize(200, 10);
        bar.Maximum = 40000000;
        // Both 30,000,000 × 100 and 30,000,000 × 200 exceed a 32-bit int. Three quarters of 200
        // pixels must still come out as 150.
        bar.Value = 30000000;
        Render(bar);
        QCOMPARE(bar.BarCurrentPosition(), 150);
    }

    void progressBarRunsABlockWithoutAMaximum()
    {
        MyProgressBar bar;
        bar.resize(444, 12);
        bar.Maximum = 0;
        // Keeps the timer from requesting repaints, since each paint moves the block one pixel and
        // the positions below count paints.
        bar.TimerHeartbeat()->stop();
        Render(bar);
        QCOMPARE(bar.XRunningPosition(), 1);
        // The first paint reached 1, so 443 more bring the block to 444, the bar's full width.
        for (int i = 0; i < 443; ++i) {
            Render(bar);
        }
        QCOMPARE(bar.XRunningPosition(), 444);
        const QImage wrapped = Render(bar);
        // Past the right edge the block restarts at -40, wholly left of the bar, so column 0 shows
        // background. One step later, at -39, its front reaches column 0.
        QCOMPARE(bar.XRunningPosition(), -40);
        QCOMPARE(wrapped.pixelColor(0, 6), bar.BackgroundColour);
        const QImage back = Render(bar);
        QCOMPARE(bar.XRunningPosition(), -39);
        QCOMPARE(back.pixelColor(0, 6), bar.ForegroundColour);
    }

    void progressBarRepaintsByItself()
    {
        MyProgressBar bar;
        QCOMPARE(bar.TimerHeartbeat()->interval(), 10);
        QVERIFY(bar.TimerHeartbeat()->isActive());
    }
};

BWK_TEST_MAIN(TestAppResources)
#include "tst_AppResources.moc"
