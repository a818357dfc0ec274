#include <QApplication>

#include "platform/FontsAhead.h"
#include "shell/Startup.h"

int main(int argc, char** argv) {
    // Without TZ the C library looks at the time-zone file for every date it converts.
    if (qEnvironmentVariableIsEmpty("TZ")) qputenv("TZ", ":/etc/localtime");
    bw::StartReadingFontConfiguration();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Bellweft"));
    QApplication::setOrganizationName(QStringLiteral("Bellweft"));
    if (!bw::Main(QApplication::arguments())) return 0;
    // Qt is taken down (with the application object) only once nothing of its print support
    // still works for a wait given up.
    return bw::EndProgram(QApplication::exec());
}
