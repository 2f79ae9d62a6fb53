/*
 * Builds the schedule window and carries data between a table file, the year view, the findings
 * list and the saved files. OpenTable loads the settings, reads and plans the table, and hands the
 * result to ShowSchedule, which replaces the schedule and its file name together and refills the
 * widgets from them. Choosing a finding moves the view. The view's cursor signal comes back to
 * rewrite the day line. Both exports ask for a name and then share SaveWith, so they write the
 * schedule last shown.
 */
#include "schedule/schedule_window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <array>
#include <set>
#include <variant>

#include "formats/schedule_table.h"
#include "formats/schedule_xlsx.h"
#include "platform/day_paint.h"
#include "platform/message_box.h"
#include "platform/window_placement.h"
#include "schedule/schedule_pdf.h"
#include "schedule/schedule_view.h"
#include "texts/schedule_text.h"
#include "tools/schedule_command.h"

namespace {

// The texts a user reads.
const char* const kTitle = QT_TRANSLATE_NOOP("ScheduleWindow", "Ломарис — график отпусков");
const char* const kTitleWithFile =
    QT_TRANSLATE_NOOP("ScheduleWindow", "%1 — Ломарис — график отпусков");
const char* const kOpenButton = QT_TRANSLATE_NOOP("ScheduleWindow", "&Открыть таблицу...");
const char* const kXlsxButton = QT_TRANSLATE_NOOP("ScheduleWindow", "Сохранить &XLSX...");
const char* const kPdfButton = QT_TRANSLATE_NOOP("ScheduleWindow", "Сохранить &PDF...");
const char* const kCloseButton = QT_TRANSLATE_NOOP("ScheduleWindow", "&Закрыть");
const char* const kFindingsLabel = QT_TRANSLATE_NOOP("ScheduleWindow", "За&мечания:");
const char* const kDayLineName = QT_TRANSLATE_NOOP("ScheduleWindow", "День под курсором");
const char* const kLegendName = QT_TRANSLATE_NOOP("ScheduleWindow", "Обозначения");
const char* const kNoTable = QT_TRANSLATE_NOOP(
    "ScheduleWindow", "Откройте таблицу графика отпусков: строка на каждую часть отпуска.");
// ShowSchedule fills the five places by chained arg calls, in the order of their numbers; a
// translation may move them about but must keep the numbering.
const char* const kSummary = QT_TRANSLATE_NOOP(
    "ScheduleWindow", "%1 год: подразделений %2, сотрудников %3, частей отпуска %4, замечаний %5.");
const char* const kNoFindings = QT_TRANSLATE_NOOP("ScheduleWindow", "Замечаний нет.");
const char* const kOpenCaption =
    QT_TRANSLATE_NOOP("ScheduleWindow", "Открыть таблицу графика отпусков");
const char* const kTableFilter =
    QT_TRANSLATE_NOOP("ScheduleWindow", "Таблицы CSV (*.csv *.txt);;Все файлы (*)");
const char* const kXlsxCaption =
    QT_TRANSLATE_NOOP("ScheduleWindow", "Сохранить график отпусков (XLSX)");
const char* const kXlsxFilter = QT_TRANSLATE_NOOP("ScheduleWindow", "Книга Excel (*.xlsx)");
const char* const kPdfCaption =
    QT_TRANSLATE_NOOP("ScheduleWindow", "Сохранить график отпусков для печати (PDF)");
const char* const kPdfFilter = QT_TRANSLATE_NOOP("ScheduleWindow", "Документ PDF (*.pdf)");
const char* const kOfferedName = QT_TRANSLATE_NOOP("ScheduleWindow", "график-отпусков-%1");
// The file name and the problems go in through a single arg call, so a percent sign and digit
// inside the file name is not taken for the second place.
const char* const kTableUnreadable =
    QT_TRANSLATE_NOOP("ScheduleWindow", "Не удалось прочитать таблицу %1:\n%2");
const char* const kRowsLeftOut = QT_TRANSLATE_NOOP(
    "ScheduleWindow",
    "Строк таблицы, которые не удалось прочитать: %1. Остальные строки запланированы; "
    "что не так в каждой, сказано в списке замечаний.");
const char* const kNotPlanned =
    QT_TRANSLATE_NOOP("ScheduleWindow", "График отпусков не составлен.");
// The constants above are only marked for translation; the lookup happens here, at the time of the
// call. The context must stay the same as in the marks, or no translation is found and the source
// text is shown.
QString Text(const char* source) {
    return QCoreApplication::translate("ScheduleWindow", source);
}

// Draws each sample into a pixmap and sets it beside its text in a grid, filled down the columns.
// The parent owns the returned widget, and the widget owns its labels.
QWidget* MakeLegend(QWidget* parent) {
    auto* legend = new QWidget(parent);
    legend->setAccessibleName(Text(kLegendName));
    auto* grid = new QGridLayout(legend);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    const QFontMetrics fm = legend->fontMetrics();
    const QSize size(fm.height() * 2, fm.height() + 4);
    constexpr int kColumns = 3;
    // Rounds up, so a last, partly filled column still gets its place: seven entries would make (7
    // + 2) / 3 = 3 rows, with columns of 3, 3 and 1.
    const int rows = static_cast<int>((kScheduleLegendSize + kColumns - 1) / kColumns);
    const qreal ratio = legend->devicePixelRatioF();
    for (std::size_t i = 0; i < kScheduleLegendSize; ++i) {
        // The pixmap is sized in device pixels and then told its ratio, so painting goes on in
        // logical units yet stays sharp. At a ratio of 1.5 a 32 by 20 sample holds 48 by 30
        // pixels.
        QPixmap sample(size * ratio);
        sample.setDevicePixelRatio(ratio);
        sample.fill(legend->palette().color(QPalette::Base));
        {
            // The painter lives in a block of its own, so that it has finished with the pixmap
            // before the label takes it.
            QPainter painter(&sample);
            schedule_paint::PaintLegendSample(painter, QRectF(QPoint(0, 0), size), i);
            painter.setPen(QPen(legend->palette().color(QPalette::Mid), 0));
            // An outline is drawn one pixel past the rectangle's width and height. Taking one off
            // each keeps the right and bottom edges inside the sample: 32 by 20 becomes 31 by 19.
            painter.drawRect(QRect(QPoint(0, 0), size).adjusted(0, 0, -1, -1));
        }
        auto* picture = new QLabel(legend);
        picture->setPixmap(sample);
        auto* text = new QLabel(ScheduleLegendText(i), legend);
        text->setWordWrap(true);  // a narrow screen gets a taller legend, not a cut one
        // Each entry takes two grid columns, picture and text. With three rows, entry 5 goes to
        // row 5 % 3 = 2 and column 5 / 3 * 2 = 2, its text to column 3.
        const int row = static_cast<int>(i) % rows;
        const int column = static_cast<int>(i) / rows * 2;
        grid->addWidget(picture, row, column);
        grid->addWidget(text, row, column + 1);
        grid->setColumnStretch(column + 1, 1);
    }
    return legend;
}

// Runs a file dialog and hands the keyboard back to its owner when it closes: a window
// manager does that itself, but without one the keys would go to whatever window the
// pointer rests on.
bool RunFileDialog(QFileDialog& dialog, QWidget* owner) {
    // Accepted with an empty selection counts as cancelled, so callers may take the first selected
    // file without checking.
    const bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    const QWidget* active = QApplication::activeWindow();
    // Focus is taken back only when no window is active or the closing dialog still is; another
    // window the user has gone to keeps it.
    if ((active == nullptr || active == &dialog) && owner->isVisible()) owner->activateWindow();
    return accepted;
}

// Goes through UTF-16, so a name with Cyrillic letters does not depend on the system's narrow
// encoding.
std::filesystem::path PathOf(const QString& file) {
    return std::filesystem::path(file.toStdU16String());
}

}  // namespace

// Creates the widgets, lays them out, connects them, and ends by showing no schedule. That last
// call needs the view, list, labels and both save buttons to exist already.
ScheduleWindow::ScheduleWindow(ScheduleSource source, QWidget* parent)
    : QWidget(parent, Qt::Window), m_source(std::move(source)) {
    setObjectName(QStringLiteral("ScheduleWindow"));

    auto* openButton = new QPushButton(Text(kOpenButton), this);
    m_xlsxButton = new QPushButton(Text(kXlsxButton), this);
    m_pdfButton = new QPushButton(Text(kPdfButton), this);
    auto* closeButton = new QPushButton(Text(kCloseButton), this);
    for (QPushButton* button : {openButton, m_xlsxButton, m_pdfButton, closeButton})
        button->setAutoDefault(true);  // Enter presses the focused button
    m_summary = new QLabel(Text(kNoTable), this);
    m_summary->setWordWrap(true);

    m_view = new ScheduleView(this);
    m_dayLine = new QLabel(this);
    m_dayLine->setAccessibleName(Text(kDayLineName));
    m_dayLine->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Room for two lines is kept from the start, so the layout does not shift between a one-line
    // and a two-line text.
    m_dayLine->setMinimumHeight(m_dayLine->fontMetrics().height() * 2 + 4);
    m_dayLine->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_dayLine->setWordWrap(true);

    auto* findingsLabel = new QLabel(Text(kFindingsLabel), this);
    m_findings = new QListWidget(this);
    m_findings->setWordWrap(true);
    m_findings->setUniformItemSizes(false);
    findingsLabel->setBuddy(m_findings);
    // The label's text serves as the list's name for screen readers, without the shortcut mark and
    // the colon.
    m_findings->setAccessibleName(
        QString(Text(kFindingsLabel)).remove(QLatin1Char('&')).remove(QLatin1Char(':')));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(openButton);
    buttons->addWidget(m_xlsxButton);
    buttons->addWidget(m_pdfButton);
    buttons->addStretch(1);
    buttons->addWidget(closeButton);

    // On a small screen (or a large scale) the window keeps a size that fits and its content
    // scrolls, rather than reaching past the screen's edges.
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->addLayout(buttons);
    layout->addWidget(m_summary);
    // Spare height is shared three to one between the view and the findings; the other rows have
    // no stretch.
    layout->addWidget(m_view, 3);
    layout->addWidget(m_dayLine);
    layout->addWidget(findingsLabel);
    layout->addWidget(m_findings, 1);
    layout->addWidget(MakeLegend(content));
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // The content grows with the window, and scrolls once the window is smaller than the content's
    // minimum size.
    scroll->setWidgetResizable(true);
    // The content was made without a parent; from here the scroll area owns it. The layout has to
    // be in place before this call for the content to be shown.
    scroll->setWidget(content);
    // Keeps the scroll area out of the Tab order, where it would be an extra stop.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    connect(openButton, &QPushButton::clicked, this, &ScheduleWindow::ChooseTable);
    connect(m_xlsxButton, &QPushButton::clicked, this, &ScheduleWindow::ExportXlsx);
    connect(m_pdfButton, &QPushButton::clicked, this, &ScheduleWindow::ExportPdf);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(m_view, &ScheduleView::CurrentChanged, this, &ScheduleWindow::UpdateDayLine);
    // A click shows the finding and leaves the keyboard in the list; Enter takes it to the
    // part, where the arrow keys go on from.
    connect(m_findings, &QListWidget::itemClicked, this, &ScheduleWindow::ShowFinding);
    // The keyboard moves to the view only when it has rows; with none there is no cell for the
    // arrow keys to work on.
    connect(m_findings, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        ShowFinding(item);
        if (m_view->RowCount() > 0) m_view->setFocus(Qt::OtherFocusReason);
    });
    // Covers moving through the list by keyboard. A click on another item runs ShowFinding here
    // and through itemClicked, with the same result; itemClicked is still needed for a click on
    // the item that is already current. The item may be null, which ShowFinding ignores.
    connect(m_findings, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* item, QListWidgetItem*) { ShowFinding(item); });
    connect(new QShortcut(QKeySequence::Open, this), &QShortcut::activated, this,
            &ScheduleWindow::ChooseTable);

    // Each call puts its second widget right after its first, so the calls form a chain and have
    // to stay in this order.
    setTabOrder(openButton, m_xlsxButton);
    setTabOrder(m_xlsxButton, m_pdfButton);
    setTabOrder(m_pdfButton, closeButton);
    setTabOrder(closeButton, m_view);
    setTabOrder(m_view, m_findings);

    ShowSchedule(nullptr, {});
}

// Finds the scroll area by type: the view and the list derive from QAbstractScrollArea, not
// QScrollArea, so they do not match. The larger of each dimension is taken first, then the
// screen's limit: content of 900 by 1200 on a screen of 1920 by 1040 gives 980 by 1040.
QSize ScheduleWindow::sizeHint() const {
    // Room for the year at two pixels a day and a page of rows, within the screen.
    QSize hint = findChild<QScrollArea*>()->widget()->sizeHint().expandedTo(QSize(980, 680));
    if (const QScreen* screen = this->screen()) hint = hint.boundedTo(screen->availableSize());
    return hint;
}

// Both failures return before ShowSchedule is called, so a schedule already on screen stays there
// with its file name.
bool ScheduleWindow::OpenTable(const QString& file) {
    // Held in an optional so that the settings can be built inside the try block and still be used
    // after it, for planning and for the warnings.
    std::optional<ScheduleSettings> settings;
    try {
        settings.emplace(m_source.folder);
    } catch (const ScheduleSettingsError& error) {
        platform::MessageBox(
            this, (error.Text() + QLatin1Char('\n') + Text(kNotPlanned)).toStdU16String(),
            platform::MessageIcon::warning);
        return false;
    }
    const ScheduleTable table = ReadScheduleTableFile(PathOf(file));
    // Gives up only when there are problems and not one row. A table with some readable rows goes
    // on to be planned, and so does an empty one without problems.
    if (table.rows.empty() && !table.problems.empty()) {
        QStringList problems;
        for (const TableProblem& problem : table.problems)
            problems << schedule_text::TableProblemText(problem);
        platform::MessageBox(
            this,
            Text(kTableUnreadable)
                .arg(QDir::toNativeSeparators(file), problems.join(QLatin1Char('\n')))
                .toStdU16String(),
            platform::MessageIcon::warning);
        return false;
    }
    auto schedule = std::make_shared<Schedule>(
        settings->Plan(table, ScheduleOptions{m_source.year, m_source.maxAway}));
    // Rows, not problems: a row can have several.
    std::set<long> rowsLeftOut;
    // The set keeps a row number once: two problems in row 5 and one in row 9 count as two rows.
    for (const ScheduleFinding& finding : schedule->findings) {
        if (const auto* unreadable = std::get_if<finding::UnreadableRow>(&finding))
            rowsLeftOut.insert(unreadable->problem.row);
    }
    // The move leaves the local pointer empty, so the findings have to be gone through before it.
    // The message boxes come after, when the new schedule is already in the window.
    ShowSchedule(std::move(schedule), file);
    for (const QString& warning : settings->Warnings())
        platform::MessageBox(this, warning.toStdU16String(), platform::MessageIcon::warning);
    if (!rowsLeftOut.empty()) {
        platform::MessageBox(this, Text(kRowsLeftOut).arg(rowsLeftOut.size()).toStdU16String(),
                             platform::MessageIcon::warning);
    }
    return true;
}

// The one place where the schedule and its file change. The new schedule is stored before the view
// is told, so a cursor signal sent during that call is described from it. Null empties the window
// and turns saving off.
void ScheduleWindow::ShowSchedule(std::shared_ptr<const Schedule> schedule, const QString& file) {
    m_schedule = std::move(schedule);
    m_file = file;
    m_view->ShowSchedule(m_schedule);
    m_findings->clear();
    m_xlsxButton->setEnabled(m_schedule != nullptr);
    m_pdfButton->setEnabled(m_schedule != nullptr);
    UpdateTitle();
    if (!m_schedule) {
        m_summary->setText(Text(kNoTable));
        m_dayLine->clear();
        return;
    }
    const Schedule& s = *m_schedule;
    m_summary->setText(Text(kSummary)
                           .arg(s.year)
                           .arg(s.departments.size())
                           .arg(s.people.size())
                           .arg(s.parts.size())
                           .arg(s.findings.size()));
    for (std::size_t i = 0; i < s.findings.size(); ++i) {
        auto* item = new QListWidgetItem(schedule_text::FindingLine(s, s.findings[i]), m_findings);
        // The item carries the finding's index, not a pointer. Indexes stay right because the list
        // is rebuilt whenever the schedule is replaced.
        item->setData(Qt::UserRole, static_cast<qulonglong>(i));
    }
    if (s.findings.empty()) {
        auto* item = new QListWidgetItem(Text(kNoFindings), m_findings);
        // Enabled but not selectable, and without an index, so ShowFinding passes over it.
        item->setFlags(Qt::ItemIsEnabled);
    }
}

void ScheduleWindow::UpdateTitle() {
    setWindowTitle(m_file.isEmpty() ? Text(kTitle)
                                    : Text(kTitleWithFile).arg(QFileInfo(m_file).fileName()));
}

void ScheduleWindow::ShowFinding(QListWidgetItem* item) {
    if (!item || !m_schedule) return;
    const QVariant index = item->data(Qt::UserRole);
    // The line that says there are no findings has no index stored and stops here.
    if (!index.isValid()) return;
    const std::size_t i = index.toULongLong();
    if (i >= m_schedule->findings.size()) return;
    // The view goes first: if its cursor moves, UpdateDayLine writes the day's text, and the
    // finding's text set below must come after to remain. The selected part is also read only once
    // the view has chosen it.
    m_view->ShowFinding(m_schedule->findings[i]);
    // What the finding says stays in sight under the picture.
    const QString part = m_view->SelectedPart() != kNoIndex
                             ? PartDescription(*m_schedule, m_view->SelectedPart())
                             : QString();
    m_dayLine->setText(part.isEmpty() ? item->text() : item->text() + QLatin1Char('\n') + part);
}

// A row outside the view clears the line. The day is taken as the view sends it, counted from the
// start of the year.
void ScheduleWindow::UpdateDayLine(int row, int day) {
    if (!m_schedule || row < 0 || row >= m_view->RowCount()) {
        m_dayLine->clear();
        return;
    }
    const QString text =
        CellDescription(*m_schedule, m_view->Marks(), m_view->Rows()[static_cast<std::size_t>(row)],
                        static_cast<std::size_t>(day));
    m_dayLine->setText(text);
    // The label is named for what it is; what it shows is its description.
    m_dayLine->setAccessibleDescription(text);
}

void ScheduleWindow::ChooseTable() {
    // Starts beside the table now open, or in the settings folder when there is none.
    QString folder = m_file.isEmpty() ? QString::fromStdU16String(m_source.folder.u16string())
                                      : QFileInfo(m_file).absolutePath();
    // The toolkit's own dialog, as the main program's: placed like the program's dialogs,
    // and within the keyboard's and the tests' reach.
    QFileDialog dialog(this, Text(kOpenCaption), folder, Text(kTableFilter));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    platform::PlaceLikeOwnDialogs(&dialog);
    if (!RunFileDialog(dialog, this)) return;
    // The result is not needed: OpenTable has already told the user of a failure.
    OpenTable(dialog.selectedFiles().constFirst());
}

// For a schedule of 2025 and the extension xlsx this gives "график-отпусков-2025.xlsx".
QString ScheduleWindow::OfferedName(const QString& extension) const {
    return Text(kOfferedName).arg(m_schedule ? m_schedule->year : 0) + QLatin1Char('.') + extension;
}

// Returns an empty string when the user cancels; the export methods then save nothing.
QString ScheduleWindow::AskSaveName(const QString& caption, const QString& filter,
                                    const QString& extension) {
    QString folder = m_file.isEmpty()
                         ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                         : QFileInfo(m_file).absolutePath();
    // The home folder stands in when the documents folder is unknown or the table's folder has
    // since gone.
    if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
    QFileDialog dialog(this, caption);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(filter);
    dialog.setDefaultSuffix(extension);  // a name typed bare gets the extension
    // A full path sets both the folder the dialog opens in and the name it offers.
    dialog.selectFile(QDir(folder).filePath(OfferedName(extension)));
    platform::PlaceLikeOwnDialogs(&dialog);
    if (!RunFileDialog(dialog, this)) return {};
    return dialog.selectedFiles().constFirst();
}

void ScheduleWindow::ExportXlsx() {
    // Checked before the dialog, so nobody is asked for a name when there is nothing to save.
    if (!m_schedule) return;
    const QString file = AskSaveName(Text(kXlsxCaption), Text(kXlsxFilter), QStringLiteral("xlsx"));
    if (!file.isEmpty()) SaveXlsx(file);
}

void ScheduleWindow::ExportPdf() {
    if (!m_schedule) return;
    const QString file = AskSaveName(Text(kPdfCaption), Text(kPdfFilter), QStringLiteral("pdf"));
    if (!file.isEmpty()) SavePdf(file);
}

bool ScheduleWindow::SaveXlsx(const QString& file) {
    return SaveWith(file, &WriteScheduleWorkbook);
}

bool ScheduleWindow::SavePdf(const QString& file) {
    return SaveWith(file, &WriteSchedulePdf);
}

// The shared part of both formats: the writer is passed in as a function and returns no value on
// success, or the failure to be put into words. Without a schedule it returns false and shows no
// message.
bool ScheduleWindow::SaveWith(const QString& file,
                              std::optional<WriteFailure> (*write)(const Schedule&,
                                                                   const std::filesystem::path&)) {
    if (!m_schedule) return false;
    const std::optional<WriteFailure> failure = write(*m_schedule, PathOf(file));
    if (!failure) return true;
    platform::MessageBox(this, ScheduleWriteFailureText(*failure).toStdU16String(),
                         platform::MessageIcon::warning);
    return false;
}
