#include "platform/help_viewer.h"

#include <QDesktopServices>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QStringDecoder>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "platform/help_file.h"
#include "platform/window_placement.h"

namespace platform {
namespace {

// Pages are addressed as "chm:/<path inside the file>", so that relative links between
// them resolve to other objects of the same file.
constexpr QLatin1StringView kScheme("chm");

class HelpBrowser : public QTextBrowser {
public:
    HelpBrowser(QWidget* parent, const CompiledHelpFile& file)
        : QTextBrowser(parent), m_file(file) {
        // The browser would hand every link of a page that is not a local file to the
        // desktop: links are followed here instead.
        setOpenLinks(false);
        connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
            const QUrl target = source().resolved(link);
            if (target.scheme() == kScheme) {
                setSource(target);
            } else {
                QDesktopServices::openUrl(target);
            }
        });
    }

    QVariant loadResource(int type, const QUrl& name) override {
        if (name.scheme() != kScheme) return QTextBrowser::loadResource(type, name);
        const std::optional<QByteArray> bytes = m_file.Read(name.path().toStdString());
        if (!bytes) return {};
        if (type != QTextDocument::HtmlResource && type != QTextDocument::StyleSheetResource) {
            return *bytes;
        }
        // A page names its character set in its head; one that does not is in the file's
        // own code page.
        if (type == QTextDocument::HtmlResource && bytes->toLower().contains("charset")) {
            QStringDecoder decoder = QStringDecoder::decoderForHtml(*bytes);
            if (decoder.isValid()) return QString(decoder.decode(*bytes));
        }
        return m_file.DecodeText(*bytes);
    }

private:
    const CompiledHelpFile& m_file;
};

// A page with, after "#", the name of the part to show: "/options.htm#production-calendar".
QUrl PageUrl(const QString& page) {
    const qsizetype hash = page.indexOf(u'#');
    const QString path = hash < 0 ? page : page.left(hash);
    QUrl url;
    url.setScheme(kScheme);
    url.setPath(path.startsWith(u'/') ? path : u'/' + path);
    if (hash >= 0) url.setFragment(page.mid(hash + 1));
    return url;
}

}  // namespace

void HelpViewer::keyPressEvent(QKeyEvent* event) {
    // Esc closes the viewer, as it closes every window of the program.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

HelpViewer::HelpViewer(QWidget* owner, const QString& filePath,
                       std::unique_ptr<CompiledHelpFile> file)
    : QWidget(owner, Qt::Window), m_filePath(filePath), m_file(std::move(file)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("helpViewer"));
    m_browser = new HelpBrowser(this, *m_file);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    const QFontMetrics metrics(font());
    resize(80 * metrics.averageCharWidth(), 34 * metrics.height());
    // Over the window it explains, its frame inside the screen, smaller where the screen is.
    new ScreenPlacement(this, true);
    const QString title = m_file->Title();
    setWindowTitle(title);
    if (title.isEmpty()) {
        connect(m_browser, &QTextBrowser::sourceChanged, this,
                [this] { setWindowTitle(m_browser->documentTitle()); });
    }
}

HelpViewer::~HelpViewer() = default;

HelpViewer* HelpViewer::ShowPage(QWidget* owner, const QString& filePath, const QString& page,
                                 std::unique_ptr<CompiledHelpFile> file) {
    HelpViewer* viewer = nullptr;
    if (owner) {
        for (HelpViewer* open : owner->findChildren<HelpViewer*>(Qt::FindDirectChildrenOnly)) {
            if (open->m_filePath == filePath) viewer = open;
        }
    }
    if (!viewer) viewer = new HelpViewer(owner, filePath, std::move(file));
    const QUrl url = PageUrl(page);
    viewer->m_browser->setSource(url);
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
    // A part is scrolled to the top once the page is laid out at the window's width.
    if (!url.fragment().isEmpty()) viewer->m_browser->scrollToAnchor(url.fragment());
    return viewer;
}

QString HelpViewer::Page() const {
    return m_browser->source().path();
}

QString HelpViewer::Part() const {
    return m_browser->source().fragment();
}

}  // namespace platform
