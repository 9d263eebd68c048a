// Test entry point: every test process gets its own configuration and data
// folders before the first settings access, and the staged installation of
// the build tree as its application folder.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdlib>

#include "basRegCtrl2.h"

#ifdef OB_TEST_GUI
#include <QApplication>
#endif

int main(int argc, char** argv)
{
    QTemporaryDir home;
    const QByteArray base = home.path().toLocal8Bit();
    setenv("XDG_CONFIG_HOME", (base + "/config").constData(), 1);
    setenv("XDG_DATA_HOME", (base + "/data").constData(), 1);
    setenv("XDG_CACHE_HOME", (base + "/cache").constData(), 1);
    setenv("HOME", base.constData(), 1);
#ifdef OB_TEST_GUI
    if (!getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    if (const char* appDir = getenv("OB_APP_DIR"))
        ob::WriteSetting(QStringLiteral("Common"), QStringLiteral("Path"), QString::fromLocal8Bit(appDir));
    // A main window opens its start page (a modal window) at its first
    // activation; tests meet it only where they ask for it.
    ob::WriteSetting(QStringLiteral("Options"), QStringLiteral("ShowFirstOpen"), 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
