#include <QApplication>
#include <gmock/gmock.h>

// Entry point for tests that build widgets: a QApplication instead of a QCoreApplication.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
