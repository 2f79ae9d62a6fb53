#include "platform/dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHideEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QWindow>
#include <qdrawutil.h>
#include <QToolButton>
#include <QWhatsThis>
#include <algorithm>

#include "platform/application_help.h"
#include "platform/date_time_picker.h"
#include "platform/double_click.h"
#include "platform/event_dispatch.h"
#include "platform/group_box.h"
#include "platform/list_view.h"
#include "platform/message_box.h"
#include "platform/month_calendar.h"
#include "platform/multi_line_edit.h"
#include "platform/resources.h"
#include "platform/window_placement.h"

namespace platform {
namespace {

constexpr char kHelpIdProperty[] = "helpContextId";
constexpr char kHelpTopicProperty[] = "helpTopic";

QString ToQString(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// A template's text, translated in the template's context.
QString ToQString(const TemplateText& text, const char* context) {
    if (text.Source()) return QCoreApplication::translate(context, text.Source());
    return ToQString(text.Text());
}

// A modal frame without a caption: a raised edge the dialog draws itself.
constexpr int kOwnModalFrame = 3;

bool DrawsOwnFrame(std::uint32_t styles) {
    return (styles & kModalFrame) && !(styles & kCaption);
}

Qt::WindowFlags WindowFlagsOf(std::uint32_t styles) {
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
    if (DrawsOwnFrame(styles)) flags |= Qt::FramelessWindowHint;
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

QLabel* NewStaticText(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QWidget* NewEditBox(const ControlTemplate& control, const QString& text, QWidget* parent) {
    if (control.styles & kMultiLine) {
        auto* edit = new MultiLineEdit(parent);
        edit->setReadOnly(control.styles & kReadOnly);
        edit->setVerticalScrollBarPolicy((control.styles & kVScroll) ? Qt::ScrollBarAlwaysOn
                                                                     : Qt::ScrollBarAlwaysOff);
        edit->setFrameShape((control.styles & kBorder) ? QFrame::StyledPanel : QFrame::NoFrame);
        if (control.styles & kReadOnly) {
            edit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        }
        return edit;
    }
    auto* edit = new QLineEdit(text, parent);
    edit->setReadOnly(control.styles & kReadOnly);
    edit->setFrame(control.styles & kBorder);
    return edit;
}

QPushButton* NewPushButton(const ControlTemplate& control, const QString& text,
                           bool templateHasDefault, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setDefault(control.kind == ControlKind::defaultPushButton);
    // Without a default button in the template, the toolkit would make the first button it
    // finds the default, and Enter anywhere would press it.
    if (!templateHasDefault) button->setAutoDefault(false);
    return button;
}

// A check box whose text, when the template lets it take several lines, is broken to fit
// `textWidth`.
QCheckBox* NewCheckBox(const ControlTemplate& control, const QString& text, int textWidth,
                       QWidget* parent) {
    auto* box = new QCheckBox(parent);
    box->setText((control.styles & kMultiLine)
                     ? WrapToWidth(text, QFontMetrics(parent->font()), textWidth)
                     : text);
    // Read out as one line, as written, not as it is broken on the screen.
    if (box->text() != text) box->setAccessibleName(text);
    return box;
}

// A tool button rather than a push button: Enter on it goes to the default button.
QToolButton* NewIconCheckButton(const QRect& area, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setCheckable(true);
    button->setAutoRaise(false);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    const int side = std::min(area.width(), area.height());
    const int icon = side >= 20 ? 16 : std::max(side - 4, 8);
    button->setIconSize(QSize(icon, icon));
    return button;
}

}  // namespace

Dialog::Dialog(const DialogTemplate& dialogTemplate, QWidget* owner)
    : QDialog(owner ? owner : DefaultOwner(), WindowFlagsOf(dialogTemplate.styles)),
      m_template(dialogTemplate) {
    setWindowTitle(ToQString(m_template.caption, m_template.textContext));
    if (DrawsOwnFrame(m_template.styles)) m_ownFrame = kOwnModalFrame;
    ChooseFont();
    const QSize client = m_units.ToPixels(0, 0, m_template.cx, m_template.cy).size();
    const QSize window = client + QSize(2 * m_ownFrame, 2 * m_ownFrame);
    if (m_template.styles & kModalFrame) {
        setFixedSize(window);
    } else {
        resize(window);
    }
    for (const ControlTemplate& control : m_template.controls) {
        if (control.kind == ControlKind::defaultPushButton) m_hasDefaultButton = true;
    }
    BuildControls();
    SetUpHelpKeys();
    // Centred over the owner once the window manager's frame is known; a dialog that draws
    // its own frame needs no waiting.
    new ScreenPlacement(this, true, m_ownFrame == 0);
    FollowClicksForDoubleClicks();
}

Dialog::~Dialog() = default;

void Dialog::ChooseFont() {
    // The template's font, or on a screen too small for the dialog in it (a small screen
    // at a large scale), the largest smaller one in which the whole dialog fits: every
    // control stays within reach.
    QFont font = DialogFont(m_template.fontName, m_template.pointSize);
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    const QRect area = WorkArea(owner ? owner : this);
    QMargins frame;
    if (m_ownFrame == 0) {
        frame = owner ? FrameMargins(owner) : QMargins();
        // Before any window is framed: about what window managers draw, a caption bar
        // and thin edges.
        if (frame.isNull()) {
            const int edge = 4;
            frame = QMargins(edge, QFontMetrics(font).height() * 2, edge, edge);
        }
    }
    const auto fits = [&](const QFont& candidate) {
        const DialogBaseUnits units = DialogBaseUnits::Of(candidate);
        const QSize client = units.ToPixels(0, 0, m_template.cx, m_template.cy).size() +
                             QSize(2 * m_ownFrame, 2 * m_ownFrame);
        return area.isEmpty() || (client.grownBy(frame).width() <= area.width() &&
                                  client.grownBy(frame).height() <= area.height());
    };
    // Smaller than this nobody reads it: a template that would need less stays too large.
    constexpr qreal kSmallestPoints = 5.0;
    constexpr qreal kStep = 0.5;
    for (qreal points = font.pointSizeF(); !fits(font) && points - kStep >= kSmallestPoints;) {
        points -= kStep;
        font.setPointSizeF(points);
    }
    setFont(font);
    m_units = DialogBaseUnits::Of(font);
}

void Dialog::BuildControls() {
    const ControlTemplate* previous = nullptr;
    QWidget* previousWidget = nullptr;
    for (const ControlTemplate& control : m_template.controls) {
        QWidget* widget = BuildControl(control);
        widget->setGeometry(m_units.ToPixels(control.x, control.y, control.cx, control.cy)
                                .translated(m_ownFrame, m_ownFrame));
        NameControl(control, widget, previous, previousWidget);
        previous = &control;
        previousWidget = widget;
        if (control.id != kNoControlNumber) widget->setObjectName(QString::number(control.id));
        if (control.helpId != 0) widget->setProperty(kHelpIdProperty, control.helpId);
        if (!control.helpTopic.empty())
            widget->setProperty(kHelpTopicProperty, ToQString(control.helpTopic));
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

void Dialog::NameControl(const ControlTemplate& control, QWidget* widget,
                         const ControlTemplate* previous, QWidget* previousWidget) {
    if (control.kind == ControlKind::staticText || control.kind == ControlKind::groupBox) return;
    if (!control.name.empty()) {
        widget->setAccessibleName(ToQString(control.name, m_template.textContext));
        return;
    }
    if (!previous || !previousWidget) return;
    if (previous->kind == ControlKind::staticText) {
        // The label names the control, and is reported as its label; item views do not
        // look at their labels for a name.
        if (auto* label = qobject_cast<QLabel*>(previousWidget)) label->setBuddy(widget);
        if (qobject_cast<QAbstractItemView*>(widget)) {
            widget->setAccessibleName(ToQString(previous->text, m_template.textContext));
        }
    } else if (previous->kind == ControlKind::groupBox) {
        widget->setAccessibleName(ToQString(previous->text, m_template.textContext));
    }
}

QWidget* Dialog::BuildControl(const ControlTemplate& control) {
    const QString text = ToQString(control.text, m_template.textContext);
    const QRect area = m_units.ToPixels(control.x, control.y, control.cx, control.cy);
    switch (control.kind) {
        case ControlKind::staticText: return NewStaticText(text, this);
        case ControlKind::groupBox: return new GroupBox(text, this);
        case ControlKind::editBox: return NewEditBox(control, text, this);
        case ControlKind::pushButton:
        case ControlKind::defaultPushButton:
            return NewPushButton(control, text, m_hasDefaultButton, this);
        case ControlKind::checkBox:
            // The indicator and its spacing take about two character widths.
            return NewCheckBox(control, text, area.width() - 2 * m_units.x - 4, this);
        case ControlKind::iconCheckButton: return NewIconCheckButton(area, this);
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
    // Ended by a click ("Отмена", a day): the second click of a double-click is not
    // passed on to the window beneath.
    DropRestOfDoubleClick(this);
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
    // The toolkit turns only the context-menu key into a menu request on this system.
    connect(new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), this), &QShortcut::activated,
            this, [this] { RequestKeyboardContextMenu(); });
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

bool Dialog::OnHelpInfo(const HelpInfo& info) {
    if (const QString topic = HelpTopic(info.item); !topic.isEmpty()) {
        ShowApplicationHelp(this, topic);
        return true;
    }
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

void Dialog::RequestKeyboardContextMenu() {
    QWidget* target = QApplication::focusWidget();
    if (!target || target->window() != this) target = this;
    // Where the toolkit puts a menu opened with the context-menu key: at the text cursor.
    const QPoint at = target->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    QContextMenuEvent request(QContextMenuEvent::Keyboard, at, target->mapToGlobal(at));
    QCoreApplication::sendEvent(target, &request);
}

void Dialog::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // The keyboard goes back to the window that opened the dialog, as it does when an owned
    // window closes. A window manager hands it over itself; without one nobody does, and
    // the keys would go to whatever window the pointer happens to rest on. A dialog closes
    // on the user's own key or click, so unless another window of ours has the keyboard,
    // the dialog had it.
    const QWidget* active = QApplication::activeWindow();
    if (event->spontaneous() || (active != nullptr && active != this)) return;
    QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (owner && owner->isVisible()) owner->activateWindow();
}

void Dialog::keyPressEvent(QKeyEvent* event) {
    const bool enter =
        (event->key() == Qt::Key_Return && event->modifiers() == Qt::NoModifier) ||
        (event->key() == Qt::Key_Enter &&
         (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier);
    if (!enter || m_hasDefaultButton) {
        QDialog::keyPressEvent(event);
        return;
    }
    event->accept();
    auto* button = qobject_cast<QPushButton*>(focusWidget());
    if (button && button->parentWidget() == this) {
        if (button->isEnabled()) button->click();
        return;
    }
    Dispatch([this] { OnOK(); });
}

QRect Dialog::ClientRect() const {
    return rect().adjusted(m_ownFrame, m_ownFrame, -m_ownFrame, -m_ownFrame);
}

void Dialog::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    if (m_ownFrame == 0) return;
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Shadow));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    qDrawWinPanel(&painter, rect().adjusted(1, 1, -1, -1), palette(), false);
}

int ControlNumber(const QObject* control) {
    bool ok = false;
    const int id = control ? control->objectName().toInt(&ok) : 0;
    return ok ? id : kNoControlNumber;
}

std::uint32_t HelpContextId(const QWidget* control) {
    return control ? control->property(kHelpIdProperty).toUInt() : 0;
}

QString HelpTopic(const QWidget* control) {
    return control ? control->property(kHelpTopicProperty).toString() : QString();
}

}  // namespace platform
