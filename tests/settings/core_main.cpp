// GoogleTest main with a QCoreApplication: the settings tests start checker programs
// (jq, python3) through QProcess but need no GUI platform.
#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
