#include <QCoreApplication>
#include <gmock/gmock.h>

// Shared entry point: a QCoreApplication exists for every test, so Qt's event loop, timers and
// resources work. Widget tests provide their own main with a QApplication.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
