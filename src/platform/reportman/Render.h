#pragma once
// Drawing rendered pages: one routine for the preview, the printer and the PDF, so each
// shows the same page. The painter's coordinates must be twips (scale it first).

#include "platform/reportman/Pages.h"

#include <QPageLayout>
#include <QPainter>
#include <QRectF>
#include <QSizeF>

class QPrinter;

namespace vemak::reportman {

// Draws the page's items (not the paper) in twips coordinates.
void renderPage(QPainter &painter, const Page &page);
// The room a framed text keeps from its frame on the left and the right, in twips: a cell's
// text does not touch its border. An unframed text uses its whole box.
int textInset(const Border &border);
// The height in twips that a text item needs at its width (what CanGrow measures).
int textHeight(const QString &text, const FontSpec &font, int widthTwips, bool wordWrap, bool rightToLeft);
// The width in twips of the text's longest line, unwrapped.
int textWidth(const QString &text, const FontSpec &font);
// The number of lines the text takes at that width.
int textLineCount(const QString &text, const FontSpec &font, int widthTwips, bool wordWrap, bool rightToLeft);
// The paper of a page: a standard size when the page is one (A4, A5, Letter, either way
// round), else a custom size; no margins (the items carry the page's own).
QPageLayout pageLayoutOf(const Page &page);
// Prints every page on the printer (its paper follows each page's size and orientation); a
// printer that writes a PDF file gets the PDF export's file. A ReportError when the printer
// cannot start or the file cannot be written.
void printPages(const Pages &pages, QPrinter &printer);

}  // namespace vemak::reportman
