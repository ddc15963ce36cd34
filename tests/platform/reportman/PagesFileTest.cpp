// Page files (".rdf"): what is saved loads back equal; a file that is not one, is cut
// short or altered is refused with a message and leaves the pages in memory as they were.

#include "ReportTestSupport.h"

#include "platform/reportman/Report.h"
#include "support/TempDir.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using namespace vemak;
using namespace vemak::reportman;
using namespace vemak::reportman::test;
using vemak::test::TempDir;

// Pages with every kind of item, over two pages, with bookmarks.
Pages samplePages()
{
    // The report builds one of each kind of drawn item for the save to carry: a two-line caption,
    // a dashed line, two shapes, a partly transparent picture and a linked field. Its eight rows
    // in a 2000-high detail spill onto a second page, which the first test asserts.
    Report r;
    r.setRightToLeft(true);
    r.setCaption(QStringLiteral("گزارش آزمايشي"));
    r.pageSettings().orientation = Orientation::Landscape;
    r.pageHeader().setHeight(600);
    r.pageHeader().setBackColor(QColor(255, 255, 192));
    Label *title = r.pageHeader().addLabel(QStringLiteral("lblTitle"), QStringLiteral("عنوان\r\nسطر دوم"), {0, 0, 4000, 600});
    title->setFont(QStringLiteral("Traffic"), 12, true);
    title->setForeColor(Qt::red);
    title->setBorder(Border{true, false, true, true, 30, Qt::blue});
    title->setAlignment(Align::Center);
    title->setVerticalAlignment(VAlign::Middle);
    r.pageHeader().addLine(QStringLiteral("lnTop"), QLine(0, 590, 9000, 590))->setStyle(Qt::DashLine);
    r.pageHeader().addShape(QStringLiteral("shpRound"), {5000, 0, 1000, 500}, Shape::Type::RoundRect)->setBackColor(Qt::green);
    r.pageHeader().addShape(QStringLiteral("shpEllipse"), {6500, 0, 500, 500}, Shape::Type::Ellipse);
    QImage image(8, 6, QImage::Format_ARGB32);
    image.fill(QColor(10, 20, 30, 200));
    r.pageHeader().addPicture(QStringLiteral("imgLogo"), {7500, 0, 600, 450}, image);
    r.detail().setHeight(2000);
    Field *code = r.detail().addField(QStringLiteral("F_Code"), QStringLiteral("Code"), {0, 0, 1500, 400});
    code->setLink(true);
    // This runs once per detail row. It gives the row's field the link "<Code>,7" and adds one
    // bookmark per row, so eight rows give the eight bookmarks asserted below, and the first link
    // is "K0,7".
    r.detail().onFormat([&r, code] {
        code->setHyperlink(r.fieldValue(QStringLiteral("Code")).toString() + QStringLiteral(",7"));
        r.addBookmark(r.fieldValue(QStringLiteral("Code")).toString());
    });
    QList<QVariantList> rows;
    for (int i = 0; i < 8; ++i)
        rows.append({QStringLiteral("K%1").arg(i)});
    r.dataControl().setRows(rowsOf({QStringLiteral("Code")}, rows));
    r.Run();
    // The pages are returned by value, so they stay valid after the local report is gone.
    return r.pages();
}

TEST(PagesFile, SavedPagesLoadBackEqual)
{
    TempDir dir;
    const Pages pages = samplePages();
    // These guard the sample itself: more than one page is needed for the page checks below, and
    // there is one bookmark per row.
    ASSERT_GT(pages.count(), 1);
    ASSERT_EQ(pages.bookmarks().size(), 8);
    const QString file = dir.file(QStringLiteral("report.rdf"));
    pages.Save(file);

    Pages loaded;
    int told = 0;
    // The listener counts notifications, so the test can check that one Load tells it exactly
    // once.
    loaded.setChangeListener([&] { ++told; });
    loaded.Load(file);
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(loaded == pages);
    EXPECT_EQ(loaded.title(), pages.title());
    EXPECT_EQ(loaded.page(0).items.size(), pages.page(0).items.size());
    EXPECT_EQ(loaded.page(1).size, pages.page(1).size);
    // Every item of every kind came back as it was.
    QSet<int> kinds;
    for (const Page &p : loaded.pages()) {
        for (const DrawItem &item : p.items)
            kinds.insert(int(item.kind));
    }
    // The sample draws five distinct item kinds. Dropping one from samplePages would make this
    // fail even though the file is fine.
    EXPECT_EQ(kinds.size(), 5);
    EXPECT_EQ(itemsNamed(loaded, QStringLiteral("F_Code")).first().item->link, QStringLiteral("K0,7"));

    // Saving again writes the same bytes; a save replaces an old file.
    pages.Save(file);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), pages.toBytes());
}

// This wraps a chosen payload in the framing the damaged cases rely on: an 8-byte magic, a quint32
// version, a quint64 length, the payload and its 32-byte SHA-256. In QDataStream's big-endian
// order, the version's last byte is at offset 11 and the header ends at 20.
QByteArray withPayload(const QByteArray &payload, quint32 version = 1)
{
    QByteArray file;
    QDataStream out(&file, QIODevice::WriteOnly);
    out.writeRawData("VMKRDF\r\n", 8);
    out << version << quint64(payload.size());
    out.writeRawData(payload.constData(), int(payload.size()));
    // The digest covers only the payload. A crafted payload therefore passes the checksum and must
    // be refused by the loader's own checks.
    const QByteArray digest = QCryptographicHash::hash(payload, QCryptographicHash::Sha256);
    out.writeRawData(digest.constData(), int(digest.size()));
    return file;
}

TEST(PagesFile, DamagedAndForeignFilesAreRefusedAndChangeNothing)
{
    TempDir dir;
    const QByteArray good = samplePages().toBytes();
    // This is the size minus the 32-byte SHA-256 digest, so good.left(payloadEnd) is the whole
    // file without its digest.
    const qsizetype payloadEnd = good.size() - 32;
    QByteArray flippedPayload = good;
    // Offset 200 lies past the 20-byte header, so flipping bit 0x40 there changes the payload and
    // its digest no longer matches.
    flippedPayload[200] = char(flippedPayload[200] ^ 0x40);
    QByteArray flippedDigest = good;
    // Five bytes from the end falls inside the trailing 32-byte digest.
    flippedDigest[good.size() - 5] = char(flippedDigest[good.size() - 5] ^ 1);
    QByteArray longer = good;
    longer.append("tail");
    QByteArray laterVersion = good;
    laterVersion[11] = 2;
    QByteArray zeroVersion = good;
    zeroVersion[11] = 0;

    // A checksum that agrees with a payload that lies about its counts.
    QByteArray hugeCount;
    {
        QDataStream out(&hugeCount, QIODevice::WriteOnly);
        // This pins the stream format, so the crafted payloads keep their encoding whatever Qt
        // version builds the test.
        out.setVersion(QDataStream::Qt_6_4);
        // A title followed by a page count of 0x7fffffff with no page data after it. The loader
        // must not trust the count.
        out << QStringLiteral("t") << qint32(0x7fffffff);
    }
    QByteArray trailing;
    {
        QDataStream out(&trailing, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_4);
        // An empty title and two zero counts, then a stray 42 that the loader must refuse as
        // left-over data.
        out << QString() << qint32(0) << qint32(0) << qint32(42);
    }
    QByteArray badKind;
    {
        QDataStream out(&badKind, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_4);
        // One 100x100 page whose single item carries kind 9 where the kind is read.
        out << QString() << qint32(1) << QSize(100, 100) << qint32(0) << qint32(0) << qint32(0) << qint32(0) << false
            << qint32(1) << qint32(9) << QRect() << QString();
    }

    struct Case {
        const char *name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"empty", QByteArray()},
        {"a PDF", QByteArray("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj\n<<>>\nendobj\n")},
        {"text", QByteArray("Report Document File\n")},
        {"magic only", good.left(8)},
        {"header only", good.left(20)},
        {"cut in the middle", good.left(good.size() / 2)},
        {"last byte missing", good.left(good.size() - 1)},
        {"payload without digest", good.left(payloadEnd)},
        {"payload altered", flippedPayload},
        {"digest altered", flippedDigest},
        {"bytes after the end", longer},
        {"a later version", laterVersion},
        {"version 0", zeroVersion},
        {"a page count beyond the file", withPayload(hugeCount)},
        {"data after the pages", withPayload(trailing)},
        {"an unknown item kind", withPayload(badKind)},
    };
    // Each case copies these pages and loads the bad file. It expects a ReportError naming the
    // file and pages still equal to before, so a failed Load must leave its target untouched.
    const Pages before = samplePages();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = dir.file(QStringLiteral("bad.rdf"));
        {
            QFile f(file);
            // Truncate matters because every case reuses one file name, and a shorter case would
            // otherwise keep the tail of the previous one.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.bytes);
        }
        Pages pages = before;
        try {
            pages.Load(file);
            ADD_FAILURE() << "loaded";
        } catch (const ReportError &e) {
            EXPECT_FALSE(e.message().isEmpty());
            EXPECT_TRUE(e.message().contains(file));
        }
        EXPECT_TRUE(pages == before);
    }
}

// A missing file fails to load. A save into a missing folder fails without creating the folder or
// the file, and an empty path fails too.
TEST(PagesFile, MissingFilesAndFolders)
{
    TempDir dir;
    Pages pages = samplePages();
    EXPECT_THROW(pages.Load(dir.file(QStringLiteral("none.rdf"))), ReportError);
    const QString inMissing = dir.file(QStringLiteral("missing/report.rdf"));
    EXPECT_THROW(pages.Save(inMissing), ReportError);
    EXPECT_FALSE(QFileInfo::exists(inMissing));
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("missing"))));
    EXPECT_THROW(pages.Save(QString()), ReportError);
}

}  // namespace
