// Dates in the texts read in the Russian short form ("12.06.2024") whatever the machine's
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
