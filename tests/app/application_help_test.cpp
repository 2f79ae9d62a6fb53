// F1 in the options dialog, the date picker, the About box and the calendar view: the
// application's own help file, the real compiled one of the run folder, opens in a viewer at
// the window's page, or at the part of it about the control; without it the program says
// "Failed to launch help.".
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <filesystem>
#include <memory>

#include "app/about_dlg.h"
#include "app/best_dates_dlg.h"
#include "app/calendar_dlg.h"
#include "app/leave_app.h"
#include "app/leave_calendar_window.h"
#include "app/options_dlg.h"
#include "formats/settings_file.h"
#include "platform/application_help.h"
#include "platform/help_viewer.h"
#include "res/control_ids.h"
#include "widget_test_support.h"

namespace {

using platform::HelpViewer;

// Runs the dialog of that template and returns only when it has closed. The dialog is a temporary,
// so by then it is destroyed along with its children, a help viewer among them.
void RunDialog(int templateId) {
    switch (templateId) {
        case ids::about::kDialog: CAboutDlg().DoModal(); break;
        case ids::options::kDialog: COptionsDlg().DoModal(); break;
        case ids::date_picker::kDialog: CCalendarDlg().DoModal(); break;
        default: QFAIL("no such window");
    }
}

// Presses F1 as the user would and returns the help viewer found under the window, or nullptr if
// the window never became active or has no viewer. A viewer left from an earlier F1 is found as
// well, so a result that is not null does not by itself prove that this key press opened it.
HelpViewer* PressF1In(QWidget* dialog) {
    // F1 belongs to the active window.
    if (!QTest::qWaitForWindowActive(dialog)) return nullptr;
    QWidget* focus = QApplication::focusWidget();
    // The key goes to the focused control, which lets the help depend on the control. With no
    // focus, or with the focus in some other window, the window itself gets the key.
    QTest::keyClick(focus && dialog->isAncestorOf(focus) ? focus : dialog, Qt::Key_F1);
    return dialog->findChild<HelpViewer*>();
}

// Clicks the link whose text is `text` in the viewer's page.
void ClickLink(HelpViewer* viewer, const QString& text) {
    QTextBrowser* browser = viewer->Browser();
    // This finds the first occurrence, ignoring case, so the text has to occur in the link before
    // it occurs anywhere else on the page. A failure here returns from this function only; the
    // caller notices it by the page that did not change.
    const QTextCursor found = browser->document()->find(text);
    QVERIFY2(!found.isNull(), qPrintable(text));
    QTextCursor middle(browser->document());
    // The middle of the text is surely inside the link, while its ends lie on the border: a match
    // from 100 to 109 gives position 104.
    middle.setPosition((found.selectionStart() + found.selectionEnd()) / 2);
    const QPoint at = browser->cursorRect(middle).center();
    // cursorRect answers in the viewport's coordinates, so the click goes to the viewport and not
    // to the browser around it. Nothing is scrolled first: the link has to be in the part of the
    // page that is showing.
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, at);
}

}  // namespace

// The path of the help file is one setting for the whole program and outlives a test, so each test
// sets it before it presses F1 and none relies on what the one before it left.
class ApplicationHelpTest : public QObject {
    Q_OBJECT

private:
    // Lives from initTestCase to cleanupTestCase; the settings file in it serves every test.
    std::unique_ptr<ScratchFolder> m_folder;
    // Selects compiled HTML Help, as the program does when it starts.
    std::unique_ptr<CLeaveApp> m_app;

private slots:
    void initTestCase() {
        // Comes before any window is opened, since the kind of help is chosen by making this
        // object.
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
        // With no path set, the name comes from the executable: /run/help_test would give
        // /run/help_test.CHM.
        platform::SetApplicationHelpFile(QString());
        QCOMPARE(platform::ApplicationHelpFile(),
                 QCoreApplication::applicationFilePath() + QStringLiteral(".CHM"));
    }

    void f1OpensTheWindowsPage_data() {
        QTest::addColumn<int>("templateId");
        QTest::addColumn<QString>("page");
        // The heading is the title of the page's document; the viewer's window title is the same
        // for all pages and is checked apart.
        QTest::addColumn<QString>("heading");
        QTest::newRow("options, context 131,201") << ids::options::kDialog << "/options.htm"
                                                  << "Настройки";
        QTest::newRow("date picker, context 131,202")
            << ids::date_picker::kDialog << "/calendar.htm"
            << "Выбор даты";
        QTest::newRow("About box, context 131,172") << ids::about::kDialog << "/about.htm"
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
                // The checks in this function return from it alone when they fail. The counter,
                // compared after the dialog has closed, shows that a viewer was really found.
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
                // Counted over all the descendants of the dialog, so a second viewer would be seen
                // even if the first one was still returned.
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
            [&] { RunDialog(ids::options::kDialog); },
            [&](QWidget* modal) {
                HelpViewer* viewer = PressF1In(modal);
                QVERIFY(viewer);
                // The options page leads to the date picker's page, and that one to the contents;
                // the viewer stays the same and only its page changes.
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

    // Esc in the viewer closes the viewer alone; the window it explains stays.
    void escClosesTheViewer() {
        platform::SetApplicationHelpFile(QStringLiteral(LOMARIS_APP_CHM));
        ForEachModalDuring([&] { RunDialog(ids::options::kDialog); },
                           [&](QWidget* modal) {
                               // A QPointer turns null when the viewer is deleted, so it can still
                               // be examined after the close.
                               QPointer<HelpViewer> viewer = PressF1In(modal);
                               QVERIFY(viewer);
                               viewer->activateWindow();
                               // Esc has to reach the viewer while it is the active window, as it
                               // would for a user reading the page.
                               QVERIFY(QTest::qWaitForWindowActive(viewer));
                               QTest::keyClick(viewer->Browser(), Qt::Key_Escape);
                               // Either outcome counts as closed, deleted or merely hidden. The
                               // null test comes first, as it guards the call after it.
                               QTRY_VERIFY(!viewer || !viewer->isVisible());
                               QVERIFY(modal->isVisible());
                           });
    }

    // F1 on the production calendar's controls opens the options page scrolled to the part
    // about them; on the other controls, at its top.
    void f1OnTheProductionCalendarOpensItsPart_data() {
        QTest::addColumn<int>("control");
        // The part is the anchor within the page; an empty one means that the page is shown from
        // its top.
        QTest::addColumn<QString>("part");
        QTest::newRow("the switch, 1020")
            << ids::options::kCheckProductionCalendar << "production-calendar";
        QTest::newRow("Производственный календарь..., 1022")
            << ids::options::kButtonImportCalendar << "production-calendar";
        QTest::newRow("the list, 1017") << ids::options::kListDays << "";
        QTest::newRow("the days off box, 1019") << ids::options::kCheckIncludeDaysOff << "";
    }

    void f1OnTheProductionCalendarOpensItsPart() {
        QFETCH(int, control);
        QFETCH(QString, part);
        platform::SetApplicationHelpFile(QStringLiteral(LOMARIS_APP_CHM));
        MessageBoxRecorder boxes;
        int viewers = 0;
        ForEachModalDuring(
            [&] { RunDialog(ids::options::kDialog); },
            [&](QWidget* modal) {
                auto* options = qobject_cast<platform::Dialog*>(modal);
                QVERIFY(options);
                QVERIFY(QTest::qWaitForWindowActive(options));
                // The focus decides which part opens, because PressF1In sends the key to the
                // focused control. It is set after the window has become active, so that the
                // activation cannot move it again.
                options->Control(control)->setFocus();
                HelpViewer* viewer = PressF1In(options);
                QVERIFY(viewer);
                ++viewers;
                QCOMPARE(viewer->Page(), QStringLiteral("/options.htm"));
                QCOMPARE(viewer->Part(), part);
                QTextBrowser* browser = viewer->Browser();
                QTRY_VERIFY(browser->isVisible());
                // The scroll position and the text's coordinates are right only after the page has
                // been laid out, so pending events are handled before anything is measured.
                QApplication::processEvents();
                // Case matters here: the heading begins with a capital letter, and a mention in
                // lower case in the running text must not be taken for it.
                const QTextCursor heading = browser->document()->find(
                    QStringLiteral("Производственный календарь"), 0, QTextDocument::FindCaseSensitively);
                QVERIFY(!heading.isNull());
                // Measured from the top of the visible area: 0 is its upper edge, and a negative
                // value means that the heading has been scrolled out above it.
                const int top = browser->cursorRect(heading).top();
                if (part.isEmpty()) {
                    QCOMPARE(browser->verticalScrollBar()->value(), 0);
                    QVERIFY(top > 0);
                } else {
                    // The part's heading at the top of the page shown.
                    QVERIFY(browser->verticalScrollBar()->value() > 0);
                    // The upper quarter is allowed rather than exactly 0, which leaves room for
                    // margins: in a viewport 400 pixels high, 0 to 99 pass.
                    QVERIFY2(top >= 0 && top < browser->viewport()->height() / 4,
                             qPrintable(QString::number(top)));
                }
                viewer->close();
            });
        QCOMPARE(viewers, 1);
        QVERIFY(boxes.Shown().empty());
    }

    // F1 in the calendar view opens the page about it, which leads on to the options page's
    // part about the production calendar.
    void f1InTheCalendarViewOpensItsPage() {
        platform::SetApplicationHelpFile(QStringLiteral(LOMARIS_APP_CHM));
        MessageBoxRecorder boxes;
        auto dlg = OpenMainWindow();
        QVERIFY(dlg);
        QTest::mouseClick(dlg->ControlAs<QAbstractButton>(ids::main_window::kButtonCalendar),
                          Qt::LeftButton);
        // The calendar view is not modal, so it is looked up among the main window's children and
        // worked directly, without ForEachModalDuring.
        auto* window = dlg->findChild<CLeaveCalendarWnd*>();
        QVERIFY(window);
        // A window the active one owns counts as active too: wait for this one itself.
        QTRY_COMPARE(QApplication::activeWindow(), window);
        HelpViewer* viewer = PressF1In(window);
        QVERIFY(viewer);
        QCOMPARE(viewer->parentWidget(), window);
        QCOMPARE(viewer->Page(), QStringLiteral("/leave_calendar.htm"));
        QCOMPARE(viewer->Browser()->documentTitle(), QStringLiteral("Календарь отпуска"));
        const QString text = viewer->Browser()->toPlainText();
        for (const char* key : {"Shift+F10", "Page Up", "Home", "Shift+Enter", "Ctrl+C", "Esc"})
            QVERIFY2(text.contains(QString::fromLatin1(key)), key);
        ClickLink(viewer, QStringLiteral("производственный календарь"));
        // The link names a page and a part of it, and the viewer reports them separately.
        QCOMPARE(viewer->Page(), QStringLiteral("/options.htm"));
        QCOMPARE(viewer->Part(), QStringLiteral("production-calendar"));
        viewer->close();
        QVERIFY(boxes.Shown().empty());

        // Without the help file the failure is said over the calendar window.
        platform::SetApplicationHelpFile(QStringLiteral(LOMARIS_APP_CHM ".missing"));
        // The viewer closed above may still exist as a child of the window, and PressF1In would
        // then return it. So either nothing is found or just that one; a second viewer would mean
        // that one was opened without a help file.
        QVERIFY(!PressF1In(window) || window->findChildren<HelpViewer*>().size() == 1);
        // The recorder was empty a moment ago, so this single box comes from the last F1.
        QCOMPARE(boxes.Shown().size(), std::size_t{1});
        QCOMPARE(boxes.Shown()[0].text, std::u16string(u"Failed to launch help."));
        QCOMPARE(boxes.Shown()[0].owner, window);
    }

    // F1 in "Лучшие даты" opens its page, over the dialog, which leads back to the calendar
    // view's page.
    void f1InTheBestDatesDialogOpensItsPage() {
        platform::SetApplicationHelpFile(QStringLiteral(LOMARIS_APP_CHM));
        MessageBoxRecorder boxes;
        auto dlg = OpenMainWindow();
        QVERIFY(dlg);
        QTest::mouseClick(dlg->ControlAs<QAbstractButton>(1025), Qt::LeftButton);
        auto* window = dlg->findChild<CLeaveCalendarWnd*>();
        QVERIFY(window);
        int viewers = 0;
        // OpenBestDates does not return while its dialog is open, so the work is done in the
        // second function, and the count returned shows that exactly one dialog came up.
        const int dialogs = ForEachModalDuring([&] { window->OpenBestDates(); }, [&](QWidget* modal) {
            QVERIFY(qobject_cast<BestDatesDialog*>(modal));
            // PressF1In's own wait is satisfied by a window that the active one owns, so the
            // dialog itself is waited for first.
            QTRY_COMPARE(QApplication::activeWindow(), modal);
            HelpViewer* viewer = PressF1In(modal);
            QVERIFY(viewer);
            ++viewers;
            QCOMPARE(viewer->Page(), QStringLiteral("/best_dates.htm"));
            QCOMPARE(viewer->Browser()->documentTitle(), QStringLiteral("Лучшие даты"));
            const QString text = viewer->Browser()->toPlainText();
            // The words are partly Cyrillic and have to be read as UTF-8.
            for (const char* words : {"дней отдыха", "14, 7, 7", "статья 125", "Enter", "Esc"})
                QVERIFY2(text.contains(QString::fromUtf8(words)), words);
            ClickLink(viewer, QStringLiteral("Календарь отпуска"));
            QCOMPARE(viewer->Page(), QStringLiteral("/leave_calendar.htm"));
            viewer->close();
        });
        QCOMPARE(dialogs, 1);
        QCOMPARE(viewers, 1);
        QVERIFY(boxes.Shown().empty());
    }

    void withoutTheHelpFileF1SaysItFailed_data() {
        QTest::addColumn<int>("templateId");
        QTest::addColumn<QString>("helpFile");
        // The literal is joined to the real path, which gives a name in the same folder at which
        // no file is expected.
        const QString missing = QStringLiteral(LOMARIS_APP_CHM ".missing");
        QTest::newRow("options, no file") << ids::options::kDialog << missing;
        QTest::newRow("date picker, no file") << ids::date_picker::kDialog << missing;
        QTest::newRow("About box, no file") << ids::about::kDialog << missing;
        // The context help file maps no context to a page.
        QTest::newRow("options, a file without the page")
            << ids::options::kDialog << LOMARIS_README_CHM;
    }

    void withoutTheHelpFileF1SaysItFailed() {
        QFETCH(int, templateId);
        QFETCH(QString, helpFile);
        platform::SetApplicationHelpFile(helpFile);
        MessageBoxRecorder boxes;
        // Starts as true, so that the check below fails if no dialog ever opened; with false the
        // test would pass without having pressed F1.
        bool viewer = true;
        QWidget* owner = nullptr;

        ForEachModalDuring([&] { RunDialog(templateId); },
                           [&](QWidget* modal) {
                               viewer = PressF1In(modal) != nullptr;
                               // Kept for its address, to be compared with the owner of the
                               // message box: the dialog itself is destroyed when RunDialog
                               // returns.
                               owner = modal;
                           });

        QVERIFY(!viewer);
        // Exactly one box: the failure is said once, and nothing else is reported along with it.
        QCOMPARE(boxes.Shown().size(), std::size_t{1});
        QCOMPARE(boxes.Shown()[0].text, std::u16string(u"Failed to launch help."));
        QCOMPARE(boxes.Shown()[0].icon, platform::MessageIcon::warning);
        QVERIFY(owner);
        QCOMPARE(boxes.Shown()[0].owner, owner);
    }
};

LOMARIS_WIDGET_TEST_MAIN(ApplicationHelpTest)
#include "application_help_test.moc"
