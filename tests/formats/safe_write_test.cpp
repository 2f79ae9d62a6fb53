// The program's one safe write, on real files: each failure the system can give names the
// file and its reason in Russian and leaves every old byte in place, several files are saved
// all or none, and nothing but a regular file is opened or replaced. The faults are real: a
// full tmpfs mounted in a mount namespace of a child process, a file-size limit, folders
// closed to an ordinary user, files and folders marked unchangeable or append-only, pipes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QByteArray>
#include <QString>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "formats/production_calendar_store.h"
#include "formats/safe_write.h"
#include "formats/settings_file.h"
#include "formats/settings_messages.h"
#include "settings_test_support.h"
#include "tests/file_faults.h"

namespace {

std::string Utf8(const std::u16string& text) {
    return QString::fromStdU16String(text).toStdString();
}

// A save's result as a test compares it: "saved", or the file, the step and the reason.
std::string Described(const std::optional<WriteFailure>& failure) {
    if (!failure) return "saved";
    const char* steps[] = {"create", "write", "sync", "replace"};
    std::string text = failure->file.filename().string() + " " +
                       steps[static_cast<int>(failure->step)] + ": " + Utf8(failure->Reason());
    if (!failure->notRestored.empty()) text += " (not all restored)";
    return text;
}

FileToWrite Contents(const std::filesystem::path& file, const std::string& bytes) {
    FileToWrite out;
    out.file = file;
    out.bytes = QByteArray::fromStdString(bytes);
    return out;
}

void Put(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Got(const std::filesystem::path& file) {
    const Bytes bytes = ReadRaw(file);
    return std::string(bytes.begin(), bytes.end());
}

// --- One file: every failure says which file and why, and keeps the old one ------------

struct FailureCase {
    const char* name;
    // Readies the folder; returns the file to save.
    std::function<std::filesystem::path(const std::filesystem::path& folder)> prepare;
    ChildSetup child;
    int mark;           // FileMark's flag on `marked`, 0 for none
    const char* marked;  // relative to the folder; "" for the folder itself
    std::string expected;
};

void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

class OneFileSave : public InScratchFolder, public testing::WithParamInterface<FailureCase> {
protected:
    void TearDown() override {
        chmod(Folder().c_str(), 0700);
        InScratchFolder::TearDown();
    }
};

std::filesystem::path WithOldFile(const std::filesystem::path& folder) {
    Put(folder / "file.txt", "old");
    return folder / "file.txt";
}

TEST_P(OneFileSave, NamesTheFileAndTheReasonAndKeepsTheOldOne) {
    const FailureCase& c = GetParam();
    const std::filesystem::path file = c.prepare(Folder());
    const std::vector<std::string> before = FolderContents(Folder());
    const std::optional<std::string> oldBytes =
        std::filesystem::is_regular_file(file) ? std::optional(Got(file)) : std::nullopt;
    std::unique_ptr<FileMark> mark;
    if (c.mark != 0) {
        mark = std::make_unique<FileMark>(Folder() / c.marked, c.mark);
        if (!mark->IsActive()) GTEST_SKIP() << mark->Refusal();
    }
    if (c.child.ordinaryUser) {
        ASSERT_EQ(chmod(Folder().c_str(), 0555), 0);
    }

    ChildSetup setup = c.child;
    if (!setup.smallDisk.empty()) setup.smallDisk = Folder();
    const ChildOutcome outcome = InChild(setup, [&] {
        if (setup.smallDisk.empty()) return Described(WriteFileSafely(Contents(file, "new contents")));
        // The old file first, then a filler that takes the rest of the disk.
        Put(file, "old");
        FillDisk(Folder() / "filler");
        std::string said = Described(WriteFileSafely(Contents(file, "new contents")));
        if (Got(file) != "old") said += " (the old file changed)";
        if (FolderContents(Folder()) != std::vector<std::string>{"file.txt", "filler"}) {
            said += " (files were left beside it)";
        }
        return said;
    });
    if (!outcome.setupRefused.empty()) GTEST_SKIP() << "no small disk here: " << outcome.setupRefused;
    ASSERT_TRUE(outcome.finished) << "the save hung or crashed";
    EXPECT_EQ(outcome.said, c.expected);

    if (mark) mark->Lift();
    chmod(Folder().c_str(), 0700);
    if (!setup.smallDisk.empty()) return;  // the disk went with the child
    EXPECT_EQ(FolderContents(Folder()), before);  // nothing made, nothing left beside it
    if (oldBytes) {
        EXPECT_EQ(Got(file), *oldBytes);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Failures, OneFileSave,
    testing::Values(
        FailureCase{"FullDisk", WithOldFile, SmallDisk("here"), 0, "",
                    "file.txt write: на диске нет места"},
        FailureCase{"SizeLimit", WithOldFile, SizeLimit(5), 0, "",
                    "file.txt write: файл больше, чем система разрешает записать"},
        FailureCase{"ClosedFolder",
                    [](const std::filesystem::path& folder) { return folder / "file.txt"; },
                    OrdinaryUser(), 0, "", "file.txt create: нет прав на запись"},
        FailureCase{"UnchangeableFile", WithOldFile, {}, FileMark::kUnchangeable, "file.txt",
                    "file.txt create: система запрещает изменение (файл или папка защищены "
                    "от изменений)"},
        FailureCase{"AppendOnlyFile", WithOldFile, {}, FileMark::kAppendOnly, "file.txt",
                    "file.txt replace: система запрещает изменение (файл или папка защищены "
                    "от изменений)"},
        FailureCase{"FolderUnderTheName",
                    [](const std::filesystem::path& folder) {
                        std::filesystem::create_directory(folder / "file.txt");
                        return folder / "file.txt";
                    },
                    {}, 0, "", "file.txt create: под этим именем уже есть папка"},
        FailureCase{"MissingFolder",
                    [](const std::filesystem::path& folder) { return folder / "missing" / "file.txt"; },
                    {}, 0, "", "file.txt create: папка не найдена"},
        FailureCase{"FileInThePath",
                    [](const std::filesystem::path& folder) {
                        Put(folder / "plain", "x");
                        return folder / "plain" / "file.txt";
                    },
                    {}, 0, "", "file.txt create: часть пути — файл, а не папка"},
        // A pipe is neither opened (which would wait for a writer) nor replaced.
        FailureCase{"PipeUnderTheName",
                    [](const std::filesystem::path& folder) {
                        mkfifo((folder / "file.txt").c_str(), 0600);
                        return folder / "file.txt";
                    },
                    {}, 0, "",
                    "file.txt create: под этим именем не обычный файл, а канал, устройство или "
                    "сокет"},
        FailureCase{"PipeInAClosedFolder",
                    [](const std::filesystem::path& folder) {
                        mkfifo((folder / "file.txt").c_str(), 0666);
                        return folder / "file.txt";
                    },
                    {}, FileMark::kUnchangeable, "",
                    "file.txt create: под этим именем не обычный файл, а канал, устройство или "
                    "сокет"}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// A full disk through the settings file's own functions: the file error of a failing write,
// and the options dialog's Russian message, which names the file and the reason.
TEST_F(OneFileSave, AFullDiskIsReportedInRussian) {
    const std::filesystem::path file = Folder() / "calc.cfg";
    SettingsData data;
    data.weekdays = {{1, 1}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 1}};
    const ChildOutcome outcome = InChild(SmallDisk(Folder()), [&] {
        if (!WriteSettingsFile(file, data)) return std::string("not created");
        const Bytes before = ReadRaw(file);
        FillDisk(Folder() / "filler");
        data.holidays.push_back({Moment(2012, 3, 8), 1});
        std::string said;
        try {
            WriteSettingsFile(file, data);
            said = "saved";
        } catch (const SettingsFileError& error) {
            said = Utf8(error.Text());
        }
        const std::optional<WriteFailure> failure = WriteFileSafely(SettingsFileToWrite(file, data));
        said += "\n" + (failure ? Utf8(SaveSettingsFailedText(*failure)) : "saved");
        if (ReadRaw(file) != before) said += "\nthe old file changed";
        return said;
    });
    if (!outcome.setupRefused.empty()) GTEST_SKIP() << "no small disk here: " << outcome.setupRefused;
    ASSERT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.said, "Disk full while accessing " + file.string() +
                                ".\nНе удалось сохранить настройки!\nФайл «" + file.string() +
                                "» не записан: на диске нет места.\nНастройки остались прежними.");
}

// Where the folder takes no new file, a settings file that is a pipe was opened and read
// for its old contents, and the save waited for a writer that never came.
TEST_F(OneFileSave, APipeInAClosedFolderDoesNotHangTheSave) {
    const std::filesystem::path file = Folder() / "calc.cfg";
    ASSERT_EQ(mkfifo(file.c_str(), 0666), 0);
    FileMark closed(Folder(), FileMark::kUnchangeable);
    if (!closed.IsActive()) GTEST_SKIP() << closed.Refusal();
    const ChildOutcome outcome = InChild({}, [&] {
        SettingsData data;
        data.weekdays = {{1, 1}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 1}};
        return std::string(WriteSettingsFile(file, data) ? "saved" : "not created");
    });
    closed.Lift();
    ASSERT_TRUE(outcome.finished) << "the save hung";
    EXPECT_EQ(outcome.said, "not created");
    EXPECT_TRUE(std::filesystem::is_fifo(file));
}

// --- Several files: all or none --------------------------------------------------------

class SaveOfSeveralFiles : public InScratchFolder {};

TEST_F(SaveOfSeveralFiles, AllAreWrittenAndNothingIsLeftBeside) {
    Put(Folder() / "a.txt", "old a");
    Put(Folder() / "gone.txt", "to go");
    FileToWrite year = Contents(Folder() / "years" / "2027.xml", "new year");
    year.makeFolder = true;
    EXPECT_EQ(Described(WriteFilesSafely({Contents(Folder() / "a.txt", "new a"), year,
                                          FileToWrite::Removal(Folder() / "gone.txt"),
                                          FileToWrite::Removal(Folder() / "never.txt")})),
              "saved");
    EXPECT_EQ(Got(Folder() / "a.txt"), "new a");
    EXPECT_EQ(Got(Folder() / "years" / "2027.xml"), "new year");
    EXPECT_EQ(FolderContents(Folder()), (std::vector<std::string>{"a.txt", "years"}));
    EXPECT_EQ(FolderContents(Folder() / "years"), std::vector<std::string>{"2027.xml"});
}

// A file that cannot be replaced is found only once the files before it are in place: they
// get their old contents back, a file the save made goes again, a removed one comes back.
TEST_F(SaveOfSeveralFiles, AReplacementThatFailsPutsTheOthersBack) {
    Put(Folder() / "a.txt", "old a");
    Put(Folder() / "gone.txt", "to go");
    Put(Folder() / "z.txt", "old z");
    FileMark appendOnly(Folder() / "z.txt", FileMark::kAppendOnly);
    if (!appendOnly.IsActive()) GTEST_SKIP() << appendOnly.Refusal();

    const std::optional<WriteFailure> failure = WriteFilesSafely(
        {Contents(Folder() / "a.txt", "new a"), Contents(Folder() / "b.txt", "new b"),
         FileToWrite::Removal(Folder() / "gone.txt"), Contents(Folder() / "z.txt", "new z")});
    appendOnly.Lift();

    EXPECT_EQ(Described(failure),
              "z.txt replace: система запрещает изменение (файл или папка защищены от изменений)");
    EXPECT_EQ(Got(Folder() / "a.txt"), "old a");
    EXPECT_EQ(Got(Folder() / "gone.txt"), "to go");
    EXPECT_EQ(Got(Folder() / "z.txt"), "old z");
    EXPECT_EQ(FolderContents(Folder()), (std::vector<std::string>{"a.txt", "gone.txt", "z.txt"}));
}

// --- Removals: a name goes, whatever stands under it; a failed save brings it back ------

struct RemovedKind {
    const char* name;
    // Puts something under `file` (beside it, in `folder`, what a link leads to).
    std::function<void(const std::filesystem::path& folder, const std::filesystem::path& file)> make;
};

void PrintTo(const RemovedKind& kind, std::ostream* out) {
    *out << kind.name;
}

// What stands under a name, as a test compares it: the kind, a link's target, a file's bytes.
std::string Entry(const std::filesystem::path& file) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(file, error);
    switch (status.type()) {
    case std::filesystem::file_type::not_found:
        return "nothing";
    case std::filesystem::file_type::symlink:
        return "link to " + std::filesystem::read_symlink(file).filename().string();
    case std::filesystem::file_type::fifo:
        return "pipe";
    case std::filesystem::file_type::regular:
        return "file " + Got(file);
    default:
        return "other";
    }
}

class Removal : public InScratchFolder, public testing::WithParamInterface<RemovedKind> {};

// A link, a pipe or a link that leads nowhere among the files to remove used to be left
// (the link to nowhere counted as no file) or refused as no regular file, though the
// program asks its user to remove such a year.
TEST_P(Removal, TakesTheNameAwayAndGivesItBackWhenTheSaveFails) {
    const std::filesystem::path file = Folder() / "2027.xml";
    GetParam().make(Folder(), file);
    const std::string before = Entry(file);
    Put(Folder() / "z.txt", "old z");

    // The save fails on z.txt, found only once the removal is done: the name comes back.
    std::optional<WriteFailure> failure;
    {
        FileMark appendOnly(Folder() / "z.txt", FileMark::kAppendOnly);
        if (!appendOnly.IsActive()) GTEST_SKIP() << appendOnly.Refusal();
        failure = WriteFilesSafely({FileToWrite::Removal(file), Contents(Folder() / "z.txt", "new z")});
    }
    EXPECT_EQ(Described(failure),
              "z.txt replace: система запрещает изменение (файл или папка защищены от изменений)");
    EXPECT_EQ(Entry(file), before);
    const std::vector<std::string> beside = FolderContents(Folder());

    // Alone, and with another file: the name goes, and nothing else.
    EXPECT_EQ(Described(WriteFileSafely(FileToWrite::Removal(file))), "saved");
    EXPECT_EQ(Entry(file), "nothing");
    GetParam().make(Folder(), file);
    EXPECT_EQ(Described(WriteFilesSafely({FileToWrite::Removal(file), Contents(Folder() / "z.txt", "new z")})),
              "saved");
    EXPECT_EQ(Entry(file), "nothing");
    EXPECT_EQ(Got(Folder() / "z.txt"), "new z");
    std::vector<std::string> after = beside;
    std::erase(after, "2027.xml");
    EXPECT_EQ(FolderContents(Folder()), after);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Removal,
    testing::Values(
        RemovedKind{"File", [](const auto&, const auto& file) { Put(file, "old year"); }},
        RemovedKind{"LinkToAFile",
                    [](const auto& folder, const auto& file) {
                        Put(folder / "target.xml", "target");
                        std::filesystem::create_symlink(folder / "target.xml", file);
                    }},
        RemovedKind{"LinkToNowhere",
                    [](const auto& folder, const auto& file) {
                        std::filesystem::create_symlink(folder / "nowhere.xml", file);
                    }},
        RemovedKind{"Pipe", [](const auto&, const auto& file) { mkfifo(file.c_str(), 0600); }},
        RemovedKind{"LinkToAPipe",
                    [](const auto& folder, const auto& file) {
                        if (!std::filesystem::exists(folder / "pipe")) {
                            mkfifo((folder / "pipe").c_str(), 0600);
                        }
                        std::filesystem::create_symlink(folder / "pipe", file);
                    }}),
    [](const testing::TestParamInfo<RemovedKind>& info) { return std::string(info.param.name); });

// A folder under the name is no file to remove: refused, untouched, and nothing else goes.
TEST_F(SaveOfSeveralFiles, AFolderIsNotRemoved) {
    std::filesystem::create_directories(Folder() / "2027.xml" / "inside");
    Put(Folder() / "a.txt", "old a");
    EXPECT_EQ(Described(WriteFilesSafely({Contents(Folder() / "a.txt", "new a"),
                                          FileToWrite::Removal(Folder() / "2027.xml")})),
              "2027.xml create: под этим именем уже есть папка");
    EXPECT_EQ(Got(Folder() / "a.txt"), "old a");
    EXPECT_TRUE(std::filesystem::is_directory(Folder() / "2027.xml" / "inside"));
    EXPECT_EQ(FolderContents(Folder()), (std::vector<std::string>{"2027.xml", "a.txt"}));
}

// The same with a file rewritten in place, in a folder that takes no new file: it is
// written first, and rewritten again with its old contents.
TEST_F(SaveOfSeveralFiles, AFileRewrittenInPlaceIsPutBackToo) {
    const std::filesystem::path closed = Folder() / "closed";
    std::filesystem::create_directory(closed);
    std::filesystem::create_directory(Folder() / "open");
    Put(closed / "calc.cfg", "old settings, longer than the new ones");
    Put(Folder() / "open" / "2027.xml", "old year");
    FileMark noNewFiles(closed, FileMark::kUnchangeable);
    FileMark appendOnly(Folder() / "open" / "2027.xml", FileMark::kAppendOnly);
    if (!noNewFiles.IsActive() || !appendOnly.IsActive()) GTEST_SKIP() << noNewFiles.Refusal();

    const std::optional<WriteFailure> failure = WriteFilesSafely(
        {Contents(closed / "calc.cfg", "new"), Contents(Folder() / "open" / "2027.xml", "new year")});
    appendOnly.Lift();
    noNewFiles.Lift();

    EXPECT_EQ(Described(failure),
              "2027.xml replace: система запрещает изменение (файл или папка защищены от изменений)");
    EXPECT_EQ(Got(closed / "calc.cfg"), "old settings, longer than the new ones");
    EXPECT_EQ(Got(Folder() / "open" / "2027.xml"), "old year");
    EXPECT_EQ(FolderContents(closed), std::vector<std::string>{"calc.cfg"});
    EXPECT_EQ(FolderContents(Folder() / "open"), std::vector<std::string>{"2027.xml"});
}

// Should even the way back fail (here the old contents no longer fit under a size limit
// that the new ones fit under), the failure says which files keep new contents.
TEST_F(SaveOfSeveralFiles, AFileThatCannotBePutBackIsNamed) {
    const std::filesystem::path closed = Folder() / "closed";
    std::filesystem::create_directory(closed);
    std::filesystem::create_directory(Folder() / "open");
    Put(closed / "calc.cfg", std::string(2000, 'o'));
    Put(Folder() / "open" / "2027.xml", "old year");
    FileMark noNewFiles(closed, FileMark::kUnchangeable);
    FileMark appendOnly(Folder() / "open" / "2027.xml", FileMark::kAppendOnly);
    if (!noNewFiles.IsActive() || !appendOnly.IsActive()) GTEST_SKIP() << noNewFiles.Refusal();

    const ChildOutcome outcome = InChild(SizeLimit(1000), [&] {
        const std::optional<WriteFailure> failure = WriteFilesSafely(
            {Contents(closed / "calc.cfg", "new"), Contents(Folder() / "open" / "2027.xml", "new year")});
        return Described(failure) + "\n" + (failure ? Utf8(SaveSettingsFailedText(*failure)) : "");
    });
    appendOnly.Lift();
    noNewFiles.Lift();

    ASSERT_TRUE(outcome.finished);
    const std::string protectedText =
        "система запрещает изменение (файл или папка защищены от изменений)";
    EXPECT_EQ(outcome.said, "2027.xml replace: " + protectedText + " (not all restored)\n" +
                                "Не удалось сохранить настройки!\nФайл «" +
                                (Folder() / "open" / "2027.xml").string() + "» не записан: " +
                                protectedText + ".\nПрежнее содержимое не удалось вернуть файлам «" +
                                (closed / "calc.cfg").string() +
                                "»: настройки сохранены не полностью.");
    EXPECT_EQ(Got(Folder() / "open" / "2027.xml"), "old year");
}

TEST_F(SaveOfSeveralFiles, AFolderThatTakesNoNewFileIsWrittenInPlace) {
    const std::filesystem::path closed = Folder() / "closed";
    std::filesystem::create_directory(closed);
    Put(closed / "calc.cfg", "old settings, longer than the new ones");
    FileMark noNewFiles(closed, FileMark::kUnchangeable);
    if (!noNewFiles.IsActive()) GTEST_SKIP() << noNewFiles.Refusal();

    const std::optional<WriteFailure> saved = WriteFilesSafely(
        {Contents(closed / "calc.cfg", "new"), Contents(Folder() / "2027.xml", "new year")});
    const std::optional<WriteFailure> refused =
        WriteFilesSafely({Contents(closed / "new.cfg", "new"), Contents(Folder() / "2028.xml", "x")});
    noNewFiles.Lift();

    EXPECT_EQ(Described(saved), "saved");
    EXPECT_EQ(Got(closed / "calc.cfg"), "new");
    EXPECT_EQ(Got(Folder() / "2027.xml"), "new year");
    EXPECT_EQ(Described(refused),
              "new.cfg create: система запрещает изменение (файл или папка защищены от изменений)");
    EXPECT_EQ(FolderContents(closed), std::vector<std::string>{"calc.cfg"});
    EXPECT_EQ(FolderContents(Folder()), (std::vector<std::string>{"2027.xml", "closed"}));
}

// A store of years that fails leaves no folder of its own behind.
TEST_F(SaveOfSeveralFiles, AFailedStoreTakesAwayTheFolderItMade) {
    ProductionYear year;
    year.year = 2027;
    const ChildOutcome outcome = InChild(SizeLimit(0), [&] {
        if (const auto failure = StoreProductionYears(Folder(), {year}))
            return Utf8(SettingsFileError::WriteFailed(*failure).Text());
        return std::string("stored");
    });
    ASSERT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.said, "An error occurred while writing " +
                                (Folder() / kProductionCalendarFolderName / "2027.xml").string() + ".");
    EXPECT_TRUE(FolderContents(Folder()).empty());
}

}  // namespace
