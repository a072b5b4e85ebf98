/*
 * Hands the command-line arguments to ChronvaleApp::run and returns its exit code.
 */
#include "ChronvaleApp.h"

int main(int argc, char** argv) {
    return ChronvaleApp::run(argc, argv);
}
