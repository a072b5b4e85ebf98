#include <QGuiApplication>
#include <gtest/gtest.h>

// Core tests run inside a GUI application on the offscreen platform: fonts, images and PDF output need one.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
