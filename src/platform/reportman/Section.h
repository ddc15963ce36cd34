#pragma once
// A band of a report: report header and footer, page header and footer, group headers and
// footers, the detail. A section owns its controls and carries the band's events:
//
//   Format       after the engine has filled the section's bound fields for this print and
//                before it measures the section; handlers may change texts, values,
//                visibility, geometry, the section's height or hide the whole section.
//   BeforePrint  after the section has its place on the page, just before it is drawn.
//   AfterPrint   after it has been drawn (a hidden section raises neither print event;
//                a visible section of height 0 raises both).
//
// Group headers carry the group's settings: the column or expression that groups the
// rows (none: the group never breaks; its header prints before the first row, its footer
// after the last), keep-together, a new page before the group, and repeating the header
// at the top of each page the group continues on.

#include "platform/reportman/Controls.h"

#include <QColor>
#include <QImage>
#include <QLine>
#include <QList>
#include <QRect>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace vemak::reportman {

class Report;

class Section {
public:
    enum class Type { ReportHeader, PageHeader, GroupHeader, Detail, GroupFooter, PageFooter, ReportFooter };
    enum class NewPage { None, Before, After, BeforeAfter };
    // Keeps a group header with its first detail row, or the whole group, on one page when
    // the page has room for it.
    enum class GroupKeepTogether { None, FirstDetail, All };
    using Handler = std::function<void()>;
    using GroupExpression = std::function<QVariant(const Report &report)>;

    Section(Report &report, Type type, const QString &name);
    ~Section();
    Section(const Section &) = delete;
    Section &operator=(const Section &) = delete;

    Report &report() const { return m_report; }
    Type type() const { return m_type; }
    const QString &name() const { return m_name; }

    int height() const { return m_height; }
    void setHeight(int twips) { m_height = twips; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool on) { m_visible = on; }
    // An invalid colour (the default) leaves the page white.
    QColor backColor() const { return m_backColor; }
    void setBackColor(const QColor &c) { m_backColor = c; }
    // The section grows with a control that grows (on by default) and shrinks to its
    // controls (off by default).
    bool canGrow() const { return m_canGrow; }
    void setCanGrow(bool on) { m_canGrow = on; }
    bool canShrink() const { return m_canShrink; }
    void setCanShrink(bool on) { m_canShrink = on; }
    // Text controls that stand in one row (the same top and height) grow together: when one
    // needs more lines, each takes its height, as the cells of a table's row (off by default).
    bool growsInRows() const { return m_growsInRows; }
    void setGrowsInRows(bool on) { m_growsInRows = on; }
    // Keeps the section on one page (sections never split; kept for layouts that set it).
    bool keepTogether() const { return m_keepTogether; }
    void setKeepTogether(bool on) { m_keepTogether = on; }
    NewPage newPage() const { return m_newPage; }
    void setNewPage(NewPage n) { m_newPage = n; }

    // --- group headers
    QString groupBy() const { return m_groupBy; }
    void setGroupBy(const QString &column) { m_groupBy = column; }  // the platform's DataField
    const GroupExpression &groupByExpression() const { return m_groupExpression; }
    void setGroupByExpression(GroupExpression e) { m_groupExpression = std::move(e); }
    GroupKeepTogether groupKeepTogether() const { return m_groupKeepTogether; }
    void setGroupKeepTogether(GroupKeepTogether k) { m_groupKeepTogether = k; }
    bool repeatOnEachPage() const { return m_repeat; }
    void setRepeatOnEachPage(bool on) { m_repeat = on; }
    // The group's other band (footer of a header, header of a footer); null elsewhere.
    Section *partner() const { return m_partner; }

    // --- controls, in the order they were added (the order SetSectionFonts walks)
    Label *addLabel(const QString &name, const QString &caption, const QRect &twips);
    Field *addField(const QString &name, const QString &dataField, const QRect &twips);
    Line *addLine(const QString &name, const QLine &twips);
    Shape *addShape(const QString &name, const QRect &twips, Shape::Type type = Shape::Type::Rectangle);
    Picture *addPicture(const QString &name, const QRect &twips, const QImage &image = {});
    // Adds a control made by the program; the section owns it. Returns it.
    template <class T>
    T *add(std::unique_ptr<T> control)
    {
        T *c = control.get();
        adopt(std::unique_ptr<Control>(std::move(control)));
        return c;
    }
    // Removes and deletes a control; false when the section has none of that name.
    bool removeControl(const QString &name);
    void clearControls();

    int controlCount() const { return int(m_controls.size()); }
    Control *controlAt(int index) const;
    // By name, letter case ignored; null when absent.
    Control *control(const QString &name) const;
    Label *label(const QString &name) const;
    Field *field(const QString &name) const;
    TextControl *textControl(const QString &name) const;

    // --- events; handlers run in the order they were added
    void onFormat(Handler h) { m_format.push_back(std::move(h)); }
    void onBeforePrint(Handler h) { m_beforePrint.push_back(std::move(h)); }
    void onAfterPrint(Handler h) { m_afterPrint.push_back(std::move(h)); }

    // The engine's side.
    void raiseFormat() const;
    void raiseBeforePrint() const;
    void raiseAfterPrint() const;

private:
    friend class Report;
    void adopt(std::unique_ptr<Control> control);

    Report &m_report;
    Type m_type;
    QString m_name;
    int m_height = 0;
    bool m_visible = true;
    QColor m_backColor;
    bool m_canGrow = true;
    bool m_canShrink = false;
    bool m_growsInRows = false;
    bool m_keepTogether = false;
    NewPage m_newPage = NewPage::None;
    QString m_groupBy;
    GroupExpression m_groupExpression;
    GroupKeepTogether m_groupKeepTogether = GroupKeepTogether::None;
    bool m_repeat = false;
    Section *m_partner = nullptr;
    std::vector<std::unique_ptr<Control>> m_controls;
    std::vector<Handler> m_format;
    std::vector<Handler> m_beforePrint;
    std::vector<Handler> m_afterPrint;
};

}  // namespace vemak::reportman
