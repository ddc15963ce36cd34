#pragma once
// The frame of the report screens that filter by warehouses, warehouse types, dates and a
// goods range, run one procedure and show its result in a viewer: load, goods fills, the
// run with its checks, the grid buttons, the three grid layouts and the unload. A member
// says which filters it has (lists or combos), what it checks, how the goods range fills,
// its layout and its call; everything else is here, the viewer's commands and the window's
// frame in the report viewer kit.
//
// A failing call shows the server's message and leaves the grid and the filters as they were.

#include "dataview/ReportCall.h"
#include "dataview/ReportViewerKit.h"
#include "session/ScreenBase.h"

#include <QStringList>
#include <memory>

class QGridLayout;
class QGroupBox;
class QLineEdit;

namespace vemak::datalib {
class DataCombo;
}

namespace vemak::dataview {

class KeyList;

class ReportFilterPanel : public session::ScreenBase, public ReportWindow {
    Q_OBJECT
public:
    // Goods: no warehouse nor type filter (the procedure gets empty texts for them).
    enum class Filters { Lists, Combos, Goods };
    enum class Checks { Nothing, Dates, DatesAndWarehouse };
    enum class GoodsFill { OnGainFocus, OnFromLeave };
    enum class Layout { Merged, Plain, Own, None };

    struct Member {
        const char *objectName;
        QString caption;
        QString help;
        Filters filters = Filters::Lists;
        Checks checks = Checks::Dates;
        GoodsFill goodsFill = GoodsFill::OnGainFocus;
        Layout layout = Layout::Plain;
        QStringList mergeKeys;
        // A list member's own warehouse query; empty: the frame's.
        QString warehouseList;
        // The goods combos' fifth argument "KalaCode".
        bool goodsExtraColumn = true;
        // The viewer's command clicks re-apply the frame fix.
        bool fixAfterCommand = false;
        // The own-headings layout's headings of columns 0, 1, ... as stored, "|" between them;
        // empty: the member's ownGridProperties lays the grid out alone.
        QString headings;
        // The goods range in a frame "كالا" labelled "از:" and "تا:" (else "از كالا", "تا كالا").
        bool goodsFrame = false;
    };

    ~ReportFilterPanel() override;

    void Form_Load() override;

    void cmdOK_Click();

    // The last call run, for the log and the tests.
    const ReportCall *lastCall() const { return m_lastCall.get(); }

    // List members.
    KeyList *lstVemak = nullptr;
    KeyList *lstNoeVemak = nullptr;
    // Combo members.
    datalib::DataCombo *dcbVemakID = nullptr;
    datalib::DataCombo *dcbNoeVemakID = nullptr;
    datalib::DataCombo *dbcFKala = nullptr;
    datalib::DataCombo *dbcTKala = nullptr;

    // The goods code of a combo as the calls take it: the leading digits of its bound value
    // as a number, Null when it is blank.
    static ReportArg goodsArgument(const datalib::DataCombo *combo);
    // A number box as the calls take it: the number the text begins with (sign and point
    // included), Null when that is 0 (a blank or a text without a number too).
    static ReportArg nonZeroNumber(const QString &text);
    // The merged layout: MergeCol of each key the grid has (a missing key does nothing),
    // equal neighbours compared without case or blanks, then the plain layout.
    static void setMergedGridProperties(CXViewer &viewer, const QStringList &keys);
    // The own-headings layout: `headings` ("|" between them) head columns 0, 1, ... in place
    // of the result's keys, then every column fits its contents.
    static void setOwnHeadings(CXViewer &viewer, const QString &headings);
    // The document and arrival-notice columns the document control and the selective summary
    // merge.
    static const QStringList &documentMergeKeys();

protected:
    explicit ReportFilterPanel(Member member);

    // The grid of the member's own filters (transaction lists), beside the warehouse filters.
    QGridLayout *ownFilters() const { return m_own; }
    // A day box of a "چند روز ؟" frame: made into *box, named, with its label, tooltip (the
    // label's too) and starting text.
    struct DayWindow {
        QLineEdit **box;
        const char *name;
        QString label;
        QString tip;
        QString value;
    };
    // The frame of day boxes, one a line in the order given, at most four characters each.
    QGroupBox *dayWindows(const char *frameName, std::initializer_list<DayWindow> windows);
    // The receipt types a day window may leave out (below 100, neither opening stock nor a
    // correction), in display order, every entry selected.
    static void fillReceiptTypes(KeyList &list, datalib::Connection &connection);
    // Fills the member's own filters, after the goods combos and the viewer.
    virtual void loadOwnFilters(datalib::Connection &) {}
    // The call for the filters as they stand; `from` and `to` are the dates' values.
    virtual ReportCall reportCall(const QString &from, const QString &to) = 0;
    // What the own-headings layout of a member does after the headings.
    virtual void ownGridProperties(CXViewer &) {}

    void unloadMore() override;

private:
    void Viewer_GetGridProperties(CXViewer &viewer);

    Member m_member;
    QGridLayout *m_own = nullptr;
    std::unique_ptr<ReportCall> m_lastCall;
};

}  // namespace vemak::dataview
