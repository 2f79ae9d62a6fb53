// Icons from the program's resources: every size drawn at build time, with the very pixels
// of the PNG files installed for the desktop, although the program takes them undecoded.
#include <QDir>
#include <QIcon>
#include <QImage>
#include <QTest>
#include <algorithm>

#include "platform/resources.h"
#include "widget_test_support.h"

namespace {

// Loads icons by resource id and compares them with the PNG files kept in a folder for that id.
// QtTest pairs the data function with the test through the _data suffix and runs the test once per
// row, checking the set of sizes before the pixels of each size. An id with no icon behind it must
// give a null icon.
class ResourcesTest : public QObject {
    Q_OBJECT

private slots:
    void IconsHoldEverySizeWithThePixelsOfTheirPngFiles_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<QList<int>>("sides");
        QTest::newRow("application") << 128 << QList<int>{16, 24, 32, 48, 64, 128, 256};
        QTest::newRow("pin") << 132 << QList<int>{16, 32, 48, 64};
    }

    void IconsHoldEverySizeWithThePixelsOfTheirPngFiles() {
        QFETCH(int, id);
        QFETCH(QList<int>, sides);
        const QIcon icon = platform::LoadIconResource(id);
        QList<QSize> expected;
        for (const int side : sides) expected << QSize(side, side);
        QList<QSize> available = icon.availableSizes();
        // Sorted by width so that the order availableSizes() returns does not matter; the sides in
        // the data rows must therefore stay ascending.
        std::sort(available.begin(), available.end(),
                  [](const QSize& a, const QSize& b) { return a.width() < b.width(); });
        QCOMPARE(available, expected);
        const QDir drawn(QStringLiteral(LOMARIS_ICON_DIR "/%1").arg(id));
        for (const int side : sides) {
            const QImage png(drawn.filePath(QStringLiteral("%1.png").arg(side)));
            QVERIFY(!png.isNull());
            const QImage shown = icon.pixmap(QSize(side, side)).toImage();
            QCOMPARE(shown.size(), png.size());
            // QImage's equality also compares formats, so both images are converted to ARGB32
            // first.
            QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32),
                     png.convertToFormat(QImage::Format_ARGB32));
        }
    }

    void AnIconThatIsNotThereIsNull() { QVERIFY(platform::LoadIconResource(4711).isNull()); }
};

}  // namespace

LOMARIS_WIDGET_TEST_MAIN(ResourcesTest)
#include "resources_test.moc"
