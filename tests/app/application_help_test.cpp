// F1 in the options dialog, the date picker and the About box: the application's own help
// file, the real compiled one of the run folder, opens in a viewer at the window's page;
// without it the program says "Failed to launch help.".
#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <filesystem>
#include <memory>

#include "app/about_dlg.h"
#include "app/leave_app.h"
#include "platform/application_help.h"
#include "platform/help_viewer.h"
#include "settings/calendar_dlg.h"
#include "settings/options_dlg.h"
#include "settings/settings_file.h"
#include "widget_test_support.h"

namespace {

using platform::HelpViewer;

void RunDialog(int templateId) {
    switch (templateId) {
        case 100: CAboutDlg().DoModal(); break;
        case 129: COptionsDlg().DoModal(); break;
        case 130: CCalendarDlg().DoModal(); break;
        default: QFAIL("no such window");
    }
}

HelpViewer* PressF1In(QWidget* dialog) {
    // F1 belongs to the active window.
    if (!QTest::qWaitForWindowActive(dialog)) return nullptr;
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus && dialog->isAncestorOf(focus) ? focus : dialog, Qt::Key_F1);
    return dialog->findChild<HelpViewer*>();
}

// Clicks the link whose text is `text` in the viewer's page.
void ClickLink(HelpViewer* viewer, const QString& text) {
    QTextBrowser* browser = viewer->Browser();
    const QTextCursor found = browser->document()->find(text);
    QVERIFY2(!found.isNull(), qPrintable(text));
    QTextCursor middle(browser->document());
    middle.setPosition((found.selectionStart() + found.selectionEnd()) / 2);
    const QPoint at = browser->cursorRect(middle).center();
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, at);
}

}  // namespace

class ApplicationHelpTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScratchFolder> m_folder;
    // Selects compiled HTML Help, as the program does when it starts.
    std::unique_ptr<CLeaveApp> m_app;

private slots:
    void initTestCase() {
        m_app = std::make_unique<CLeaveApp>();
        m_folder = std::make_unique<ScratchFolder>();
        QVERIFY(m_folder->IsValid());
        QVERIFY(WriteSettingsFile(
            std::filesystem::path(m_folder->Path().toStdString()) / kSettingsFileName,
            WeekendsOff()));
    }

    void cleanupTestCase() {
        platform::SetApplicationHelpFile(QString());
        m_folder.reset();
    }

    // The executable here is the test's, which has no extension.
    void theHelpFileIsNamedAfterTheExecutable() {
        platform::SetApplicationHelpFile(QString());
        QCOMPARE(platform::ApplicationHelpFile(),
                 QCoreApplication::applicationFilePath() + QStringLiteral(".CHM"));
    }

    void f1OpensTheWindowsPage_data() {
        QTest::addColumn<int>("templateId");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("heading");
        QTest::newRow("options, context 131,201") << 129 << "/options.htm"
                                                  << "Настройки";
        QTest::newRow("date picker, context 131,202") << 130 << "/calendar.htm"
                                                      << "Выбор даты";
        QTest::newRow("About box, context 131,172") << 100 << "/about.htm"
                                                    << "О программе";
    }

    void f1OpensTheWindowsPage() {
        QFETCH(int, templateId);
        platform::SetApplicationHelpFile(QStringLiteral(LOMARIS_APP_CHM));
        MessageBoxRecorder boxes;
        int viewers = 0;

        const int opened = ForEachModalDuring(
            [&] { RunDialog(templateId); },
            [&](QWidget* modal) {
                HelpViewer* viewer = PressF1In(modal);
                QVERIFY(viewer);
                ++viewers;
                QVERIFY(viewer->isVisible());
                QCOMPARE(viewer->windowTitle(), QStringLiteral("Ломарис — справка"));
                // A window with its title to a screen reader, not a filler.
                QAccessibleInterface* window = QAccessible::queryAccessibleInterface(viewer);
                QCOMPARE(window->role(), QAccessible::Window);
                QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Ломарис — справка"));
                QTEST(viewer->Page(), "page");
                QTEST(viewer->Browser()->documentTitle(), "heading");
                // F1 again shows the page in the same viewer.
                QCOMPARE(PressF1In(modal), viewer);
                QCOMPARE(modal->findChildren<HelpViewer*>().size(), 1);
                viewer->close();
            });

        QCOMPARE(opened, 1);
        QCOMPARE(viewers, 1);
        QVERIFY(boxes.Shown().empty());
    }

    void linksLeadToTheFilesOtherPages() {
        platform::SetApplicationHelpFile(QStringLiteral(LOMARIS_APP_CHM));
        ForEachModalDuring(
            [&] { RunDialog(129); },
            [&](QWidget* modal) {
                HelpViewer* viewer = PressF1In(modal);
                QVERIFY(viewer);
                ClickLink(viewer, QStringLiteral("календаре"));
                QCOMPARE(viewer->Page(), QStringLiteral("/calendar.htm"));
                QCOMPARE(viewer->Browser()->documentTitle(), QStringLiteral("Выбор даты"));
                ClickLink(viewer, QStringLiteral("К оглавлению"));
                QCOMPARE(viewer->Page(), QStringLiteral("/index.htm"));
                QVERIFY(
                    viewer->Browser()->toPlainText().contains(QStringLiteral("Окна программы")));
                viewer->close();
            });
    }

    void withoutTheHelpFileF1SaysItFailed_data() {
        QTest::addColumn<int>("templateId");
        QTest::addColumn<QString>("helpFile");
        const QString missing = QStringLiteral(LOMARIS_APP_CHM ".missing");
        QTest::newRow("options, no file") << 129 << missing;
        QTest::newRow("date picker, no file") << 130 << missing;
        QTest::newRow("About box, no file") << 100 << missing;
        // The context help file maps no context to a page.
        QTest::newRow("options, a file without the page") << 129 << LOMARIS_README_CHM;
    }

    void withoutTheHelpFileF1SaysItFailed() {
        QFETCH(int, templateId);
        QFETCH(QString, helpFile);
        platform::SetApplicationHelpFile(helpFile);
        MessageBoxRecorder boxes;
        bool viewer = true;
        QWidget* owner = nullptr;

        ForEachModalDuring([&] { RunDialog(templateId); },
                           [&](QWidget* modal) {
                               viewer = PressF1In(modal) != nullptr;
                               owner = modal;
                           });

        QVERIFY(!viewer);
        QCOMPARE(boxes.Shown().size(), std::size_t{1});
        QCOMPARE(boxes.Shown()[0].text, std::u16string(u"Failed to launch help."));
        QCOMPARE(boxes.Shown()[0].icon, platform::MessageIcon::warning);
        QVERIFY(owner);
        QCOMPARE(boxes.Shown()[0].owner, owner);
    }
};

LOMARIS_WIDGET_TEST_MAIN(ApplicationHelpTest)
#include "application_help_test.moc"
