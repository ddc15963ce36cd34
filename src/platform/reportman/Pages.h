#pragma once
// The rendered pages of a report: what the preview shows, the printer prints and every
// export writes. A run of a report produces them; Load reads them back from a page file
// (".rdf") without running anything.
//
// Geometry is in twips on the whole sheet (origin at the paper's top-left corner, margins
// included). Texts keep the font the layout asked for, their alignment (absolute: Right
// is the right edge), colours and their direction; a right-to-left page says so, so the
// exports read its lines from the right.
//
// The page file: the 8 bytes "VMKRDF\r\n", a format version (32-bit, big-endian), the
// payload's length (64-bit), the payload (QDataStream, Qt 6.4 format) and the SHA-256 of
// the payload. A file that is not one, is cut short, altered, or of a later version is a
// ReportError; the pages in memory stay as they were.

#include "platform/reportman/ReportTypes.h"

#include <QColor>
#include <QImage>
#include <QLine>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>

namespace vemak::reportman {

struct DrawItem {
    enum class Kind { Text = 0, Line = 1, Rect = 2, Ellipse = 3, Image = 4 };

    Kind kind = Kind::Text;
    QRect rect;              // twips; for Line the bounding box of `line`
    QString name;            // the control it came from
    // Text
    QString text;            // line breaks as '\n'
    FontSpec font;
    Align align = Align::Left;
    VAlign valign = VAlign::Top;
    bool wordWrap = true;
    bool rightToLeft = false;
    QColor foreColor = Qt::black;
    QColor backColor;        // invalid: transparent (also for Rect, Ellipse and Image)
    Border border;           // Text
    QString link;            // non-empty: a link; LinkClick gets (name, link)
    // Line, Rect, Ellipse
    QLine line;
    int lineWidth = kTwipsPerPixel;  // 0: no outline
    QColor lineColor = Qt::black;
    Qt::PenStyle lineStyle = Qt::SolidLine;
    int cornerRadius = 0;    // Rect
    // Image
    QImage image;
    int imageMode = 2;       // 0 clip, 1 stretch, 2 zoom (Picture::SizeMode)

    friend bool operator==(const DrawItem &, const DrawItem &) = default;
};

struct Page {
    QSize size;  // twips, as printed (landscape pages are wider than high)
    int leftMargin = 0;
    int rightMargin = 0;
    int topMargin = 0;
    int bottomMargin = 0;
    bool rightToLeft = false;
    QList<DrawItem> items;

    friend bool operator==(const Page &, const Page &) = default;
};

// An entry of the preview's table of contents: a text and the page it leads to (0-based).
struct Bookmark {
    QString text;
    int page = 0;
    int level = 0;
    friend bool operator==(const Bookmark &, const Bookmark &) = default;
};

class Pages {
public:
    Pages() = default;
    Pages(const Pages &other) : m_pages(other.m_pages), m_bookmarks(other.m_bookmarks), m_title(other.m_title) {}
    Pages &operator=(const Pages &other);

    int count() const { return int(m_pages.size()); }
    bool isEmpty() const { return m_pages.isEmpty(); }
    const Page &page(int index) const { return m_pages.at(index); }
    Page &page(int index) { return m_pages[index]; }
    const QList<Page> &pages() const { return m_pages; }
    void append(const Page &page);
    void clear();

    const QList<Bookmark> &bookmarks() const { return m_bookmarks; }
    void addBookmark(const Bookmark &b) { m_bookmarks.append(b); }

    // The document's title (the report's caption); the PDF and the workbook carry it.
    QString title() const { return m_title; }
    void setTitle(const QString &t) { m_title = t; }

    // Writes the page file through QSaveFile; a ReportError when it cannot.
    void Save(const QString &fileName) const;
    // Replaces these pages with the file's; a ReportError (and no change) when it cannot.
    void Load(const QString &fileName);
    QByteArray toBytes() const;
    void fromBytes(const QByteArray &bytes);

    // Told after Load, clear and each run (the preview redraws); not copied with the pages.
    void setChangeListener(std::function<void()> listener) { m_listener = std::move(listener); }
    void notifyChanged() const;

    friend bool operator==(const Pages &a, const Pages &b)
    {
        return a.m_pages == b.m_pages && a.m_bookmarks == b.m_bookmarks && a.m_title == b.m_title;
    }

private:
    QList<Page> m_pages;
    QList<Bookmark> m_bookmarks;
    QString m_title;
    std::function<void()> m_listener;
};

}  // namespace vemak::reportman
