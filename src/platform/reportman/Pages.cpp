// The page model and its file. The file is written whole through QSaveFile and read whole;
// the checksum is verified before a byte of the payload is interpreted, and every count
// in the payload is checked against the bytes left, so a damaged file never allocates
// what it claims or half-replaces the pages in memory.

#include "platform/reportman/Pages.h"

#include "platform/os/FileSizeLimit.h"
#include "platform/os/ShownPath.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QFile>
#include <QIODevice>
#include <QSaveFile>

namespace vemak::reportman {

namespace {

constexpr char kMagic[8] = {'V', 'M', 'K', 'R', 'D', 'F', '\r', '\n'};
constexpr quint32 kVersion = 1;
// Magic, a quint32 version and a quint64 payload length; the payload follows at this offset.
constexpr int kHeaderSize = 8 + 4 + 8;
// A SHA-256 digest of the payload ends the file.
constexpr int kDigestSize = 32;
// The least a serialised page and item take; bounds the counts a file may claim.
constexpr qint64 kMinPageBytes = 4 * 4 + 1 + 4 + 8;
// Each count a file claims is divided by these minimums against the bytes still unread, so an
// inflated count fails before anything is reserved.
constexpr qint64 kMinItemBytes = 16;

// Field order here and in the matching reader must stay the same, as nothing in the stream marks
// fields.
QDataStream &operator<<(QDataStream &out, const FontSpec &f)
{
    return out << f.name << f.size << f.bold << f.italic << f.underline;
}

QDataStream &operator>>(QDataStream &in, FontSpec &f)
{
    return in >> f.name >> f.size >> f.bold >> f.italic >> f.underline;
}

QDataStream &operator<<(QDataStream &out, const Border &b)
{
    // The width goes as qint32 so its byte size does not depend on the type of the field in
    // memory.
    return out << b.left << b.top << b.right << b.bottom << qint32(b.width) << b.color;
}

QDataStream &operator>>(QDataStream &in, Border &b)
{
    qint32 width = 0;
    in >> b.left >> b.top >> b.right >> b.bottom >> width >> b.color;
    b.width = width;
    return in;
}

void writeItem(QDataStream &out, const DrawItem &item)
{
    // Kind, rect and name come first for every item. The kind then picks which fields follow,
    // exactly as readItem expects them.
    out << qint32(item.kind) << item.rect << item.name;
    switch (item.kind) {
    case DrawItem::Kind::Text:
        out << item.text << item.font << qint32(item.align) << qint32(item.valign) << item.wordWrap << item.rightToLeft
            << item.foreColor << item.backColor << item.border << item.link;
        break;
    case DrawItem::Kind::Line:
        out << item.line << qint32(item.lineWidth) << item.lineColor << qint32(item.lineStyle);
        break;
    case DrawItem::Kind::Rect:
    case DrawItem::Kind::Ellipse:
        out << qint32(item.lineWidth) << item.lineColor << qint32(item.lineStyle) << item.backColor
            << qint32(item.cornerRadius);
        break;
    case DrawItem::Kind::Image:
        out << item.image << qint32(item.imageMode) << item.backColor;
        break;
    }
}

// Returns false on an unknown kind, an alignment outside 0..2, or any stream error. Values past
// the stream's end leave it in a failed state, which the final status check catches.
bool readItem(QDataStream &in, DrawItem &item)
{
    qint32 kind = 0;
    in >> kind >> item.rect >> item.name;
    // Checked before the cast so an unknown kind never becomes a DrawItem::Kind.
    if (kind < 0 || kind > qint32(DrawItem::Kind::Image))
        return false;
    item.kind = DrawItem::Kind(kind);
    qint32 a = 0;
    qint32 b = 0;
    qint32 c = 0;
    switch (item.kind) {
    case DrawItem::Kind::Text:
        in >> item.text >> item.font >> a >> b >> item.wordWrap >> item.rightToLeft >> item.foreColor >> item.backColor
            >> item.border >> item.link;
        if (a < 0 || a > 2 || b < 0 || b > 2)
            return false;
        item.align = Align(a);
        item.valign = VAlign(b);
        break;
    case DrawItem::Kind::Line:
        in >> item.line >> a >> item.lineColor >> b;
        item.lineWidth = a;
        item.lineStyle = Qt::PenStyle(b);
        break;
    case DrawItem::Kind::Rect:
    case DrawItem::Kind::Ellipse:
        in >> a >> item.lineColor >> b >> item.backColor >> c;
        item.lineWidth = a;
        item.lineStyle = Qt::PenStyle(b);
        item.cornerRadius = c;
        break;
    case DrawItem::Kind::Image:
        in >> item.image >> a >> item.backColor;
        item.imageMode = a;
        break;
    }
    return in.status() == QDataStream::Ok;
}

// One message for every kind of damage, so the reader sees the same text whatever check failed.
QString damaged()
{
    return QStringLiteral("فايل صفحات گزارش ناقص يا خراب است.");
}

}  // namespace

// Copies pages, bookmarks and title but not the listener, and notifies no one.
Pages &Pages::operator=(const Pages &other)
{
    m_pages = other.m_pages;
    m_bookmarks = other.m_bookmarks;
    m_title = other.m_title;
    return *this;
}

void Pages::append(const Page &page)
{
    // Does not notify; callers adding many pages notify once themselves.
    m_pages.append(page);
}

void Pages::clear()
{
    m_pages.clear();
    m_bookmarks.clear();
    m_title.clear();
    // Unlike append, clearing tells the listener at once.
    notifyChanged();
}

void Pages::notifyChanged() const
{
    if (m_listener)
        m_listener();
}

QByteArray Pages::toBytes() const
{
    // The payload is built first, because its length goes in the header and its digest after it.
    QByteArray payload;
    {
        QDataStream out(&payload, QIODevice::WriteOnly);
        // A fixed stream version keeps the byte layout the same as what fromBytes reads with the
        // same version.
        out.setVersion(QDataStream::Qt_6_4);
        out << m_title << qint32(m_pages.size());
        for (const Page &p : m_pages) {
            out << p.size << qint32(p.leftMargin) << qint32(p.rightMargin) << qint32(p.topMargin)
                << qint32(p.bottomMargin) << p.rightToLeft << qint32(p.items.size());
            for (const DrawItem &item : p.items)
                writeItem(out, item);
        }
        out << qint32(m_bookmarks.size());
        for (const Bookmark &b : m_bookmarks)
            out << b.text << qint32(b.page) << qint32(b.level);
    }
    QByteArray file;
    {
        QDataStream out(&file, QIODevice::WriteOnly);
        out.writeRawData(kMagic, sizeof kMagic);
        out << kVersion << quint64(payload.size());
        out.writeRawData(payload.constData(), int(payload.size()));
        // The digest covers the payload only; the header is checked separately by magic, version
        // and exact length.
        const QByteArray digest = QCryptographicHash::hash(payload, QCryptographicHash::Sha256);
        out.writeRawData(digest.constData(), int(digest.size()));
    }
    return file;
}

// Every check runs before any member is touched. The result is read into a local Pages and moved
// in only at the end, so any throw leaves the current pages as they were.
void Pages::fromBytes(const QByteArray &bytes)
{
    if (bytes.size() < qsizetype(sizeof kMagic) || !bytes.startsWith(QByteArray(kMagic, sizeof kMagic)))
        throw ReportError(QStringLiteral("اين فايل، فايل صفحات گزارش نيست."));
    // 52 bytes is the least a file can be: a 20-byte header and a 32-byte digest.
    if (bytes.size() < kHeaderSize + kDigestSize)
        throw ReportError(damaged());
    QDataStream head(bytes);
    head.skipRawData(sizeof kMagic);
    quint32 version = 0;
    quint64 length = 0;
    head >> version >> length;
    // Version 0 and versions newer than this code are both refused.
    if (version > kVersion || version == 0)
        throw ReportError(QStringLiteral("فايل صفحات گزارش از نسخه ديگري از برنامه است."));
    // The length must account for every byte between header and digest. For a 100-byte file it
    // must be 100-20-32 = 48.
    if (length != quint64(bytes.size() - kHeaderSize - kDigestSize))
        throw ReportError(damaged());
    const QByteArray payload = bytes.mid(kHeaderSize, qsizetype(length));
    const QByteArray digest = bytes.right(kDigestSize);
    if (QCryptographicHash::hash(payload, QCryptographicHash::Sha256) != digest)
        throw ReportError(damaged());

    QDataStream in(payload);
    in.setVersion(QDataStream::Qt_6_4);
    // Bytes still unread in the payload, used to bound each count as it is read.
    const auto left = [&] { return qint64(payload.size()) - in.device()->pos(); };
    Pages loaded;
    qint32 pageCount = 0;
    in >> loaded.m_title >> pageCount;
    // kMinPageBytes is 29, so with 290 bytes left at most 10 pages may be claimed.
    if (in.status() != QDataStream::Ok || pageCount < 0 || pageCount > left() / kMinPageBytes)
        throw ReportError(damaged());
    for (qint32 i = 0; i < pageCount; ++i) {
        Page p;
        qint32 l = 0, r = 0, t = 0, b = 0, itemCount = 0;
        in >> p.size >> l >> r >> t >> b >> p.rightToLeft >> itemCount;
        if (in.status() != QDataStream::Ok || itemCount < 0 || itemCount > left() / kMinItemBytes)
            throw ReportError(damaged());
        p.leftMargin = l;
        p.rightMargin = r;
        p.topMargin = t;
        p.bottomMargin = b;
        // This reserve is bounded by the check above, so a claimed count cannot make it allocate
        // beyond the file's size.
        p.items.reserve(itemCount);
        for (qint32 k = 0; k < itemCount; ++k) {
            DrawItem item;
            if (!readItem(in, item))
                throw ReportError(damaged());
            p.items.append(std::move(item));
        }
        loaded.m_pages.append(std::move(p));
    }
    qint32 bookmarkCount = 0;
    in >> bookmarkCount;
    // Each bookmark takes at least 12 bytes: the text's 4-byte length field and two qint32.
    if (in.status() != QDataStream::Ok || bookmarkCount < 0 || bookmarkCount > left() / 12)
        throw ReportError(damaged());
    for (qint32 i = 0; i < bookmarkCount; ++i) {
        Bookmark b;
        qint32 page = 0, level = 0;
        in >> b.text >> page >> level;
        b.page = page;
        b.level = level;
        loaded.m_bookmarks.append(b);
    }
    // Leftover bytes after the bookmarks count as damage too, as does a failed read.
    if (in.status() != QDataStream::Ok || !in.atEnd())
        throw ReportError(damaged());
    // Reached only when every read succeeded. Notifying is left to the caller, as Load does.
    m_pages = std::move(loaded.m_pages);
    m_bookmarks = std::move(loaded.m_bookmarks);
    m_title = std::move(loaded.m_title);
}

void Pages::Save(const QString &fileName) const
{
    const QByteArray bytes = toBytes();
    QSaveFile file(fileName);
    // An empty name fails before anything is opened. A short write or a failed commit leaves the
    // target file untouched through QSaveFile.
    if (fileName.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !os::commitWhole(file))
        throw ReportError(QStringLiteral("فايل صفحات گزارش ذخيره نشد: ") + os::shownPath(fileName) + QStringLiteral("\n")
                          + os::writeFailure(file, bytes.size()));
}

void Pages::Load(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("فايل صفحات گزارش باز نشد: ") + os::shownPath(fileName) + QStringLiteral("\n")
                          + file.errorString());
    const QByteArray bytes = file.readAll();
    try {
        fromBytes(bytes);
    } catch (const ReportError &e) {
        // The file name is added to the message as given, not through shownPath.
        throw ReportError(e.message() + QStringLiteral("\n") + fileName);
    }
    // The listener is told only after a load that succeeded.
    notifyChanged();
}

}  // namespace vemak::reportman
