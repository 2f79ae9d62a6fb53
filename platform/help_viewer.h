// The window that shows the pages of a compiled help file. Links between the file's pages
// and to its pictures work; links to the web open in the desktop's browser. One window per
// file and owner: asking again shows the new page in the same window. Esc closes it.
#pragma once

#include <QWidget>
#include <memory>

class QTextBrowser;

namespace platform {

class CompiledHelpFile;

class HelpViewer : public QWidget {
    Q_OBJECT

public:
    // Shows the page ("/options.htm") of the file in the viewer of that file over `owner`,
    // opening one when there is none; a page with a part ("/options.htm#part") is scrolled
    // to that part. The viewer belongs to the owner and closes with it.
    static HelpViewer* ShowPage(QWidget* owner, const QString& filePath, const QString& page,
                                std::unique_ptr<CompiledHelpFile> file);

    QTextBrowser* Browser() const { return m_browser; }
    // The path of the page shown, inside the file, and the part asked for (empty: none).
    QString Page() const;
    QString Part() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    HelpViewer(QWidget* owner, const QString& filePath, std::unique_ptr<CompiledHelpFile> file);
    ~HelpViewer() override;

    QString m_filePath;
    std::unique_ptr<CompiledHelpFile> m_file;
    QTextBrowser* m_browser;
};

}  // namespace platform
