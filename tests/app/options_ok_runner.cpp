// The options dialog on the settings of the current folder, confirmed after three changes
// that touch every kind of file "ОК" saves: days off no longer counted (calc.cfg), the
// production calendar switched off (its switch file) and the imported 2027 removed (its
// year's file). The tests that kill a save half-way kill this program. Exit status 0 when
// "ОК" saved and closed the dialog, 1 when it did not, 2 when the folder is not as expected.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QTest>

#include "app/options_dlg.h"
#include "res/control_ids.h"
#include "widget_test_support.h"

namespace {

namespace options = ::ids::options;

// "Удалить загруженный год" from the keyboard, and the year chosen in its menu.
bool RemoveYear(COptionsDlg& dlg, const QString& year) {
    auto* button = dlg.ControlAs<QAbstractButton>(options::kButtonRemoveYear);
    if (!button || !button->isEnabled()) return false;
    bool chosen = false;
    button->setFocus();
    ForEachMenuDuring([&] { QTest::keyClick(button, Qt::Key_Space); },
                      [&](QMenu* menu) {
                          for (QAction* action : menu->actions()) {
                              if (action->text() != year) continue;
                              menu->setActiveAction(action);
                              QTest::keyClick(menu, Qt::Key_Return);
                              chosen = true;
                              return;
                          }
                      });
    return chosen;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    MessageBoxRecorder boxes;  // the removal's report

    COptionsDlg dlg;
    dlg.Create();
    dlg.show();
    if (!QTest::qWaitForWindowExposed(&dlg)) return 2;
    for (const int box : {options::kCheckIncludeDaysOff, options::kCheckProductionCalendar}) {
        auto* check = dlg.ControlAs<QCheckBox>(box);
        if (!check || !check->isChecked()) return 2;
        QTest::mouseClick(check, Qt::LeftButton);
    }
    if (!RemoveYear(dlg, QStringLiteral("2027"))) return 2;
    QTest::mouseClick(dlg.ControlAs<QAbstractButton>(ids::kOk), Qt::LeftButton);
    return dlg.isVisible() ? 1 : 0;
}
