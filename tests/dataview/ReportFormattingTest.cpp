// The report layouts' number rule, the HTML colours and the file-name question.

#include "dataview/ReportViewerSetup.h"
#include "platform/base/DbTypes.h"
#include "platform/base/Decimal.h"
#include "platform/os/FileDialog.h"
#include "support/Values.h"

#include <QApplication>
#include <QPalette>
#include <gtest/gtest.h>

using namespace vemak;
using namespace vemak::dataview;

namespace {

// Each case pairs a value from the data with the text formatNumberField gives it. Whole numbers
// get thousands separators, trailing zeros and a lone point are dropped, and three decimals are
// kept with half rounded away from zero. Doubles, numeric text and a null QVariant follow the same
// rule, and non-numeric text comes back unchanged.
TEST(ReportFormattingTest, NumberFieldsFollowTheFourSteps)
{
    const struct {
        QVariant value;
        const char *shown;
    } cases[] = {
        {1234, "1,234"},
        {decValue("1234.5"), "1,234.5"},
        {decValue("0.25"), "0.25"},
        {decValue("-1234.5"), "-1234.5"},  // below 1: no thousands separator
        {0, "0"},
        {decValue("1234.0001"), "1,234"},  // only the point was left
        {decValue("0.0004"), ""},          // "0." read back is whole; "#,#" of it is empty
        {decValue("-0.0004"), ""},
        {decValue("0.9996"), "1"},
        {decValue("1234.9996"), "1,235"},
        {decValue("1.0005"), "1.001"},     // half away from zero
        {decValue("999999.125"), "999,999.125"},
        {decValue("1234567.5"), "1,234,567.5"},
        {-1234, "-1,234"},
        {-5, "-5"},
        {12, "12"},
        {decValue("-0.5"), "-0.5"},
        {decValue("1.10"), "1.1"},
        {1234.5, "1,234.5"},          // a double from the data goes the same way
        {0.25, "0.25"},
        {QStringLiteral("1234.5"), "1,234.5"},  // a number held as text
        {QVariant(), "0"},            // no value shows as zero does
        {QStringLiteral("abc"), "abc"},
    };
    for (const auto &c : cases) {
        // Tracing the value's own text names the failing case, since several cases expect the same
        // output, such as "" or "1,234".
        SCOPED_TRACE(c.value.toString().toStdString());
        EXPECT_EQ(formatNumberField(c.value), QString::fromLatin1(c.shown));
    }
}

// ColorToHtml treats the low byte as red and the third byte as blue. So 255 gives #FF0000 and
// 0xFF0000 gives #0000FF. In the same way 0x8040C0 gives C0 red, 40 green and 80 blue, which is
// #C04080. The returned text carries its own double quotes.
TEST(ReportFormattingTest, ColoursBecomeHtmlBetweenQuotes)
{
    const struct {
        qint32 colour;
        const char *html;
    } cases[] = {
        {255, "\"#FF0000\""},
        {16777215, "\"#FFFFFF\""},
        {0, "\"#000000\""},
        {0x00FF00, "\"#00FF00\""},
        {0xFF0000, "\"#0000FF\""},
        {0x808080, "\"#808080\""},  // six digits beginning with 8: an ordinary colour
        {0x8040C0, "\"#C04080\""},
        {0x0A0B0C, "\"#0C0B0A\""},  // padded with zeros
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.colour);
        EXPECT_EQ(ColorToHtml(c.colour), QString::fromLatin1(c.html));
    }
}

TEST(ReportFormattingTest, SystemColoursAreTheCurrentPalettes)
{
    // The application palette is saved first and restored at the end, so the changed colours do
    // not reach later tests in the same process.
    const QPalette saved = QApplication::palette();
    QPalette palette = saved;
    palette.setColor(QPalette::Base, QColor(0x12, 0x34, 0x56));
    palette.setColor(QPalette::Text, QColor(0xAB, 0xCD, 0xEF));
    palette.setColor(QPalette::Button, QColor(0x01, 0x02, 0x03));
    palette.setColor(QPalette::Highlight, QColor(0x10, 0x20, 0x30));
    // Each role gets a distinct colour, so the expected text shows which palette role a system
    // code is read from.
    QApplication::setPalette(palette);
    const struct {
        quint32 colour;
        const char *html;
    } cases[] = {
        {0x80000005, "\"#123456\""},  // window background
        {0x80000008, "\"#ABCDEF\""},  // window text
        {0x8000000F, "\"#010203\""},  // button face
        {0x8000000D, "\"#102030\""},  // highlight
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.colour);
        // The codes are written as unsigned values above qint32's range, and the cast turns them
        // into the negative values ColorToHtml takes.
        EXPECT_EQ(ColorToHtml(qint32(c.colour)), QString::fromLatin1(c.html));
    }
    QApplication::setPalette(saved);
}

TEST(ReportFormattingTest, AskFileNameGoesThroughTheProgramsFileDialog)
{
    // The scripted dialogs record every request and reply with the queued answers. Only one answer
    // is queued, so the second call gets back an empty name.
    os::ScriptedFileDialogs dialogs;
    dialogs.answer(QStringLiteral("/tmp/a.rdf"));
    EXPECT_EQ(AskFileName(QStringLiteral("Report Document File (*.rdf)|*.rdf"), QStringLiteral(".rdf"), true),
              QStringLiteral("/tmp/a.rdf"));
    EXPECT_EQ(AskFileName(QStringLiteral("Text Format (*.txt)|*.txt"), QStringLiteral(".txt"), false), QString());
    // Passing true as the third argument asks for an Open dialog and false for a Save dialog, as
    // the recorded modes show. The pipe-separated filter and the extension are passed on
    // unchanged.
    ASSERT_EQ(dialogs.asked().size(), 2);
    EXPECT_EQ(dialogs.asked()[0].mode, os::FileDialogRequest::Open);
    EXPECT_EQ(dialogs.asked()[0].filter, QStringLiteral("Report Document File (*.rdf)|*.rdf"));
    EXPECT_EQ(dialogs.asked()[0].defaultExtension, QStringLiteral(".rdf"));
    EXPECT_EQ(dialogs.asked()[1].mode, os::FileDialogRequest::Save);
    EXPECT_EQ(dialogs.asked()[1].filter, QStringLiteral("Text Format (*.txt)|*.txt"));
}

}  // namespace
