// The platform's list view: rows with check boxes, and the reports of their state changes
// that the options dialog follows to know which row "Удалить" deletes.
#include <QAccessible>
#include <QScrollBar>
#include <QTest>
#include <memory>

#include "platform/list_view.h"
#include "settings_ui_test_support.h"
#include "widget_test_support.h"

namespace {

using platform::ListView;

struct Report {
    int row;
    std::uint32_t state;
    std::uint32_t changed;
};

// "3:SF/s": row 3 is now selected and focused (C: checked, -: none); its state changed
// (d: its data, t: its text).
QString Describe(const Report& report) {
    QString state;
    if (report.state & platform::kItemSelected) state += 'S';
    if (report.state & platform::kItemFocused) state += 'F';
    if (report.state & platform::kItemChecked) state += 'C';
    QString changed;
    if (report.changed & platform::kItemChangedState) changed += 's';
    if (report.changed & platform::kItemChangedData) changed += 'd';
    if (report.changed & platform::kItemChangedText) changed += 't';
    return QStringLiteral("%1:%2/%3").arg(report.row).arg(state.isEmpty() ? "-" : state, changed);
}

QString Describe(const std::vector<Report>& reports) {
    QStringList parts;
    for (const Report& report : reports) parts << Describe(report);
    return parts.join("; ");
}

// For each row its last report, in the order of those last reports: where a sequence of
// reports leaves a listener.
std::vector<Report> LastPerRow(const std::vector<Report>& reports) {
    std::vector<Report> last;
    for (const Report& report : reports) {
        std::erase_if(last, [&](const Report& r) { return r.row == report.row; });
        last.push_back(report);
    }
    return last;
}

enum class Action {
    clickRow,
    pressUp,
    pressSpace,
    clickCheckBox,
    selectAndFocus,
    check,
    setData,
    deleteRow,
};

class ListFixture {
public:
    ListFixture() {
        window.resize(300, 300);
        list = new ListView(&window);
        list->setGeometry(10, 10, 200, 200);
        for (const char16_t* text :
             {u"воскресенье", u"1 января", u"8 марта", u"9 мая", u"8 марта"}) {
            list->InsertItem(list->GetItemCount(), text);
        }
        QObject::connect(list, &ListView::ItemChanged,
                         [this](int row, std::uint32_t state, std::uint32_t changed) {
                             reports.push_back({row, state, changed});
                         });
        window.show();
        list->setFocus();
    }

    QWidget window;
    ListView* list = nullptr;
    std::vector<Report> reports;
};

}  // namespace

class ListViewTest : public QObject {
    Q_OBJECT

private slots:
    void reportsStateChanges_data() {
        QTest::addColumn<int>("startRow");  // selected and focused by a click first; -1: none
        QTest::addColumn<Action>("action");
        QTest::addColumn<int>("row");
        // User actions pass through several states on the way; what counts is where the
        // reports leave each row, and that the row losing the selection comes first.
        QTest::addColumn<bool>("onlyLastPerRow");
        QTest::addColumn<QString>("reports");

        QTest::newRow("click on a row") << -1 << Action::clickRow << 2 << true << "2:SF/s";
        // The row that loses comes first even when it lies below the one that gains.
        QTest::newRow("click on a row above")
            << 3 << Action::clickRow << 1 << true << "3:-/s; 1:SF/s";
        QTest::newRow("click on a row below")
            << 1 << Action::clickRow << 3 << true << "1:-/s; 3:SF/s";
        QTest::newRow("arrow key up") << 3 << Action::pressUp << 0 << true << "3:-/s; 2:SF/s";
        QTest::newRow("space ticks the focused row")
            << 1 << Action::pressSpace << 0 << false << "1:SFC/s";
        QTest::newRow("click on another row's check box leaves the selection")
            << 1 << Action::clickCheckBox << 3 << false << "3:C/s";
        QTest::newRow("program selects and focuses: one report each")
            << 3 << Action::selectAndFocus << 1 << false << "3:-/s; 1:SF/s";
        QTest::newRow("program ticks a row that has neither")
            << 1 << Action::check << 4 << false << "4:C/s";
        QTest::newRow("row data") << 1 << Action::setData << 2 << false << "2:-/d";
        QTest::newRow("deleting the focused row gives up its state first")
            << 1 << Action::deleteRow << 1 << false << "1:-/s";
        QTest::newRow("deleting another row reports nothing")
            << 1 << Action::deleteRow << 3 << false << "";
    }

    void reportsStateChanges() {
        QFETCH(int, startRow);
        QFETCH(Action, action);
        QFETCH(int, row);
        QFETCH(bool, onlyLastPerRow);
        ListFixture f;
        if (startRow >= 0) ClickRow(f.list, startRow);
        f.reports.clear();

        switch (action) {
            case Action::clickRow: ClickRow(f.list, row); break;
            case Action::pressUp: QTest::keyClick(f.list, Qt::Key_Up); break;
            case Action::pressSpace: QTest::keyClick(f.list, Qt::Key_Space); break;
            case Action::clickCheckBox: ClickCheckBox(f.list, row); break;
            case Action::selectAndFocus:
                QVERIFY(f.list->SetItemState(row, platform::kItemSelected | platform::kItemFocused,
                                             platform::kItemSelected | platform::kItemFocused));
                break;
            case Action::check: QVERIFY(f.list->SetCheck(row, true)); break;
            case Action::setData: QVERIFY(f.list->SetItemData(row, 0x00030008)); break;
            case Action::deleteRow: QVERIFY(f.list->DeleteItem(row)); break;
        }

        QTEST(Describe(onlyLastPerRow ? LastPerRow(f.reports) : f.reports), "reports");
        // Every report told the truth about where the row ended up.
        for (const Report& report : LastPerRow(f.reports)) {
            if (report.row < f.list->GetItemCount() && action != Action::deleteRow) {
                QCOMPARE(report.state, f.list->GetItemState(report.row));
            }
        }
    }

    void deletingLeavesNoRowFocused() {
        ListFixture f;
        ClickRow(f.list, 2);
        QVERIFY(f.list->DeleteItem(2));
        QCOMPARE(f.list->GetItemCount(), 4);
        QCOMPARE(f.list->GetItemText(2), std::u16string(u"9 мая"));
        for (int row = 0; row < f.list->GetItemCount(); ++row) {
            QCOMPARE(f.list->GetItemState(row) & (platform::kItemSelected | platform::kItemFocused),
                     0u);
        }
        QVERIFY(!f.list->DeleteItem(4));
        QVERIFY(!f.list->DeleteItem(-1));
    }

    // Rows inserted above the selected one move it down without a report; the next change
    // is reported for the row where it is now.
    void insertedRowsShiftTheReportedRows() {
        ListFixture f;
        ClickRow(f.list, 2);
        f.reports.clear();
        QCOMPARE(f.list->InsertItem(0, u"новая"), 0);
        QCOMPARE(f.list->InsertItem(99, u"в конец"), 6);
        QVERIFY(f.reports.empty());
        QCOMPARE(f.list->GetItemState(0), 0u);
        QCOMPARE(f.list->GetItemState(3),
                 std::uint32_t{platform::kItemSelected | platform::kItemFocused});

        ClickRow(f.list, 0);
        QCOMPARE(Describe(LastPerRow(f.reports)), QStringLiteral("3:-/s; 0:SF/s"));
    }

    // A screen reader meets a list of check boxes called by their texts, each saying
    // whether it is ticked, the one the list is on focused while the list has the focus;
    // pressing one ticks or unticks it, as Space does, and is reported like it.
    void screenReadersMeetAListOfCheckBoxes() {
        ListFixture f;
        f.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        f.list->setFocus();
        f.list->SetCheck(1, true);
        ClickRow(f.list, 3);
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(f.list);
        QVERIFY(list);
        QCOMPARE(list->role(), QAccessible::List);
        QCOMPARE(list->childCount(), 5);
        QStringList rows;
        for (int row = 0; row < list->childCount(); ++row) {
            QAccessibleInterface* item = list->child(row);
            QCOMPARE(item->role(), QAccessible::CheckBox);
            QCOMPARE(item->parent(), list);
            QCOMPARE(list->indexOfChild(item), row);
            const QAccessible::State state = item->state();
            QVERIFY(state.checkable);
            rows << QStringLiteral("%1%2%3%4")
                        .arg(item->text(QAccessible::Name), state.checked ? "+" : "-",
                             state.selected ? "S" : "", state.focused ? "F" : "");
        }
        QCOMPARE(rows, (QStringList{"воскресенье-", "1 января+", "8 марта-", "9 мая-SF", "8 марта-"}));
        QCOMPARE(list->focusChild(), list->child(3));

        f.reports.clear();
        QAccessibleActionInterface* toggle = list->child(0)->actionInterface();
        QVERIFY(toggle);
        toggle->doAction(QAccessibleActionInterface::toggleAction());
        QVERIFY(list->child(0)->state().checked);
        QCOMPARE(Describe(f.reports), QStringLiteral("0:C/s"));

        // A row deleted is gone from the list as a screen reader reads it.
        QVERIFY(f.list->DeleteItem(1));
        QCOMPARE(list->childCount(), 4);
        QCOMPARE(list->child(1)->text(QAccessible::Name), QStringLiteral("8 марта"));
    }

    void findItem_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("found");
        QTest::newRow("whole text") << "9 мая" << -1 << 3;
        QTest::newRow("letter case ignored") << "8 МАРТА" << -1 << 2;
        QTest::newRow("searches after the start") << "8 марта" << 2 << 4;
        QTest::newRow("wraps round to the top") << "8 марта" << 4 << 2;
        QTest::newRow("a weekday row too") << "Воскресенье" << 0 << 0;
        QTest::newRow("part of a text") << "8 мар" << -1 << -1;
        QTest::newRow("longer than a text") << "9 мая 2024" << -1 << -1;
        QTest::newRow("absent") << "31 декабря" << -1 << -1;
    }

    void findItem() {
        QFETCH(QString, text);
        QFETCH(int, start);
        ListFixture f;
        QTEST(f.list->FindItem(text.toStdU16String(), start), "found");
    }

    // The width is known before the list is first shown, rows and scroll bar included.
    void aColumnOfTheClientWidthNeedsNoHorizontalScrollBar_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("verticalScrollBar");
        QTest::newRow("rows fit") << 3 << false;
        QTest::newRow("rows overflow") << 40 << true;
    }

    void aColumnOfTheClientWidthNeedsNoHorizontalScrollBar() {
        QFETCH(int, rows);
        QFETCH(bool, verticalScrollBar);
        QWidget window;
        auto* list = new ListView(&window);
        list->setGeometry(10, 10, 150, 200);
        for (int i = 0; i < rows; ++i)
            list->InsertItem(i, u"очень длинный текст строки, шире списка");

        list->SetColumnWidth(list->ClientWidth());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QCOMPARE(list->verticalScrollBar()->isVisible(), verticalScrollBar);
        QVERIFY(!list->horizontalScrollBar()->isVisible());
        QCOMPARE(list->GetColumnWidth(), list->viewport()->width());
    }
};

LOMARIS_WIDGET_TEST_MAIN(ListViewTest)
#include "list_view_test.moc"
