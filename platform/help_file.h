// A compiled HTML Help file (.chm), read with chmlib: its objects by path, its title and
// language, the pages that its context numbers open, and the text of its own code page.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

struct chmFile;

namespace platform {

class CompiledHelpFile {
public:
    // Null when the file is missing or is not a compiled help file.
    static std::unique_ptr<CompiledHelpFile> Open(const QString& path);
    ~CompiledHelpFile();
    CompiledHelpFile(const CompiledHelpFile&) = delete;
    CompiledHelpFile& operator=(const CompiledHelpFile&) = delete;

    // An object by its path inside the file ("/context_help.txt"; letter case does not
    // matter); nothing when there is no such object.
    std::optional<QByteArray> Read(std::string_view path) const;

    // The path of the page that the context number opens ("/options.htm"); nothing when the
    // file maps no page to it or the page is missing.
    std::optional<QString> PageOfContext(std::uint32_t context) const;

    // The page the file opens with when no page is asked for; empty when it names none.
    QString DefaultPage() const;

    QString Title() const;

    // The language the file was compiled for, as a Windows locale identifier (0x0419 for
    // Russian); 0 when the file does not say.
    std::uint32_t Language() const { return m_language; }

    // Text in the file's own code page (the one of its language), such as the text-pop-up
    // files; the help compiler leaves their bytes as they were written.
    QString DecodeText(const QByteArray& bytes) const;

private:
    explicit CompiledHelpFile(chmFile* file);
    void ReadSystemEntries();

    chmFile* m_file;
    std::uint32_t m_language = 0;
    QByteArray m_title;
    QByteArray m_defaultPage;
};

// The name of the ANSI code page that text in the language uses ("windows-1251").
const char* AnsiCodePageOf(std::uint32_t language);

}  // namespace platform
