// A picture of the schedule's window on a real X server of 1024 x 768 (run under
// tests/with_x_server.sh with the xcb platform): a department's year with its findings, one
// of them chosen, the window as large as that screen allows. The folder for the pictures is
// the last argument.
#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QScreen>
#include <QTest>

#include "platform/local_services.h"
#include "schedule/schedule_view.h"
#include "schedule/schedule_window.h"
#include "schedule_test_support.h"

namespace {

QString g_folder;

bool SaveScreen(const QRect& area, const QString& name) {
    QScreen* screen = QGuiApplication::primaryScreen();
    const QPixmap shot = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    return !shot.isNull() && shot.save(QDir(g_folder).filePath(name));
}

}  // namespace

class ScheduleScreenshots : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(!g_folder.isEmpty());
        QVERIFY(QDir().mkpath(g_folder));
    }

    // Бухгалтерия's year: three away in July over a limit of two, a person with no part of
    // 14 days, two parts that touch; the finding of the touching parts chosen.
    void departmentYear() {
        ScheduleWindow window(ScheduleSource{});
        window.ShowSchedule(DepartmentYear(), QStringLiteral("график-2026.csv"));
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(area.size(), QSize(1024, 768));
        window.setGeometry(area);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QListWidget* list = window.FindingsList();
        const Schedule& s = *window.CurrentSchedule();
        for (int i = 0; i < list->count(); ++i) {
            const QVariant index = list->item(i)->data(Qt::UserRole);
            if (index.isValid() &&
                std::holds_alternative<finding::PartsTouch>(s.findings[index.toULongLong()])) {
                list->setCurrentRow(i);
                QTest::keyClick(list, Qt::Key_Return);
                break;
            }
        }
        QVERIFY(window.View()->SelectedPart() != kNoIndex);
        QTRY_VERIFY(window.View()->hasFocus());
        QTest::qWait(300);
        QVERIFY(SaveScreen(window.frameGeometry(), QStringLiteral("schedule-window.png")));
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    platform::UseSystemLocalServices();
    if (argc > 1) {
        g_folder = QString::fromLocal8Bit(argv[argc - 1]);
        --argc;
    }
    ScheduleScreenshots test;
    return QTest::qExec(&test, argc, argv);
}
#include "schedule_screenshots.moc"
