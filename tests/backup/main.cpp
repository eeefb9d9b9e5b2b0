/*
 * Runs the tests on Qt's offscreen platform unless another one is set, with the engine's
 * configuration in a temporary folder that lasts until the tests end.
 */
#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The engine's configuration never touches the user's.
    QTemporaryDir engineConfig;
    qputenv("DWELL_ENGINE_CONFIG", engineConfig.filePath(QStringLiteral("engine.ini")).toLocal8Bit());
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
