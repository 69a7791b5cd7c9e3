// Main of the GUI test suites: a QApplication on the offscreen platform with a private runtime folder
// and a private settings folder, so that no test touches the user's display or settings.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdlib>

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 0);
    QTemporaryDir runtime;
    QDir(runtime.path()).mkpath("runtime");
    QFile::setPermissions(runtime.path() + "/runtime",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    setenv("XDG_RUNTIME_DIR", (runtime.path() + "/runtime").toLocal8Bit().constData(), 1);
    setenv("XDG_CONFIG_HOME", (runtime.path() + "/config").toLocal8Bit().constData(), 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
