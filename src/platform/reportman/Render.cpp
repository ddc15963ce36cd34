/*
 * Draws the page model's items with a QPainter whose units are twips, and measures texts with the
 * same QTextLayout set-up, so a measured height matches the drawn one. prepare turns line breaks
 * into line separators, takes the font from twipsFont, uses absolute alignment and picks a
 * direction for each text; drawText, textHeight and textLineCount all go through it. renderPage
 * draws the items in list order, so later items paint over earlier ones. pageLayoutOf turns a page
 * size into a Qt paper layout with no margins. printPages uses that layout for each page and
 * scales the painter from the printer's resolution to twips.
 */
#include "platform/reportman/Render.h"

#include "platform/reportman/Exports.h"

#include <QFontMetricsF>
#include <QPrinter>
#include <QTextLayout>

#include <cmath>

namespace vemak::reportman {

namespace {

QString layoutText(const QString &text)
{
    QString t = text;
    // "\r\n" is replaced first so it gives one break, not two; U+2028 breaks a line inside one
    // paragraph of the layout.
    t.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    t.replace(u'\n', QChar::LineSeparator);
    t.replace(u'\r', QChar::LineSeparator);
    return t;
}

Qt::Alignment qtAlign(Align a)
{
    // AlignAbsolute makes Left and Right the physical edges; without it Qt mirrors them in a
    // right-to-left layout. Center needs no flag, and any other value falls through to left.
    switch (a) {
    case Align::Center:
        return Qt::AlignHCenter;
    case Align::Right:
        return Qt::AlignRight | Qt::AlignAbsolute;
    case Align::Left:
        break;
    }
    return Qt::AlignLeft | Qt::AlignAbsolute;
}

// Lays the text out in lines of the given width; returns the height of the lines.
qreal layOut(QTextLayout &layout, qreal width)
{
    layout.setCacheEnabled(true);
    layout.beginLayout();
    qreal y = 0;
    // Lines are created until the text runs out, each placed at the running height, so the result
    // is the sum of line heights: three lines of 240 twips give 720.
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return y;
}

// A text without a letter (a number, a date, a sign) reads left to right in any box: laid out
// right to left, -2 came out as "2-". The box's alignment is the page's own either way.
bool readsRightToLeft(const QString &text, bool rtl)
{
    // The first strong letter of either direction makes an item in a right-to-left box lay out
    // right to left; "-2" has none and stays left to right, while "Total 5" turns at 'T'.
    if (!rtl)
        return false;
    for (const QChar c : text) {
        switch (c.direction()) {
        case QChar::DirL:
        case QChar::DirR:
        case QChar::DirAL:
            return true;
        default:
            break;
        }
    }
    return false;
}

void prepare(QTextLayout &layout, const QString &text, const FontSpec &font, Align align, bool wordWrap, bool rtl)
{
    layout.setText(layoutText(text));
    layout.setFont(twipsFont(font));
    QTextOption option(qtAlign(align));
    option.setTextDirection(readsRightToLeft(text, rtl) ? Qt::RightToLeft : Qt::LeftToRight);
    // WrapAtWordBoundaryOrAnywhere also breaks inside a word longer than the line, so no line runs
    // past the box width.
    option.setWrapMode(wordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout.setTextOption(option);
}

QPen outlinePen(const QColor &color, int width, Qt::PenStyle style)
{
    // The width is raised to at least 1 twip, so a zero or negative width still strokes a
    // hairline; flat caps end exactly at a line's end points.
    QPen pen(color, qMax(1, width), style);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

void drawText(QPainter &p, const DrawItem &item)
{
    const QRectF r(item.rect);
    if (item.backColor.isValid())
        p.fillRect(r, item.backColor);
    if (!item.text.isEmpty()) {
        QTextLayout layout;
        prepare(layout, item.text, item.font, item.align, item.wordWrap, item.rightToLeft);
        // The inset is capped at a quarter of the box width, so a framed box keeps at least half
        // its width for text: with an inset of 45 and a box 120 wide, lines are laid out at 60.
        const qreal inset = qMin<qreal>(textInset(item.border), r.width() / 4);
        const qreal h = layOut(layout, r.width() - 2 * inset);
        qreal dy = 0;
        if (item.valign == VAlign::Middle)
            dy = (r.height() - h) / 2;
        else if (item.valign == VAlign::Bottom)
            dy = r.height() - h;
        p.save();
        p.setClipRect(r, Qt::IntersectClip);
        p.setPen(item.foreColor.isValid() ? item.foreColor : QColor(Qt::black));
        // qMax keeps a text taller than its box anchored at the top and cut off at the bottom by
        // the clip, rather than pushed above the box.
        layout.draw(&p, QPointF(r.left() + inset, r.top() + qMax<qreal>(dy, 0)));
        p.restore();
    }
    const Border &b = item.border;
    if (b.any()) {
        p.save();
        // Each side is a filled strip w wide inside the rect, with no pen, so the strip's edges
        // are exact.
        const int w = qMax(1, b.width);
        p.setPen(Qt::NoPen);
        p.setBrush(b.color);
        // Borders inside the box, so neighbouring cells share an edge rather than overlap.
        if (b.top)
            p.drawRect(QRectF(r.left(), r.top(), r.width(), w));
        if (b.bottom)
            p.drawRect(QRectF(r.left(), r.bottom() - w, r.width(), w));
        if (b.left)
            p.drawRect(QRectF(r.left(), r.top(), w, r.height()));
        if (b.right)
            p.drawRect(QRectF(r.right() - w, r.top(), w, r.height()));
        p.restore();
    }
}

void drawImage(QPainter &p, const DrawItem &item)
{
    const QRectF r(item.rect);
    if (item.backColor.isValid())
        p.fillRect(r, item.backColor);
    // A null image or an empty box leaves only the background.
    if (item.image.isNull() || r.isEmpty())
        return;
    p.save();
    p.setClipRect(r, Qt::IntersectClip);
    QRectF target = r;
    const QSizeF natural = QSizeF(item.image.size()) * kTwipsPerPixel;
    // Mode 0 draws at natural size from the top-left, cut off by the clip. Mode 2 scales to fit,
    // keeps the aspect ratio and centres: a 200×100 natural size in a 3000×3000 box becomes
    // 3000×1500 at a vertical offset of 750. Any other mode stretches to the box.
    if (item.imageMode == 0) {
        target = QRectF(r.topLeft(), natural);
    } else if (item.imageMode == 2) {
        QSizeF s = natural;
        s.scale(r.size(), Qt::KeepAspectRatio);
        target = QRectF(QPointF(r.center().x() - s.width() / 2, r.center().y() - s.height() / 2), s);
    }
    p.drawImage(target, item.image);
    p.restore();
}

}  // namespace

int textInset(const Border &border)
{
    // Two pixels, beside the frame's own width.
    return border.any() ? 2 * kTwipsPerPixel + border.width : 0;
}

int textHeight(const QString &text, const FontSpec &font, int widthTwips, bool wordWrap, bool rightToLeft)
{
    // Alignment is fixed at Left because it changes where lines sit, not where they break. The
    // width is clamped to 1 so a zero width still lays out, and the height is rounded up so it
    // never falls short of the lines.
    if (text.isEmpty())
        return 0;
    QTextLayout layout;
    prepare(layout, text, font, Align::Left, wordWrap, rightToLeft);
    return int(std::ceil(layOut(layout, qMax(1, widthTwips))));
}

int textWidth(const QString &text, const FontSpec &font)
{
    if (text.isEmpty())
        return 0;
    const QFontMetricsF metrics(twipsFont(font));
    qreal widest = 0;
    // Each line is measured on its own and unwrapped; the widest one, rounded up, is the result.
    for (const QString &line : layoutText(text).split(QChar::LineSeparator))
        widest = qMax(widest, metrics.horizontalAdvance(line));
    return int(std::ceil(widest));
}

int textLineCount(const QString &text, const FontSpec &font, int widthTwips, bool wordWrap, bool rightToLeft)
{
    if (text.isEmpty())
        return 0;
    QTextLayout layout;
    prepare(layout, text, font, Align::Left, wordWrap, rightToLeft);
    // This uses the same preparation and width clamp as textHeight, so the count agrees with the
    // height measured there.
    layOut(layout, qMax(1, widthTwips));
    return layout.lineCount();
}

void renderPage(QPainter &p, const Page &page)
{
    // save/restore keeps the render hints, pen and brush set here from leaking to the caller's
    // painter.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    for (const DrawItem &item : page.items) {
        switch (item.kind) {
        case DrawItem::Kind::Text:
            drawText(p, item);
            break;
        case DrawItem::Kind::Line:
            p.setPen(outlinePen(item.lineColor, item.lineWidth, item.lineStyle));
            p.drawLine(item.line);
            break;
        case DrawItem::Kind::Rect:
        case DrawItem::Kind::Ellipse: {
            p.setPen(item.lineWidth > 0 ? outlinePen(item.lineColor, item.lineWidth, item.lineStyle) : QPen(Qt::NoPen));
            p.setBrush(item.backColor.isValid() ? QBrush(item.backColor) : QBrush(Qt::NoBrush));
            // The outline inside the box, as the borders of texts.
            const qreal inset = item.lineWidth > 0 ? item.lineWidth / 2.0 : 0;
            const QRectF r = QRectF(item.rect).adjusted(inset, inset, -inset, -inset);
            if (item.kind == DrawItem::Kind::Ellipse)
                p.drawEllipse(r);
            else if (item.cornerRadius > 0)
                p.drawRoundedRect(r, item.cornerRadius, item.cornerRadius);
            else
                p.drawRect(r);
            p.setBrush(Qt::NoBrush);
            break;
        }
        case DrawItem::Kind::Image:
            drawImage(p, item);
            break;
        }
    }
    p.restore();
}

QPageLayout pageLayoutOf(const Page &page)
{
    const QSize s = page.size;
    // The size is compared in portrait form against each standard, with 40 twips of tolerance on
    // each side, so either orientation matches.
    const bool landscape = s.width() > s.height();
    const QSize portrait = landscape ? s.transposed() : s;
    struct Standard {
        QPageSize::PageSizeId id;
        PaperSize paper;
    };
    static const Standard standards[] = {
        {QPageSize::A4, PaperSize::A4}, {QPageSize::A5, PaperSize::A5}, {QPageSize::Letter, PaperSize::Letter}};
    for (const Standard &st : standards) {
        const QSize t = paperSizeTwips(st.paper);
        if (std::abs(t.width() - portrait.width()) <= 40 && std::abs(t.height() - portrait.height()) <= 40)
            return QPageLayout(QPageSize(st.id), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                               QMarginsF(0, 0, 0, 0));
    }
    // Twips divided by 20 give points. ExactMatch keeps Qt from snapping to a nearby standard
    // size: a 14400×7200 page becomes a 360×720-point landscape sheet.
    const QPageSize custom(QSizeF(portrait.width() / 20.0, portrait.height() / 20.0), QPageSize::Point, QString(),
                           QPageSize::ExactMatch);
    return QPageLayout(custom, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

void printPages(const Pages &pages, QPrinter &printer)
{
    // An empty set prints nothing and leaves the printer untouched.
    if (pages.isEmpty())
        return;
    // A print to a PDF file is the PDF export: Qt's printer would give a reader the shaped
    // forms of Persian letters, which a search for the typed text does not find.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        PdfExport pdf;
        pdf.setFileName(printer.outputFileName());
        pdf.Export(pages);
        return;
    }
    // Full-page mode puts the origin at the paper's corner, matching the page model, where margins
    // are part of the items.
    printer.setFullPage(true);
    printer.setPageLayout(pageLayoutOf(pages.page(0)));
    QPainter painter;
    if (!painter.begin(&printer))
        throw ReportError(QStringLiteral("چاپگر آماده چاپ نيست."));
    for (int i = 0; i < pages.count(); ++i) {
        if (i > 0) {
            printer.setPageLayout(pageLayoutOf(pages.page(i)));
            // The painter is ended before throwing so the printer job is closed.
            if (!printer.newPage()) {
                painter.end();
                throw ReportError(QStringLiteral("چاپ صفحه بعد ممكن نشد."));
            }
        }
        painter.save();
        // At 600 dpi this is 600/1440 ≈ 0.417. The save/restore around each page keeps the scale
        // from compounding from page to page.
        const qreal scale = printer.resolution() / qreal(kTwipsPerInch);
        painter.scale(scale, scale);
        renderPage(painter, pages.page(i));
        painter.restore();
    }
    painter.end();
}

}  // namespace vemak::reportman
