#pragma once
// The exports of rendered pages. Each writes one file, named by FileName, through
// QSaveFile: a failure (no file name, a missing folder, a disk error) is a ReportError and
// leaves no file under that name; an old file of that name stays as it was.
//
//  - PdfExport: the pages as they look, fonts embedded (the family drawn for a missing one).
//  - RtfExport: one paragraph per line of each page (texts on one line joined by tabs at
//    their positions), right-to-left paragraphs on right-to-left pages, a page break
//    between pages; text as \uN? escapes.
//  - TextExport: UTF-8, one line per line of the page, its texts in reading order (from
//    the right on right-to-left pages) separated by a tab, an empty box of the line an
//    empty cell, so a column stays a column; a form feed between pages.
//  - ExcelExport: a workbook (.xlsx, written with libxlsxwriter): one sheet, the texts of
//    all pages as cells, rows by their vertical position and columns by their horizontal
//    position (the first column at the right on right-to-left pages, the sheet then reads
//    right to left); numbers as numbers.
//
// A line of a page is the set of texts whose vertical extents overlap the first text of
// the line by more than half of the smaller height (lines of pageLines in Exports.h).

#include "platform/reportman/Pages.h"

#include <QString>
#include <QStringList>

class QSaveFile;
class QTemporaryDir;
struct lxw_workbook;

namespace vemak::reportman {

class Exporter {
public:
    virtual ~Exporter() = default;
    QString FileName() const { return m_fileName; }
    void setFileName(const QString &file) { m_fileName = file; }
    // Writes the pages to FileName (see above).
    virtual void Export(const Pages &pages) = 0;

protected:
    QString m_fileName;
};

class PdfExport : public Exporter {
public:
    void Export(const Pages &pages) override;
};

class RtfExport : public Exporter {
public:
    void Export(const Pages &pages) override;
    // The document as text (what Export writes).
    static QByteArray toRtf(const Pages &pages);
};

class TextExport : public Exporter {
public:
    void Export(const Pages &pages) override;
    static QString toText(const Pages &pages);
};

class ExcelExport : public Exporter {
public:
    void Export(const Pages &pages) override;
    // The sheet's name; empty: "Sheet1".
    QString sheetName() const { return m_sheet; }
    void setSheetName(const QString &name) { m_sheet = name; }

private:
    QString m_sheet;
};

// Puts the workbook libxlsxwriter finished at `built` in place through `target` (opened, not
// yet committed): empty when it is there whole, else why not, and the target is left as it
// was. The library writes each part of the package to a temporary file of its own
// and packs it without looking at what those writes returned, so a part cut short by the
// file-size limit or a full disk would be packed as if whole: every part is unpacked first
// and must end where its document ends.
QString putWorkbookInPlace(const QString &built, QSaveFile &target);
// Closes a workbook of libxlsxwriter, which writes it out: empty when written, else why not.
// The library tells a refused write only as its own error; the system's is in errno.
QString closeWorkbook(lxw_workbook *book);
// Why the folder a workbook is made in could not be made in the temporary folder.
QString temporaryFolderFailure(const QTemporaryDir &folder);

// The texts of a page grouped into lines, each line's items in reading order (from the
// right on a right-to-left page), lines from the top. Indexes into page.items. With
// withEmptyTexts, a text box with nothing in it joins the line it stands on (it starts none).
QList<QList<int>> pageLines(const Page &page, bool withEmptyTexts = false);

}  // namespace vemak::reportman
