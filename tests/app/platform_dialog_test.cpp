// The platform's dialogs on a small template of their own: dialog units, end codes, the
// event dispatch, check boxes, date pickers, centring and the names assistive technology
// reads.
#include <QAccessible>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTableView>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/data_exchange.h"
#include "platform/date_time_picker.h"
#include "platform/dialog.h"
#include "platform/event_dispatch.h"
#include "platform/month_calendar.h"
#include "widget_test_support.h"

namespace {

using namespace platform;

// Control numbers within the probe template. They must stay distinct from one another, from kIdOK
// and kIdCancel, and from 4711, which theDialogIsBuiltFromItsTemplate looks up as a number no
// control has.
constexpr int kName = 1100, kFlag = 1101, kFailing = 1102, kDay = 1103;

// About the height of the offscreen platform's screen (600 px) in dialog units of a 9 pt font.
constexpr int kScreenUnitsHigh = 320;

// Positions and sizes here are dialog units, and theDialogIsBuiltFromItsTemplate checks the widget
// of every numbered entry against them. The leading static text has no .id, so that loop skips it.
// The default push button matters beyond its look: enterWithNothingTypedIsTheDialogs relies on
// Enter reaching it.
constexpr ControlTemplate kControls[] = {
    {.kind = ControlKind::staticText, .text = u"Имя:", .x = 7, .y = 9, .cx = 30, .cy = 8},
    {.id = kName,
     .kind = ControlKind::editBox,
     .x = 40,
     .y = 7,
     .cx = 80,
     .cy = 12,
     .styles = kTabStop | kBorder},
    {.id = kFlag,
     .kind = ControlKind::checkBox,
     .text = u"Флажок",
     .x = 7,
     .y = 24,
     .cx = 80,
     .cy = 10,
     .styles = kTabStop},
    {.id = kFailing,
     .kind = ControlKind::pushButton,
     .text = u"Сбой",
     .x = 7,
     .y = 40,
     .cx = 50,
     .cy = 14,
     .styles = kTabStop},
    {.id = kDay,
     .kind = ControlKind::datePicker,
     .x = 70,
     .y = 40,
     .cx = 100,
     .cy = 14,
     .styles = kTabStop},
    {.id = kIdOK,
     .kind = ControlKind::defaultPushButton,
     .text = u"ОК",
     .x = 70,
     .y = 60,
     .cx = 50,
     .cy = 14,
     .styles = kTabStop},
    {.id = kIdCancel,
     .kind = ControlKind::pushButton,
     .text = u"Отмена",
     .x = 125,
     .y = 60,
     .cx = 50,
     .cy = 14,
     .styles = kTabStop},
};

// The size 180 x 80 is repeated as literals in theDialogIsBuiltFromItsTemplate, so change both
// together. kModalFrame goes with the fixed frame which that test checks by comparing the minimum
// size with the maximum.
constexpr DialogTemplate kTemplate = {
    .id = 9000,
    .caption = u"Проба",
    .cx = 180,
    .cy = 80,
    .fontName = u"MS Shell Dlg",
    .pointSize = 9,
    .styles = kCaption | kSystemMenu | kModalFrame,
    .controls = kControls,
};

// Controls named in every way a template names them.
constexpr int kLabelled = 1200, kInGroup = 1201, kGivenName = 1202, kUnlabelled = 1203,
              kWrapped = 1204, kButton = 1205;

// The order of the entries is part of the test. The static text stands right before kLabelled and
// the group box right before kInGroup, and those two take their names from them. kUnlabelled
// follows a control that is neither, and must end up with no name; a static text put in front of
// it would break that row.
constexpr ControlTemplate kNamedControls[] = {
    {.kind = ControlKind::staticText, .text = u"Первый день:", .x = 7, .y = 7, .cx = 80, .cy = 8},
    {.id = kLabelled, .kind = ControlKind::datePicker, .x = 7, .y = 17, .cx = 80, .cy = 14,
     .styles = kTabStop},
    {.kind = ControlKind::groupBox, .text = u"Дни", .x = 7, .y = 35, .cx = 90, .cy = 60},
    {.id = kInGroup, .kind = ControlKind::listView, .x = 12, .y = 46, .cx = 80, .cy = 44,
     .styles = kTabStop | kBorder | kNoHeader},
    {.id = kGivenName, .kind = ControlKind::iconCheckButton, .x = 100, .y = 17, .cx = 12, .cy = 12,
     .styles = kTabStop, .name = u"Закрепить"},
    {.id = kUnlabelled, .kind = ControlKind::editBox, .x = 100, .y = 35, .cx = 60, .cy = 12,
     .styles = kTabStop | kBorder},
    {.id = kWrapped, .kind = ControlKind::checkBox,
     .text = u"Очень длинная надпись флажка в несколько строк", .x = 100, .y = 50, .cx = 60,
     .cy = 30, .styles = kTabStop | kMultiLine},
    {.id = kButton, .kind = ControlKind::pushButton, .text = u"Кнопка", .x = 100, .y = 85, .cx = 50,
     .cy = 14, .styles = kTabStop},
};

// A second template, so that the naming cases can be laid out freely without disturbing the
// geometry, tab order and end codes tested on kTemplate. It is used directly with Dialog, as no
// handlers or data exchange are involved.
constexpr DialogTemplate kNamedTemplate = {
    .id = 9001,
    .caption = u"Имена",
    .cx = 170,
    .cy = 105,
    .fontName = u"MS Shell Dlg",
    .pointSize = 9,
    .styles = kCaption | kSystemMenu | kModalFrame,
    .controls = kNamedControls,
};

// Returns a marker when the widget has no accessible interface at all. An empty string would not
// do, because it is the expected result for kUnlabelled, and a missing interface would then pass
// as a control without a label.
QString AccessibleName(QWidget* control) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    return accessible ? accessible->text(QAccessible::Name) : QStringLiteral("<none>");
}

// A picker shown alone, active and focused, with the day part selected.
std::unique_ptr<DateTimePicker> FocusedPicker(QDate date) {
    // The caller owns the picker. It has no parent, so it is a window of its own, and keys sent to
    // it cannot reach a dialog's default button or Esc handling.
    auto picker = std::make_unique<DateTimePicker>();
    picker->setDate(date);
    picker->show();
    picker->activateWindow();
    // Waiting for activation comes before setFocus because a widget has the keyboard focus only
    // while its window is active. On a timeout the result is null, so each caller checks the
    // pointer before using it.
    if (!QTest::qWaitForWindowActive(picker.get())) return nullptr;
    picker->setFocus();
    // Typing, arrow keys and the wheel act on the selected part, so the tests need a known
    // starting part. Callers that want another one select it afterwards.
    picker->setSelectedSection(QDateTimeEdit::DaySection);
    return picker;
}

// A press and release at a point of the widget at the given moment (milliseconds); the
// second press of a double-click is followed by its double-click event.
void ClickAt(QWidget* target, QPoint at, unsigned long moment, bool second = false) {
    // The global position is worked out once, before the first event. The press or release may
    // close or hide the target, and all events of the click should still report the same place on
    // the screen.
    const QPointF local(at);
    const QPointF global = target->mapToGlobal(local);
    const auto send = [&](QEvent::Type type, Qt::MouseButtons buttons, unsigned long when) {
        QMouseEvent event(type, local, global, Qt::LeftButton, buttons, Qt::NoModifier);
        // The time is written into the event instead of being taken from the clock. That lets a
        // test put two clicks 150 ms or 3 s apart without waiting and without depending on the
        // speed of the machine.
        event.setTimestamp(when);
        QApplication::sendEvent(target, &event);
    };
    // The buttons argument is the state after the event: the left button is down for the press and
    // the double-click, and no button is down for the release, which comes 30 ms later.
    send(QEvent::MouseButtonPress, Qt::LeftButton, moment);
    if (second) send(QEvent::MouseButtonDblClick, Qt::LeftButton, moment);
    send(QEvent::MouseButtonRelease, Qt::NoButton, moment + 30);
}

// An exception type of the test's own, so that registering a text for it in initTestCase cannot
// affect the handling of any other std::runtime_error.
struct ShownError : std::runtime_error {
    ShownError() : std::runtime_error("shown") {}
};

// A name that must not be empty and a flag; the failing button raises a shown error half-way.
class ProbeDialog : public Dialog {
public:
    // The handlers are attached in the constructor, before Create and before any data is shown. A
    // notification wrongly let through while the dialog fills its controls would therefore be
    // counted, which is what notificationsDuringAnExchangeAreDropped depends on.
    explicit ProbeDialog(QWidget* owner = nullptr) : Dialog(kTemplate, owner) {
        OnClicked(kFailing, [this] {
            // Counted before the throw, so stepsRun tells how far the handler got: 1 means it ran
            // and stopped at the error, 0 that it was not called, and 2 that it went on past the
            // throw.
            ++stepsRun;
            throw ShownError();
            ++stepsRun;  // never reached: the error ends the handler
        });
        OnTextChanged(kName, [this] { ++nameChanges; });
        OnDateTimeChanged(kDay, [this](const SYSTEMTIME&) { ++dayChanges; });
    }

    // One function serves both directions: show copies the members into the controls, read copies
    // the controls into the members. The steps run in order and a failure returns at once, so
    // fields listed after the failing one keep their old values. The result is false when the read
    // was refused.
    bool ExchangeData(ExchangeDirection direction) override {
        DataExchange dx(*this, direction);
        dx.Text(kName, name);
        // The check is made on a read alone, since showing an empty name is legitimate. By now
        // Text has already stored the control's content, so after a refusal the member name is
        // empty while flag is still untouched.
        if (!dx.IsShow() && name.empty()) return dx.Fail(kName, u"Введите имя.");
        dx.Check(kFlag, flag);
        // The day goes one way, from the member to the picker. A read leaves the member as it was,
        // so tests ask the picker itself for the date or count dayChanges.
        if (dx.IsShow()) ControlAs<DateTimePicker>(kDay)->SetSystemTime(day);
        return true;
    }

    // Not empty by default, so that pressing OK in an untouched dialog passes the check in
    // ExchangeData and closes it. Several tests use that.
    std::u16string name = u"Иван";
    // An integer and not a bool, because a check box has a third, undecided state, exchanged as 2.
    std::int32_t flag = 1;
    int stepsRun = 0;
    int nameChanges = 0;
    // A real date that the picker can show. An all-zero record would be refused by SetSystemTime,
    // as the row for an empty record in the picker tests shows.
    SYSTEMTIME day{.wYear = 2024, .wMonth = 6, .wDay = 3};
    int dayChanges = 0;
};

// Create comes before show, and the wait makes sure the window is really on the screen before
// events are sent to it. Null means it did not appear in time; callers check with QVERIFY. Being
// exposed is not being active, so tests that depend on focus also call activateWindow and wait for
// that.
std::unique_ptr<ProbeDialog> Opened(QWidget* owner = nullptr) {
    auto dlg = std::make_unique<ProbeDialog>(owner);
    dlg->Create();
    dlg->show();
    if (!QTest::qWaitForWindowExposed(dlg.get())) return nullptr;
    return dlg;
}

}  // namespace

// Qt Test runs the private slots as tests, and a slot with the same name plus _data supplies the
// rows for its partner. QVERIFY, QCOMPARE and QTEST return from the slot on failure, so nothing
// after a failed check runs. Widgets are made inside each slot and held by value, by unique_ptr or
// by a parent, so they are released on such an early return too.
class PlatformDialogTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the first test. It ties ShownError to the text to be shown for it;
    // anEscapingShownErrorIsShownAndTheDialogCarriesOn expects exactly this text in the message
    // box.
    void initTestCase() {
        ShowErrorsOfType<ShownError>(
            [](const ShownError&) { return std::u16string(u"Сбой чтения."); });
    }

    void dialogUnitsBecomePixels_data() {
        QTest::addColumn<int>("baseX");
        QTest::addColumn<int>("baseY");
        QTest::addColumn<QRect>("units");
        QTest::addColumn<QRect>("pixels");
        // x px = du * baseX / 4, y px = du * baseY / 8, position and size each rounded to the
        // nearest pixel, halves up.
        QTest::newRow("main window, 7 x 14")
            << 7 << 14 << QRect(0, 0, 239, 190) << QRect(0, 0, 418, 333);
        // Worked through: x is 14 * 7 / 4 = 24.5, rounded up to 25, while the height is 15 * 14 /
        // 8 = 26.25, rounded down to 26. The width, 100 * 7 / 4 = 175, is rounded by itself and
        // not derived from rounded edges.
        QTest::newRow("a picker, 7 x 14")
            << 7 << 14 << QRect(14, 56, 100, 15) << QRect(25, 98, 175, 26);
        // An odd base height: y is 113 * 13 / 8 = 183.625, so 184, and the height is 12 * 13 / 8 =
        // 19.5, so 20. The width of 18 and the height of 20 differ although both are 12 units.
        QTest::newRow("the pin, 6 x 13")
            << 6 << 13 << QRect(102, 113, 12, 12) << QRect(153, 184, 18, 20);
        // The half falls in the width here: 227 * 14 / 4 = 794.5 becomes 795.
        QTest::newRow("double scale font, 14 x 28")
            << 14 << 28 << QRect(6, 6, 227, 24) << QRect(21, 21, 795, 84);
    }

    void dialogUnitsBecomePixels() {
        QFETCH(int, baseX);
        QFETCH(int, baseY);
        QFETCH(QRect, units);
        const DialogBaseUnits base{baseX, baseY};
        QTEST(base.ToPixels(units.x(), units.y(), units.width(), units.height()), "pixels");
    }

    // The dialog is examined without calling Create or show: the controls, their geometry and the
    // fixed size exist as soon as the constructor has run. checkStates and
    // controlsAreNamedByTheirLabels rely on this as well.
    void theDialogIsBuiltFromItsTemplate() {
        ProbeDialog dlg;
        // The expected pixels are computed from the dialog's own base units and not written as
        // numbers, so the test holds whatever font the platform substitutes for the one in the
        // template.
        const DialogBaseUnits units = dlg.BaseUnits();
        QVERIFY(units.x > 0 && units.y > 0);
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Проба"));
        QCOMPARE(dlg.size(), units.ToPixels(0, 0, 180, 80).size());
        QCOMPARE(dlg.minimumSize(), dlg.maximumSize());  // a fixed frame
        for (const ControlTemplate& control : kControls) {
            // A control without a number cannot be looked up by one, so the label is left out.
            if (control.id == kNoControlNumber) continue;
            QWidget* widget = dlg.Control(control.id);
            QVERIFY(widget);
            QCOMPARE(ControlNumber(widget), control.id);
            QCOMPARE(widget->geometry(),
                     units.ToPixels(control.x, control.y, control.cx, control.cy));
        }
        // An unknown number yields null and no failure, so code that looks up a control which may
        // be absent has to test the pointer.
        QCOMPARE(dlg.Control(4711), nullptr);
        QVERIFY(dlg.ControlAs<QPushButton>(kIdOK)->isDefault());
    }

    // Code 0 stands for a dialog that has not ended: it must still be visible and its result still
    // 0. The Cancel row uses an empty name on purpose, to show that cancelling does not run the
    // check that stops OK.
    void endCodes_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("messages");
        QTest::newRow("OK after a good read") << "ok"
                                              << "Пётр" << kIdOK << 0;
        QTest::newRow("OK after a failing read stays open") << "ok"
                                                            << "" << 0 << 1;
        QTest::newRow("Cancel") << "cancel"
                                << "" << kIdCancel << 0;
        QTest::newRow("Esc") << "esc"
                             << "Пётр" << kIdCancel << 0;
        QTest::newRow("close box") << "close"
                                   << "Пётр" << kIdCancel << 0;
    }

    void endCodes() {
        QFETCH(QString, how);
        QFETCH(QString, name);
        QFETCH(int, code);
        // The recorder is set up before the dialog so that a message raised by the failing read is
        // counted. The rows that end the dialog expect none.
        MessageBoxRecorder boxes;
        auto dlg = Opened();
        QVERIFY(dlg);
        dlg->ControlAs<QLineEdit>(kName)->setText(name);
        if (how == "ok") QTest::mouseClick(dlg->Control(kIdOK), Qt::LeftButton);
        if (how == "cancel") QTest::mouseClick(dlg->Control(kIdCancel), Qt::LeftButton);
        // Sent to the name field and not to the dialog, as a user's key would arrive: the edit box
        // must let Esc through to the dialog.
        if (how == "esc") QTest::keyClick(dlg->Control(kName), Qt::Key_Escape);
        if (how == "close") dlg->close();
        // Visibility and result are checked together. A dialog that hid itself without an end
        // code, or set a code while staying open, would fail one of the two.
        QCOMPARE(dlg->isVisible(), code == 0);
        QCOMPARE(dlg->result(), code);
        QTEST(static_cast<int>(boxes.Shown().size()), "messages");
    }

    void aFailingReadFocusesTheControlWithItsTextSelected() {
        MessageBoxRecorder boxes;
        auto dlg = Opened();
        QVERIFY(dlg);
        dlg->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
        dlg->ControlAs<QLineEdit>(kName)->clear();
        // The box is cleared while the member flag is still 1. If the read went on after the empty
        // name, flag would become 0, and the last check would notice.
        dlg->ControlAs<QCheckBox>(kFlag)->setChecked(false);
        // The focus is parked on another control first; otherwise finding it on the name field
        // afterwards would prove nothing.
        dlg->Control(kFlag)->setFocus();
        QVERIFY(!dlg->ExchangeData(ExchangeDirection::read));
        QCOMPARE(boxes.Shown().size(), std::size_t{1});
        QCOMPARE(boxes.Shown()[0].text, std::u16string(u"Введите имя."));
        QCOMPARE(QApplication::focusWidget(), dlg->Control(kName));
        QCOMPARE(dlg->flag, 1);  // the read stopped before the flag
    }

    // The button's handler throws. The error must end that handler, appear as one message with the
    // stop icon, and leave the dialog usable, which the closing click on OK confirms. An exception
    // let out through Qt's event loop would not be survivable, so the dispatch has to catch it.
    void anEscapingShownErrorIsShownAndTheDialogCarriesOn() {
        MessageBoxRecorder boxes;
        auto dlg = Opened();
        QVERIFY(dlg);
        QTest::mouseClick(dlg->Control(kFailing), Qt::LeftButton);
        QCOMPARE(dlg->stepsRun, 1);
        QCOMPARE(boxes.Shown().size(), std::size_t{1});
        QCOMPARE(boxes.Shown()[0].text, std::u16string(u"Сбой чтения."));
        QCOMPARE(boxes.Shown()[0].icon, MessageIcon::stop);
        QVERIFY(dlg->isVisible());
        QTest::mouseClick(dlg->Control(kIdOK), Qt::LeftButton);
        QCOMPARE(dlg->result(), kIdOK);
    }

    void notificationsDuringAnExchangeAreDropped() {
        auto dlg = Opened();
        QVERIFY(dlg);
        // Both members are changed so that showing them really alters the controls. With unchanged
        // values no notification would arise, and the counters would stay 0 even if nothing were
        // dropped.
        dlg->name = u"Анна";
        dlg->day.wDay = 10;
        QVERIFY(dlg->ExchangeData(ExchangeDirection::show));
        QCOMPARE(dlg->ControlAs<QLineEdit>(kName)->text(), QStringLiteral("Анна"));
        QCOMPARE(dlg->ControlAs<DateTimePicker>(kDay)->date(), QDate(2024, 6, 10));
        QCOMPARE(dlg->nameChanges, 0);
        QCOMPARE(dlg->dayChanges, 0);
        // The other half of the rule: once the exchange is over, a typed key counts again. So does
        // the setDate below, which shows that a date set by code outside an exchange is notified.
        QTest::keyClick(dlg->Control(kName), Qt::Key_A);
        QCOMPARE(dlg->nameChanges, 1);
        dlg->ControlAs<DateTimePicker>(kDay)->setDate(QDate(2024, 6, 11));
        QCOMPARE(dlg->dayChanges, 1);
    }

    // The number shown and the number read back differ for values outside 0 to 2: 3 and -1 are
    // shown as unchecked and come back as 0, so the original value is lost on a round trip.
    void checkStates_data() {
        QTest::addColumn<int>("shown");
        QTest::addColumn<Qt::CheckState>("state");
        QTest::addColumn<int>("read");
        QTest::newRow("0") << 0 << Qt::Unchecked << 0;
        QTest::newRow("1") << 1 << Qt::Checked << 1;
        QTest::newRow("2 undecided") << 2 << Qt::PartiallyChecked << 2;
        QTest::newRow("3 counts as 0") << 3 << Qt::Unchecked << 0;
        QTest::newRow("-1 counts as 0") << -1 << Qt::Unchecked << 0;
    }

    void checkStates() {
        QFETCH(int, shown);
        ProbeDialog dlg;
        dlg.flag = shown;
        QVERIFY(dlg.ExchangeData(ExchangeDirection::show));
        QTEST(dlg.ControlAs<QCheckBox>(kFlag)->checkState(), "state");
        // A value that no state of the box can give. If the read left the member alone, 99 would
        // remain and the comparison would fail, instead of passing by chance on the old value.
        dlg.flag = 99;
        QVERIFY(dlg.ExchangeData(ExchangeDirection::read));
        QTEST(dlg.flag, "read");
    }

    void aDialogWithoutOwnerIsCentredOnTheScreen() {
        auto dlg = Opened();
        QVERIFY(dlg);
        const QPoint centre = dlg->screen()->availableGeometry().center();
        // Up to 4 pixels in x and y together are allowed, because the centres are whole pixels and
        // an odd difference in size cannot be split evenly. On failure the actual centre is
        // printed.
        QVERIFY2((dlg->frameGeometry().center() - centre).manhattanLength() <= 4,
                 qPrintable(QStringLiteral("%1,%2")
                                .arg(dlg->frameGeometry().center().x())
                                .arg(dlg->frameGeometry().center().y())));
    }

    void aDialogIsCentredOverItsOwner() {
        QWidget owner;
        // The owner is deliberately off the middle of the screen, so that a dialog centred on the
        // screen by mistake can be told from one centred over its owner.
        owner.setGeometry(20, 30, 600, 400);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        auto dlg = Opened(&owner);
        QVERIFY(dlg);
        QVERIFY(
            (dlg->frameGeometry().center() - owner.frameGeometry().center()).manhattanLength() <=
            4);
    }

    // A template too tall for the screen in its font is shown in a smaller one, the whole
    // dialog inside the screen with its last control; one that fits keeps its font.
    void aDialogTooLargeForTheScreenTakesASmallerFont_data() {
        // The heights follow from kScreenUnitsHigh: 80 fits, 3 * 320 / 2 = 480 is half again too
        // tall and 2 * 320 = 640 is twice too tall for the 9 pt font.
        QTest::addColumn<int>("height");  // dialog units
        QTest::addColumn<bool>("smaller");
        QTest::newRow("fits") << 80 << false;
        QTest::newRow("half again the screen") << 3 * kScreenUnitsHigh / 2 << true;
        QTest::newRow("twice the screen") << 2 * kScreenUnitsHigh << true;
    }

    void aDialogTooLargeForTheScreenTakesASmallerFont() {
        QFETCH(int, height);
        QFETCH(bool, smaller);
        // Built at run time because the button's place depends on the row: it ends 7 units above
        // the lower edge. At height 80 it covers 59 to 73, at 640 it covers 619 to 633. The array
        // and the template are declared before the dialog, so they are destroyed after it.
        const ControlTemplate controls[] = {
            {.id = kIdOK,
             .kind = ControlKind::defaultPushButton,
             .text = u"ОК",
             .x = 7,
             .y = height - 21,
             .cx = 50,
             .cy = 14,
             .styles = kTabStop},
        };
        const DialogTemplate tall{.id = 901,
                                  .caption = u"Высокий",
                                  .cx = 180,
                                  .cy = height,
                                  .fontName = u"MS Shell Dlg",
                                  .pointSize = 9,
                                  .styles = kCaption | kSystemMenu | kModalFrame,
                                  .controls = controls};
        Dialog dlg(tall);
        // The font is already settled after construction, before Create. A smaller font gives
        // smaller base units, and with them the same template takes fewer pixels.
        QCOMPARE(dlg.font().pointSizeF() < 9, smaller);
        // The size still follows the template exactly in the units of the chosen font. Shrinking
        // the window alone would pass the screen test below but cut off controls.
        QCOMPARE(dlg.size(), dlg.BaseUnits().ToPixels(0, 0, 180, height).size());
        dlg.Create();
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        const QRect area = dlg.screen()->availableGeometry();
        QVERIFY2(area.contains(dlg.frameGeometry()), qPrintable(QStringLiteral("%1 x %2 at %3 pt")
                                                                    .arg(dlg.width())
                                                                    .arg(dlg.height())
                                                                    .arg(dlg.font().pointSizeF())));
        // The frame fitting is not enough by itself: the lowest button is checked in screen
        // coordinates too, so a control placed outside its dialog is noticed.
        QVERIFY(area.contains(
            QRect(dlg.Control(kIdOK)->mapToGlobal(QPoint(0, 0)), dlg.Control(kIdOK)->size())));
    }

    void pickersKeepTheirDateWhenGivenOneTheyCannotShow_data() {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<bool>("taken");
        // The limits are the first day of year 100 and the last of year 9999. The rows on either
        // side of each limit show that both ends are included.
        QTest::newRow("first day") << 100 << 1 << 1 << true;
        QTest::newRow("last day") << 9999 << 12 << 31 << true;
        QTest::newRow("29 February of a leap year") << 2024 << 2 << 29 << true;
        QTest::newRow("before the first day") << 99 << 12 << 31 << false;
        QTest::newRow("after the last day") << 10000 << 1 << 1 << false;
        QTest::newRow("31 February") << 2024 << 2 << 31 << false;
        QTest::newRow("month 13") << 2024 << 13 << 1 << false;
        QTest::newRow("an empty record") << 0 << 0 << 0 << false;
    }

    void pickersKeepTheirDateWhenGivenOneTheyCannotShow() {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(bool, taken);
        DateTimePicker picker;
        SYSTEMTIME before{};
        // The time of day is set as well, so the test can tell whether a refused record leaves the
        // time alone along with the date.
        before.wYear = 2024, before.wMonth = 6, before.wDay = 3, before.wHour = 10,
        before.wMinute = 15;
        QVERIFY(picker.SetSystemTime(before));
        // SetSystemTime was given no weekday, yet GetSystemTime fills it in from the date. In
        // SYSTEMTIME Sunday is 0, so Monday, 3 June 2024, is 1; without this line the comparison
        // of whole records would fail.
        before.wDayOfWeek = 1;  // a Monday
        QCOMPARE(picker.GetSystemTime(), before);

        SYSTEMTIME given{};
        given.wYear = static_cast<std::uint16_t>(year);
        given.wMonth = static_cast<std::uint16_t>(month);
        given.wDay = static_cast<std::uint16_t>(day);
        // An hour different from the 10 set before. A date that is taken brings its hour with it,
        // and a date that is refused must not let the hour through by itself.
        given.wHour = 23;
        QCOMPARE(picker.SetSystemTime(given), taken);
        const SYSTEMTIME after = picker.GetSystemTime();
        if (taken) {
            QCOMPARE(QDate(after.wYear, after.wMonth, after.wDay), QDate(year, month, day));
            QCOMPARE(after.wHour, std::uint16_t{23});
        } else {
            // All or nothing: the whole record is compared, so neither a date clamped to the
            // nearest valid one nor a changed time is accepted.
            QCOMPARE(after, before);
        }
    }

    void arrowKeysMoveBetweenTheDatesPartsAndTabLeaves() {
        auto dlg = Opened();
        QVERIFY(dlg);
        // The dialog, as the parent, owns this picker and deletes it. The dialog is already on the
        // screen at this point, so the new child stays hidden until its own show.
        auto* picker = new DateTimePicker(dlg.get());
        picker->setDate(QDate(2024, 6, 3));
        picker->show();
        // Places the name field directly after the picker in the tab order, which gives the Tab
        // check below one definite target.
        QWidget::setTabOrder(picker, dlg->Control(kName));
        dlg->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
        picker->setFocus();
        picker->setSelectedSection(QDateTimeEdit::DaySection);
        QTest::keyClick(picker, Qt::Key_Right);
        QCOMPARE(picker->currentSection(), QDateTimeEdit::MonthSection);
        // Up now acts on the month, from June to July, and the day and year stay. This also proves
        // that Right moved the part being edited and not merely the cursor.
        QTest::keyClick(picker, Qt::Key_Up);
        QCOMPARE(picker->date(), QDate(2024, 7, 3));
        QTest::keyClick(picker, Qt::Key_Right);
        QTest::keyClick(picker, Qt::Key_Right);  // the year is the last part
        QCOMPARE(picker->currentSection(), QDateTimeEdit::YearSection);
        QTest::keyClicks(picker, "2025");
        QCOMPARE(picker->date(), QDate(2025, 7, 3));
        // One Tab leaves the picker although the date has several parts. QDateTimeEdit by itself
        // would use Tab to step between sections, so the picker has to override that.
        QTest::keyClick(picker, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), dlg->Control(kName));
    }

    void theDropDownCalendarOpensUnderTheRightEdge() {
        auto dlg = Opened();
        QVERIFY(dlg);
        auto* picker = new DateTimePicker(dlg.get());
        picker->SetDropDownRightAligned(true);
        picker->setGeometry(200, 10, 120, 24);
        picker->show();
        dlg->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
        picker->setFocus();
        // The click lands 6 pixels in from the right edge, halfway down, where the drop-down arrow
        // is.
        QTest::mouseClick(picker, Qt::LeftButton, {},
                          QPoint(picker->width() - 6, picker->height() / 2));
        QTRY_VERIFY(picker->DropDown() && picker->DropDown()->isVisible());
        QWidget* dropDown = picker->DropDown();
        // QRect's bottomRight is the last pixel inside the rectangle. The drop-down therefore
        // shares that column as its own right edge, and starts one row further down so as not to
        // cover the picker.
        const QPoint pickerCorner = picker->mapToGlobal(picker->rect().bottomRight());
        QCOMPARE(dropDown->frameGeometry().right(), pickerCorner.x());
        QCOMPARE(dropDown->frameGeometry().top(), pickerCorner.y() + 1);
        dropDown->hide();
    }

    void controlsAreNamedByTheirLabels_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("name");
        QTest::newRow("a static text before it") << kLabelled << "Первый день:";
        QTest::newRow("a group box before it") << kInGroup << "Дни";
        QTest::newRow("a name in the template") << kGivenName << "Закрепить";
        QTest::newRow("no label at all") << kUnlabelled << "";
        QTest::newRow("a broken text, read as one line")
            << kWrapped << "Очень длинная надпись флажка в несколько строк";
        QTest::newRow("a button by its text") << kButton << "Кнопка";
    }

    void controlsAreNamedByTheirLabels() {
        QFETCH(int, id);
        Dialog dlg(kNamedTemplate);
        QTEST(AccessibleName(dlg.Control(id)), "name");
    }

    // A screen reader reads the picker as a spin button whose text is the date; a date is
    // no number, and the picker offers none in its place (the toolkit's said 0).
    void thePickerReadsAsItsDate() {
        auto picker = FocusedPicker(QDate(2026, 12, 16));
        QVERIFY(picker);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(picker.get());
        QVERIFY(accessible);
        QCOMPARE(accessible->role(), QAccessible::SpinBox);
        // An interface with a numeric value would be read out in place of the text, so the picker
        // must report none.
        QVERIFY(!accessible->valueInterface());
        QCOMPARE(accessible->text(QAccessible::Value), QStringLiteral("16.12.2026"));
        QAccessibleTextInterface* text = accessible->textInterface();
        QVERIFY(text);
        QCOMPARE(text->characterCount(), 10);
        QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("16.12.2026"));
        // The text interface obtained before the key press is asked again after it: it has to
        // follow the picker and not hold a copy of the old text. Up raises the selected day from
        // 16 to 17.
        QTest::keyClick(picker.get(), Qt::Key_Up);
        QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("17.12.2026"));
        QVERIFY(accessible->state().editable);
    }

    // The toolkit's file dialog, as the import opens it: its boxes are called by their
    // labels, not by the folder or the filter they show.
    void theFileDialogsBoxesAreCalledByTheirLabels_data() {
        // These are the object names Qt gives the widgets inside its own file dialog. They are
        // looked up with findChild, which returns null if a Qt release renames them, and the test
        // then stops at the check for null.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("label");
        QTest::newRow("where to look") << "lookInCombo" << "lookInLabel";
        QTest::newRow("the kind of file") << "fileTypeCombo" << "fileTypeLabel";
    }

    void theFileDialogsBoxesAreCalledByTheirLabels() {
        QFETCH(QString, box);
        QFETCH(QString, label);
        QFileDialog dialog(nullptr, QStringLiteral("Проба"));
        // With the system's dialog there would be no Qt widgets to find, so Qt's own is forced,
        // and this has to happen before show.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setNameFilters({QStringLiteral("Календарь (*.xml)"), QStringLiteral("Все файлы (*)")});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* combo = dialog.findChild<QComboBox*>(box);
        auto* caption = dialog.findChild<QLabel*>(label);
        QVERIFY(combo && caption);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(combo);
        QVERIFY(accessible);
        QCOMPARE(accessible->role(), QAccessible::ComboBox);
        // The label's text carries an ampersand marking its shortcut letter, which is not part of
        // the spoken name, so it is removed before comparing.
        QCOMPARE(accessible->text(QAccessible::Name), caption->text().remove(u'&'));
        QCOMPARE(accessible->text(QAccessible::Value), combo->currentText());
        QVERIFY(accessible->childCount() >= 1);
        // The combo box's list must be reachable as its first child. Replacing the accessible
        // interface to correct the name must not lose the children.
        QCOMPARE(accessible->child(0)->object(), combo->view());
    }

    void theDropDownOpensFromTheKeyboardWithoutChangingTheDate_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("opens");
        QTest::newRow("F4") << int(Qt::Key_F4) << Qt::KeyboardModifiers() << true;
        QTest::newRow("Alt+Down") << int(Qt::Key_Down) << Qt::KeyboardModifiers(Qt::AltModifier)
                                  << true;
        // Alt+Up closes an open drop-down, as theDropDownBrowsesWithoutChangingTheDate shows, but
        // it does not open a closed one. It must not step the date as plain Up would either.
        QTest::newRow("Alt+Up") << int(Qt::Key_Up) << Qt::KeyboardModifiers(Qt::AltModifier)
                                << false;
    }

    void theDropDownOpensFromTheKeyboardWithoutChangingTheDate() {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        auto picker = FocusedPicker(QDate(2027, 2, 10));
        QVERIFY(picker);
        QSignalSpy changes(picker.get(), &DateTimePicker::DateTimeChanged);
        QTest::keyClick(picker.get(), static_cast<Qt::Key>(key), modifiers);
        // DropDown gives null as long as no drop-down has been opened, so the pointer is tested
        // before isVisible, and the row that does not open one leaves the test early below.
        QWidget* dropDown = picker->DropDown();
        QTEST(dropDown && dropDown->isVisible(), "opens");
        QCOMPARE(picker->date(), QDate(2027, 2, 10));
        QCOMPARE(changes.count(), 0);
        if (!dropDown) return;
        // The calendar has the keyboard: a day further on, Enter takes it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Closing may need a turn of the event loop, so the check is repeated until it holds or
        // times out. The date goes from 10 to 11 February, reported as a single change: browsing
        // with Right adds none of its own.
        QTRY_VERIFY(!dropDown->isVisible());
        QCOMPARE(picker->date(), QDate(2027, 2, 11));
        QCOMPARE(changes.count(), 1);
    }

    void theWheelStepsOnlyAFocusedPicker_data() {
        QTest::addColumn<bool>("focused");
        QTest::addColumn<QDate>("after");
        QTest::newRow("focused") << true << QDate(2027, 2, 11);
        QTest::newRow("not focused: the wheel is its holder's") << false << QDate(2027, 2, 10);
    }

    void theWheelStepsOnlyAFocusedPicker() {
        QFETCH(bool, focused);
        auto dlg = Opened();
        QVERIFY(dlg);
        dlg->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
        auto* picker = dlg->ControlAs<DateTimePicker>(kDay);
        picker->setDate(QDate(2027, 2, 10));
        dlg->Control(focused ? kDay : kName)->setFocus();
        // Waits in both cases, since the unfocused row is meaningful only once the focus has
        // really settled on the name field.
        QTRY_COMPARE(picker->hasFocus(), focused);
        picker->setSelectedSection(QDateTimeEdit::DaySection);
        // Taken after setDate, which itself raises a notification, so that the difference below
        // counts what the wheel did and nothing else.
        const int changesBefore = dlg->dayChanges;
        const QPointF at = QRectF(picker->rect()).center() - QPointF(20, 0);
        // An angle of 120 is one notch of an ordinary mouse wheel, so a focused picker moves one
        // day, from 10 to 11 February. The event is sent straight to the picker, whichever widget
        // has the focus.
        QWheelEvent wheel(at, picker->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(picker, &wheel);
        QTEST(picker->date(), "after");
        QCOMPARE(dlg->dayChanges - changesBefore, focused ? 1 : 0);
    }

    // A part typed shows at once, as typed, and hands over to the next once full; nothing
    // is the picker's until the date is whole.
    void aPartTypedShowsAsTypedAndChangesNothingYet_data() {
        QTest::addColumn<QDate>("before");
        QTest::addColumn<QDateTimeEdit::Section>("part");
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTimeEdit::Section>("partAfter");  // where typing goes on
        const QDate tenthOfFebruary(2027, 2, 10);
        const auto day = QDateTimeEdit::DaySection;
        const auto month = QDateTimeEdit::MonthSection;
        const auto year = QDateTimeEdit::YearSection;
        // Two digits fill the day, so typing goes on in the month. One digit does not fill it,
        // even a 7 that no valid second digit could follow: the picker waits for a second digit, a
        // dot or the end of typing.
        QTest::newRow("two digits") << tenthOfFebruary << day << "25"
                                    << "25.02.2027" << month;
        QTest::newRow("one digit, a second may follow") << tenthOfFebruary << day << "3"
                                                        << "3.02.2027" << day;
        QTest::newRow("one digit that two cannot follow still waits")
            << tenthOfFebruary << day << "7"
            << "7.02.2027" << day;
        QTest::newRow("a leading zero") << tenthOfFebruary << day << "05"
                                        << "05.02.2027" << month;
        QTest::newRow("31 in February stays 31") << tenthOfFebruary << day << "31"
                                                 << "31.02.2027" << month;
        QTest::newRow("00 stays 00") << tenthOfFebruary << day << "00"
                                     << "00.02.2027" << month;
        // "12" fills the day, and the 3 then starts the month, which is still open. That is why
        // the text is "12.3.2027" and the part is the month and not yet the year.
        QTest::newRow("a third digit goes to the month") << tenthOfFebruary << day << "123"
                                                         << "12.3.2027" << month;
        QTest::newRow("a month") << tenthOfFebruary << month << "11"
                                 << "10.11.2027" << year;
        QTest::newRow("month 13 stays 13") << tenthOfFebruary << month << "13"
                                           << "10.13.2027" << year;
        // Starting from 31 January, month 04 gives 31 April, which does not exist. The day is not
        // lowered to 30, because the user may still go back and change it; the picker keeps 31
        // January meanwhile.
        QTest::newRow("a shorter month keeps the day") << QDate(2027, 1, 31) << month << "04"
                                                       << "31.04.2027" << year;
    }

    void aPartTypedShowsAsTypedAndChangesNothingYet() {
        QFETCH(QDate, before);
        QFETCH(QDateTimeEdit::Section, part);
        QFETCH(QString, digits);
        auto picker = FocusedPicker(before);
        QVERIFY(picker);
        picker->setSelectedSection(part);
        QSignalSpy changes(picker.get(), &DateTimePicker::DateTimeChanged);
        QTest::keyClicks(picker.get(), digits);
        QTEST(picker->text(), "text");
        QTEST(picker->currentSection(), "partAfter");
        // The text on the screen and the date held are separate during typing. Code that needs the
        // picker's value must ask GetSystemTime, which still returns the date from before the
        // first digit.
        QCOMPARE(changes.count(), 0);
        const SYSTEMTIME held = picker->GetSystemTime();
        QCOMPARE(QDate(held.wYear, held.wMonth, held.wDay), before);
    }

    // Whole dates typed digit by digit, with or without separators, from 10 February 2027
    // with the day selected: reported once, when whole, as the drop-down would give them.
    void aDateTypedDigitByDigitEndsAtThatDate_data() {
        QTest::addColumn<QString>("keys");  // "\n" is Enter, "\b" Backspace
        QTest::addColumn<QDate>("after");
        QTest::newRow("eight digits") << "27042024" << QDate(2024, 4, 27);
        // "27" has already moved typing on to the month, so the dot after it must not move a
        // second time; otherwise "04" would land in the year.
        QTest::newRow("with dots") << "27.04.2024" << QDate(2024, 4, 27);
        QTest::newRow("single digits ended by dots") << "3.4.2024" << QDate(2024, 4, 3);
        // On the way this reads 31.02.2027, since February is still showing when the day is typed.
        // Checking or clamping the day at once would spoil it, so validity is judged when the date
        // is whole.
        QTest::newRow("the 31st of a month typed after it") << "31032027" << QDate(2027, 3, 31);
        QTest::newRow("29 February of the year typed last") << "29022028" << QDate(2028, 2, 29);
        // A year of two digits is not full, so Enter has to end it, and 24 is then taken as 2024.
        // With three digits, as in the next row, the number is taken literally: 999, which is
        // allowed because the range begins at year 100.
        QTest::newRow("a two-digit year ended by Enter") << "270424\n" << QDate(2024, 4, 27);
        QTest::newRow("three digits of a year ended by Enter") << "2704999\n" << QDate(999, 4, 27);
        QTest::newRow("a half-typed day ended by Enter") << "3\n" << QDate(2027, 2, 3);
        QTest::newRow("a digit taken back") << "2\b5\n" << QDate(2027, 2, 5);
        // The second digit of "28" moved typing on to the month, so the first Backspace has to
        // return to the day and take the 8. After two of them the day is empty and the eight
        // digits start afresh.
        QTest::newRow("Backspace goes back across the parts")
            << "28\b\b27042024" << QDate(2024, 4, 27);
        QTest::newRow("and over the dot typed") << "28.\b\b\b27042024" << QDate(2024, 4, 27);
    }

    void aDateTypedDigitByDigitEndsAtThatDate() {
        QFETCH(QString, keys);
        QFETCH(QDate, after);
        auto picker = FocusedPicker(QDate(2027, 2, 10));
        QVERIFY(picker);
        QList<QDate> reported;
        // Reports are collected as a list of dates and not just counted, so that a wrong date
        // reported on the way shows up in the failure message.
        connect(picker.get(), &DateTimePicker::DateTimeChanged, this,
                [&](const SYSTEMTIME& st) { reported.append(QDate(st.wYear, st.wMonth, st.wDay)); });
        QStringList texts;
        // The line edit inside the picker is read after every key, because that is what the user
        // sees at each step.
        auto* editor = picker->findChild<QLineEdit*>();
        for (const QChar key : keys) {
            if (key == u'\n') {
                QTest::keyClick(picker.get(), Qt::Key_Return);
            } else if (key == u'\b') {
                QTest::keyClick(picker.get(), Qt::Key_Backspace);
            } else {
                QTest::keyClick(picker.get(), key.toLatin1());
            }
            texts << editor->text();
        }
        QCOMPARE(picker->date(), after);
        // Exactly one report, carrying the final date. A date reported after a partial year, say
        // after "202", would make the list longer.
        QCOMPARE(reported, QList<QDate>{after});
        QCOMPARE(picker->text(), QLocale().toString(after, picker->displayFormat()));
        // What may be seen at any moment: up to two digits for the day, up to two for the month,
        // one to four for the year, with both dots in place. The day and month may be empty after
        // Backspace; the year may not.
        static const QRegularExpression partOfADate(
            QStringLiteral("^\\d{0,2}\\.\\d{0,2}\\.\\d{1,4}$"));
        for (const QString& text : texts) QVERIFY2(partOfADate.match(text).hasMatch(), qPrintable(text));
    }

    // A day the month lacks, a month past 12 or a year outside the calendar: shown as typed
    // and marked as no date, nothing reported, whatever ends it; leaving the picker gives it
    // up.
    void anImpossibleDateIsNoDate_data() {
        QTest::addColumn<QString>("keys");
        QTest::newRow("31 February") << "31.02.2025";
        QTest::newRow("29 February of a common year") << "29.02.2025";
        QTest::newRow("31 April") << "31.04.2025";
        QTest::newRow("day 32 of month 13") << "32.13.2025";
        QTest::newRow("99.99.9999") << "99.99.9999";
        // Four digits are taken as written, so 0099 is the year 99, just below the first year the
        // picker accepts. Typed as two digits and ended, a year is read as a short form instead.
        QTest::newRow("the year 99 written out") << "01.01.0099";
        // After "1000" the date 15.06.1000 is whole and valid, and may be reported. The fifth
        // digit makes it no date, and the picker then has to return to 10 February 2027 and report
        // that.
        QTest::newRow("a fifth digit of a year") << "15.06.10000";
        QTest::newRow("day 00") << "00.06.2025";
    }

    void anImpossibleDateIsNoDate() {
        QFETCH(QString, keys);
        auto dlg = Opened();
        QVERIFY(dlg);
        dlg->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
        auto* picker = dlg->ControlAs<DateTimePicker>(kDay);
        // The starting date is set before the list of reports is connected, so it cannot appear
        // among them.
        picker->SetSystemTime({.wYear = 2027, .wMonth = 2, .wDay = 10});
        picker->setFocus();
        QTRY_VERIFY(picker->hasFocus());
        picker->setSelectedSection(QDateTimeEdit::DaySection);
        QList<QDate> reported;
        connect(picker, &DateTimePicker::DateTimeChanged, this, [&](const SYSTEMTIME& st) {
            reported.append(QDate(st.wYear, st.wMonth, st.wDay));
        });
        QTest::keyClicks(picker, keys);
        QTest::keyClick(picker, Qt::Key_Return);
        QVERIFY(dlg->isVisible());  // Enter ended the typing and went no further
        // The typed text stays in view after Enter, so the user can correct it. The tool tip marks
        // it as no date, and GetSystemTime goes on giving the old date.
        QCOMPARE(picker->text(), keys);
        QCOMPARE(picker->toolTip(), QStringLiteral("Такой даты нет"));
        // A year that overflowed had been whole a moment before: the date before stands.
        QVERIFY2(reported.isEmpty() || reported.back() == QDate(2027, 2, 10),
                 qPrintable(reported.isEmpty() ? QString() : reported.back().toString()));
        const SYSTEMTIME held = picker->GetSystemTime();
        QCOMPARE(QDate(held.wYear, held.wMonth, held.wDay), QDate(2027, 2, 10));

        // Leaving the picker discards the impossible text and puts the held date back, with the
        // mark removed.
        dlg->Control(kName)->setFocus();
        QTRY_VERIFY(!picker->hasFocus());
        QCOMPARE(picker->text(), QStringLiteral("10.02.2027"));
        QCOMPARE(picker->toolTip(), QString());
    }

    // "3" in the day may become "30", and the month and year may follow: the date is
    // reported when something ends the typing, not when the typing moves on.
    void aHalfTypedDateIsReportedWhenTheTypingEnds_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("ends");
        QTest::addColumn<QDateTimeEdit::Section>("partAfter");
        QTest::newRow("a dot moves on")
            << int(Qt::Key_Period) << false << QDateTimeEdit::MonthSection;
        QTest::newRow("Right moves on")
            << int(Qt::Key_Right) << false << QDateTimeEdit::MonthSection;
        QTest::newRow("Enter") << int(Qt::Key_Return) << true << QDateTimeEdit::DaySection;
        QTest::newRow("Tab, leaving the picker")
            << int(Qt::Key_Tab) << true << QDateTimeEdit::DaySection;
        // Key 0 is no key: the test clicks with the mouse in this row.
        QTest::newRow("a click on the year") << 0 << true << QDateTimeEdit::YearSection;
    }

    void aHalfTypedDateIsReportedWhenTheTypingEnds() {
        QFETCH(int, key);
        QFETCH(bool, ends);
        auto dlg = Opened();
        QVERIFY(dlg);
        dlg->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
        auto* picker = dlg->ControlAs<DateTimePicker>(kDay);
        picker->SetSystemTime({.wYear = 2027, .wMonth = 2, .wDay = 10});
        picker->setFocus();
        QTRY_VERIFY(picker->hasFocus());
        picker->setSelectedSection(QDateTimeEdit::DaySection);
        const int before = dlg->dayChanges;
        QTest::keyClick(picker, Qt::Key_3);
        // A single digit is shown without a leading zero, and the dialog has heard nothing yet.
        QCOMPARE(picker->text(), QStringLiteral("3.02.2027"));
        QCOMPARE(dlg->dayChanges, before);

        if (key == 0) {
            // Amid the year's digits of "3.02.2027".
            auto* editor = picker->findChild<QLineEdit*>();
            // Finds a point to click by asking the editor which cursor position each x belongs to.
            // In "3.02.2027" the year begins at position 5, so position 7 lies between "20" and
            // "27", well inside the year. Searching avoids pixel positions that depend on the
            // font; the width bounds the loop.
            int yearAt = 0;
            while (yearAt < editor->width() &&
                   editor->cursorPositionAt(QPoint(yearAt, editor->height() / 2)) < 7) {
                ++yearAt;
            }
            QTest::mouseClick(editor, Qt::LeftButton, {}, QPoint(yearAt, editor->height() / 2));
        } else {
            QTest::keyClick(picker, static_cast<Qt::Key>(key));
        }
        // Enter here ended the typing and was used up by that, so the dialog must not have closed.
        QVERIFY(dlg->isVisible());
        // A dot or Right moves to the month without reporting, and the picker still holds the
        // 10th. Enter, Tab and the click on the year end the typing: 3 February is reported once
        // and held.
        QCOMPARE(dlg->dayChanges, before + (ends ? 1 : 0));
        const SYSTEMTIME held = picker->GetSystemTime();
        QCOMPARE(QDate(held.wYear, held.wMonth, held.wDay),
                 ends ? QDate(2027, 2, 3) : QDate(2027, 2, 10));
        QTEST(picker->currentSection(), "partAfter");
    }

    // With nothing being typed, Enter is the dialog's: its default button.
    void enterWithNothingTypedIsTheDialogs() {
        auto dlg = Opened();
        QVERIFY(dlg);
        dlg->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
        auto* picker = dlg->ControlAs<DateTimePicker>(kDay);
        picker->setFocus();
        QTRY_VERIFY(picker->hasFocus());
        QTest::keyClick(picker, Qt::Key_Return);
        // The name is not empty by default, so the read done by OK succeeds and the dialog closes.
        // With an empty name it would stay open and this check would fail for another reason.
        QVERIFY(!dlg->isVisible());
    }

    // A click on the picker's edge, around the text, is no click on a spin box's arrow.
    void aClickOnThePickersEdgeChangesNothing() {
        auto picker = FocusedPicker(QDate(2027, 2, 10));
        QVERIFY(picker);
        QSignalSpy changes(picker.get(), &DateTimePicker::DateTimeChanged);
        // One point at the left edge and one each at the upper and lower edge, a third of the way
        // along and so away from the drop-down arrow. QDateTimeEdit is a spin box underneath, and
        // such clicks could otherwise step the date.
        for (const QPoint at : {QPoint(1, picker->height() / 2), QPoint(picker->width() / 3, 1),
                                QPoint(picker->width() / 3, picker->height() - 2)}) {
            QTest::mouseClick(picker.get(), Qt::LeftButton, {}, at);
        }
        QCOMPARE(picker->date(), QDate(2027, 2, 10));
        QCOMPARE(changes.count(), 0);
        QVERIFY(!picker->DropDown());
    }

    // Browsing the drop-down changes nothing; Esc and a click elsewhere give back the date
    // it opened with, Enter and a click on a day pick.
    void theDropDownBrowsesWithoutChangingTheDate_data() {
        QTest::addColumn<QString>("end");
        QTest::addColumn<QDate>("after");
        QTest::newRow("Esc") << "esc" << QDate(2027, 2, 10);
        QTest::newRow("a click elsewhere") << "click elsewhere" << QDate(2027, 2, 10);
        QTest::newRow("Enter") << "enter" << QDate(2027, 3, 18);
        QTest::newRow("a click on a day") << "click day" << QDate(2027, 3, 19);
        QTest::newRow("F4, as Enter") << "f4" << QDate(2027, 3, 18);
        QTest::newRow("Alt+Up, as Enter") << "alt+up" << QDate(2027, 3, 18);
        // An invalid date marks this row; the test then compares with the calendar's own notion of
        // today.
        QTest::newRow("the line naming today") << "today" << QDate();  // today, whichever
    }

    void theDropDownBrowsesWithoutChangingTheDate() {
        QFETCH(QString, end);
        auto dlg = Opened();
        QVERIFY(dlg);
        dlg->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
        auto* picker = dlg->ControlAs<DateTimePicker>(kDay);
        picker->SetSystemTime({.wYear = 2027, .wMonth = 2, .wDay = 10});
        picker->setFocus();
        const int before = dlg->dayChanges;
        QTest::keyClick(picker, Qt::Key_F4);
        QWidget* dropDown = picker->DropDown();
        QVERIFY(dropDown && dropDown->isVisible());
        MonthCalendar* calendar = picker->DropDownCalendar();
        QWidget* grid = QApplication::focusWidget();
        QCOMPARE(grid, calendar->Grid());
        // From 10 February: Right gives the 11th, Down a week later the 18th, and Page Down the
        // same day of the next month, 18 March.
        for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_PageDown}) {
            QTest::keyClick(grid, key);
        }
        QCOMPARE(calendar->CursorDate(), QDate(2027, 3, 18));
        QCOMPARE(picker->date(), QDate(2027, 3, 18));  // shown, not yet the picker's
        QCOMPARE(dlg->dayChanges, before);
        // Three views of the date at this point: the calendar's cursor and the picker's text have
        // moved to 18 March, while GetSystemTime, the value other code uses, is still 10 February.
        QCOMPARE(QDate(picker->GetSystemTime().wYear, picker->GetSystemTime().wMonth,
                       picker->GetSystemTime().wDay),
                 QDate(2027, 2, 10));
        if (end == "esc") {
            QTest::keyClick(grid, Qt::Key_Escape);
        } else if (end == "enter") {
            QTest::keyClick(grid, Qt::Key_Return);
        } else if (end == "click day") {
            // PlaceOf numbers the days shown from 0, seven to a row. The grid's first week is at
            // row 1, so a day is at row 1 + place / 7 and column place % 7; place 9, for instance,
            // is row 2, column 2.
            QTest::mouseClick(calendar->Grid()->viewport(), Qt::LeftButton, {},
                              calendar->Grid()->visualRect(calendar->Grid()->model()->index(
                                                               1 + calendar->PlaceOf(QDate(2027, 3, 19)) / 7,
                                                               calendar->PlaceOf(QDate(2027, 3, 19)) % 7))
                                  .center());
        } else if (end == "f4") {
            QTest::keyClick(grid, Qt::Key_F4);
        } else if (end == "alt+up") {
            QTest::keyClick(grid, Qt::Key_Up, Qt::AltModifier);
        } else if (end == "today") {
            QTest::mouseClick(calendar->TodayLine(), Qt::LeftButton);
        } else {
            // A point up and left of the drop-down, outside it. Qt sends clicks made while a popup
            // is open to the popup, whose position is then negative, and that is how it learns of
            // a click elsewhere.
            QTest::mouseClick(dropDown, Qt::LeftButton, {}, QPoint(-20, -20));
        }
        QTRY_VERIFY(!dropDown->isVisible());
        QFETCH(QDate, after);
        QCOMPARE(picker->date(), after.isValid() ? after : calendar->Today());
        // One report if the date ended up different and none if it is the old one. Comparing the
        // result itself also covers the row for today if the test happens to run on that very
        // date.
        QCOMPARE(dlg->dayChanges - before, picker->date() == QDate(2027, 2, 10) ? 0 : 1);
        // However the drop-down was closed, the keyboard must come back to the picker, so that the
        // user can go on typing there.
        QCOMPARE(QApplication::focusWidget(), picker);
    }

    // The first click of a double-click on a day picks it and closes the drop-down; the
    // second comes down on whatever lay beneath it, here the dialog's check box, and must
    // do nothing there.
    void aDoubleClickOnADayOfTheDropDownPicksThatDayAlone() {
        auto dlg = Opened();
        QVERIFY(dlg);
        dlg->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
        auto* picker = dlg->ControlAs<DateTimePicker>(kDay);
        auto* flag = dlg->ControlAs<QCheckBox>(kFlag);
        // Remembered and not assumed, since the later checks are about whether the box changes and
        // not about which state it has.
        const bool flagged = flag->isChecked();
        picker->SetSystemTime({.wYear = 2027, .wMonth = 2, .wDay = 10});
        picker->setFocus();
        QTest::keyClick(picker, Qt::Key_F4);
        QWidget* dropDown = picker->DropDown();
        QVERIFY(dropDown && dropDown->isVisible());
        MonthCalendar* calendar = picker->DropDownCalendar();
        QWidget* days = calendar->Grid()->viewport();
        const QDate day(2027, 2, 17);
        const int place = calendar->PlaceOf(day);
        const QPoint cell =
            calendar->Grid()->visualRect(calendar->Grid()->model()->index(1 + place / 7, place % 7)).center();
        // A spot 8 pixels in from the left edge of the check box, halfway down, in screen
        // coordinates. A normal click there toggles the box, as the last step confirms.
        const QPoint at = flag->mapToGlobal(QPoint(8, flag->height() / 2));
        // Shifts the drop-down by the distance between the day's cell and that spot, so the cell
        // lies exactly over the check box. The wait below is there because the move may take
        // effect later.
        dropDown->move(dropDown->pos() + at - days->mapToGlobal(cell));
        QTRY_COMPARE(days->mapToGlobal(cell), at);
        const int before = dlg->dayChanges;
        // The first click picks the day and closes the drop-down, which uncovers the check box at
        // the same point of the screen.
        ClickAt(days, cell, 7'000'000);
        QVERIFY(!dropDown->isVisible());
        QCOMPARE(picker->date(), day);
        QCOMPARE(dlg->dayChanges, before + 1);

        // The second click comes 150 ms after the first, as part of a double-click, and must be
        // swallowed.
        ClickAt(flag, flag->mapFromGlobal(at), 7'000'150, true);
        QCOMPARE(flag->isChecked(), flagged);
        // A click about 3 s after the first is a separate one and has to work. This guards against
        // swallowing clicks for too long, or until some later event.
        ClickAt(flag, flag->mapFromGlobal(at), 7'003'000);
        QCOMPARE(flag->isChecked(), !flagged);
    }

    // The drop-down shows all six weeks of a month, clear of the line naming today, in the
    // usual font and in one twice its size (as at a scale of 2): March 2026 has days in its
    // sixth week, 30 and 31 March.
    void theDropDownShowsAllSixWeeks_data() {
        QTest::addColumn<qreal>("fontScale");
        QTest::newRow("the usual font") << 1.0;
        QTest::newRow("a font twice the size") << 2.0;
    }

    void theDropDownShowsAllSixWeeks() {
        QFETCH(qreal, fontScale);
        // The application font is shared by the widgets made afterwards, so it is kept here and
        // put back at the end. The enlarged font must be set before the picker is made, so that
        // the picker and its calendar are laid out with it.
        const QFont usual = QApplication::font();
        QFont font = usual;
        font.setPointSizeF(usual.pointSizeF() * fontScale);
        QApplication::setFont(font);
        auto picker = FocusedPicker(QDate(2026, 3, 15));
        QVERIFY(picker);
        QTest::keyClick(picker.get(), Qt::Key_F4);
        MonthCalendar* calendar = picker->DropDownCalendar();
        QVERIFY(calendar && picker->DropDown()->isVisible());
        QTableView* grid = calendar->Grid();
        const QRect seen = grid->viewport()->rect();
        // Goes through the places and not the dates, so days of the neighbouring months at both
        // ends count as well. Place 0 is row 1, column 0; place 7 begins row 2. A cell cut off
        // even by a pixel fails, and its date is printed.
        for (int place = 0; place < MonthCalendar::kPlaces; ++place) {
            const QRect cell = grid->visualRect(grid->model()->index(1 + place / 7, place % 7));
            QVERIFY2(seen.contains(cell), qPrintable(calendar->DateAt(place).toString()));
        }
        // The grid's lower edge and the top of the line naming today are both converted to the
        // calendar's coordinates, since positions inside different widgets cannot be compared
        // directly.
        const int gridBottom = grid->viewport()->mapTo(calendar, QPoint(0, seen.bottom())).y();
        QVERIFY(calendar->TodayLine()->mapTo(calendar, QPoint(0, 0)).y() > gridBottom);
        QTest::keyClick(grid, Qt::Key_Escape);
        QApplication::setFont(usual);
    }

    // A date typed while the drop-down is open is browsed to as it is typed and picked
    // with Enter; nothing is reported before.
    void aDateTypedIntoTheDropDownIsPickedWithEnter_data() {
        QTest::addColumn<QString>("digits");
        QTest::newRow("eight digits") << "27042024";
        QTest::newRow("with dots") << "27.04.2024";
    }

    void aDateTypedIntoTheDropDownIsPickedWithEnter() {
        QFETCH(QString, digits);
        auto picker = FocusedPicker(QDate(2026, 12, 16));
        QVERIFY(picker);
        QList<QDate> reported;
        connect(picker.get(), &DateTimePicker::DateTimeChanged, this,
                [&](const SYSTEMTIME& st) { reported.append(QDate(st.wYear, st.wMonth, st.wDay)); });
        QTest::keyClick(picker.get(), Qt::Key_F4);
        QVERIFY(picker->DropDown() && picker->DropDown()->isVisible());
        // The keys go to the widget that has the focus, and this is checked to be the calendar's
        // grid. The digits therefore reach the picker by way of the drop-down and not directly.
        QWidget* grid = QApplication::focusWidget();
        QCOMPARE(grid, picker->DropDownCalendar()->Grid());
        QStringList texts;
        for (const QChar key : digits) {
            QTest::keyClick(grid, key.toLatin1());
            texts << picker->text();
        }
        QVERIFY(picker->DropDown()->isVisible());
        // The calendar has already moved to the typed date, but nothing has been reported: typing
        // here is another way of browsing, and Enter makes the choice.
        QCOMPARE(picker->DropDownCalendar()->selectedDate(), QDate(2024, 4, 27));
        QVERIFY(reported.isEmpty());
        QTest::keyClick(grid, Qt::Key_Return);
        QTRY_VERIFY(!picker->DropDown()->isVisible());
        QCOMPARE(picker->date(), QDate(2024, 4, 27));
        QCOMPARE(reported, QList<QDate>{QDate(2024, 4, 27)});
        QCOMPARE(picker->text(), QStringLiteral("27.04.2024"));
        // The texts seen in the picker after each digit are gathered above and checked here, so a
        // wrong text that lasted for one key is still found.
        for (const QString& text : texts) QVERIFY2(!text.contains(u'-'), qPrintable(text));
    }

    void pickersShowTheShortDateWithTheWholeYear_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("text");
        QTest::newRow("Russian") << QLocale(QLocale::Russian, QLocale::Russia) << "03.06.2024";
        // The short formats of this locale and the German one have a two-digit year, which would
        // leave the century open. The picker keeps the order and separators of the locale and
        // widens the year alone.
        QTest::newRow("American, two-digit year widened")
            << QLocale(QLocale::English, QLocale::UnitedStates) << "6/3/2024";
        QTest::newRow("German, two-digit year widened")
            << QLocale(QLocale::German, QLocale::Germany) << "03.06.2024";
    }

    void pickersShowTheShortDateWithTheWholeYear() {
        QFETCH(QLocale, locale);
        // A default-constructed QLocale holds the current default. The new default is set before
        // the picker is made, because the picker takes its format from it.
        const QLocale previous;
        QLocale::setDefault(locale);
        DateTimePicker picker;
        picker.setDate(QDate(2024, 6, 3));
        const QString text = picker.text();
        // Restored before the comparison: QTEST returns from the function on failure, and the
        // other locale would then stay in force for the tests that follow.
        QLocale::setDefault(previous);
        QTEST(text, "text");
    }
};

// The moc file is included below because a class with Q_OBJECT that is defined in a .cpp file
// needs its generated code compiled in the same unit.
LOMARIS_WIDGET_TEST_MAIN(PlatformDialogTest)
#include "platform_dialog_test.moc"
