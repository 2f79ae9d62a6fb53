// The floor for the program's start-up: a plain toolkit dialog of about the main window's
// size and make-up (labels, four date fields with a calendar drop-down, an edit box, a notes
// box and a row of buttons), with nothing of the program's own behind it. bench/startup.sh
// times it beside lomaris.
#include <QApplication>
#include <QDate>
#include <QDateEdit>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QDateEdit* DateField(QWidget* parent) {
    auto* field = new QDateEdit(QDate::currentDate(), parent);
    field->setCalendarPopup(true);
    return field;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);

    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Ломарис"));
    auto* layout = new QVBoxLayout(&dialog);

    auto* intro = new QLabel(
        QStringLiteral("Расчитать отпуск можно по любому из представленных ниже параметров."));
    intro->setWordWrap(true);
    layout->addWidget(intro);

    auto* group = new QGroupBox(QStringLiteral("Парметры отпуска"));
    auto* grid = new QGridLayout(group);
    const QString captions[] = {
        QStringLiteral("С (включительно):"), QStringLiteral("Последний рабочий день:"),
        QStringLiteral("по (включительно):"), QStringLiteral("Первый рабочий день:")};
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(new QLabel(captions[i]), (i / 2) * 2, i % 2);
        grid->addWidget(DateField(group), (i / 2) * 2 + 1, i % 2);
    }
    grid->addWidget(new QLabel(QStringLiteral("Продолжительность:")), 4, 0);
    grid->addWidget(new QLineEdit(QStringLiteral("14")), 5, 0);
    grid->addWidget(new QPushButton(QStringLiteral("Настройки")), 5, 1);
    layout->addWidget(group);

    auto* notes = new QPlainTextEdit(QStringLiteral("Продолжительность отпуска: 14 дней."));
    notes->setReadOnly(true);
    notes->setFixedHeight(60);
    layout->addWidget(notes);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new QPushButton(QStringLiteral("О программе...")));
    buttons->addStretch();
    auto* close = new QPushButton(QStringLiteral("Закрыть"));
    close->setDefault(true);
    QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::reject);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    dialog.resize(400, 340);
    return dialog.exec();
}
