#pragma once

#include <QByteArray>
#include <QPixmap>
#include <QString>
#include <QStringList>

class QSoundEffect;

// The files of the bundle's "Resources" folder (beside the program file's folder), one accessor per file, each with
// its own cache for the run. A picture accessor keeps looking for its file until it has a picture, so a picture
// added later is taken up; the user guides and the sound are tried once, at their first call, and keep that outcome.
// Accessors are called on the application's thread. Nothing is logged or shown when a file is missing.
namespace BundleResources {

// The Resources folder, or an empty text when it does not exist.
QString ResourcesFolder();

// A picture accessor for every picture of the bundle; a null pixmap when the picture cannot be had. Once cached,
// every call returns the same shared picture.
QPixmap ArrowUp();
QPixmap ArrowDown();
QPixmap ArrowLeft();
QPixmap ArrowRight();
QPixmap NewProjectFile();
QPixmap OpenProjectFile();
QPixmap ButtonPlus();
QPixmap ButtonClearTextColour();
QPixmap ButtonClone();
QPixmap ButtonMinus();
QPixmap ButtonGreaterThan();
QPixmap ButtonNumberSign();
QPixmap ButtonExecute();
QPixmap ButtonThreeDots();
QPixmap ButtonResetRecord();
QPixmap ButtonSaveRecord();
QPixmap ButtonClearSearch();
QPixmap ButtonTextColour();
QPixmap ButtonTab();
QPixmap ButtonTextStyleNormal();
QPixmap ButtonTextStyleBold();
QPixmap ButtonTextStyleUnderline();
QPixmap ButtonTextStyleItalic();
QPixmap ButtonClearSearchSmall();
QPixmap ButtonSearchSmall();
QPixmap Button_Action_138x20();
QPixmap Button_Action_198x20();
QPixmap Button_Cancel_131x20();
QPixmap Button_Cancel_138x20();
QPixmap Button_Choice_98x18();
QPixmap Button_Choice_198x20();
QPixmap Button_Choice_410x20();
QPixmap Button_Choice1_131x20();
QPixmap Button_Choice1_265x20();
QPixmap Button_Choice2_131x20();
QPixmap Button_Choice3_131x20();
QPixmap Button_General_103x20();
QPixmap Button_General_138x20();
QPixmap Button_General_158x20();
QPixmap Button_Globe_238x20();
QPixmap Button_Globe_288x20();
QPixmap Button_Kevo_238x20();
QPixmap Button_Kevo_288x20();
QPixmap Button_Login_258x20();
QPixmap Button_Print_138x20();
QPixmap Button_QuestionExclamationMark_238x20();
QPixmap Button_QuitApp_138x20();
QPixmap Button_QuitApp_258x20();
QPixmap Button_QuitApp_348x20();
QPixmap Button_Search_108x20();
QPixmap Button_Search_138x20();
QPixmap Button_TasksMenu_138x20();
QPixmap Button_ThreeDots_28x20();
QPixmap Button_XWithinFrame_28x20();
QPixmap ExclamationMark_PallowenMedium_96x174();
QPixmap SingleKevo_PallowenMedium_151x152();
QPixmap XFrame_PallowenMedium_208x183();
QPixmap KevoGlobe_PallowenMedium_339x252();
// "BWK Logo 1.png"
QPixmap BWKLogo1();

// The whole PDF file, byte for byte; empty when it could not be read at the first call.
QByteArray UserGuide_english();
QByteArray UserGuide_deutsch();

// The welcome sound, opened once; nullptr when it is missing or no playable WAV file. Owned by the accessor.
QSoundEffect* WelcomeSound();

// Every picture file name of the bundle, for checks of the bundle itself.
QStringList PictureFileNames();

} // namespace BundleResources
