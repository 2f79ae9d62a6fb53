#!/usr/bin/env python3
"""The scanner of untranslated texts finds each way a Russian literal can slip past lupdate,
and lets through every way the program marks its texts."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

SCANNER = pathlib.Path(__file__).with_name("untranslated_texts.py")

# Each line that must be reported ends in "// FAULT".
FIXTURE = r'''
#include "platform/dialog.h"  // "Привет" in a comment is no text
/* "Привет" in a block comment, over
   two lines, is none either */
namespace {
constexpr char16_t kWide[] = u"Широкий";  // FAULT
constexpr char kNarrow[] = "Узкий";  // FAULT
constexpr char kMarked[] = QT_TRANSLATE_NOOP("Context", "Помечен");
constexpr char kSplit[] = QT_TRANSLATE_NOOP("Context", "Первая часть "
                                            "вторая часть");
constexpr platform::TranslatedText kNamed{"Context", QT_TRANSLATE_NOOP("Context", "Именован")};
const char* kTable[] = {QT_TR_NOOP("Один"), "Два"};  // FAULT
const char* kRaw = R"x(Сырой ")x";  // FAULT
const char* kApostrophe = "it's"; const char kQuote = '"'; const char* kAfter = "После";  // FAULT
// lupdate reads no variable for a context, and files Words::tr texts under "Words".
constexpr char kContext[] = "Context";
constexpr char kVariable[] = QT_TRANSLATE_NOOP(kContext, "Переменная");  // FAULT
struct Words { Q_DECLARE_TR_FUNCTIONS(Context) };  // FAULT
struct Context { Q_DECLARE_TR_FUNCTIONS(Context) };
}
void Window::Show() {
    setWindowTitle(tr("Окно"));
    label->setText(QCoreApplication::translate("Context", "Метка"));
    label->setToolTip(QCoreApplication::translate(kContext, "Подсказка"));  // FAULT
    label->setStatusTip(Context::tr("Строка состояния"));
    button->setText(QStringLiteral("Кнопка"));  // FAULT
    box->setText(tr("Число %1").arg(QStringLiteral("штук")));  // FAULT
    edit->setText(Qt::escape(tr("Внутри")));
    list->addItems({tr("Первый"), QString::fromUtf8("Второй")});  // FAULT
    // untranslated: a file's own words
    write("# Заголовок файла\n");
    write("Строка файла");  // untranslated: the file's own words
    write(tr(
        "Длинный "
        "текст"));
}
'''


class Scanner(unittest.TestCase):
    def run_scanner(self, *args):
        return subprocess.run([sys.executable, str(SCANNER), *args], capture_output=True,
                              text=True, check=False)

    def test_reports_every_untranslated_literal_and_nothing_else(self):
        with tempfile.TemporaryDirectory() as folder:
            source = pathlib.Path(folder) / "fixture.cpp"
            source.write_text(FIXTURE, encoding="utf-8")
            result = self.run_scanner("--files", str(source))
            self.assertEqual(result.returncode, 1, result.stderr)
            reported = sorted({int(line.split(":")[1]) for line in result.stdout.splitlines()})
            expected = [number for number, line in enumerate(FIXTURE.split("\n"), start=1)
                        if line.endswith("// FAULT")]
            self.assertEqual(reported, expected, result.stdout)

    def test_a_clean_file_passes(self):
        with tempfile.TemporaryDirectory() as folder:
            root = pathlib.Path(folder)
            (root / "app").mkdir()
            (root / "app" / "clean.cpp").write_text(
                'void F() { Show(tr("Чисто")); }  // "Грязно" only in a comment\n',
                encoding="utf-8")
            (root / "app" / "notes.txt").write_text('"Не исходник"\n', encoding="utf-8")
            result = self.run_scanner(str(root), "app")
            self.assertEqual(result.returncode, 0, result.stdout)
            self.assertEqual(result.stdout, "")


if __name__ == "__main__":
    unittest.main()
