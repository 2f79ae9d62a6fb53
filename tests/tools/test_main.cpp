// The program under test is started as a process; Qt wants an application object for that.
#include <gtest/gtest.h>
#include <QCoreApplication>

#include "platform/local_services.h"

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    platform::UseSystemLocalServices();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
