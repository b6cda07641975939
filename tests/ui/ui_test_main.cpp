#include <QApplication>

#include <gtest/gtest.h>

// Widgets need one QApplication for the whole run. The tests draw offscreen, also when the
// build lists them (without ctest's environment) or someone runs them by hand.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
