#include <QApplication>
#include <cstdio>
#include <cstring>

#include "shell/ShellOptions.h"
#include "shell/ZT350App.h"

int main(int argc, char** argv) {
    // Registration switches end the program at once, before any window or display is touched.
    if (ShellOptions::HasRegistrationSwitch(argc, argv)) {
        return 0;
    }
    // Help needs no display either.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::printf("%s", qPrintable(ShellOptions::Usage()));
            return 0;
        }
    }
    // The layout is in pixels at 96 dpi: no scaling unless the user asked for it.
    if (!qEnvironmentVariableIsSet("QT_ENABLE_HIGHDPI_SCALING")) {
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("dsptune"));
    CZT350App theApp;
    if (!theApp.InitInstance(QApplication::arguments())) {
        return theApp.ExitCode();
    }
    const int status = QApplication::exec();
    theApp.ExitInstance();
    return status;
}
