#include "platform/reportman/Controls.h"

#include "platform/reportman/Format.h"

namespace vemak::reportman {

Control::Control(Kind kind, const QString &name) : m_kind(kind), m_name(name) {}

Control::~Control() = default;

Label::Label(const QString &name, const QString &caption) : TextControl(Kind::Label, name)
{
    setText(caption);
}

Field::Field(const QString &name, const QString &dataField) : TextControl(Kind::Field, name), m_dataField(dataField) {}

bool Field::isBound() const
{
    return !m_dataField.isEmpty() || m_expression || m_special != SpecialField::None
        || m_summaryType != SummaryType::None;
}

void Field::setValue(const QVariant &value)
{
    m_value = value;
    setText(formatValue(value, m_outputFormat));
}

Line::Line(const QString &name, const QLine &line) : Control(Kind::Line, name)
{
    setLine(line);
}

void Line::setLine(const QLine &line)
{
    m_line = line;
    setGeometry(QRect(QPoint(qMin(line.x1(), line.x2()), qMin(line.y1(), line.y2())),
                      QPoint(qMax(line.x1(), line.x2()), qMax(line.y1(), line.y2()))));
}

Shape::Shape(const QString &name, const QRect &geometry, Type type) : Control(Kind::Shape, name), m_type(type)
{
    setGeometry(geometry);
}

Picture::Picture(const QString &name, const QRect &geometry, const QImage &image)
    : Control(Kind::Picture, name), m_image(image)
{
    setGeometry(geometry);
}

}  // namespace vemak::reportman
