// PDF files drawn with QPainter, read back by a reader of another make (poppler's pdftotext,
// pdffonts and pdftoppm): what was drawn is where it was drawn, in its colours and patterns,
// its texts found again, its fonts embedded, and a failed write said.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextLayout>
#include <functional>

#include "platform/pdf_document.h"

namespace {

constexpr int kResolution = 300;

using Scene = std::function<void(QPainter&, PdfDocument&)>;

QPageLayout A4Landscape() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

QFont Font(double points, bool bold = false) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// A file of the scene's pages (`pages` calls of the scene, a new page between them).
class PdfFile {
public:
    explicit PdfFile(const Scene& scene, int pages = 1) {
        m_path = m_dir.filePath(QStringLiteral("drawn.pdf"));
        QFile file(m_path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        PdfDocument document(file, A4Landscape(), kResolution,
                             {QStringLiteral("Проба"), QStringLiteral("pdf_document_tests")});
        QPainter painter(&document);
        for (int page = 0; page < pages; ++page) {
            if (page > 0) document.NewPage();
            scene(painter, document);
        }
        EXPECT_TRUE(painter.end());
        EXPECT_FALSE(document.Failed());
    }

    const QString& Path() const { return m_path; }

    QString Run(const QString& program, QStringList arguments) const {
        arguments << m_path;
        if (program != QStringLiteral("pdffonts")) arguments << QStringLiteral("-");
        QProcess process;
        process.start(program, arguments);
        EXPECT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    QString Text(int page = 1) const {
        return Run(QStringLiteral("pdftotext"),
                   {QStringLiteral("-enc"), QStringLiteral("UTF-8"), QStringLiteral("-f"),
                    QString::number(page), QStringLiteral("-l"), QString::number(page)})
            .simplified();
    }

    // The page as another reader draws it, `dpi` pixels an inch.
    QImage Picture(int page = 1, int dpi = 75) const {
        const QString prefix = m_dir.filePath(QStringLiteral("page"));
        QProcess process;
        process.start(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                       QString::number(page), QStringLiteral("-l"), QString::number(page),
                       QStringLiteral("-singlefile"), QStringLiteral("-png"), m_path, prefix});
        EXPECT_TRUE(process.waitForFinished(60000));
        return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

// The scene as Qt's own raster engine paints it on a page of the same size, brought down
// to `dpi`.
QImage RasterPicture(const Scene& scene, int dpi = 75) {
    const QRect pixels = A4Landscape().fullRectPixels(kResolution);
    QImage image(pixels.size(), QImage::Format_RGB32);
    const int dotsPerMetre = qRound(kResolution / 0.0254);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(Qt::white);
    // The scene's own glyph runs need a document to go to; its pages are thrown away.
    QBuffer nowhere;
    nowhere.open(QIODevice::WriteOnly);
    PdfDocument unused(nowhere, A4Landscape(), kResolution, {});
    QPainter painter(&image);
    scene(painter, unused);
    painter.end();
    const QSize size = A4Landscape().fullRectPoints().size() * dpi / 72;
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The share of pixels whose grey differs by more than a quarter between the pictures.
double Differing(const QImage& a, const QImage& b) {
    const int width = std::min(a.width(), b.width()), height = std::min(a.height(), b.height());
    if (width == 0 || height == 0) return 1;
    long long differing = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 64) ++differing;
    return static_cast<double>(differing) / (static_cast<double>(width) * height);
}

// Shapes of every kind the printout draws, and some it might.
void Shapes(QPainter& p, PdfDocument&) {
    p.setPen(QPen(Qt::black, 6));
    p.setBrush(QColor(0x2b, 0x5f, 0xa8));
    p.drawRect(QRectF(200, 200, 600, 300));
    p.drawRects(QList<QRectF>{{900, 200, 200, 100}, {900, 400, 200, 100}});
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xc0, 0x20, 0x20), 8, Qt::DashLine));
    p.drawLine(QPointF(200, 700), QPointF(1800, 700));
    p.setPen(QPen(Qt::darkGreen, 4));
    p.setBrush(QColor(0xf0, 0xa0, 0x20));
    QPolygonF star;
    for (int i = 0; i < 5; ++i) {
        const double angle = i * 4 * M_PI / 5 - M_PI / 2;
        star << QPointF(1500 + 250 * std::cos(angle), 1200 + 250 * std::sin(angle));
    }
    p.drawPolygon(star, Qt::OddEvenFill);
    QPainterPath ring;
    ring.addEllipse(QPointF(600, 1300), 300, 200);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x20, 0x80, 0x20));
    p.drawPath(ring);
    // Translucent over opaque: the overlap is darker than either.
    p.setBrush(QColor(0, 0, 0xff, 128));
    p.drawRect(QRectF(2200, 200, 600, 600));
    p.setBrush(QColor(0xff, 0, 0, 128));
    p.drawRect(QRectF(2500, 500, 600, 600));
}

// Turned and clipped: a rectangle and a text under a rotation, a fill cut to a circle.
void TurnedAndClipped(QPainter& p, PdfDocument&) {
    p.save();
    p.translate(1000, 1000);
    p.rotate(30);
    p.setPen(QPen(Qt::black, 5));
    p.setBrush(QColor(0x90, 0x30, 0x90));
    p.drawRect(QRectF(-300, -150, 600, 300));
    p.setFont(Font(24));
    p.setPen(Qt::black);
    p.drawText(QPointF(-300, 350), QStringLiteral("Повёрнутый текст"));
    p.restore();
    QPainterPath circle;
    circle.addEllipse(QPointF(2500, 1500), 400, 400);
    p.setClipPath(circle);
    p.fillRect(QRectF(1900, 900, 1200, 1200), QColor(0x20, 0x90, 0x90));
    p.setClipping(false);
    p.fillRect(QRectF(200, 2000, 400, 200), Qt::black);
}

void Texts(QPainter& p, PdfDocument& document) {
    p.setPen(Qt::black);
    p.setFont(Font(14));
    p.drawText(QRectF(200, 200, 3000, 200), Qt::AlignLeft,
               QStringLiteral("График отпусков на 2026 год № 1 «Отдел»"));
    p.setFont(Font(14, true));
    p.drawText(QRectF(200, 500, 3000, 200), Qt::AlignLeft, QStringLiteral("Leave 17.06.2026"));
    // Laid out once, drawn as glyphs.
    QTextLayout layout(QStringLiteral("Сотрудник 501 Иванович"), Font(10), &document);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e6);
    layout.endLayout();
    for (const QGlyphRun& run : line.glyphRuns()) {
        QList<QPointF> positions = run.positions();
        for (QPointF& position : positions) position += QPointF(200, 800);
        document.DrawGlyphs(run.rawFont(), run.glyphIndexes(), positions, Qt::darkBlue);
    }
}

TEST(PdfDocument, ShapesLandWhereTheRasterEnginePaintsThem) {
    struct Case {
        const char* name;
        Scene scene;
    };
    for (const Case& c : {Case{"shapes", Shapes}, Case{"turned and clipped", TurnedAndClipped},
                          Case{"texts", Texts}}) {
        SCOPED_TRACE(c.name);
        const PdfFile file(c.scene);
        const QImage drawn = file.Picture(), expected = RasterPicture(c.scene);
        ASSERT_FALSE(drawn.isNull());
        EXPECT_LT(Differing(drawn, expected), 0.002);
        // Not blank, or any two pictures would do.
        EXPECT_GT(Differing(drawn, RasterPicture([](QPainter&, PdfDocument&) {})), 0.002);
    }
}

TEST(PdfDocument, TranslucentFillsBlend) {
    const QImage drawn = PdfFile(Shapes).Picture();
    const auto at = [&drawn](int x, int y) { return drawn.pixelColor(x * 75 / 300, y * 75 / 300); };
    EXPECT_GT(at(2300, 300).blue(), 200);  // blue over white: light blue
    EXPECT_GT(at(2300, 300).red(), 90);
    const QColor overlap = at(2650, 650);
    EXPECT_LT(overlap.green(), 80);
    EXPECT_GT(overlap.red(), 90);
    EXPECT_GT(overlap.blue(), 40);
}

// Hatching is as fine on every page, drawn on it or in what pages share: lines four device
// units apart across an eight-unit cell, one device unit wide.
TEST(PdfDocument, PatternsKeepTheirPitchOnThePageAndInSharedDrawings) {
    const auto hatch = [](QPainter& p, double top) {
        p.setPen(Qt::NoPen);
        p.setBrush(QBrush(Qt::black, Qt::HorPattern));
        p.drawRect(QRectF(400, top, 400, 400));
        p.setBrush(QBrush(Qt::black, Qt::Dense6Pattern));
        p.drawRect(QRectF(1000, top, 400, 400));
    };
    const PdfFile file([&hatch](QPainter& p, PdfDocument& document) {
        hatch(p, 400);
        document.DrawOnce("hatch", [&] {
            p.save();
            hatch(p, 1200);
            p.restore();
        });
    });
    const QImage page = file.Picture(1, kResolution);
    ASSERT_FALSE(page.isNull());
    const auto darkRuns = [&page](int x, int from, int to) {
        int runs = 0;
        bool dark = false;
        for (int y = from; y < to; ++y) {
            const bool now = qGray(page.pixel(x, y)) < 128;
            if (now && !dark) ++runs;
            dark = now;
        }
        return runs;
    };
    const auto inked = [&page](int left, int top) {
        int count = 0;
        for (int y = top; y < top + 160; ++y)
            for (int x = left; x < left + 160; ++x) count += qGray(page.pixel(x, y)) < 128;
        return count / (160.0 * 160.0);
    };
    for (const int top : {400, 1200}) {
        SCOPED_TRACE(top);
        EXPECT_NEAR(darkRuns(600, top + 100, top + 260), 20, 1);  // a line every 8 units
        EXPECT_NEAR(inked(1100, top + 100), 0.125, 0.05);         // dots an eighth of the area
    }
}

TEST(PdfDocument, TextsAreFoundAgainAndTheirFontsEmbeddedCutDown) {
    const PdfFile file(Texts, 2);
    for (int page : {1, 2}) {
        const QString text = file.Text(page);
        EXPECT_TRUE(text.contains(QStringLiteral("График отпусков на 2026 год № 1 «Отдел»")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Leave 17.06.2026"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Сотрудник 501 Иванович"))) << text.toStdString();
    }
    const QString fonts = file.Run(QStringLiteral("pdffonts"), {});
    const QStringList rows = fonts.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    ASSERT_EQ(rows.size(), 2) << fonts.toStdString();  // regular and bold, once each
    for (const QString& row : rows) {
        EXPECT_TRUE(row.contains(QStringLiteral("CID TrueType"))) << row.toStdString();
        EXPECT_TRUE(row.contains(QRegularExpression(QStringLiteral("yes\\s+yes\\s+yes"))))
            << row.toStdString();  // embedded, a subset, mapped to Unicode
    }
    // A few hundred glyphs of two fonts, not the fonts' whole files.
    EXPECT_LT(QFile(file.Path()).size(), 60 * 1024);
}

// What pages share is in the file once, and each page shows it.
TEST(PdfDocument, DrawnOnceShownOnEveryPage) {
    int painted = 0;
    const Scene heading = [&painted](QPainter& p, PdfDocument& document) {
        document.DrawOnce("heading", [&] {
            ++painted;
            p.save();
            p.setFont(Font(16, true));
            p.setPen(Qt::black);
            p.drawText(QPointF(200, 300), QStringLiteral("Повторяется на каждом листе"));
            p.setBrush(QBrush(Qt::darkRed, Qt::DiagCrossPattern));
            p.drawRect(QRectF(200, 400, 2000, 300));
            p.restore();
        });
    };
    const PdfFile file(heading, 3);
    EXPECT_EQ(painted, 1);
    QFile bytes(file.Path());
    ASSERT_TRUE(bytes.open(QIODevice::ReadOnly));
    EXPECT_EQ(bytes.readAll().count("/Subtype/Form"), 1);
    const QImage first = file.Picture(1);
    for (int page : {2, 3}) {
        EXPECT_TRUE(file.Text(page).contains(QStringLiteral("Повторяется на каждом листе")));
        EXPECT_EQ(Differing(first, file.Picture(page)), 0);
    }
}

// A device that takes so many bytes and then fails, as a full disk does.
class FullDevice : public QIODevice {
public:
    explicit FullDevice(qint64 room) : m_room(room) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 size) override {
        if (size > m_room) return -1;
        m_room -= size;
        return size;
    }

private:
    qint64 m_room;
};

TEST(PdfDocument, AFailedWriteIsSaid) {
    for (const qint64 room : {0, 100, 5000}) {
        SCOPED_TRACE(room);
        FullDevice device(room);
        PdfDocument document(device, A4Landscape(), kResolution, {});
        QPainter painter(&document);
        for (int page = 0; page < 3; ++page) {
            if (page > 0) document.NewPage();
            Shapes(painter, document);
            Texts(painter, document);
        }
        EXPECT_FALSE(painter.end());
        EXPECT_TRUE(document.Failed());
    }
}

}  // namespace

int main(int argc, char** argv) {
    // No display: the fonts are all a PDF needs.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
