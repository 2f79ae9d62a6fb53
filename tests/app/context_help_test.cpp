// The main window's context help, driven with the keyboard and the mouse: the pop-ups show
// the texts of the real compiled "readme.chm" (copied into a scratch current folder) under
// the centre of the control they explain.
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QWhatsThis>
#include <filesystem>
#include <memory>

#include "app/context_help.h"
#include "app/help_topics.h"
#include "app/leave_dlg.h"
#include "formats/settings_file.h"
#include "platform/data_exchange.h"
#include "platform/dialog.h"
#include "platform/help_popup_window.h"
#include "res/control_ids.h"
#include "widget_test_support.h"

namespace {

using platform::TextPopupWindow;

using namespace ids::main_window;

// The centre of the control on the screen, halves rounded down as the pop-up wants them.
QPoint CentreOf(const QWidget* control) {
    // Integer division does the rounding: a control 75 by 23 pixels has its centre at (37, 11)
    // from its own corner. QRect::center() would differ for even sizes, giving 37 for a width of
    // 76 where this gives 38.
    return control->mapToGlobal(QPoint(control->width() / 2, control->height() / 2));
}

// The same point as CentreOf(), left in the control's own coordinates because Click() does the
// mapping to the window itself.
QPoint LocalCentre(const QWidget* control) {
    return QPoint(control->width() / 2, control->height() / 2);
}

// Clicks go to the window, as the desktop's do: a pop-up that is open takes them, and a
// right click becomes a request for a context menu.
void Click(QWidget* target, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    // For a target that is itself a window, such as the pop-up or the dialog, window() returns the
    // target and mapTo() leaves the point as it is. The window handle exists only once the window
    // has been created, so the target must be showing.
    QWidget* window = target->window();
    QTest::mouseClick(window->windowHandle(), button, {}, target->mapTo(window, at));
}

void RightClick(QWidget* target, QPoint at) {
    Click(target, at, Qt::RightButton);
}

// The key goes to whichever widget holds the focus after setFocus(), because a control may pass
// the focus on to a proxy. The window has to be active, or focusWidget() is null.
void PressF1On(QWidget* control) {
    control->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
}

// Separators are left out so that a list can be compared with the choices alone. The texts are the
// raw action texts, with any mnemonic mark or shortcut they contain.
QStringList ItemTexts(const QMenu* menu) {
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator()) texts << action->text();
    }
    return texts;
}

// Clicks the first item whose text matches exactly, at the centre of its rectangle in the menu. It
// returns straight after the click, which may already have closed the menu. With no match, QFAIL
// records the failure and leaves this function only: the caller goes on with the menu still open.
void Choose(QMenu* menu, const QString& text, Qt::MouseButton button = Qt::LeftButton) {
    for (QAction* action : menu->actions()) {
        if (action->text() == text) {
            QTest::mouseClick(menu, button, {}, menu->actionGeometry(action).center());
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no item \"%1\"").arg(text)));
}

}  // namespace

// QTest runs init() and cleanup() around every test function and every data row, so each row gets
// its own scratch folder, and each test opens its own window as a local that is gone before
// cleanup() runs. A slot ending in _data fills the table for the slot of the same name, which
// reads one row with QFETCH.
class ContextHelpTest : public QObject {
    Q_OBJECT

private:
    // Set by init() and released by cleanup(), so it is null outside a test.
    std::unique_ptr<ScratchFolder> m_folder;

    // Dereferences m_folder, so it may be called only between init() and cleanup().
    QString HelpFileHere() const { return QDir(m_folder->Path()).filePath("readme.chm"); }

    // Where a control of the window is free of others: the group box's lower right corner,
    // the window's top left margin.
    static QWidget* GroupBox(CLeaveDlg& dlg) { return dlg.findChild<QGroupBox*>(); }
    // The label's text has to match in full, the final colon included.
    static QWidget* StaticText(CLeaveDlg& dlg, const QString& text) {
        for (QLabel* label : dlg.findChildren<QLabel*>()) {
            if (label->text() == text) return label;
        }
        return nullptr;
    }

private slots:
    // The scratch clock stands at Monday 3 June 2024, 10:00, and the dates expected in the last
    // test follow from it. A check that fails here makes QTest skip the test body, while cleanup()
    // still runs.
    void init() {
        m_folder = std::make_unique<ScratchFolder>(
            SYSTEMTIME{.wYear = 2024, .wMonth = 6, .wDay = 3, .wHour = 10});
        QVERIFY(m_folder->IsValid());
        // The settings and the help file are put in place before a test opens the window; tests
        // that need a different help file change it before that point too.
        QVERIFY(WriteSettingsFile(
            std::filesystem::path(m_folder->Path().toStdString()) / kSettingsFileName,
            WeekendsOff()));
        // QFile::copy() does not overwrite, so this also requires that the new folder holds no
        // readme.chm yet. The macro must expand to a string literal for QStringLiteral to accept
        // it.
        QVERIFY(QFile::copy(QStringLiteral(LOMARIS_README_CHM), HelpFileHere()));
    }

    // Runs after a failed check as well, when a test may have returned with its pop-up open.
    // Closing it here keeps the next row from finding it through Current().
    void cleanup() {
        if (TextPopupWindow* popup = TextPopupWindow::Current()) popup->close();
        m_folder.reset();
    }

    // The two numbers name the same topics: the template's help numbers reach the help
    // request, the table serves the context menu.
    void theTemplateAndTheTableGiveEachControlTheSameTopic() {
        auto dlg = OpenMainWindow();
        QVERIFY(dlg);
        int pairs = 0;
        // The table has no stored length: an entry with control number 0 ends it, and the loop
        // counts the entries before that one.
        for (const HelpTopicPair* pair = HelpTopicTable; pair->controlId != 0; ++pair, ++pairs) {
            QWidget* control = dlg->Control(static_cast<int>(pair->controlId));
            QVERIFY2(control, qPrintable(QString::number(pair->controlId)));
            QCOMPARE(platform::HelpContextId(control), pair->topicId);
            // The dialog's number 102 sits in the upper half and the control's number in the
            // lower. For control 1000 that is 0x80000000 + 0x660000 + 0x3E8 = 0x806603E8, or
            // 2154169320. The u suffixes keep the sum unsigned, as it does not fit a signed 32-bit
            // integer.
            QCOMPARE(pair->topicId, 0x80000000u + 102u * 0x10000u + pair->controlId);
        }
        // Eleven is also the number of rows in eachControlExplainsItself_data(), so a control
        // added to the table needs a row there and a new count here.
        QCOMPARE(pairs, 11);
        int withHelp = 0;
        // Looks from the other side, for a child with a help number that the table does not list.
        // Only direct children count, so the inner parts of compound controls cannot raise the
        // number.
        for (const QWidget* child : dlg->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (platform::HelpContextId(child) != 0) ++withHelp;
        }
        QCOMPARE(withHelp, pairs);
    }

    // The first line alone identifies a topic. The test appends a line break to it, so each help
    // text must go on for at least one more line.
    void eachControlExplainsItself_data() {
        QTest::addColumn<int>("control");
        QTest::addColumn<QString>("firstLine");
        QTest::addColumn<bool>("editBox");
        QTest::newRow("1000 first day") << kPickFrom << "Первый день отпуска." << false;
        QTest::newRow("1003 last working day")
            << kPickLastWorkDay << "Последний рабочий день перед отпуском." << false;
        QTest::newRow("1001 last day") << kPickTo << "Последний день отпуска." << false;
        QTest::newRow("1004 first working day")
            << kPickFirstWorkDay << "Первый рабочий день после отпуска." << false;
        QTest::newRow("1002 duration") << kEditDays << "Продолжительность отпуска в днях." << true;
        QTest::newRow("1021 pin") << kButtonFixDays
                                  << "Булавка закрепляет продолжительность отпуска." << false;
        QTest::newRow("1008 settings") << kButtonSettings << "Открывает окно настроек." << false;
        QTest::newRow("1024 notes") << kEditNotes << "Примечания к расчёту." << true;
        QTest::newRow("1020 about")
            << kButtonAbout << "Открывает окно «О программе» с её названием и назначением."
            << false;
        QTest::newRow("2 close") << 2 << "Закрывает программу." << false;
        QTest::newRow("1025 calendar")
            << kButtonCalendar << "Открывает календарь отпуска рядом с главным окном." << false;
    }

    // The calendar's pop-up tells the keyboard's way too, and where its help page is.
    void theCalendarsPopUpTellsTheKeyboardAndItsPage() {
        auto dlg = OpenMainWindow();
        QVERIFY(dlg);
        PressF1On(dlg->Control(kButtonCalendar));
        TextPopupWindow* popup = TextPopupWindow::Current();
        QVERIFY(popup);
        const QString text = popup->Text();
        // The words are kept as plain UTF-8 strings so that the failure message can name the
        // missing one directly.
        for (const char* words : {"Shift", "стрелками", "Enter", "Shift+Enter", "F1"})
            QVERIFY2(text.contains(QString::fromUtf8(words)), words);
        popup->close();
    }

    // F1 and the context menu's "Что это?" show the same text in the same place; edit boxes
    // answer a right click with their own editing menu instead.
    void eachControlExplainsItself() {
        QFETCH(int, control);
        QFETCH(QString, firstLine);
        QFETCH(bool, editBox);
        // Records message boxes for the whole test; the last check demands that neither way of
        // asking for help raised one.
        MessageBoxRecorder boxes;
        auto dlg = OpenMainWindow();
        QVERIFY(dlg);
        QWidget* target = dlg->Control(control);

        PressF1On(target);

        TextPopupWindow* popup = TextPopupWindow::Current();
        QVERIFY(popup);
        const QString text = popup->Text();
        QVERIFY2(text.startsWith(firstLine + u'\n'), qPrintable(text));
        // Kept from the F1 pop-up so that the one opened through the menu can be compared with it
        // below.
        const QRect place = popup->geometry();
        QCOMPARE(place.top(), CentreOf(target).y());
        // Halving an odd width loses half a pixel, hence the tolerance of one. With a centre at
        // 400 and a pop-up 101 wide, a left edge of 350 gives a middle of 400 and a left edge of
        // 349 gives 399; both pass.
        QVERIFY2(qAbs(place.left() + place.width() / 2 - CentreOf(target).x()) <= 1,
                 qPrintable(QStringLiteral("%1 wide at %2").arg(place.width()).arg(place.left())));
        QCOMPARE(popup->font().family(), QStringLiteral("Arial"));
        QCOMPARE(popup->font().pointSize(), 8);
        // A screen reader reads it as a tool tip with its text.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(popup);
        QCOMPARE(accessible->role(), QAccessible::ToolTip);
        QCOMPARE(accessible->text(QAccessible::Name), text);
        // An open pop-up would take the right click that follows, and no menu would appear.
        popup->close();

        QStringList items;
        // The handler works on the menu while it is open and copies the item texts out, since the
        // checks on them come after the menu has closed.
        const int menus = ForEachMenuDuring([&] { RightClick(target, LocalCentre(target)); },
                                            [&](QMenu* menu) {
                                                items = ItemTexts(menu);
                                                if (editBox) return;  // left to the helper's Esc
                                                // The right click was made at the control's centre,
                                                // so this shows that the menu opens at the point
                                                // clicked.
                                                QCOMPARE(menu->pos(), CentreOf(target));
                                                Choose(menu, QStringLiteral("Что это?"));
                                            });
        QCOMPARE(menus, 1);
        if (editBox) {
            QVERIFY2(!items.isEmpty() && !items.contains(QStringLiteral("Что это?")),
                     qPrintable(items.join(u'|')));
            QVERIFY(!TextPopupWindow::Current());
        } else {
            QCOMPARE(items, QStringList{QStringLiteral("Что это?")});
            popup = TextPopupWindow::Current();
            QVERIFY(popup);
            QCOMPARE(popup->Text(), text);
            QCOMPARE(popup->geometry(), place);
        }
        QVERIFY(boxes.Shown().empty());
    }

    void partsWithoutHelpOfferNoMenu_data() {
        QTest::addColumn<QString>("part");
        QTest::newRow("static text") << "static text";
        QTest::newRow("group box") << "group box";
        QTest::newRow("the window's margin") << "margin";
    }

    void partsWithoutHelpOfferNoMenu() {
        QFETCH(QString, part);
        auto dlg = OpenMainWindow();
        QVERIFY(dlg);
        QWidget* target = dlg.get();
        // The starting values serve the margin row: the target is the window itself, two pixels in
        // from its top left corner. The other rows replace both.
        QPoint at(2, 2);
        if (part == "static text") {
            target = StaticText(*dlg, QStringLiteral("Продолжительность:"));
            at = QPoint(5, target->height() / 2);
        } else if (part == "group box") {
            target = GroupBox(*dlg);
            at = QPoint(target->width() - 4, target->height() - 4);
        }
        QVERIFY(target);

        // No handler is needed: a menu that did open would still be counted.
        const int menus = ForEachMenuDuring([&] { RightClick(target, at); });

        QCOMPARE(menus, 0);
        QVERIFY(!TextPopupWindow::Current());
    }

    void closingTheMenuWithoutAChoiceShowsNothing_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Esc") << "Esc";
        QTest::newRow("a click beside the menu") << "click beside";
        QTest::newRow("the right button on the item") << "right button";
    }

    void closingTheMenuWithoutAChoiceShowsNothing() {
        QFETCH(QString, how);
        auto dlg = OpenMainWindow();
        QVERIFY(dlg);
        QWidget* target = dlg->Control(kButtonSettings);

        // The watch for modal windows encloses the watch for menus, so it would also catch a
        // settings window opened by a click that fell through the menu to the button.
        const int modals = ForEachModalDuring([&] {
            const int menus = ForEachMenuDuring(
                [&] { RightClick(target, LocalCentre(target)); },
                [&](QMenu* menu) {
                    if (how == "Esc") {
                        QTest::keyClick(menu, Qt::Key_Escape);
                    } else if (how == "click beside") {
                        // The point lies in the window's margin, so the click is sent to the main
                        // window while the menu is open, as a user's click beside it would be.
                        Click(dlg.get(), QPoint(2, 2));
                    } else {
                        Choose(menu, QStringLiteral("Что это?"), Qt::RightButton);
                        QVERIFY(menu->isVisible());  // still open; the helper closes it
                    }
                });
            QCOMPARE(menus, 1);
        });

        QCOMPARE(modals, 0);
        QVERIFY(!TextPopupWindow::Current());
        QVERIFY(dlg->isVisible());
    }

    // From the keyboard the menu has no point to go to: it opens in the screen's corner,
    // and the pop-up still goes under the control.
    void theMenuKeyOpensTheMenuInTheScreensCorner() {
        auto dlg = OpenMainWindow();
        QVERIFY(dlg);
        QWidget* target = dlg->Control(kPickTo);
        target->setFocus();
        // Focus may arrive only after the window has been activated through the event loop, so the
        // check is repeated until it holds or times out.
        QTRY_VERIFY(target->hasFocus());
        QPoint menuAt;
        const int menus = ForEachMenuDuring(
            [&] {
                // The event carries a position inside the control, (5, 5), but its reason is
                // Keyboard. The menu must follow the reason and disregard the position.
                QContextMenuEvent fromKeyboard(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                               target->mapToGlobal(QPoint(5, 5)));
                QApplication::sendEvent(target, &fromKeyboard);
            },
            [&](QMenu* menu) {
                menuAt = menu->pos();
                Choose(menu, QStringLiteral("Что это?"));
            });
        QCOMPARE(menus, 1);
        // At the corner, give or take the style's margin around menus.
        const QRect corner(target->screen()->availableGeometry().topLeft(), QSize(8, 8));
        // An 8 by 8 rectangle contains offsets 0 to 7, so a menu up to seven pixels right of and
        // below the corner passes. The available area is used, which excludes desktop panels.
        QVERIFY2(corner.contains(menuAt),
                 qPrintable(QStringLiteral("%1,%2").arg(menuAt.x()).arg(menuAt.y())));
        TextPopupWindow* popup = TextPopupWindow::Current();
        QVERIFY(popup);
        QVERIFY(popup->Text().startsWith(QStringLiteral("Последний день отпуска.")));
        QCOMPARE(popup->geometry().top(), CentreOf(target).y());
    }

    // Shift+F10 asks for a menu as the context-menu key does: the help menu on a picker,
    // with its first item marked, the box's own editing menu on the duration.
    void shiftF10OpensTheMenuAsTheMenuKeyDoes_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("helpMenu");
        QTest::newRow("a picker") << kPickTo << true;
        QTest::newRow("the duration box") << kEditDays << false;
    }

    void shiftF10OpensTheMenuAsTheMenuKeyDoes() {
        QFETCH(int, id);
        QFETCH(bool, helpMenu);
        auto dlg = OpenMainWindow();
        QVERIFY(dlg);
        QWidget* target = dlg->Control(id);
        target->setFocus();
        QTRY_VERIFY(target->hasFocus());
        QStringList items;
        // Shared by both branches: the help menu has to be handled while the key press is still
        // being processed, but the box's own menu can be looked up afterwards.
        const auto pressShiftF10 = [&] { QTest::keyClick(target, Qt::Key_F10, Qt::ShiftModifier); };
        if (helpMenu) {
            const int menus = ForEachMenuDuring(pressShiftF10, [&](QMenu* menu) {
                items = ItemTexts(menu);
                // Opened from the keyboard: its first item marked, which a screen reader
                // then reads.
                QTRY_VERIFY(menu->activeAction() == menu->actions().value(0));
                Choose(menu, QStringLiteral("Что это?"));
            });
            QCOMPARE(menus, 1);
            QVERIFY(TextPopupWindow::Current());
        } else {
            // The box's own menu does not wait for a choice.
            pressShiftF10();
            QMenu* menu = nullptr;
            // The assignment inside the condition is repeated until a menu is the active pop-up;
            // the cast gives null while there is none or it is something else. The outer
            // parentheses mark the assignment as intended.
            QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
            // The texts are copied before Esc is sent, because the menu may not outlive its
            // closing.
            items = ItemTexts(menu);
            QTest::keyClick(menu, Qt::Key_Escape);
            QVERIFY(!items.isEmpty());
        }
        QCOMPARE(items.contains(QStringLiteral("Что это?")), helpMenu);
    }

    // The part column holds either a control's number written as text or a word for a part that is
    // looked up in another way.
    void whatsThisModeExplainsTheControlClicked_data() {
        QTest::addColumn<QString>("part");
        QTest::addColumn<QString>("firstLine");  // empty: nothing shown
        QTest::newRow("picker 1001") << QString::number(kPickTo) << "Последний день отпуска.";
        QTest::newRow("Настройки, which does not open")
            << QString::number(kButtonSettings) << "Открывает окно настроек.";
        QTest::newRow("static text") << "static text" << QString();
        QTest::newRow("group box") << "group box" << QString();
    }

    void whatsThisModeExplainsTheControlClicked() {
        QFETCH(QString, part);
        QFETCH(QString, firstLine);
        auto dlg = OpenMainWindow();
        QVERIFY(dlg);
        // toInt() gives 0 for the word rows, so the lookup may find nothing. The next line allows
        // for that, and the branches below then set the target and the point.
        QWidget* target = dlg->Control(part.toInt());
        QPoint at = target ? LocalCentre(target) : QPoint();
        if (part == "static text") {
            target = StaticText(*dlg, QStringLiteral("С (включительно):"));
            at = QPoint(5, target->height() / 2);
        } else if (part == "group box") {
            target = GroupBox(*dlg);
            at = QPoint(target->width() - 4, target->height() - 4);
        }
        QVERIFY(target);

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1, Qt::ShiftModifier);
        QVERIFY(QWhatsThis::inWhatsThisMode());
        // One click must both explain the control and end the mode. Counting modal windows shows
        // that the settings button was not pressed by it.
        const int modals = ForEachModalDuring([&] { Click(target, at); });

        QCOMPARE(modals, 0);
        QVERIFY(!QWhatsThis::inWhatsThisMode());
        TextPopupWindow* popup = TextPopupWindow::Current();
        if (firstLine.isEmpty()) {
            QVERIFY(!popup);
        } else {
            QVERIFY(popup);
            QVERIFY2(popup->Text().startsWith(firstLine), qPrintable(popup->Text()));
            QCOMPARE(popup->geometry().top(), CentreOf(target).y());
        }
    }

    // The pop-up takes the key or click that closes it: Esc does not close the window, a
    // digit does not reach the duration box, a click does not press the button beneath.
    void thePopUpClosesOnAKeyOrAClick_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Esc") << "Esc";
        QTest::newRow("a digit") << "digit";
        QTest::newRow("a click on the pop-up") << "click on";
        QTest::newRow("a click on a button beneath") << "click beneath";
    }

    void thePopUpClosesOnAKeyOrAClick() {
        QFETCH(QString, how);
        auto dlg = OpenMainWindow();
        QVERIFY(dlg);
        auto* days = qobject_cast<QLineEdit*>(dlg->Control(kEditDays));
        // The duration box has the focus when the pop-up opens, so a key that slipped past the
        // pop-up would have an edit box to change.
        PressF1On(days);
        TextPopupWindow* popup = TextPopupWindow::Current();
        QVERIFY(popup);

        const int modals = ForEachModalDuring([&] {
            if (how == "Esc") {
                QTest::keyClick(popup, Qt::Key_Escape);
            } else if (how == "digit") {
                QTest::keyClick(popup, Qt::Key_5);
            } else if (how == "click on") {
                Click(popup, QPoint(3, 3));
            } else {
                QWidget* about = dlg->Control(kButtonAbout);
                // The click is sent to the main window, where the button is, and not to the
                // pop-up. The pop-up has to intercept it, or the button's own window would be
                // counted as a modal.
                Click(about, LocalCentre(about));
            }
        });

        QVERIFY(!TextPopupWindow::Current());
        QCOMPARE(modals, 0);
        QVERIFY(dlg->isVisible());
        // The box still shows the duration it opened with; a 5 that got through would have changed
        // it.
        QCOMPARE(days->text(), QStringLiteral("28"));
    }

    void withoutTheFileOrTheTopicNothingIsShown_data() {
        QTest::addColumn<QString>("what");
        QTest::newRow("no help file") << "no file";
        QTest::newRow("a help file that is not compiled help") << "not compiled";
        QTest::newRow("a topic the file lacks") << "no topic";
    }

    // Nothing shows, nothing is said, and the window goes on working.
    void withoutTheFileOrTheTopicNothingIsShown() {
        QFETCH(QString, what);
        MessageBoxRecorder boxes;
        // Only the missing topic row keeps the real help file. The other two remove it, and one of
        // them then writes a plain text file under the same name.
        if (what != "no topic") QVERIFY(QFile::remove(HelpFileHere()));
        if (what == "not compiled") {
            QFile text(HelpFileHere());
            QVERIFY(text.open(QIODevice::WriteOnly));
            // The number is the topic of control 1000, the very one asked for below: 0x80660000 +
            // 1000 = 2154169320. The text names the right topic, yet must not be shown, as the
            // file is not compiled help.
            text.write(".topic 2154169320\r\nНе справка.\r\n");
        }
        auto dlg = OpenMainWindow();
        QVERIFY(dlg);
        QWidget* target = dlg->Control(kPickFrom);

        if (what == "no topic") {
            // The base is the one from the table test, 0x80000000 + 102 * 0x10000, and 999 is not
            // the number of any control tested above. The call is made directly because no key or
            // click on those controls would ask for this topic.
            ShowHelpPopup(0x80660000u + 999u, target);
        } else {
            PressF1On(target);
            ForEachMenuDuring([&] { RightClick(target, LocalCentre(target)); },
                              [](QMenu* menu) { Choose(menu, QStringLiteral("Что это?")); });
        }

        QVERIFY(!TextPopupWindow::Current());
        QVERIFY(boxes.Shown().empty());
        auto* days = qobject_cast<QLineEdit*>(dlg->Control(kEditDays));
        days->setFocus();
        // With everything selected, the typed 5 replaces the old duration and is not added to it.
        days->selectAll();
        QTest::keyClicks(days, "5");
        // Five days counted from Monday 3 June, with both ends included, finish on Friday 7 June,
        // so no weekend falls within them.
        QVERIFY2(platform::ControlText(dlg->Control(kEditNotes))
                     .starts_with(u"Отпуск с 03.06.2024 по 07.06.2024"),
                 "the window recalculates");
    }
};

// QTest finds the tests through the class's meta-object, which is why they must be private slots.
// Because the class is declared in a .cpp file, its generated moc code has to be included after
// it.
LOMARIS_WIDGET_TEST_MAIN(ContextHelpTest)
#include "context_help_test.moc"
