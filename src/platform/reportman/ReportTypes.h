#pragma once
// The small value types every part of the report engine shares: twips, fonts, alignment,
// the page sizes the layouts name, and the engine's error.
//
// Every position and size of a layout and of the rendered pages is in twips (1440 to the
// inch, 20 to the point, 15 to a pixel at 96 DPI).

#include "platform/base/DbTypes.h"

#include <QColor>
#include <QFont>
#include <QSize>
#include <QString>

namespace vemak::reportman {

constexpr int kTwipsPerInch = 1440;
constexpr int kTwipsPerPoint = 20;
constexpr int kTwipsPerPixel = 15;

// An error of the report engine (a layout that cannot run, a page file that cannot be
// read, an export that cannot be written). A DbError, so a screen that traps the data
// library's errors traps these too; the message is meant for the user.
class ReportError : public DbError {
public:
    explicit ReportError(const QString &message) : DbError(message) {}
};

// Horizontal alignment of a text. Absolute: Right is the right edge also in a
// right-to-left report.
enum class Align { Left = 0, Center = 1, Right = 2 };
enum class VAlign { Top = 0, Middle = 1, Bottom = 2 };

// A font as the layouts give it: family name, size in points, bold. A family this machine
// lacks ("Tahoma", "Traffic") is drawn with an installed family that has Arabic glyphs
// (fontFamilyFor), but the page model keeps the name the layout asked for.
struct FontSpec {
    QString name = QStringLiteral("Tahoma");
    double size = 8.0;  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;

    friend bool operator==(const FontSpec &, const FontSpec &) = default;
};

// The installed family drawn for a requested one.
QString fontFamilyFor(const QString &requested);
// The QFont that draws a FontSpec in twips: its pixel size is the point size in twips and
// hinting is off, so a text measures the same on the screen, the printer and in a PDF.
QFont twipsFont(const FontSpec &font);

// A box's border: which sides, how wide (twips) and in which colour.
struct Border {
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;
    int width = kTwipsPerPixel;  // twips
    QColor color = Qt::black;

    bool any() const { return left || top || right || bottom; }
    static Border all(int width = kTwipsPerPixel, const QColor &color = Qt::black)
    {
        return Border{true, true, true, true, width, color};
    }
    friend bool operator==(const Border &, const Border &) = default;
};

// Paper sizes by the platform's numbers (the layouts say "paper size 9" for A4).
enum class PaperSize { Custom = 0, Letter = 1, A4 = 9, A5 = 11 };
// Orientation by the platform's numbers (1 portrait, 2 landscape).
enum class Orientation { Portrait = 1, Landscape = 2 };

// The portrait size of a paper in twips; Custom gives an empty size.
QSize paperSizeTwips(PaperSize paper);

}  // namespace vemak::reportman
