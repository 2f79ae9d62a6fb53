// The compiled help files as the build makes them, read back with the help system's reader,
// and the text-pop-up file's format.
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

#include "app/help_topics.h"
#include "platform/help_file.h"
#include "platform/help_text_popups.h"
#include "tests/pipe_watch.h"

namespace {

using platform::CompiledHelpFile;

// A file that cannot be opened gives an empty array, so a caller must rule out empty before
// comparing, or two missing files would look equal.
QByteArray SourceBytes(const QString& relative) {
    QFile file(QStringLiteral(LOMARIS_HELP_SOURCES "/") + relative);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// The slots share no state: each opens the file it needs itself. Qt Test runs a slot that has a
// matching _data slot once for each row, and a failed check ends only that row.
class HelpFileTest : public QObject {
    Q_OBJECT

private slots:
    // The text-pop-up file is kept the way the help system reads it, Windows-1251 with CR LF,
    // and the compiler stores it unchanged.
    void thePopUpTextsAreCompiledAsWritten() {
        const QByteArray source = SourceBytes(QStringLiteral("readme/context_help.txt"));
        QVERIFY(!source.isEmpty());
        // Equal counts mean that no LF stands without its CR; a single bare LF would raise only
        // the left count.
        QCOMPARE(source.count('\n'), source.count("\r\n"));
        QStringDecoder utf8(QStringConverter::Utf8);
        const QString asUtf8 = utf8.decode(source);
        // The error flag is set by decoding, so the text has to be decoded first. Cyrillic in
        // Windows-1251 breaks UTF-8's rules: "Те" is D2 E5, and E5 cannot follow the lead byte D2.
        // A file saved again as UTF-8 would decode without error and fail here.
        QVERIFY2(utf8.hasError(), qPrintable(asUtf8.left(40)));

        const auto help = CompiledHelpFile::Open(QStringLiteral(LOMARIS_README_CHM));
        QVERIFY(help);
        QCOMPARE(help->Read("/context_help.txt"), std::optional<QByteArray>(source));
        QCOMPARE(help->Language(), 0x0419u);
        QCOMPARE(help->Title(), QStringLiteral("Ломарис"));
        QCOMPARE(help->DefaultPage(), QStringLiteral("/index.htm"));
    }

    void everyTopicOfTheMainWindowHasItsOwnText() {
        const auto help = CompiledHelpFile::Open(QStringLiteral(LOMARIS_README_CHM));
        QVERIFY(help);
        // A missing entry becomes an empty text here, so it shows up as a failed lookup of the
        // first topic.
        const QString file = help->DecodeText(help->Read("/context_help.txt").value_or(""));
        QStringList texts;
        // The table has no stored length; an entry with controlId 0 ends it.
        for (const HelpTopicPair* pair = HelpTopicTable; pair->controlId != 0; ++pair) {
            const std::optional<QString> text = platform::FindTextPopup(file, pair->topicId);
            QVERIFY2(text && text->size() > 20, qPrintable(QString::number(pair->topicId)));
            // Two controls that share a topic number fail here too, since both lookups give the
            // same text.
            QVERIFY2(!texts.contains(*text), qPrintable(*text));
            texts << *text;
        }
        // Without the count, a table cut short, or an empty one, would pass the loop unnoticed.
        QCOMPARE(texts.size(), 11);
    }

    void theApplicationsHelpOpensAPageForEachWindow_data() {
        QTest::addColumn<uint>("context");
        QTest::addColumn<QString>("page");  // empty: none
        QTest::newRow("About box, 0x20000 + 100") << 0x20064u << "/about.htm";
        QTest::newRow("options, 0x20000 + 129") << 0x20081u << "/options.htm";
        QTest::newRow("date picker, 0x20000 + 130") << 0x20082u << "/calendar.htm";
        QTest::newRow("main window, 0x20000 + 102") << 0x20066u << QString();
        // 0x806603E8 is 2154169320 in decimal, the form a topic line can use.
        QTest::newRow("a topic number of the pop-ups") << 0x806603E8u << QString();
    }

    void theApplicationsHelpOpensAPageForEachWindow() {
        QFETCH(uint, context);
        QFETCH(QString, page);
        const auto help = CompiledHelpFile::Open(QStringLiteral(LOMARIS_APP_CHM));
        QVERIFY(help);
        const std::optional<QString> found = help->PageOfContext(context);
        QCOMPARE(found.value_or(QString()), page);
        // The number must lead to a page that is really stored in the file, not just to a name.
        if (found) QVERIFY(help->Read(found->toStdString()));
    }

    void aMissingOrDamagedFileGivesNoText_data() {
        QTest::addColumn<QByteArray>("contents");  // empty: no file at all
        QFile compiled(QStringLiteral(LOMARIS_README_CHM));
        QVERIFY(compiled.open(QIODevice::ReadOnly));
        const QByteArray whole = compiled.readAll();
        QTest::newRow("no file") << QByteArray();
        QTest::newRow("a text") << QByteArray(".topic 2154169320\r\nТекст\r\n");
        QTest::newRow("the first half of a compiled file") << whole.left(whole.size() / 2);
        // The first 96 bytes only, a much earlier cut than the half above.
        QTest::newRow("the head of a compiled file") << whole.left(0x60);
    }

    void aMissingOrDamagedFileGivesNoText() {
        QFETCH(QByteArray, contents);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("readme.chm"));
        // The block closes the file, which flushes what was written before Open reads it.
        if (!contents.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(contents);
        }
        const auto help = CompiledHelpFile::Open(path);
        // Damage may be noticed at either step: Open may refuse the file, or open it and find no
        // text. The order of the test also keeps a null result from being used.
        QVERIFY(!help || !help->Read("/context_help.txt"));
    }

    // A named pipe where the help file should be is passed over; the library would wait on
    // it for a writer, and F1 would hang the window.
    void aNamedPipeIsNotWaitedOn() {
        if (!kHasNamedPipes) QSKIP("no named pipes here");
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("readme.chm"));
        QVERIFY(MakePipe(path.toStdString()));
        // The watch has to be running before Open touches the pipe, and is stopped before it is
        // asked.
        PipeWatch watch(path.toStdString());
        const auto help = CompiledHelpFile::Open(path);
        watch.Stop();
        QVERIFY(!watch.Waited());
        QVERIFY(!help);
    }

    void findingATextPopUp_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<uint>("topic");
        QTest::addColumn<QString>("text");  // "-": none
        const QString two = QStringLiteral(".topic 7\r\nСемь.\r\n\r\n.topic 8\r\nВосемь.\r\n");
        QTest::newRow("the first of two") << two << 7u << "Семь.";
        QTest::newRow("the last, to the end of the file") << two << 8u << "Восемь.";
        QTest::newRow("a number the file lacks") << two << 9u << "-";
        QTest::newRow("lines of one text stay lines") << ".topic 1\r\nПервая.\r\nВторая.\r\n"
                                                      << 1u << "Первая.\nВторая.";
        QTest::newRow("blank lines around the text go, inside it stay")
            << ".topic 1\r\n\r\nАбзац.\r\n\r\nЕщё.\r\n\r\n\r\n"
            << 1u << "Абзац.\n\nЕщё.";
        QTest::newRow("lines ended by LF alone") << ".topic 1\nА.\nБ.\n" << 1u << "А.\nБ.";
        QTest::newRow("no line end after the text") << ".topic 1\r\nА." << 1u << "А.";
        // 2154169320 is above 2147483647, so reading the number as a signed 32-bit int would lose
        // this topic.
        QTest::newRow("a number beyond 31 bits") << ".topic 2154169320\r\nС.\r\n"
                                                 << 2154169320u << "С.";
        QTest::newRow("a number in hex") << ".topic 0x806603E9\r\nПо.\r\n" << 0x806603E9u << "По.";
        // The capital letters also check that the keyword's case does not matter.
        QTest::newRow("blanks around the number") << ".TOPIC   12  \r\nТ.\r\n" << 12u << "Т.";
        // The topic exists, so the result is an empty text and not "none".
        QTest::newRow("an empty text") << ".topic 1\r\n.topic 2\r\nД.\r\n" << 1u << "";
        QTest::newRow("the first of a number given twice")
            << ".topic 3\r\nРаз.\r\n.topic 3\r\nДва.\r\n"
            << 3u << "Раз.";
        // 4294967297 is 2^32 + 1 and would become 1 if cut to 32 bits, so the search is for topic
        // 1 and must find nothing.
        QTest::newRow("a number beyond 32 bits is no topic") << ".topic 4294967297\r\nЛишнее.\r\n"
                                                             << 1u << "-";
        // The line starts with ".topic" but goes on with a letter, so it neither ends the text nor
        // opens a topic.
        QTest::newRow("a line like a topic line is text") << ".topic 1\r\n.topical\r\n.topic 2\r\n"
                                                          << 1u << ".topical";
    }

    void findingATextPopUp() {
        QFETCH(QString, file);
        QFETCH(uint, topic);
        QFETCH(QString, text);
        const std::optional<QString> found = platform::FindTextPopup(file, topic);
        // The "-" stands in for a missing result, which keeps it apart from a topic found with an
        // empty text.
        QCOMPARE(found.value_or(QStringLiteral("-")), text);
    }
};

QTEST_GUILESS_MAIN(HelpFileTest)
#include "help_file_test.moc"
