// The program runs with a Russian user interface; so do its tests, whatever the machine's
// locale is.
#include <gtest/gtest.h>
#include <QLocale>

#include "platform/local_services.h"

int main(int argc, char** argv) {
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    platform::UseSystemLocalServices();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
