#pragma once
// The controls of a report section: labels, fields, lines, shapes and pictures.
//
// A control is owned by its section and keeps its state between prints, as in a banded
// engine: a Format or BeforePrint handler that hides a control or changes a label's text
// changes it for the following prints too. A bound field is the exception: before every
// print of its section the engine sets its value (data column, expression, special value
// or summary) and its text (the value through the output format); a handler then may
// change either. An unbound field keeps the text the program gives it.
//
// Positions are in twips inside the section: left edge (or, in a report whose positions
// are measured from the right, the distance of the control's right edge from the right
// edge of the printable area), top edge, width and height.

#include "platform/reportman/ReportTypes.h"

#include <QColor>
#include <QImage>
#include <QLine>
#include <QRect>
#include <QString>
#include <QVariant>

#include <functional>

namespace vemak::reportman {

class Report;
class Section;

class Control {
public:
    enum class Kind { Label, Field, Line, Shape, Picture };

    virtual ~Control();
    Control(const Control &) = delete;
    Control &operator=(const Control &) = delete;

    Kind kind() const { return m_kind; }
    const QString &name() const { return m_name; }
    Section &section() const { return *m_section; }

    QRect geometry() const { return m_geometry; }
    void setGeometry(const QRect &twips) { m_geometry = twips; }
    void setGeometry(int left, int top, int width, int height) { m_geometry = QRect(left, top, width, height); }
    int left() const { return m_geometry.x(); }
    int top() const { return m_geometry.y(); }
    int width() const { return m_geometry.width(); }
    int height() const { return m_geometry.height(); }
    void setLeft(int twips) { m_geometry.moveLeft(twips); }
    void setTop(int twips) { m_geometry.moveTop(twips); }
    void setWidth(int twips) { m_geometry.setWidth(twips); }
    void setHeight(int twips) { m_geometry.setHeight(twips); }

    bool isVisible() const { return m_visible; }
    void setVisible(bool on) { m_visible = on; }

    // Free for the program's own use.
    QVariant tag;

protected:
    Control(Kind kind, const QString &name);

private:
    friend class Section;
    Kind m_kind;
    QString m_name;
    Section *m_section = nullptr;
    QRect m_geometry;
    bool m_visible = true;
};

// What labels and fields share: a text in a box.
class TextControl : public Control {
public:
    QString text() const { return m_text; }
    // CR LF (or LF) breaks the line.
    void setText(const QString &text) { m_text = text; }

    const FontSpec &font() const { return m_font; }
    void setFont(const FontSpec &font) { m_font = font; }
    void setFont(const QString &name, double size, bool bold)
    {
        m_font.name = name;
        m_font.size = size;
        m_font.bold = bold;
    }
    void setFontName(const QString &name) { m_font.name = name; }
    void setFontSize(double points) { m_font.size = points; }
    void setFontBold(bool on) { m_font.bold = on; }

    Align alignment() const { return m_alignment; }
    void setAlignment(Align a) { m_alignment = a; }
    VAlign verticalAlignment() const { return m_vAlignment; }
    void setVerticalAlignment(VAlign a) { m_vAlignment = a; }

    QColor foreColor() const { return m_foreColor; }
    void setForeColor(const QColor &c) { m_foreColor = c; }
    // An invalid colour (the default) is transparent.
    QColor backColor() const { return m_backColor; }
    void setBackColor(const QColor &c) { m_backColor = c; }

    const Border &border() const { return m_border; }
    void setBorder(const Border &b) { m_border = b; }
    void setBorder(bool on) { m_border = on ? Border::all() : Border(); }

    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool on) { m_wordWrap = on; }
    // Grows the control (and its section) downwards when the text needs more lines.
    bool canGrow() const { return m_canGrow; }
    void setCanGrow(bool on) { m_canGrow = on; }
    // Shrinks the control to its text (an empty text takes no height).
    bool canShrink() const { return m_canShrink; }
    void setCanShrink(bool on) { m_canShrink = on; }

    // Qt::LayoutDirectionAuto (the default): by the text's first strong letter, so
    // Persian text reads right to left and a number or a date ("-1234.5", "05/09/22")
    // keeps its sign and order in a right-to-left report too.
    Qt::LayoutDirection textDirection() const { return m_direction; }
    void setTextDirection(Qt::LayoutDirection d) { m_direction = d; }

    // A link: a click on the control in the preview raises the report's LinkClick with the
    // control's name and its link text: the hyperlink when one is set (a Format handler
    // sets it per row), else the shown text. Setting a hyperlink makes the control a link.
    bool isLink() const { return m_link || !m_hyperlink.isEmpty(); }
    void setLink(bool on) { m_link = on; }
    QString hyperlink() const { return m_hyperlink; }
    void setHyperlink(const QString &link) { m_hyperlink = link; }

protected:
    TextControl(Kind kind, const QString &name) : Control(kind, name) {}

private:
    QString m_text;
    FontSpec m_font;
    Align m_alignment = Align::Left;
    VAlign m_vAlignment = VAlign::Top;
    QColor m_foreColor = Qt::black;
    QColor m_backColor;
    Border m_border;
    bool m_wordWrap = true;
    bool m_canGrow = false;
    bool m_canShrink = false;
    Qt::LayoutDirection m_direction = Qt::LayoutDirectionAuto;
    bool m_link = false;
    QString m_hyperlink;
};

class Label : public TextControl {
public:
    explicit Label(const QString &name, const QString &caption = {});
    QString caption() const { return text(); }
    void setCaption(const QString &caption) { setText(caption); }
};

// Values the engine itself gives a field.
enum class SpecialField {
    None,
    PageNumber,  // the number of the page the field prints on (1, 2, ...)
    PageCount,   // the number of pages of the run (filled in when the run ends)
    PrintDate,   // the report's printDate() text, as the caller filled it
    UserName,    // the report's userName() text
};

// Which rows a summary field aggregates.
enum class SummaryType {
    None,        // not a summary: the current row's value
    GrandTotal,  // every row of the report
    PageTotal,   // the rows printed on the current page
    SubTotal,    // the rows of the group named by summaryGroup (or the field's own group)
};
enum class SummaryFunc { Sum, Count, Avg, Min, Max };
// A running summary counts the rows up to and including the current one; None gives the
// whole range (a group header shows the total of the group that follows it).
enum class SummaryRunning {
    None,
    Group,  // from the start of the summary's group (SubTotal) or page (PageTotal)
    All,    // from the first row of the report
};

class Field : public TextControl {
public:
    using Expression = std::function<QVariant(const Report &report)>;

    explicit Field(const QString &name, const QString &dataField = {});

    // The data column the field shows (letter case ignored). A column the rows lack gives
    // an empty value.
    QString dataField() const { return m_dataField; }
    void setDataField(const QString &column) { m_dataField = column; }
    // A value computed from the current row (report.fieldValue(...)); used instead of the
    // data column when set.
    const Expression &expression() const { return m_expression; }
    void setExpression(Expression e) { m_expression = std::move(e); }

    SpecialField special() const { return m_special; }
    void setSpecial(SpecialField s) { m_special = s; }

    // The platform's format text: "#,#", "#,###", "#,#.###", "0.###", "0.00", masks such
    // as "##/##/##"; empty prints the value's plain text (formatValue in Format.h).
    QString outputFormat() const { return m_outputFormat; }
    void setOutputFormat(const QString &format) { m_outputFormat = format; }

    SummaryType summaryType() const { return m_summaryType; }
    void setSummaryType(SummaryType t) { m_summaryType = t; }
    SummaryFunc summaryFunc() const { return m_summaryFunc; }
    void setSummaryFunc(SummaryFunc f) { m_summaryFunc = f; }
    SummaryRunning summaryRunning() const { return m_summaryRunning; }
    void setSummaryRunning(SummaryRunning r) { m_summaryRunning = r; }
    // The name of a group header ("GroupHeader1"); empty: the group of the section the
    // field is in (its innermost group in the detail; the whole report elsewhere).
    QString summaryGroup() const { return m_summaryGroup; }
    void setSummaryGroup(const QString &groupHeaderName) { m_summaryGroup = groupHeaderName; }
    void setSummary(SummaryType type, SummaryFunc func = SummaryFunc::Sum,
                    SummaryRunning running = SummaryRunning::None, const QString &group = {})
    {
        m_summaryType = type;
        m_summaryFunc = func;
        m_summaryRunning = running;
        m_summaryGroup = group;
    }

    // True when the engine fills the field (data column, expression, special or summary).
    bool isBound() const;

    // The value of the current print (a Decimal for sums and averages of numbers).
    QVariant value() const { return m_value; }
    // Sets the value and the text (the value through the output format).
    void setValue(const QVariant &value);

private:
    QString m_dataField;
    Expression m_expression;
    SpecialField m_special = SpecialField::None;
    QString m_outputFormat;
    SummaryType m_summaryType = SummaryType::None;
    SummaryFunc m_summaryFunc = SummaryFunc::Sum;
    SummaryRunning m_summaryRunning = SummaryRunning::None;
    QString m_summaryGroup;
    QVariant m_value;
};

class Line : public Control {
public:
    // From (x1, y1) to (x2, y2), in twips inside the section.
    Line(const QString &name, const QLine &line);
    QLine line() const { return m_line; }
    void setLine(const QLine &line);
    int lineWidth() const { return m_width; }
    void setLineWidth(int twips) { m_width = twips; }
    QColor color() const { return m_color; }
    void setColor(const QColor &c) { m_color = c; }
    Qt::PenStyle style() const { return m_style; }
    void setStyle(Qt::PenStyle s) { m_style = s; }

private:
    QLine m_line;
    int m_width = kTwipsPerPixel;
    QColor m_color = Qt::black;
    Qt::PenStyle m_style = Qt::SolidLine;
};

class Shape : public Control {
public:
    enum class Type { Rectangle, RoundRect, Ellipse };
    Shape(const QString &name, const QRect &geometry, Type type = Type::Rectangle);
    Type type() const { return m_type; }
    void setType(Type t) { m_type = t; }
    int lineWidth() const { return m_width; }
    void setLineWidth(int twips) { m_width = twips; }  // 0: no outline
    QColor lineColor() const { return m_lineColor; }
    void setLineColor(const QColor &c) { m_lineColor = c; }
    Qt::PenStyle lineStyle() const { return m_style; }
    void setLineStyle(Qt::PenStyle s) { m_style = s; }
    QColor backColor() const { return m_backColor; }  // invalid: transparent
    void setBackColor(const QColor &c) { m_backColor = c; }

private:
    Type m_type;
    int m_width = kTwipsPerPixel;
    QColor m_lineColor = Qt::black;
    Qt::PenStyle m_style = Qt::SolidLine;
    QColor m_backColor;
};

class Picture : public Control {
public:
    enum class SizeMode { Clip, Stretch, Zoom };  // Zoom keeps the aspect ratio
    Picture(const QString &name, const QRect &geometry, const QImage &image = {});
    QImage image() const { return m_image; }
    void setImage(const QImage &image) { m_image = image; }
    SizeMode sizeMode() const { return m_sizeMode; }
    void setSizeMode(SizeMode m) { m_sizeMode = m; }

private:
    QImage m_image;
    SizeMode m_sizeMode = SizeMode::Zoom;
};

}  // namespace vemak::reportman
