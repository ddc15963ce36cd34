/*
 * Holds a band's controls in a vector of owning pointers and fires its event handlers. Each addX
 * helper builds a control, sets its twip geometry and passes it through add, which keeps the raw
 * pointer and hands ownership to adopt. adopt refuses empty names and names the report already
 * resolves to a control, then sets the control's back-pointer to this section. Lookups by name
 * ignore letter case, and the typed lookups cast that result.
 */
#include "platform/reportman/Section.h"

#include "platform/reportman/Report.h"

namespace vemak::reportman {

Section::Section(Report &report, Type type, const QString &name) : m_report(report), m_type(type), m_name(name) {}

Section::~Section() = default;

void Section::adopt(std::unique_ptr<Control> control)
{
    // A null control is dropped here, so add returns null for it.
    if (!control)
        return;
    // On this throw the control is deleted along with adopt's parameter and never joins the
    // section.
    if (control->name().isEmpty() || m_report.control(control->name()))
        throw ReportError(QStringLiteral("نام كنترل گزارش تكراري يا خالي است: ") + control->name());
    control->m_section = this;
    m_controls.push_back(std::move(control));
}

Label *Section::addLabel(const QString &name, const QString &caption, const QRect &twips)
{
    auto label = std::make_unique<Label>(name, caption);
    label->setGeometry(twips);
    return add(std::move(label));
}

Field *Section::addField(const QString &name, const QString &dataField, const QRect &twips)
{
    auto field = std::make_unique<Field>(name, dataField);
    field->setGeometry(twips);
    return add(std::move(field));
}

Line *Section::addLine(const QString &name, const QLine &twips)
{
    return add(std::make_unique<Line>(name, twips));
}

Shape *Section::addShape(const QString &name, const QRect &twips, Shape::Type type)
{
    return add(std::make_unique<Shape>(name, twips, type));
}

Picture *Section::addPicture(const QString &name, const QRect &twips, const QImage &image)
{
    return add(std::make_unique<Picture>(name, twips, image));
}

bool Section::removeControl(const QString &name)
{
    for (auto it = m_controls.begin(); it != m_controls.end(); ++it) {
        // Only the first match is removed, and erasing deletes the control, so any pointer
        // returned for it earlier no longer points to a live object.
        if ((*it)->name().compare(name, Qt::CaseInsensitive) == 0) {
            m_controls.erase(it);
            return true;
        }
    }
    return false;
}

void Section::clearControls()
{
    m_controls.clear();
}

Control *Section::controlAt(int index) const
{
    if (index < 0 || index >= controlCount())
        return nullptr;
    return m_controls[size_t(index)].get();
}

Control *Section::control(const QString &name) const
{
    for (const auto &c : m_controls) {
        if (c->name().compare(name, Qt::CaseInsensitive) == 0)
            return c.get();
    }
    return nullptr;
}

Label *Section::label(const QString &name) const
{
    // Also null when the name belongs to a control of another kind.
    return dynamic_cast<Label *>(control(name));
}

Field *Section::field(const QString &name) const
{
    return dynamic_cast<Field *>(control(name));
}

TextControl *Section::textControl(const QString &name) const
{
    return dynamic_cast<TextControl *>(control(name));
}

void Section::raiseFormat() const
{
    for (const auto &h : m_format)
        h();
}

void Section::raiseBeforePrint() const
{
    for (const auto &h : m_beforePrint)
        h();
}

void Section::raiseAfterPrint() const
{
    for (const auto &h : m_afterPrint)
        h();
}

}  // namespace vemak::reportman
