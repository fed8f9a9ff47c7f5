#pragma once

#include "TestProgramFolder.h"
#include "app/ProgramParts.h"
#include "core/App.h"
#include "platform/LocalizedText.h"
#include "platform/ModalSeam.h"

#include <QTest>

// Runs a QtTest class inside an App whose program folder is a fresh temporary one. Every modal dialogue must be
// answered by the test through ModalSeam; one left unanswered is rejected rather than blocking the run. Texts are
// English unless a test picks another language.
#define BWK_TEST_MAIN(TestClass)                                                                                       \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        TestProgramFolder programFolder;                                                                               \
        App app(argc, argv, programFolder.ProgramFolder());                                                            \
        ProgramParts::Register();                                                                                      \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                                       \
        ModalSeam::SetScripted(true);                                                                                  \
        LocalizedText::SetTranslationFolder(programFolder.ResourcesFolder() + QStringLiteral("/translations"));        \
        LocalizedText::SetUserLanguage(QStringLiteral("en"));                                                          \
        TestClass test;                                                                                                \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
