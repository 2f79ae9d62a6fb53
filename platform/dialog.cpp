#include "platform/dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QWhatsThis>
#include <algorithm>

#include "platform/application_help.h"
#include "platform/date_time_picker.h"
#include "platform/event_dispatch.h"
#include "platform/list_view.h"
#include "platform/message_box.h"
#include "platform/month_calendar.h"
#include "platform/multi_line_edit.h"
#include "platform/resources.h"

namespace platform {
namespace {

constexpr char kHelpIdProperty[] = "helpContextId";

QString ToQString(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

Qt::WindowFlags WindowFlagsOf(std::uint32_t styles) {
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
    if (styles & kCaption) flags |= Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    if (styles & kSystemMenu) flags |= Qt::WindowSystemMenuHint;
    if (styles & kModalFrame) flags |= Qt::MSWindowsFixedSizeDialogHint;
    if (styles & kContextHelp) flags |= Qt::WindowContextHelpButtonHint;
    return flags;
}

// The text broken into lines that fit the width: the toolkit's check boxes keep their
// text on one line.
QString WrapToWidth(const QString& text, const QFontMetrics& metrics, int width) {
    QStringList lines;
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width) {
            lines << line;
            line = word;
        } else {
            line = longer;
        }
    }
    if (!line.isEmpty()) lines << line;
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

Dialog::Dialog(const DialogTemplate& dialogTemplate, QWidget* owner)
    : QDialog(owner ? owner : DefaultOwner(), WindowFlagsOf(dialogTemplate.styles)),
      m_template(dialogTemplate) {
    setWindowTitle(ToQString(m_template.caption));
    setFont(DialogFont(m_template.fontName, m_template.pointSize));
    m_units = DialogBaseUnits::Of(font());
    const QRect client = m_units.ToPixels(0, 0, m_template.cx, m_template.cy);
    if (m_template.styles & kModalFrame) {
        setFixedSize(client.size());
    } else {
        resize(client.size());
    }
    BuildControls();
    SetUpHelpKeys();
}

Dialog::~Dialog() = default;

void Dialog::BuildControls() {
    for (const ControlTemplate& control : m_template.controls) {
        QWidget* widget = BuildControl(control);
        widget->setGeometry(m_units.ToPixels(control.x, control.y, control.cx, control.cy));
        if (control.id != kNoControlNumber) widget->setObjectName(QString::number(control.id));
        if (control.helpId != 0) widget->setProperty(kHelpIdProperty, control.helpId);
        if (control.styles & kDisabled) widget->setEnabled(false);
        if (widget->focusPolicy() != Qt::NoFocus) {
            widget->setFocusPolicy((control.styles & kTabStop) ? Qt::StrongFocus : Qt::ClickFocus);
        }
        if (control.id == kIdOK || control.id == kIdCancel) {
            if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
                const bool ok = control.id == kIdOK;
                connect(button, &QAbstractButton::clicked, this,
                        [this, ok] { Dispatch([this, ok] { ok ? OnOK() : OnCancel(); }); });
            }
        }
    }
}

QWidget* Dialog::BuildControl(const ControlTemplate& control) {
    const QString text = ToQString(control.text);
    const QRect area = m_units.ToPixels(control.x, control.y, control.cx, control.cy);
    switch (control.kind) {
        case ControlKind::staticText: {
            auto* label = new QLabel(text, this);
            label->setTextFormat(Qt::PlainText);
            label->setWordWrap(true);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            return label;
        }
        case ControlKind::groupBox: return new QGroupBox(text, this);
        case ControlKind::editBox: {
            if (control.styles & kMultiLine) {
                auto* edit = new MultiLineEdit(this);
                edit->setReadOnly(control.styles & kReadOnly);
                edit->setVerticalScrollBarPolicy(
                    (control.styles & kVScroll) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
                edit->setFrameShape((control.styles & kBorder) ? QFrame::StyledPanel
                                                               : QFrame::NoFrame);
                if (control.styles & kReadOnly) {
                    edit->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                                  Qt::TextSelectableByKeyboard);
                }
                return edit;
            }
            auto* edit = new QLineEdit(text, this);
            edit->setReadOnly(control.styles & kReadOnly);
            edit->setFrame(control.styles & kBorder);
            return edit;
        }
        case ControlKind::pushButton:
        case ControlKind::defaultPushButton: {
            auto* button = new QPushButton(text, this);
            button->setDefault(control.kind == ControlKind::defaultPushButton);
            return button;
        }
        case ControlKind::checkBox: {
            auto* box = new QCheckBox(this);
            // The indicator and its spacing take about two character widths.
            box->setText(
                (control.styles & kMultiLine)
                    ? WrapToWidth(text, QFontMetrics(font()), area.width() - 2 * m_units.x - 4)
                    : text);
            return box;
        }
        case ControlKind::iconCheckButton: {
            // A tool button rather than a push button: Enter on it goes to the default button.
            auto* button = new QToolButton(this);
            button->setCheckable(true);
            button->setAutoRaise(false);
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
            const int side = std::min(area.width(), area.height());
            const int icon = side >= 20 ? 16 : std::max(side - 4, 8);
            button->setIconSize(QSize(icon, icon));
            return button;
        }
        case ControlKind::datePicker: {
            auto* picker = new DateTimePicker(this);
            picker->SetDropDownRightAligned(control.styles & kDropDownRight);
            return picker;
        }
        case ControlKind::monthCalendar: return new MonthCalendar(this);
        case ControlKind::listView: {
            auto* list = new ListView(this);
            list->setFrameShape((control.styles & kBorder) ? QFrame::StyledPanel : QFrame::NoFrame);
            return list;
        }
        case ControlKind::picture: {
            auto* picture = new QLabel(this);
            picture->setAlignment(Qt::AlignCenter);
            picture->setPixmap(LoadBitmapResource(control.image, devicePixelRatioF()));
            return picture;
        }
    }
    return new QWidget(this);
}

int Dialog::DoModal() {
    Create();
    if (m_endedWhileOpening) return result();
    return exec();
}

void Dialog::Create() {
    if (m_created) return;
    m_created = true;
    bool focusFirst = true;
    // An error that ends the opening is shown; the dialog opens all the same.
    m_opening = true;
    Dispatch([&] { focusFirst = OnOpen(); });
    m_opening = false;
    if (!focusFirst || m_endedWhileOpening) return;
    for (const ControlTemplate& control : m_template.controls) {
        QWidget* widget = control.id != kNoControlNumber ? Control(control.id) : nullptr;
        if ((control.styles & kTabStop) && widget && widget->isEnabled()) {
            widget->setFocus(Qt::TabFocusReason);
            break;
        }
    }
}

void Dialog::EndDialog(int code) {
    if (m_opening) m_endedWhileOpening = true;
    done(code);
}

QWidget* Dialog::Control(int id) const {
    if (id == kNoControlNumber) return nullptr;
    return findChild<QWidget*>(QString::number(id), Qt::FindDirectChildrenOnly);
}

bool Dialog::ExchangeData(ExchangeDirection /*direction*/) {
    return true;
}

bool Dialog::OnOpen() {
    ExchangeData(ExchangeDirection::show);
    return true;
}

void Dialog::OnOK() {
    if (ExchangeData(ExchangeDirection::read)) EndDialog(kIdOK);
}

void Dialog::OnCancel() {
    EndDialog(kIdCancel);
}

void Dialog::reject() {
    Dispatch([this] { OnCancel(); });
}

void Dialog::OnClicked(int id, std::function<void()> handler) {
    auto* button = ControlAs<QAbstractButton>(id);
    if (!button) return;
    connect(button, &QAbstractButton::clicked, this,
            [handler = std::move(handler)] { Dispatch(handler); });
}

void Dialog::OnDateTimeChanged(int id, std::function<void(const SYSTEMTIME&)> handler) {
    auto* picker = ControlAs<DateTimePicker>(id);
    if (!picker) return;
    connect(picker, &DateTimePicker::DateTimeChanged, this,
            [this, handler = std::move(handler)](const SYSTEMTIME& time) {
                if (!ExchangeRunning()) Dispatch([&] { handler(time); });
            });
}

void Dialog::OnTextChanged(int id, std::function<void()> handler) {
    auto notify = [this, handler = std::move(handler)] {
        if (!ExchangeRunning()) Dispatch(handler);
    };
    QWidget* control = Control(id);
    if (auto* line = qobject_cast<QLineEdit*>(control)) {
        connect(line, &QLineEdit::textChanged, this, notify);
    } else if (auto* lines = qobject_cast<QPlainTextEdit*>(control)) {
        connect(lines, &QPlainTextEdit::textChanged, this, notify);
    }
}

void Dialog::SetUpHelpKeys() {
    // Shortcuts rather than key handlers: a control that has the focus cannot keep the key.
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
            [this] { RequestHelp(FocusedControl(), QCursor::pos()); });
    if (m_template.styles & kContextHelp) {
        connect(new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F1), this), &QShortcut::activated,
                this, [] { QWhatsThis::enterWhatsThisMode(); });
    }
}

QWidget* Dialog::ControlAt(QPoint point) {
    QWidget* control = childAt(point);
    while (control && control->parentWidget() != this) control = control->parentWidget();
    return control ? control : this;
}

QWidget* Dialog::FocusedControl() {
    QWidget* control = QApplication::focusWidget();
    while (control && control->parentWidget() != this) control = control->parentWidget();
    return control ? control : this;
}

void Dialog::RequestHelp(QWidget* item, QPoint mousePos) {
    const HelpInfo info{.contextType = HelpContextType::window,
                        .controlId = item == this ? 0 : ControlNumber(item),
                        .item = item,
                        .contextId = HelpContextId(item),
                        .mousePos = mousePos};
    Dispatch([&] { OnHelpInfo(info); });
}

bool Dialog::OnHelpInfo(const HelpInfo& /*info*/) {
    ShowApplicationHelp(this, kDialogHelpBase + static_cast<std::uint32_t>(m_template.id));
    return true;
}

void Dialog::OnContextMenu(QWidget* /*window*/, QPoint /*point*/) {}

bool Dialog::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::QueryWhatsThis:
            // Every part of the dialog answers a click in what's-this mode.
            event->accept();
            return true;
        case QEvent::WhatsThis: {
            const QPoint at = static_cast<QHelpEvent*>(event)->globalPos();
            event->accept();
            // A click ends the mode whatever it asks about.
            QWhatsThis::leaveWhatsThisMode();
            RequestHelp(ControlAt(mapFromGlobal(at)), at);
            return true;
        }
        default: return QDialog::event(event);
    }
}

void Dialog::contextMenuEvent(QContextMenuEvent* event) {
    const bool fromMouse = event->reason() == QContextMenuEvent::Mouse;
    QWidget* window = fromMouse ? ControlAt(mapFromGlobal(event->globalPos())) : FocusedControl();
    const QPoint point = fromMouse ? event->globalPos() : QPoint(-1, -1);
    event->accept();
    Dispatch([&] { OnContextMenu(window, point); });
}

int ControlNumber(const QObject* control) {
    bool ok = false;
    const int id = control ? control->objectName().toInt(&ok) : 0;
    return ok ? id : kNoControlNumber;
}

std::uint32_t HelpContextId(const QWidget* control) {
    return control ? control->property(kHelpIdProperty).toUInt() : 0;
}

}  // namespace platform
