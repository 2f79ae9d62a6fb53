// The program's texts go through Qt's translation system: with the English translation
// installed, the windows built from templates, the notes, the string table and the messages
// of the file formats speak English, and without it Russian as ever. The switch that installs
// a translation at start-up opens only the file of the language it is given.
#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <memory>

#include "app/about_dlg.h"
#include "app/calendar_dlg.h"
#include "formats/safe_write.h"
#include "formats/settings_messages.h"
#include "platform/application.h"
#include "platform/local_services.h"
#include "platform/month_calendar.h"
#include "res/resources.h"
#include "widget_test_support.h"

namespace {

constexpr int kButtonClose = 2, kButtonOptions = 1008, kPickerFrom = 1000, kEditNotes = 1024;

QString AccessibleName(QWidget* control) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    return accessible ? accessible->text(QAccessible::Name) : QStringLiteral("<none>");
}

QString ButtonText(platform::Dialog& dlg, int id) {
    auto* button = dlg.ControlAs<QPushButton>(id);
    return button ? button->text() : QStringLiteral("<none>");
}

}  // namespace

class TranslationTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScratchFolder> m_folder;

private slots:
    void initTestCase() {
        m_folder = std::make_unique<ScratchFolder>(
            SYSTEMTIME{.wYear = 2024, .wMonth = 6, .wDay = 3, .wHour = 10});
        QVERIFY(m_folder->IsValid());
        const QString settings =
            QDir(m_folder->Path()).filePath(QString::fromStdString(kSettingsFileName));
        QVERIFY(WriteSettingsFile(settings.toStdString(), WeekendsOff()));
    }

    void cleanupTestCase() { m_folder.reset(); }

    // First of all: the notes' words are made once in a process, in the language then.
    void theEnglishTranslationReachesEveryKindOfText() {
        QTranslator english;
        QVERIFY(english.load(QStringLiteral(LOMARIS_ENGLISH_QM)));
        QVERIFY(QCoreApplication::installTranslator(&english));

        {
            auto dlg = OpenMainWindow();
            QVERIFY(dlg);
            QCOMPARE(dlg->windowTitle(), QStringLiteral("Lomaris"));
            QCOMPARE(ButtonText(*dlg, kButtonClose), QStringLiteral("Close"));
            QCOMPARE(ButtonText(*dlg, kButtonOptions), QStringLiteral("Options"));
            // A control is called by its label, in the language the label shows.
            QCOMPARE(AccessibleName(dlg->Control(kPickerFrom)),
                     QStringLiteral("From (inclusive):"));
            QCOMPARE(AccessibleName(dlg->Control(kEditNotes)), QStringLiteral("Notes"));
            QVERIFY2(Notes(*dlg).startsWith(QStringLiteral("Leave from ")),
                     qPrintable(Notes(*dlg)));
            QVERIFY(Notes(*dlg).contains(QStringLiteral(", number of days: ")));
            QVERIFY(Notes(*dlg).endsWith(QStringLiteral("\r\n")));
        }
        CCalendarDlg picker;
        picker.Create();
        QCOMPARE(ButtonText(picker, platform::kIdCancel), QStringLiteral("Cancel"));
        QCOMPARE(res::String(101), QStringLiteral("&About..."));

        WriteFailure full;
        full.problem = platform::FileProblem::noSpace;
        QCOMPARE(QString::fromStdU16String(full.Reason()), QStringLiteral("the disk is full"));
        QCOMPARE(QString(kReadSettingsFailedText),
                 QStringLiteral("Could not read the settings! Please reinstall the program."));

        // Without it, the texts are the sources' own again.
        QVERIFY(QCoreApplication::removeTranslator(&english));
        CAboutDlg about;
        about.Create();
        QCOMPARE(about.windowTitle(), QStringLiteral("О программе"));
        QCOMPARE(ButtonText(about, platform::kIdOK), QStringLiteral("ОК"));
        QCOMPARE(QString::fromStdU16String(full.Reason()), QStringLiteral("на диске нет места"));
        QCOMPARE(res::String(101), QStringLiteral("О программе(&A)..."));
    }

    void theLanguageSwitchOpensOnlyTheFileOfTheLanguageGiven_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("installs");
        QTest::newRow("English") << "en" << true;
        QTest::newRow("none") << "" << false;
        // The toolkit's loader would fall back from lomaris_fr.qm to lomaris.qm.
        QTest::newRow("a language without a file") << "fr" << false;
        // It would name the file lomaris_x/../en.qm, which is there.
        QTest::newRow("a path") << "x/../en" << false;
        QTest::newRow("a delimiter first") << "_en" << false;
    }

    void theLanguageSwitchOpensOnlyTheFileOfTheLanguageGiven() {
        QFETCH(QString, language);
        QFETCH(bool, installs);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QDir folder(dir.path());
        QVERIFY(folder.mkdir(QStringLiteral("lomaris_x")));
        for (const char* name : {"lomaris_en.qm", "lomaris.qm", "en.qm", "lomaris__en.qm"}) {
            QVERIFY(QFile::copy(QStringLiteral(LOMARIS_ENGLISH_QM), folder.filePath(name)));
        }

        QTranslator* installed =
            platform::InstallProgramTranslation(QStringLiteral("lomaris"), language, dir.path());
        QCOMPARE(installed != nullptr, installs);
        QCOMPARE(QCoreApplication::translate("MainWindow", "Закрыть"),
                 installs ? QStringLiteral("Close") : QStringLiteral("Закрыть"));
        if (installed) {
            QVERIFY(QCoreApplication::removeTranslator(installed));
            delete installed;
        }
    }

    // The toolkit's own texts (a file dialog's) speak the interface's language, not the
    // locale's: Russian without a translation chosen, English with the English one.
    void theToolkitSpeaksTheInterfacesLanguage_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("inForce");
        QTest::addColumn<QString>("lookIn");
        QTest::newRow("none chosen: Russian") << ""
                                              << "ru"
                                              << "Перейти к:";
        QTest::newRow("English") << "en"
                                 << "en"
                                 << "Look in:";
    }

    void theToolkitSpeaksTheInterfacesLanguage() {
        QFETCH(QString, language);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QFile::copy(QStringLiteral(LOMARIS_ENGLISH_QM),
                            QDir(dir.path()).filePath("lomaris_en.qm")));
        const QList<QTranslator*> before = qApp->findChildren<QTranslator*>();
        const QString inForce =
            platform::InstallInterfaceLanguage(QStringLiteral("lomaris"), language, dir.path());
        const QString lookIn = QCoreApplication::translate("QFileDialog", "Look in:");
        for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
            if (before.contains(translator)) continue;
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
        QTEST(inForce, "inForce");
        if (language.isEmpty() && lookIn == QStringLiteral("Look in:"))
            QSKIP("the toolkit's Russian translations are not installed here");
        QTEST(lookIn, "lookIn");
    }

    // An English interface on a Russian system names months and weekdays in English, in the
    // calendars and to a screen reader; the short date form stays the user's.
    void namesFollowTheInterfacesLanguage() {
        const QLocale previous;
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        platform::SetInterfaceLanguage(QStringLiteral("en"));
        const QString month = platform::InterfaceLocale().standaloneMonthName(12);
        platform::MonthCalendar calendar;
        calendar.setCurrentPage(2026, 12);
        const QString weekday = calendar.locale().standaloneDayName(Qt::Monday);
        const Qt::DayOfWeek firstDay = calendar.firstDayOfWeek();
        const QString picture = platform::ShortDatePicture();
        platform::SetInterfaceLanguage(QString());
        QLocale::setDefault(previous);
        QCOMPARE(month, QStringLiteral("December"));
        QCOMPARE(weekday, QStringLiteral("Monday"));
        QCOMPARE(firstDay, Qt::Monday);
        QCOMPARE(picture, QStringLiteral("dd.MM.yyyy"));
    }
};

LOMARIS_WIDGET_TEST_MAIN(TranslationTest)
#include "translation_test.moc"
