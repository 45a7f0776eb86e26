#include <gtest/gtest.h>

#include <QApplication>

#include "platform/widgets/MessageBoxes.h"

// The host's application object, made before the library is loaded.
int main(int argc, char** argv)
{
    // Widget tests need no display (also when the test list is read at build time).
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    est03::ui::MessageBoxes::install();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
