// The About box: its banner and button, the ways it closes, and its two openings from the
// main window, which leave that window as it was.
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QWindow>
#include <filesystem>
#include <memory>

#include "app/about_dlg.h"
#include "app/leave_dlg.h"
#include "platform/date_time_picker.h"
#include "platform/message_box.h"
#include "formats/settings_file.h"
#include "widget_test_support.h"

namespace {

// The numbers are passed to ControlAs and Control to look a control up: kBanner is one of the
// About box, the other three belong to the main window.
constexpr int kBanner = 1034, kButtonAbout = 1020, kButtonFixDays = 1021, kEditDays = 1002;

// What the main window shows: the four dates with their times, the duration, the pin and
// the notes.
QStringList Shown(platform::Dialog& dlg) {
    // The result is plain text in a fixed order, so two snapshots compare with one QCOMPARE, and a
    // failure points at the first entry that differs.
    QStringList shown;
    for (const int picker : {1000, 1001, 1003, 1004}) {
        // ISO text carries the time of day down to the second, so a picker that kept its date but
        // lost its hour still shows as changed.
        shown << dlg.ControlAs<platform::DateTimePicker>(picker)->dateTime().toString(Qt::ISODate);
    }
    shown << dlg.ControlAs<QLineEdit>(kEditDays)->text();
    shown << (dlg.ControlAs<QAbstractButton>(kButtonFixDays)->isChecked() ? "pressed" : "released");
    shown << Notes(dlg);
    return shown;
}

// Counts the distinct colours by putting every pixel into a set. An image filled with one colour
// gives 1, and a null image has no pixels and gives 0.
int CountColours(const QImage& image) {
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
    }
    return static_cast<int>(colours.size());
}

}  // namespace

// All the tests share one scratch folder, whose settings file is written once before the first of
// them. A test that altered that file would pass the change on to the tests after it.
class AboutDlgTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScratchFolder> m_folder;

    // Usable only between initTestCase and cleanupTestCase, as it dereferences m_folder.
    QString SettingsPath() const {
        return QDir(m_folder->Path()).filePath(QString::fromStdString(kSettingsFileName));
    }

private slots:
    void initTestCase() {
        // The clock is given a fixed moment, 3 June 2024 at 10:00, so that what the main window
        // shows does not depend on the day the test is run.
        m_folder = std::make_unique<ScratchFolder>(
            SYSTEMTIME{.wYear = 2024, .wMonth = 6, .wDay = 3, .wHour = 10});
        QVERIFY(m_folder->IsValid());
        SettingsData settings = WeekendsOff();
        settings.holidays.push_back({{.wYear = 2024, .wMonth = 6, .wDay = 12}, 1});
        QVERIFY(WriteSettingsFile(SettingsPath().toStdString(), settings));
    }

    void cleanupTestCase() { m_folder.reset(); }

    void theBoxShowsTheBannerAndAnOKButton() {
        CAboutDlg about;
        about.Create();
        about.show();
        // The box has to be on the screen before its focus is looked at further down; a window not
        // yet shown has no focus widget to report.
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        QCOMPARE(about.TemplateId(), 100);
        QCOMPARE(about.windowTitle(), QStringLiteral("О программе"));
        QVERIFY(!(about.windowFlags() & Qt::WindowContextHelpButtonHint));
        // Equal limits mean that the user cannot resize the box.
        QCOMPARE(about.minimumSize(), about.maximumSize());

        auto* banner = about.ControlAs<QLabel>(kBanner);
        QVERIFY(banner);
        // This size is in logical units, pixels divided by the pixmap's scale: a 778 by 178
        // picture at scale 2 gives 389 by 89 just as the plain one does, so the check holds on
        // either kind of screen.
        QCOMPARE(banner->pixmap().deviceIndependentSize(), QSizeF(389, 89));
        QCOMPARE(banner->alignment(), Qt::AlignCenter);
        // The banner alone says what the program is: a screen reader reads its words.
        QAccessibleInterface* picture = QAccessible::queryAccessibleInterface(banner);
        QCOMPARE(picture->role(), QAccessible::Graphic);
        QCOMPARE(picture->text(QAccessible::Name),
                 QStringLiteral("Ломарис. Планирование ежегодного отпуска с учётом выходных и "
                                "праздничных дней"));

        auto* ok = about.ControlAs<QPushButton>(platform::kIdOK);
        QVERIFY(ok);
        QCOMPARE(ok->text(), QStringLiteral("ОК"));
        QVERIFY(ok->isDefault());
        QCOMPARE(QApplication::focusWidget(), ok);
    }

    // 24-bit colour, the size the box is laid out for, and a picture rather than a blank.
    void theBannerIsDrawnForBothScales_data() {
        QTest::addColumn<QString>("resource");
        QTest::addColumn<QSize>("size");
        QTest::newRow("plain") << ":/res/bitmaps/136.png" << QSize(389, 89);
        QTest::newRow("double scale") << ":/res/bitmaps/136@2x.png" << QSize(778, 178);
    }

    void theBannerIsDrawnForBothScales() {
        QFETCH(QString, resource);
        // A resource that is missing gives a null image of size 0 by 0, which the size check below
        // catches.
        const QImage image(resource);
        // QImage::size counts real pixels whatever the scale, hence the doubled numbers in the @2x
        // row.
        QTEST(image.size(), "size");
        QVERIFY(!image.hasAlphaChannel());
        QVERIFY2(CountColours(image) > 50, "a nearly blank banner");
    }

    void waysToCloseIt_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("code");
        QTest::newRow("ОК") << "click" << platform::kIdOK;
        QTest::newRow("Enter") << "Enter" << platform::kIdOK;
        QTest::newRow("Esc") << "Esc" << platform::kIdCancel;
        QTest::newRow("the close box") << "close" << platform::kIdCancel;
    }

    void waysToCloseIt() {
        QFETCH(QString, how);
        // Stays -1 if DoModal is never reached, which keeps such a run apart from one that
        // returned a result.
        int code = -1;
        // DoModal returns only once the box has closed, so the second function, working on the
        // open box, is what lets the first one finish and set the code.
        const int opened = ForEachModalDuring([&] { code = CAboutDlg().DoModal(); },
                                              [&](QWidget* modal) {
                                                  // A control's object name is its number written as
                                                  // text, here that of the OK button.
                                                  auto* ok = modal->findChild<QPushButton*>("1");
                                                  if (how == "click") {
                                                      QTest::mouseClick(ok, Qt::LeftButton);
                                                  } else if (how == "Enter") {
                                                      QTest::keyClick(ok, Qt::Key_Return);
                                                  } else if (how == "Esc") {
                                                      // A push button does not handle Esc itself; Qt
                                                      // passes the key on to its parent, and so the box
                                                      // gets it.
                                                      QTest::keyClick(ok, Qt::Key_Escape);
                                                  } else {
                                                      modal->close();
                                                  }
                                              });
        QCOMPARE(opened, 1);
        QTEST(code, "code");
    }

    void bothOpeningsLeaveTheMainWindowAsItWas_data() {
        QTest::addColumn<int>("systemCommand");  // 0: the button
        QTest::newRow("the button О программе...") << 0;
        // 16 and 31 are 0x10 and 0x1F: they differ only in the low four bits, and both have to
        // open the box.
        QTest::newRow("system command 16") << 16;
        QTest::newRow("system command 31") << 31;
    }

    void bothOpeningsLeaveTheMainWindowAsItWas() {
        QFETCH(int, systemCommand);
        MessageBoxRecorder boxes;
        ObservedLeaveDlg dlg;
        platform::SetMainWindow(&dlg);
        dlg.Create();
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        // A state of the user's own: a duration typed, then the pin released, which counts
        // only from the next change.
        auto* days = dlg.ControlAs<QLineEdit>(kEditDays);
        days->setFocus();
        // Selecting the old text makes the typed digits replace it; otherwise a box holding 7
        // would end up as 714.
        days->selectAll();
        QTest::keyClicks(days, "14");
        QTest::mouseClick(dlg.ControlAs<QAbstractButton>(kButtonFixDays), Qt::LeftButton);
        const QStringList before = Shown(dlg);
        QFile settings(SettingsPath());
        QVERIFY(settings.open(QIODevice::ReadOnly));
        const QByteArray settingsBefore = settings.readAll();
        // Closed here so that the same QFile can be opened again after the box and read from its
        // beginning.
        settings.close();
        // Reset only now, because the typing and the click above may have counted as reads too.
        dlg.reads = 0;

        bool aboutOverTheWindow = false;
        const int opened = ForEachModalDuring(
            [&] {
                if (systemCommand == 0) {
                    QTest::mouseClick(dlg.Control(kButtonAbout), Qt::LeftButton);
                } else {
                    dlg.OnSysCommand(static_cast<unsigned>(systemCommand));
                }
            },
            [&](QWidget* modal) {
                auto* about = qobject_cast<CAboutDlg*>(modal);
                // The result is kept for a check outside: a QVERIFY in this function would return
                // from it alone and let the test run on.
                aboutOverTheWindow = about && about->TemplateId() == 100 &&
                                     about->parentWidget() == &dlg &&
                                     QApplication::activeModalWidget() == about;
            });

        // The window is a local of this test, so its pointer is withdrawn before the final checks;
        // a failed QCOMPARE returns at once and would skip a call placed after them.
        platform::SetMainWindow(nullptr);
        QCOMPARE(opened, 1);
        QVERIFY(aboutOverTheWindow);
        QCOMPARE(dlg.reads, 0);
        QCOMPARE(Shown(dlg), before);
        QVERIFY(settings.open(QIODevice::ReadOnly));
        QCOMPARE(settings.readAll(), settingsBefore);
        QVERIFY(boxes.Shown().empty());
    }
};

LOMARIS_WIDGET_TEST_MAIN(AboutDlgTest)
#include "about_dlg_test.moc"
