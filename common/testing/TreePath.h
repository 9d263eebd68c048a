#pragma once
// The folders of the tree that a test reads or writes beside its build:
// fixtures, golden files, the SQL the code databases are made of, renders.
// The build names each relative to the folder of the test executables
// (ob_test_tree_paths in cmake/ObHelpers.cmake), so that no compile line
// holds the folder of this clone and a clone elsewhere compiles from the
// compiler cache of the first; the path is made whole here, from the folder
// of the running executable.
#include <QFileInfo>
#include <QString>

namespace ob::test {

inline QString TreePath(const char* fromTests)
{
    static const QString tests =
        QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath();
    return tests + u'/' + QString::fromUtf8(fromTests);
}

} // namespace ob::test
