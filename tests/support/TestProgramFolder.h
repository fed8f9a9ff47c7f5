#pragma once

#include <QString>
#include <QTemporaryDir>

// A throw-away program layout for one test run: "<root>/bin" stands for the program file's folder (where "System"
// and "Workspace" are made) and "<root>/Resources" is its sibling, filled from the source tree's resources.
class TestProgramFolder
{
public:
    TestProgramFolder();

    bool IsValid() const { return m_root.isValid(); }
    QString Root() const { return m_root.path(); }
    QString ProgramFolder() const;
    QString ResourcesFolder() const;

private:
    QTemporaryDir m_root;
};
