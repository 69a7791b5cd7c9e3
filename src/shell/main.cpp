#include <QApplication>
#include <cstdio>
#include <cstring>

#include "shell/DisplayScale.h"
#include "shell/ShellOptions.h"
#include "shell/ZT350App.h"

namespace {

// Prints an answer that needs no window; 1 when it could not be written.
int AnswerWithoutDisplay(const char* text) {
    const bool written = std::fputs(text, stdout) >= 0;
    return written && std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Registration switches end the program at once, before any window or display is touched.
    if (ShellOptions::HasRegistrationSwitch(argc, argv)) {
        return 0;
    }
    // Help and the version need no display either.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            return AnswerWithoutDisplay(qPrintable(ShellOptions::Usage()));
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            return AnswerWithoutDisplay("dsptune " DSP_VERSION "\n");
        }
    }
    // The layout is in pixels at 96 dpi: no scaling unless the user asked for it.
    if (!qEnvironmentVariableIsSet("QT_ENABLE_HIGHDPI_SCALING")) {
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    }
    {
        QStringList arguments;
        for (int i = 0; i < argc; ++i) {
            arguments << QString::fromLocal8Bit(argv[i]);
        }
        // The scale must be known before the application object exists; a bad command line is
        // reported once the application has started.
        const ShellOptions options = ShellOptions::Parse(arguments);
        const bool oneOff = !options.demoPicture.isEmpty() || !options.galleryFolder.isEmpty();
        DisplayScale::ApplyBeforeApplication(options.error.isEmpty() ? options.scalePercent : 0, !oneOff);
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("dsptune"));
    QApplication::setApplicationVersion(QStringLiteral(DSP_VERSION));
    CZT350App theApp;
    if (!theApp.InitInstance(QApplication::arguments())) {
        return theApp.ExitCode();
    }
    const int status = QApplication::exec();
    theApp.ExitInstance();
    return status;
}
