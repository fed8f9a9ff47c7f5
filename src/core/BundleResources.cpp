/*
 * Finds the pictures, PDF guides and welcome sound in the application's resources folder, loads
 * each on first request and keeps it in a static local of its own accessor. A request goes from
 * the accessor to a caching helper, which asks ResourceFile for the path, which in turn asks
 * ResourcesFolder and so the running App. Without an App, the folder or the file, the caller gets
 * a null pixmap, an empty byte array or a null pointer, never an exception from this code.
 * Pictures are looked for again after a failure, while guides and the sound get one attempt per
 * run.
 */
#include "BundleResources.h"

#include "App.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSoundEffect>
#include <QStringList>
#include <QUrl>

namespace BundleResources {

namespace {

// Builds the path only and does not look whether the file exists; the callers find that out when
// they check or open it.
QString ResourceFile(const QString& fileName)
{
    const QString folder = ResourcesFolder();
    // An empty folder must not reach QDir, which would take it as the current directory and pick
    // up a file of the same name from there.
    return folder.isEmpty() ? QString() : QDir(folder).filePath(fileName);
}

// The picture stays uncached while the file cannot be opened, so the next call looks again.
QPixmap CachedPicture(QPixmap& cache, const QString& fileName)
{
    // A null pixmap doubles as the mark for "not loaded yet", so no separate flag is needed. A
    // load that fails leaves the pixmap null, and the next call tries again.
    if (cache.isNull()) {
        const QString path = ResourceFile(fileName);
        // A folder that happens to bear the picture's name fails isFile and is treated like a
        // missing file.
        if (!path.isEmpty() && QFileInfo(path).isFile()) {
            // Naming the format makes Qt use its PNG reader whatever the file is called, so a file
            // with other content under this name stays null.
            cache.load(path, "PNG");
        }
    }
    // Returned by value, but Qt shares the pixel data: the copy is cheap, and a caller that paints
    // on its copy leaves the cached picture unchanged.
    return cache;
}

// Unlike a picture, a guide is tried once: an empty array cannot tell a missing file from an empty
// one, so the flag records the attempt. The first call therefore has to come after the App exists,
// or the guide stays empty for the rest of the run.
QByteArray CachedGuide(QByteArray& cache, bool& tried, const QString& fileName)
{
    if (!tried) {
        tried = true;
        // An empty path from ResourceFile needs no check of its own, because opening a file
        // without a name fails and the cache stays empty.
        QFile file(ResourceFile(fileName));
        if (file.open(QIODevice::ReadOnly)) {
            cache = file.readAll();
        }
    }
    return cache;
}

// A RIFF/WAVE file with PCM data: what the sound effect can play. Checked here, because the sound effect itself
// reports a broken file only later and asynchronously.
bool IsPlayableWave(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    // 44 bytes is the length of the plain PCM header, up to the start of the samples; a shorter
    // file yields fewer bytes and is refused below.
    const QByteArray header = file.read(44);
    // The size is compared first, so that at(20) and at(21) stay within the array. Bytes 20 and 21
    // hold the format tag, low byte first: 01 00 gives 1 | (0 << 8) = 1, which is PCM, while 03 00
    // gives 3 and is refused. The casts to uchar keep a byte above 127 from turning negative where
    // char is signed. The format chunk has to follow "WAVE" directly; a file with another chunk in
    // between is refused.
    return header.size() == 44 && header.startsWith("RIFF") && header.mid(8, 8) == "WAVEfmt " &&
           (static_cast<uchar>(header.at(20)) | (static_cast<uchar>(header.at(21)) << 8)) == 1;
}

} // namespace

// Asks the App and the disk anew on each call and caches nothing, so a folder that appears later
// is found by the next picture lookup.
QString ResourcesFolder()
{
    const App* app = App::Instance();
    // App::Instance gives null when no application object exists or when it is a plain
    // QApplication, as a small tool or test might have.
    if (app == nullptr) {
        return QString();
    }
    // The App puts the folder beside the program folder: a program in /opt/demo/bin gets
    // /opt/demo/Resources.
    const QString folder = app->ResourcesFolder();
    return QFileInfo(folder).isDir() ? folder : QString();
}

QPixmap ArrowUp()
{
    // Qt allows a pixmap only once the GUI application object exists. A static local is built on
    // the first call, where a global would be built before main. The other picture accessors
    // follow the same pattern, each with its own cache.
    static QPixmap cache;
    return CachedPicture(cache, QStringLiteral("ArrowUp.png"));
}

QPixmap ArrowDown()
{
    static QPixmap cache;
    return CachedPicture(cache, QStringLiteral("ArrowDown.png"));
}

QPixmap ArrowLeft()
{
    static QPixmap cache;
    return CachedPicture(cache, QStringLiteral("ArrowLeft.png"));
}

QPixmap ArrowRight()
{
    static QPixmap cache;
    return CachedPicture(cache, QStringLiteral("ArrowRight.png"));
}

QPixmap NewProjectFile()
{
    static QPixmap cache;
    return CachedPicture(cache, QStringLiteral("NewProjectFile.png"));
}

QPixmap OpenProjectFile()
{
    static QPixmap cache;
    return CachedPicture(cache, QStringLiteral("OpenProjectFile.png"));
}

QPixmap ButtonPlus()
{
    static QPixmap cache;
    return CachedPicture(cache, QStringLiteral("ButtonPlus.png"));
}

QPixmap ButtonClearTextColour()
{
    static QPixmap cache;
    return CachedPicture(cache, QStringLiteral("ButtonClearTextColour.png"));
}

QPixmap ButtonClone()
{
    static QPixmap cache;
    return CachedPicture(cache, QStringLiteral("ButtonClone.png"));
}

QPixmap ButtonMinus()
{
    static QPixmap cache;
    return CachedPicture(cache, QStringLiteral("ButtonMinus.png"));
}

QPixmap ButtonGreaterThan()
{
    static QPixmap cache;
    return CachedPicture(cache, QStringLiteral("ButtonGreaterThan.png"));
}

QPixmap ButtonNumberSign()
{
    static QPixmap cache;
    return CachedPicture(cache, QStringLiteral("ButtonNumberSign.png"));
}

QPixmap ButtonExecute()
{
    static QPixmap cache;
    return CachedPicture(cache, QStringLiteral("ButtonExecute.png"));
}

QPixmap ButtonThreeDots()
{
    static QPixmap cache;
    return CachedPicture(cache, QStringLiteral("ButtonThreeDots.png"));
}

QPixmap ButtonResetRecord()
{
    static QPixmap cache;
    return CachedPicture(cache, QStringLiteral("ButtonResetRecord.png"));
}

QPixmap ButtonSaveRecord()
{
    static QPixmap cache;
    return CachedPicture(cache, QStringLiteral("ButtonSaveRecord.png"));
}

QPixmap ButtonClearSearch()
{
    static QPixmap cache;
    return CachedPicture(cache, QStringLiteral("ButtonClearSearch.png"));
}

QPixmap ButtonTextColour()
{
    static QPixmap cache;
    return CachedPicture(cache, QStringLiteral("ButtonTextColour.png"));
}

QPixmap ButtonTab()
{
    static QPixmap cache;
    return CachedPicture(cache, QStringLiteral("ButtonTab.png"));
}

QPixmap ButtonTextStyleNormal()
{
    static QPixmap cache;
    return CachedPicture(cache, QStringLiteral("ButtonTextStyleNormal.png"));
}

QPixmap ButtonTextStyleBold()
{
    static QPixmap cache;
    return CachedPicture(cache, QStringLiteral("ButtonTextStyleBold.png"));
}

QPixmap ButtonTextStyleUnderline()
{
    static QPixmap cache;
    return CachedPicture(cache, QStringLiteral("ButtonTextStyleUnderline.png"));
}

QPixmap ButtonTextStyleItalic()
{
    static QPixmap cache;
    return CachedPicture(cache, QStringLiteral("ButtonTextStyleItalic.png"));
}

// A picture file of its own, not ButtonClearSearch.png scaled down.
QPixmap ButtonClearSearchSmall()
{
    static QPixmap cache;
    return CachedPicture(cache, QStringLiteral("ButtonClearSearchSmall.png"));
}

QPixmap ButtonSearchSmall()
{
    static QPixmap cache;
    return CachedPicture(cache, QStringLiteral("ButtonSearchSmall.png"));
}

// The size is merely part of the file name here; nothing checks the loaded picture against it or
// scales it.
QPixmap Button_Action_138x20()
{
    static QPixmap cache;
    return CachedPicture(cache, QStringLiteral("Button_Action_138x20.png"));
}

QPixmap Button_Action_198x20()
{
    static QPixmap cache;
    return CachedPicture(cache, QStringLiteral("Button_Action_198x20.png"));
}

QPixmap Button_Cancel_131x20()
{
    static QPixmap cache;
    return CachedPicture(cache, QStringLiteral("Button_Cancel_131x20.png"));
}

QPixmap Button_Cancel_138x20()
{
    static QPixmap cache;
    return CachedPicture(cache, QStringLiteral("Button_Cancel_138x20.png"));
}

QPixmap Button_Choice_98x18()
{
    static QPixmap cache;
    return CachedPicture(cache, QStringLiteral("Button_Choice_98x18.png"));
}

QPixmap Button_Choice_198x20()
{
    static QPixmap cache;
    return CachedPicture(cache, QStringLiteral("Button_Choice_198x20.png"));
}

QPixmap Button_Choice_410x20()
{
    static QPixmap cache;
    return CachedPicture(cache, QStringLiteral("Button_Choice_410x20.png"));
}

QPixmap Button_Choice1_131x20()
{
    static QPixmap cache;
    return CachedPicture(cache, QStringLiteral("Button_Choice1_131x20.png"));
}

QPixmap Button_Choice1_265x20()
{
    static QPixmap cache;
    return CachedPicture(cache, QStringLiteral("Button_Choice1_265x20.png"));
}

QPixmap Button_Choice2_131x20()
{
    static QPixmap cache;
    return CachedPicture(cache, QStringLiteral("Button_Choice2_131x20.png"));
}

QPixmap Button_Choice3_131x20()
{
    static QPixmap cache;
    return CachedPicture(cache, QStringLiteral("Button_Choice3_131x20.png"));
}

QPixmap Button_General_103x20()
{
    static QPixmap cache;
    return CachedPicture(cache, QStringLiteral("Button_General_103x20.png"));
}

QPixmap Button_General_138x20()
{
    static QPixmap cache;
    return CachedPicture(cache, QStringLiteral("Button_General_138x20.png"));
}

QPixmap Button_General_158x20()
{
    static QPixmap cache;
    return CachedPicture(cache, QStringLiteral("Button_General_158x20.png"));
}

QPixmap Button_Globe_238x20()
{
    static QPixmap cache;
    return CachedPicture(cache, QStringLiteral("Button_Globe_238x20.png"));
}

QPixmap Button_Globe_288x20()
{
    static QPixmap cache;
    return CachedPicture(cache, QStringLiteral("Button_Globe_288x20.png"));
}

QPixmap Button_Kevo_238x20()
{
    static QPixmap cache;
    return CachedPicture(cache, QStringLiteral("Button_Kevo_238x20.png"));
}

QPixmap Button_Kevo_288x20()
{
    static QPixmap cache;
    return CachedPicture(cache, QStringLiteral("Button_Kevo_288x20.png"));
}

QPixmap Button_Login_258x20()
{
    static QPixmap cache;
    return CachedPicture(cache, QStringLiteral("Button_Login_258x20.png"));
}

QPixmap Button_Print_138x20()
{
    static QPixmap cache;
    return CachedPicture(cache, QStringLiteral("Button_Print_138x20.png"));
}

QPixmap Button_QuestionExclamationMark_238x20()
{
    static QPixmap cache;
    return CachedPicture(cache, QStringLiteral("Button_QuestionExclamationMark_238x20.png"));
}

QPixmap Button_QuitApp_138x20()
{
    static QPixmap cache;
    return CachedPicture(cache, QStringLiteral("Button_QuitApp_138x20.png"));
}

QPixmap Button_QuitApp_258x20()
{
    static QPixmap cache;
    return CachedPicture(cache, QStringLiteral("Button_QuitApp_258x20.png"));
}

QPixmap Button_QuitApp_348x20()
{
    static QPixmap cache;
    return CachedPicture(cache, QStringLiteral("Button_QuitApp_348x20.png"));
}

QPixmap Button_Search_108x20()
{
    static QPixmap cache;
    return CachedPicture(cache, QStringLiteral("Button_Search_108x20.png"));
}

QPixmap Button_Search_138x20()
{
    static QPixmap cache;
    return CachedPicture(cache, QStringLiteral("Button_Search_138x20.png"));
}

QPixmap Button_TasksMenu_138x20()
{
    static QPixmap cache;
    return CachedPicture(cache, QStringLiteral("Button_TasksMenu_138x20.png"));
}

// Separate from ButtonThreeDots, with another file and another cache.
QPixmap Button_ThreeDots_28x20()
{
    static QPixmap cache;
    return CachedPicture(cache, QStringLiteral("Button_ThreeDots_28x20.png"));
}

QPixmap Button_XWithinFrame_28x20()
{
    static QPixmap cache;
    return CachedPicture(cache, QStringLiteral("Button_XWithinFrame_28x20.png"));
}

QPixmap ExclamationMark_PallowenMedium_96x174()
{
    static QPixmap cache;
    return CachedPicture(cache, QStringLiteral("ExclamationMark_PallowenMedium_96x174.png"));
}

QPixmap SingleKevo_PallowenMedium_151x152()
{
    static QPixmap cache;
    return CachedPicture(cache, QStringLiteral("SingleKevo_PallowenMedium_151x152.png"));
}

QPixmap XFrame_PallowenMedium_208x183()
{
    static QPixmap cache;
    return CachedPicture(cache, QStringLiteral("XFrame_PallowenMedium_208x183.png"));
}

QPixmap KevoGlobe_PallowenMedium_339x252()
{
    static QPixmap cache;
    return CachedPicture(cache, QStringLiteral("KevoGlobe_PallowenMedium_339x252.png"));
}

QPixmap BWKLogo1()
{
    static QPixmap cache;
    // This file name contains spaces, unlike the function's name, and has to match the name on
    // disk exactly.
    return CachedPicture(cache, QStringLiteral("BWK Logo 1.png"));
}

QByteArray UserGuide_english()
{
    // Once read, the whole PDF stays in memory until the program ends; callers receive a shared
    // copy.
    static QByteArray cache;
    static bool tried = false;
    return CachedGuide(cache, tried, QStringLiteral("UserGuide_english.pdf"));
}

QByteArray UserGuide_deutsch()
{
    static QByteArray cache;
    static bool tried = false;
    return CachedGuide(cache, tried, QStringLiteral("UserGuide_deutsch.pdf"));
}

// The caller borrows the pointer and must not delete it. It is null when the file is missing or
// not playable, and again after the application's shut-down, so check it on each use instead of
// storing it.
QSoundEffect* WelcomeSound()
{
    static QSoundEffect* cache = nullptr;
    static bool tried = false;
    if (!tried) {
        // Set before the attempt, so a missing or refused file is not examined again.
        tried = true;
        const QString path = ResourceFile(QStringLiteral("WelcomeSound.wav"));
        if (!path.isEmpty() && IsPlayableWave(path)) {
            // Created without a parent, so no other object deletes it; the routine registered
            // below does.
            cache = new QSoundEffect();
            cache->setSource(QUrl::fromLocalFile(path));
            // Released while the application still runs its shut-down, not after it is gone.
            qAddPostRoutine([] {
                delete cache;
                // With tried still true, a later call returns this null instead of a dangling
                // pointer or a new sound effect.
                cache = nullptr;
            });
        }
    }
    return cache;
}

// Lists the file name of each picture accessor above, in the same order, without looking at the
// disk. The guides and the sound are not included. The names are written out a second time, so
// adding or renaming a picture means changing both places.
QStringList PictureFileNames()
{
    QStringList names = {QStringLiteral("ArrowUp.png"),
                         QStringLiteral("ArrowDown.png"),
                         QStringLiteral("ArrowLeft.png"),
                         QStringLiteral("ArrowRight.png"),
                         QStringLiteral("NewProjectFile.png"),
                         QStringLiteral("OpenProjectFile.png"),
                         QStringLiteral("ButtonPlus.png"),
                         QStringLiteral("ButtonClearTextColour.png"),
                         QStringLiteral("ButtonClone.png"),
                         QStringLiteral("ButtonMinus.png"),
                         QStringLiteral("ButtonGreaterThan.png"),
                         QStringLiteral("ButtonNumberSign.png"),
                         QStringLiteral("ButtonExecute.png"),
                         QStringLiteral("ButtonThreeDots.png"),
                         QStringLiteral("ButtonResetRecord.png"),
                         QStringLiteral("ButtonSaveRecord.png"),
                         QStringLiteral("ButtonClearSearch.png"),
                         QStringLiteral("ButtonTextColour.png"),
                         QStringLiteral("ButtonTab.png"),
                         QStringLiteral("ButtonTextStyleNormal.png"),
                         QStringLiteral("ButtonTextStyleBold.png"),
                         QStringLiteral("ButtonTextStyleUnderline.png"),
                         QStringLiteral("ButtonTextStyleItalic.png"),
                         QStringLiteral("ButtonClearSearchSmall.png"),
                         QStringLiteral("ButtonSearchSmall.png"),
                         QStringLiteral("Button_Action_138x20.png"),
                         QStringLiteral("Button_Action_198x20.png"),
                         QStringLiteral("Button_Cancel_131x20.png"),
                         QStringLiteral("Button_Cancel_138x20.png"),
                         QStringLiteral("Button_Choice_98x18.png"),
                         QStringLiteral("Button_Choice_198x20.png"),
                         QStringLiteral("Button_Choice_410x20.png"),
                         QStringLiteral("Button_Choice1_131x20.png"),
                         QStringLiteral("Button_Choice1_265x20.png"),
                         QStringLiteral("Button_Choice2_131x20.png"),
                         QStringLiteral("Button_Choice3_131x20.png"),
                         QStringLiteral("Button_General_103x20.png"),
                         QStringLiteral("Button_General_138x20.png"),
                         QStringLiteral("Button_General_158x20.png"),
                         QStringLiteral("Button_Globe_238x20.png"),
                         QStringLiteral("Button_Globe_288x20.png"),
                         QStringLiteral("Button_Kevo_238x20.png"),
                         QStringLiteral("Button_Kevo_288x20.png"),
                         QStringLiteral("Button_Login_258x20.png"),
                         QStringLiteral("Button_Print_138x20.png"),
                         QStringLiteral("Button_QuestionExclamationMark_238x20.png"),
                         QStringLiteral("Button_QuitApp_138x20.png"),
                         QStringLiteral("Button_QuitApp_258x20.png"),
                         QStringLiteral("Button_QuitApp_348x20.png"),
                         QStringLiteral("Button_Search_108x20.png"),
                         QStringLiteral("Button_Search_138x20.png"),
                         QStringLiteral("Button_TasksMenu_138x20.png"),
                         QStringLiteral("Button_ThreeDots_28x20.png"),
                         QStringLiteral("Button_XWithinFrame_28x20.png"),
                         QStringLiteral("ExclamationMark_PallowenMedium_96x174.png"),
                         QStringLiteral("SingleKevo_PallowenMedium_151x152.png"),
                         QStringLiteral("XFrame_PallowenMedium_208x183.png"),
                         QStringLiteral("KevoGlobe_PallowenMedium_339x252.png"),
                         QStringLiteral("BWK Logo 1.png")};
    return names;
}

} // namespace BundleResources
