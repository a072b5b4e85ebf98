/*
 * Start-up of the program: builds the Qt application object from the command-line arguments.
 */
#include "ChronvaleApp.h"

#include <QApplication>

int ChronvaleApp::run(int argc, char** argv)
{
    QApplication app(argc, argv);
    return 0;
}
