// Every report window of the program shown as a user shows it (its kind chosen, its show
// button pressed), then read again from its bar («بازخواني» of the view's command bar, or
// the window's own button of that name): each grid keeps the headings, number formats and
// hidden columns the window gave it and its total rows, made again from the rows read. And
// the filter list of each shown grid names every column by the heading the grid shows, and
// none the grid hides.
//
// The report windows whose view reads a procedure, filtered: the rows kept are those a hand
// filter of the procedure's rows keeps, under the window's headings and formats, with totals
// of the rows kept; the filter stays over a refresh, and taken off gives every row back. One
// through the program's filter form as a clerk fills it in.

#include "ProgramScreens.h"
#include "ReportWindows.h"
#include "reports/management/Frm_DoreGardeshmavad.h"
#include "basedata/BaseDataFixture.h"
#include "core/ReportManager.h"
#include "dataview/CReportMan.h"
#include "dataview/frmFilter.h"
#include "platform/base/ShamsiArithmetic.h"
#include "platform/datalib/FilterCondition.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/DataView.h"
#include "platform/datalib/ui/FilterControl.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "support/gui/DataViewDriver.h"
#include "support/gui/FilterEditorDriver.h"
#include "support/gui/MdiAreaHost.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QListWidget>
#include <QDialog>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <optional>

using namespace vemak;

namespace {

class ReportRefresh : public test::RegisteredScreenTest<registerProgramScreens> {
protected:
    void SetUp() override
    {
        RegisteredScreenTest::SetUp();
        // The demo's documents are of 1403: its last day makes the windows' own date ranges
        // (this month, this year) take them in.
        clock.set(QDateTime(QDate(2025, 3, 20), QTime(10, 30)));
        core::SetWorkingDate(QDate(2025, 3, 20));
        warehouse().DefineDatabaseOfTables(QStringLiteral("ProductPlanning.."), QStringLiteral("pFactory"));
        warehouse().DefineDatabaseOfTables(QStringLiteral("TorveloSecurity.."), QStringLiteral("Users"));
        previousReports = core::setReportManagerFactory([] { return std::make_shared<dataview::CReportMan>(); });
    }
    void TearDown() override
    {
        core::setReportManagerFactory(previousReports);
        RegisteredScreenTest::TearDown();
    }

    // The day the demo's documents lead up to (they are dated back from the day the demo was
    // made): the last of the year most of them are of. The windows' own ranges (this year up
    // to today) then take them in.
    void onTheDemosDay()
    {
        const QString year = scalar(QStringLiteral(
            "SELECT TOP 1 LEFT(Date, 2) FROM aSanad GROUP BY LEFT(Date, 2) ORDER BY COUNT(*) DESC")).toString();
        const QString last = scalar(QStringLiteral("SELECT MAX(Date) FROM aSanad WHERE LEFT(Date, 2) = ?"), {year}).toString();
        const std::optional<shamsi::Date> day = shamsi::parseText(last);
        ASSERT_TRUE(day.has_value()) << last.toStdString();
        const QDate date = shamsi::toGregorian(*day);
        clock.set(QDateTime(date, QTime(10, 30)));
        core::SetWorkingDate(date);
        demoDay = last;
    }

    // The demo prices no document row in the non-binding run: three rows of three of its
    // documents of the year up to the demo's day priced, in the user's warehouse and types,
    // of the goods the report's goods boxes offer first (which the walk chooses); with
    // `inputRials`, one row for each, spread over the documents' rows.
    void addPricingRows(const QList<int> &inputRials = {})
    {
        onTheDemosDay();
        const datalib::Recordset rows = warehouse().Execute(QStringLiteral(
            "SELECT r.RadifeSanadSN, r.SanadID FROM aRadifeSanad r INNER JOIN aSanad s ON s.SanadSN = r.SanadID "
            "WHERE s.Date <= ? AND LEFT(s.Date, 2) = LEFT(?, 2) AND s.VemakID = ? AND s.NoeVemakID IN "
            "(SELECT NoeVemakID FROM aUserVemak WHERE UserID = ? AND VemakID = ? AND Enabled = 1) "
            "AND r.KalaID = (SELECT TOP 1 KalaSN FROM aKala WHERE ISNULL(St3, 0) = 1 ORDER BY KalaCode) "
            "ORDER BY s.SanadSN, r.RadifeSanadSN"),
            {demoDay, demoDay, dbvalue::fromDecimal(core::session().gVemakSN), core::session().gUserID,
             dbvalue::fromDecimal(core::session().gVemakSN)});
        const ResultSet &read = rows.rows();
        ASSERT_GE(read.rowCount(), 3);
        QList<int> picked = {0, 1, read.rowCount() - 1};
        if (!inputRials.isEmpty()) {
            ASSERT_GE(read.rowCount(), inputRials.size());
            picked.clear();
            for (qsizetype i = 0; i < inputRials.size(); ++i)
                picked << int(i * (read.rowCount() - 1) / std::max<qsizetype>(inputRials.size() - 1, 1));
        }
        for (int i = 0; i < picked.size(); ++i) {
            const QVector<QVariant> &row = read.rows[picked[i]];
            warehouse().Execute(QStringLiteral("INSERT INTO aVPricingDoc (VPricingDocSN, RadifeSanadID, SanadID, PricingTypeID, "
                                               "Fee, GheymateVaredeh, GheymateSadereh) VALUES (?, ?, ?, 2, ?, ?, ?)"),
                                {key(QStringLiteral("%1.101").arg(950 + i).toLatin1().constData()), row[0], row[1], 1500 + 100 * i,
                                 inputRials.isEmpty() ? 150000 + 1000 * i : inputRials[i], 48000 + 1000 * i});
        }
    }

    // What the demo leaves empty for the walk's lists, in the user's warehouse and of the demo's
    // year, with figures of as many digits as text order and figure order tell apart, and dates
    // of three months: approved distribution requests, each with a goods row still open, the
    // latest with three; contractors of one counterparty beside the demo's one; final receipts
    // of this month on final arrival notices.
    void addRowsTheDemoLacks()
    {
        onTheDemosDay();
        const QString year = demoDay.left(2);
        const struct {
            const char *key;
            int number;
            const char *monthDay;
            QList<int> counts;
        } requests[] = {{"95001.101", 7, "0115", {40}}, {"95002.101", 86, "0307", {3}}, {"95003.101", 1204, "0822", {9, 75, 1300}}};
        const char *const goods[] = {"2.101", "3.101", "4.101"};
        int row = 0;
        for (const auto &r : requests) {
            const QString date = year + QString::fromLatin1(r.monthDay);
            warehouse().Execute(QStringLiteral("INSERT INTO tMojavez (MojavezSN, MojavezNo, FVemakID, NoeVemakID, TarakoneshID, Date, "
                                               "Fdate, Tdate, TarafeSanadID, Tozih, Vaziat, OR_Mojavez) "
                                               "VALUES (?, ?, 1.101, 1.101, 104, ?, ?, ?, 1.101, ?, 4, 1)"),
                                {key(r.key), r.number, date, date, QString(year + QStringLiteral("1229")),
                                 QStringLiteral("درخواست %1").arg(r.number)});
            for (qsizetype i = 0; i < r.counts.size(); ++i, ++row)
                warehouse().Execute(QStringLiteral("INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, KalaID, Tedad, TedadTasvib) "
                                                   "VALUES (?, ?, ?, ?, ?)"),
                                    {dbvalue::fromDecimal(dec("95001.101") + Decimal(row)), key(r.key), key(goods[i]),
                                     r.counts[i], r.counts[i]});
        }
        const struct {
            const char *key;
            int number;
            int machines;
            const char *monthDay;
        } contractors[] = {{"95001.111", 8, 140, "0212"}, {"95002.111", 53, 3, "0604"}, {"95003.111", 9120, 27, "0119"}};
        for (const auto &c : contractors)
            warehouse().Execute(QStringLiteral("INSERT INTO Dededizer..tPeymankar (PeymankarSN, PeymankarNo, Sharh, TarafeSanadID, "
                                               "IsPeymankar, TedadeDastgah, Res1f) VALUES (?, ?, ?, 11.101, 1, ?, ?)"),
                                {key(c.key), c.number, QStringLiteral("پيمانكار %1").arg(c.number), c.machines,
                                 QString(year + QString::fromLatin1(c.monthDay))});
        // Final receipts of this month on final arrival notices, the notices made and made final
        // in months before; the delay report's kind of notices runs from the month's first day.
        const int whole = shamsi::parseText(demoDay)->year;
        const auto moment = [whole](std::pair<int, int> day) {
            return QDateTime(shamsi::toGregorian({whole, day.first, day.second}), QTime(9, 45));
        };
        const auto stored = [&year](std::pair<int, int> day) {
            return QString(year + QStringLiteral("%1%2").arg(day.first, 2, 10, QChar(u'0')).arg(day.second, 2, 10, QChar(u'0')));
        };
        const struct {
            const char *key;
            int notice, receipt;
            std::pair<int, int> made, final, dated, registered;  // month, day
        } notices[] = {{"95011.101", 6, 9, {7, 2}, {7, 5}, {9, 3}, {9, 4}},
                       {"95012.101", 57, 64, {8, 10}, {9, 19}, {9, 20}, {9, 25}},
                       {"95013.101", 1208, 1100, {5, 14}, {8, 27}, {9, 12}, {9, 24}}};
        // The server stamps each write with its day: the notice is made, made final and its
        // receipt registered on days of their own.
        for (const auto &n : notices) {
            clock.set(moment(n.made));
            warehouse().Execute(QStringLiteral("INSERT INTO aBarnameh (BarnamehSN, Shomareh, Date, VemakID, TarafeSanadID, Vaziyat, "
                                               "IUserId) VALUES (?, ?, ?, 1.101, 5.101, 1, 1)"),
                                {key(n.key), n.notice, stored(n.made)});
            clock.set(moment(n.final));
            warehouse().Execute(QStringLiteral("UPDATE aBarnameh SET Vaziyat = 4, UUserId = 1 WHERE BarnamehSN = ?"), {key(n.key)});
            clock.set(moment(n.registered));
            const QString date = stored(n.dated);
            warehouse().Execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Shomareh, Date, MoaserDate, "
                                               "BarnamehID, Vaziyat, IUserId) VALUES (?, 1, 1.101, 1.101, ?, ?, ?, ?, 4, 1)"),
                                {key(n.key), n.receipt, date, date, key(n.key)});
        }
        onTheDemosDay();
    }

    core::ReportManagerFactory previousReports;
    QString demoDay;  // stored yymmdd
};

// A dialog a show opens (a report's preview, a question of its own) is closed as a user would.
class ModalCloser {
public:
    ModalCloser()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                if (auto *dialog = qobject_cast<QDialog *>(modal))
                    dialog->reject();
                else
                    modal->close();
            }
        });
        m_timer.start(10);
    }
    void pause() { m_timer.stop(); }

private:
    QTimer m_timer;
};

// What a clerk reads off a grid: the heading of each column shown, the number formats, the
// columns hidden (or made 0 wide) and the total rows below the data.
struct GridLook {
    QStringList headings;
    QStringList formats;
    QStringList hidden;
    QStringList totals;
    bool operator==(const GridLook &) const = default;
};

GridLook lookOf(datalib::DataView &view)
{
    const datalib::FlexGrid &g = *view.flexGrid();
    GridLook look;
    const int title = g.FixedRows() - 1;
    QList<int> shown;
    for (int c = g.FixedCols(); c < g.Cols(); ++c) {
        const QString key = g.ColKey(c);
        if (g.ColHidden(c) || g.ColWidth(c) == 0) {
            look.hidden << key;
            continue;
        }
        shown << c;
        look.headings << key + u'=' + (title >= 0 ? g.TextMatrix(title, c) : QString());
        if (!g.ColFormat(c).isEmpty())
            look.formats << key + u':' + g.ColFormat(c);
    }
    // Total rows: the grid's subtotals, and rows of the window's own below the rows read.
    const qint64 read = view.engine().DataRows();
    int own = 0;
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        own += g.IsSubtotal(r) ? 0 : 1;
    own -= int(read) + (g.entryRow() ? 1 : 0);
    for (int r = g.FixedRows(); r < g.Rows(); ++r) {
        const bool trailing = r >= g.Rows() - std::max(own, 0) - (g.entryRow() ? 1 : 0) && !g.IsSubtotal(r);
        if (!g.IsSubtotal(r) && !trailing)
            continue;
        QStringList cells;
        for (int c : shown)
            cells << g.TextMatrix(r, c).trimmed();
        look.totals << cells.join(u'|');
    }
    return look;
}

QString describe(const GridLook &look)
{
    return QStringLiteral("headings [%1] formats [%2] hidden [%3] totals [%4]")
        .arg(look.headings.join(u", "), look.formats.join(u", "), look.hidden.join(u", "), look.totals.join(u" / "));
}

QAbstractButton *buttonNamed(QWidget &window, const char *name)
{
    for (QAbstractButton *b : window.findChildren<QAbstractButton *>(QString::fromLatin1(name)))
        if (b->isVisibleTo(&window) && b->isEnabled())
            return b;
    return nullptr;
}

// The criteria a clerk gives before the show: every row of each list that has none marked
// (warehouses, types, branches), the first entry of each box left empty (a goods range, a
// month, a document type).
void fillCriteria(QWidget &window)
{
    for (QListWidget *list : window.findChildren<QListWidget *>()) {
        if (list->isVisibleTo(&window) && list->isEnabled() && list->selectedItems().isEmpty() &&
            list->selectionMode() != QAbstractItemView::SingleSelection && list->selectionMode() != QAbstractItemView::NoSelection)
            list->selectAll();
    }
    for (QComboBox *box : window.findChildren<QComboBox *>()) {
        if (box->isVisibleTo(&window) && box->isEnabled() && box->currentIndex() < 0 && box->count() > 0)
            box->setCurrentIndex(0);
    }
}

// The views of the window that show rows now, on the panel the user sees.
QList<datalib::DataView *> shownViews(QWidget &window)
{
    QList<datalib::DataView *> views;
    for (datalib::FlexGrid *grid : window.findChildren<datalib::FlexGrid *>()) {
        datalib::DataView *view = datalib::DataView::ofGrid(grid);
        if (view && view->engine().hasSource() && grid->isVisibleTo(&window))
            views << view;
    }
    return views;
}

QString reportName(const test::ReportShow &report)
{
    QString what = QString::fromLatin1(report.screen);
    for (const char *b : report.before)
        what += u' ' + QString::fromLatin1(b);
    return what;
}

// The report window shown as a user shows it: its kind chosen, its criteria given (`choose`
// after the walk's), its show button pressed. Null (and why in `unshown`) when the window is
// refused or has no such button.
QPointer<QWidget> showReport(const test::ReportShow &report, QStringList &unshown,
                             const std::function<void(QWidget &)> &choose = {})
{
    const QString what = reportName(report);
    core::session().gTarakoneshID = 1;
    core::session().gNoeTarakoneshID = 1;
    const QPointer<QWidget> window(core::createScreen(QString::fromLatin1(report.screen)));
    if (!window) {
        unshown << what + QStringLiteral(" (refused)");
        return window;
    }
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    core::showScreen(window);
    QApplication::processEvents();
    for (const char *name : report.before)
        if (QAbstractButton *b = buttonNamed(*window, name))
            b->click();
    if (!report.show && choose)
        choose(*window);
    if (report.show) {
        fillCriteria(*window);
        if (choose)
            choose(*window);
        QAbstractButton *show = buttonNamed(*window, report.show);
        if (!show) {
            unshown << what + QStringLiteral(" (no button ") + QString::fromLatin1(report.show) + u')';
        } else {
            show->click();
            QApplication::processEvents();
        }
    }
    return window;
}

// A report window shown as a clerk shows it, with the program's filter form made as the main
// window makes it at start-up: the view of its one grid. What it opened is closed when it goes.
struct FormOnReport {
    explicit FormOnReport(const test::ReportShow &report)
        : form(dataview::registerFilterForm()), before(QApplication::topLevelWidgets())
    {
        QStringList unshown;
        window = showReport(report, unshown);
        EXPECT_TRUE(window) << unshown.join(u';').toStdString();
        const QList<datalib::DataView *> views = window ? shownViews(*window) : QList<datalib::DataView *>();
        EXPECT_EQ(views.size(), 1);
        if (views.size() == 1)
            view = views.front();
    }
    ~FormOnReport() { host.closeWithWhatItOpened(window, before); }

    // «فيلتر» of the view's bar pressed: the filter form shows for the view, `script` runs in
    // it, and «لغو» closes it unless the script did.
    void throughTheForm(const std::function<void()> &script)
    {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            ran = true;
            script();
            if (form->isVisible())
                QTest::mouseClick(form->cmdCancel, Qt::LeftButton);
        });
        QAbstractButton *filter = view->commandButton(datalib::CmdFilter);
        ASSERT_TRUE(filter && filter->isVisibleTo(window) && filter->isEnabled());
        QTest::mouseClick(filter, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_TRUE(ran);
    }

    const std::unique_ptr<dataview::frmFilter> form;
    test::MdiAreaHost host{QSize(1366, 768)};
    const QList<QWidget *> before;
    QPointer<QWidget> window;
    datalib::DataView *view = nullptr;
};

TEST_F(ReportRefresh, EveryReportWindowKeepsItsHeadingsFormatsAndTotalsOverTheBarsRefreshAndItsFilterListNamesThem)
{
    test::MdiAreaHost host(QSize(1366, 768));
    ModalCloser modals;

    QStringList kept, named, unshown;
    int refreshed = 0;
    for (const test::ReportShow &report : test::kReportShows) {
        const QString what = reportName(report);
        boxes.clear();
        const QList<QWidget *> before = test::MdiAreaHost::windowsUp();
        const QPointer<QWidget> window = showReport(report, unshown);
        if (!window)
            continue;
        const QList<datalib::DataView *> views = window ? shownViews(*window) : QList<datalib::DataView *>();
        if (views.isEmpty())
            unshown << what + boxes.texts().join(u';');
        QList<GridLook> shown;
        for (datalib::DataView *view : views) {
            shown << lookOf(*view);
            const datalib::FlexGrid &g = *view->flexGrid();
            for (const datalib::FilterColumn &f : view->engine().filterColumns()) {
                if (!f.offered)
                    continue;  // listed only in a condition of a saved filter that names it
                const int c = g.ColIndex(f.key);
                const QString heading = c >= 0 && g.FixedRows() > 0 ? g.TextMatrix(g.FixedRows() - 1, c) : QString();
                if (c >= 0 && (g.ColHidden(c) || g.ColWidth(c) == 0))
                    named << QStringLiteral("%1: the filter offers «%2», a column the grid hides (%3)").arg(what, f.caption, f.key);
                else if (c >= 0 && f.caption != heading)
                    named << QStringLiteral("%1: the filter offers «%2» for «%3»").arg(what, f.caption, heading);
            }
        }
        // The bar's refresh of each view; a window without one reads again from its own button.
        bool pressed = false;
        for (datalib::DataView *view : views) {
            QAbstractButton *refresh = view->commandButton(datalib::CmdRefresh);
            if (refresh && refresh->isVisibleTo(window) && refresh->isEnabled()) {
                refresh->click();
                pressed = true;
            }
        }
        if (!pressed && window)
            if (QAbstractButton *own = buttonNamed(*window, "cmdRefresh")) {
                own->click();
                pressed = true;
            }
        QApplication::processEvents();
        if (pressed && window) {
            ++refreshed;
            const QList<datalib::DataView *> again = shownViews(*window);
            for (int i = 0; i < views.size() && i < again.size(); ++i) {
                const GridLook after = lookOf(*again[i]);
                if (after != shown[i])
                    kept << QStringLiteral("%1 (%2)\n  shown:     %3\n  refreshed: %4")
                                .arg(what, again[i]->flexGrid()->parentWidget()->objectName(), describe(shown[i]), describe(after));
            }
        }
        host.closeWithWhatItOpened(window, before);
    }
    EXPECT_EQ(kept, QStringList());
    EXPECT_EQ(named, QStringList());
    // A few windows show no grid for a report without rows on the demo (they say so).
    EXPECT_LE(unshown.size(), 9) << unshown.join(u'\n').toStdString();
    EXPECT_GE(refreshed, 30) << refreshed;
}


// The grids of «17 - گزارش دوره گردش مواد» and of «24-گزارش مغايرت حواله با رسيد شركتهاي پخش»
// (kind «عطف شده با مغايرت») keep a key out of sight, the goods key and the document key: the
// filter list offers neither, and offers every column the grid shows by its heading, in the
// grid's order.
TEST_F(ReportRefresh, TheFilterListOffersTheColumnsTheGridShowsAndNoneItHides)
{
    onTheDemosDay();
    test::MdiAreaHost host(QSize(1366, 768));
    ModalCloser modals;
    const struct {
        test::ReportShow report;
        const char *hidden;
    } cases[] = {{{"Frm_DoreGardeshmavad", "cmdOk"}, "KalaID"}, {{"Frm_rptMoghayeratWithPaksh", "Cmd_OK", {"Opt_Atf"}}, "SanadSn"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.report.screen);
        QStringList unshown;
        boxes.clear();
        const QList<QWidget *> before = test::MdiAreaHost::windowsUp();
        const QPointer<QWidget> window = showReport(c.report, unshown);
        ASSERT_TRUE(window) << unshown.join(u';').toStdString();
        bool met = false;
        for (datalib::DataView *view : shownViews(*window)) {
            const GridLook look = lookOf(*view);
            if (!look.hidden.contains(QString::fromLatin1(c.hidden), Qt::CaseInsensitive))
                continue;
            met = true;
            // The editor's row for a new condition, as the filter form shows it.
            datalib::FilterControl control;
            QWidget box;
            control.setFilterPictureBox(&box);
            control.setDataView(&view->engine());
            const QList<QWidget *> rows = test::filterEditorRows(&box);
            ASSERT_EQ(rows.size(), 1);
            const QComboBox *column = test::rowPart<QComboBox>(rows.front(), "cboColumn");
            QStringList offered;
            for (int i = 0; i < column->count(); ++i)
                offered << column->itemData(i).toString() + u'=' + column->itemText(i);
            EXPECT_EQ(offered, look.headings);
        }
        EXPECT_TRUE(met) << "no grid hides " << c.hidden << "; " << boxes.texts().join(u';').toStdString();
        host.closeWithWhatItOpened(window, before);
    }
}

// The report windows whose view reads a procedure ("exec ..."); Frm_OpenRequestDetailed and
// frm_RptPricing offer «فيلتر» on their bar.
const char *const kProcedureReports[] = {"Frm_OpenRequestDetailed", "Frm_OpenRequestTotal", "Frm_SanadDarkhast_Conflicts",
                                         "Frm_SefareshDate_Products", "Frm_Tolid_Foroosh", "frmKardexPaimankaranMavad",
                                         "frm_RptPricing", "frm_SanadBeMali", "frm_TotalReport", "frm_forooshBeShobeh"};

bool runsProcedure(const QString &statement)
{
    const QString t = statement.trimmed();
    return t.startsWith(QStringLiteral("exec "), Qt::CaseInsensitive) || t.startsWith(QStringLiteral("execute "), Qt::CaseInsensitive);
}

// A data row as read, the texts of its columns.
QString rowText(datalib::DataViewEngine &e, qint64 row)
{
    QStringList cells;
    for (int c = 0; c < e.columnCount(); ++c)
        cells << dbvalue::toText(e.model().rawValue(int(row), c));
    return cells.join(u'|');
}

// The view's data rows as read (rowText); sorted, as a filter need not keep the order.
QStringList rowsRead(datalib::DataViewEngine &e)
{
    QStringList rows;
    for (qint64 r = 0; r < e.DataRows(); ++r)
        rows << rowText(e, r);
    rows.sort();
    return rows;
}

// A text as typed on a Persian keyboard: its Latin digits in Persian.
QString persianDigits(QString text)
{
    for (QChar &ch : text)
        if (ch >= u'0' && ch <= u'9')
            ch = QChar(char16_t(0x06F0 + (ch.unicode() - u'0')));
    return text;
}

// A condition that keeps some rows and not others: the first column the filter offers whose
// rows hold two values at least, equal to the first row's value. The rows a hand filter keeps
// go to `kept`.
std::optional<datalib::Filter> narrowingFilter(datalib::DataViewEngine &e, QStringList &kept)
{
    for (const datalib::FilterColumn &f : e.filterColumns()) {
        const int c = e.model().columnIndex(f.key);
        if (c < 0 || e.DataRows() < 2 || !f.offered)
            continue;
        const QVariant first = e.model().rawValue(0, c);
        const QString typed = dbvalue::toText(first);
        if (typed.trimmed().isEmpty())
            continue;
        QStringList same;
        bool other = false;
        for (qint64 r = 0; r < e.DataRows(); ++r) {
            const QVariant v = e.model().rawValue(int(r), c);
            const bool equal = f.kind == datalib::FilterColumn::Kind::Text ? dbvalue::toText(v) == typed
                                                                           : dbvalue::sameValue(v, first);
            if (!equal) {
                other = true;
                continue;
            }
            same << rowText(e, r);
        }
        if (!other)
            continue;
        same.sort();
        kept = same;
        datalib::Filter filter;
        filter.terms = {{datalib::FilterJoin::And, 0, f.key, datalib::FilterOperator::Equal, typed, 0}};
        return filter;
    }
    return std::nullopt;
}

// Each total row's figures against a hand sum of the rows shown: one line per figure that
// differs.
QStringList totalsAgainstHandSums(datalib::DataView &view)
{
    const datalib::FlexGrid &g = *view.flexGrid();
    datalib::DataViewEngine &e = view.engine();
    QStringList wrong;
    for (int r = g.FixedRows(); r < g.Rows(); ++r) {
        if (!g.IsSubtotal(r))
            continue;
        for (int c = g.FixedCols(); c < g.Cols(); ++c) {
            QString shown = g.TextMatrix(r, c).trimmed();
            const bool negative = shown.startsWith(u'(') && shown.endsWith(u')');
            shown.remove(u',').remove(u'(').remove(u')');
            const std::optional<Decimal> total = Decimal::parse(shown);
            const int source = e.model().columnIndex(g.ColKey(c));
            if (!total || source < 0)
                continue;
            Decimal sum;
            for (qint64 row = 0; row < e.DataRows(); ++row)
                sum += dbvalue::toDecimal(e.model().rawValue(int(row), source)).value_or(Decimal());
            const qsizetype point = shown.indexOf(u'.');
            const int places = point < 0 ? 0 : int(shown.size() - point - 1);
            const double error = std::abs((negative ? -total->toDouble() : total->toDouble()) - sum.toDouble());
            if (error > 0.5 * std::pow(10.0, -places) + 1e-9)
                wrong << QStringLiteral("%1: %2, summed %3").arg(g.ColKey(c), g.TextMatrix(r, c), sum.toString());
        }
    }
    return wrong;
}

TEST_F(ReportRefresh, AReportThatReadsAProcedureIsFilteredUnderItsOwnLayoutWithTotalsOfTheRowsKept)
{
    addPricingRows();
    test::MdiAreaHost host(QSize(1366, 768));
    ModalCloser modals;
    QStringList faults, unshown, narrowed, unnarrowed, totalled;
    for (const test::ReportShow &report : test::kReportShows) {
        if (std::none_of(std::begin(kProcedureReports), std::end(kProcedureReports),
                         [&](const char *name) { return qstrcmp(name, report.screen) == 0; }))
            continue;
        const QString what = reportName(report);
        boxes.clear();
        const QList<QWidget *> before = test::MdiAreaHost::windowsUp();
        // The demo's open requests are from the final products' warehouse, of its products.
        const bool requests = what.startsWith(QStringLiteral("Frm_OpenRequest"));
        core::session().gVemakSN = dec(requests ? "5.101" : "1.101");
        const QPointer<QWidget> window = showReport(report, unshown, [&](QWidget &w) {
            if (!requests)
                return;
            for (const auto &[box, goods] : {std::pair{"DcFkala", "215.101"}, std::pair{"DcTkala", "217.101"}})
                if (auto *combo = w.findChild<datalib::DataCombo *>(QString::fromLatin1(box)))
                    combo->setBoundText(key(goods));
        });
        core::session().gVemakSN = dec("1.101");
        if (!window)
            continue;
        for (datalib::DataView *view : shownViews(*window)) {
            datalib::DataViewEngine &e = view->engine();
            if (!runsProcedure(e.SQLSelect()))
                continue;
            const QString where = what + u' ' + view->flexGrid()->parentWidget()->objectName();
            const GridLook shown = lookOf(*view);
            const QStringList every = rowsRead(e);
            QStringList kept;
            const std::optional<datalib::Filter> filter = narrowingFilter(e, kept);
            if (!filter) {
                unnarrowed << QStringLiteral("%1 (%2 rows)").arg(where).arg(every.size());
                continue;
            }
            narrowed << what;
            if (!shown.totals.isEmpty())
                totalled << what;
            const QString clip = filter->print();
            boxes.clear();
            datalib::FilterControl control;
            control.setDataView(&e);
            control.setFilterClip(clip);
            if (!control.DoFilter())
                faults << QStringLiteral("%1: %2 refused: %3").arg(where, clip, boxes.texts().join(u';'));
            const auto check = [&](const QString &step) {
                if (rowsRead(e) != kept)
                    faults << QStringLiteral("%1 %2: %3 keeps\n  %4\n  not\n  %5")
                                  .arg(where, step, clip, rowsRead(e).join(u"\n  "), kept.join(u"\n  "));
                GridLook look = lookOf(*view);
                if (look.headings != shown.headings || look.formats != shown.formats || look.hidden != shown.hidden)
                    faults << QStringLiteral("%1 %2: shown %3\n  filtered %4").arg(where, step, describe(shown), describe(look));
                if (look.totals.size() != shown.totals.size())
                    faults << QStringLiteral("%1 %2: total rows %3, before %4").arg(where, step).arg(look.totals.size()).arg(shown.totals.size());
                for (const QString &wrong : totalsAgainstHandSums(*view))
                    faults << QStringLiteral("%1 %2: total %3").arg(where, step, wrong);
            };
            check(QStringLiteral("filtered"));
            // Read again: the filter stays, and a control pointed at the view shows the same clip.
            e.Refresh();
            QApplication::processEvents();
            check(QStringLiteral("refreshed"));
            datalib::FilterControl another;
            another.setDataView(&e);
            if (another.FilterClip() != clip)
                faults << QStringLiteral("%1: the view carries «%2», not «%3»").arg(where, another.FilterClip(), clip);
            control.UnFilter();
            QApplication::processEvents();
            if (rowsRead(e) != every)
                faults << QStringLiteral("%1: unfiltered, %2 rows of %3").arg(where).arg(e.DataRows()).arg(every.size());
            if (lookOf(*view) != shown)
                faults << QStringLiteral("%1 unfiltered: shown %2\n  now %3").arg(where, describe(shown), describe(lookOf(*view)));
            if (!boxes.shown().isEmpty())
                faults << QStringLiteral("%1: told %2").arg(where, boxes.texts().join(u';'));
        }
        host.closeWithWhatItOpened(window, before);
    }
    EXPECT_EQ(faults, QStringList()) << faults.join(u'\n').toStdString();
    // Both windows that offer «فيلتر», and most of the others, show rows enough to narrow.
    EXPECT_TRUE(narrowed.contains(QStringLiteral("frm_RptPricing"))) << narrowed.join(u", ").toStdString();
    EXPECT_TRUE(narrowed.contains(QStringLiteral("Frm_OpenRequestDetailed"))) << narrowed.join(u", ").toStdString();
    EXPECT_GE(narrowed.size(), 6) << "narrowed: " << narrowed.join(u", ").toStdString()
                                  << "\nnot: " << unnarrowed.join(u", ").toStdString() << "\n" << unshown.join(u", ").toStdString();
    EXPECT_EQ(totalled, (QStringList{"frm_TotalReport", "frm_forooshBeShobeh"}));
}

// What a column's rows hold, as a clerk reads them: figures (document numbers and codes too),
// Shamsi dates written with slashes, or anything else. A cell left empty says nothing. A
// composed list's date is read from the text the view shows beside its stored form ("_Text"),
// which the rows read do not hold.
struct ColumnValues {
    enum Kind { Figures, Dates, Other } kind = Other;
    QList<std::pair<Decimal, qint64>> values;  // figure or day, row
};

std::optional<shamsi::Date> slashedDate(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{2}|\\d{4})/(\\d{1,2})/(\\d{1,2})$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    return shamsi::parseText(m.captured(1) + u'/' + m.captured(2).rightJustified(2, u'0') + u'/' +
                             m.captured(3).rightJustified(2, u'0'));
}

// mixed: a statement's column read whole, whose values each compare as what they are: a text
// that is neither a figure nor a date (a dash) is skipped beside figures or dates, and kept by
// no order condition.
ColumnValues valuesOf(datalib::DataViewEngine &e, int column, bool mixed = false)
{
    ColumnValues figures{ColumnValues::Figures, {}};
    ColumnValues dates{ColumnValues::Dates, {}};
    const bool shownOnly = e.columnKey(column).endsWith(QStringLiteral("_Text"), Qt::CaseInsensitive);
    for (qint64 r = 0; r < e.DataRows(); ++r) {
        const QVariant v = shownOnly ? QVariant(e.cellText(r, column)) : e.model().rawValue(int(r), column);
        const QString text = dbvalue::toText(v).trimmed();
        if (text.isEmpty())
            continue;
        const std::optional<Decimal> figure =
            v.metaType().id() == QMetaType::QString ? Decimal::parse(text) : dbvalue::toDecimal(v);
        const std::optional<shamsi::Date> date = v.metaType().id() == QMetaType::QString ? slashedDate(text) : std::nullopt;
        if (mixed && !figure && !date)
            continue;
        if (figure && figures.kind == ColumnValues::Figures)
            figures.values.append({*figure, r});
        else if (!mixed || !date)
            figures.kind = ColumnValues::Other;
        if (date && dates.kind == ColumnValues::Dates)
            dates.values.append({Decimal(shamsi::dayNumber(*date)), r});
        else if (!mixed || !figure)
            dates.kind = ColumnValues::Other;
    }
    if (figures.kind == ColumnValues::Figures && !figures.values.isEmpty())
        return figures;
    if (dates.kind == ColumnValues::Dates && !dates.values.isEmpty())
        return dates;
    return {};
}

// Every report window (the pricing report on rows of its non-binding run, the lists the demo
// leaves empty on rows added, each shown for what it lists): each column whose
// cells are all figures, and each column of dates, «بيشتر از» its median (a date typed without
// leading zeros) keeps the rows a hand count of the rows shown keeps, and «لغو فيلتر» gives
// every row back. On a column of dates, «برابر» the median typed as a clerk may (yyyy/mm/dd,
// yyyymmdd, yymmdd, on a Persian keyboard) keeps the rows of that day, and «مخالف» the rest
// but those with no value.
TEST_F(ReportRefresh, AnOrderConditionComparesFiguresAsFiguresAndDatesAsDatesOnEveryReportWindow)
{
    // Rials of as many digits as the run's: their texts sort otherwise than their figures.
    addPricingRows({83200, 150000, 1500000, 9000000, 12000000, 640000});
    addRowsTheDemoLacks();
    test::MdiAreaHost host(QSize(1366, 768));
    ModalCloser modals;
    QStringList faults, unshown, checked;
    for (const test::ReportShow &report : test::kReportShows) {
        const QString what = reportName(report);
        boxes.clear();
        const QList<QWidget *> before = test::MdiAreaHost::windowsUp();
        // The demo's open requests are from the final products' warehouse, of its products; the
        // contractors' list is opened for a counterparty; the alarms list for a goods kind.
        const bool requests = what.startsWith(QStringLiteral("Frm_OpenRequest"));
        core::session().gVemakSN = dec(requests ? "5.101" : "1.101");
        core::session().gPeymankarInfoTarafeSanadID = 11.101;
        const QPointer<QWidget> window = showReport(report, unshown, [&](QWidget &w) {
            if (requests)
                for (const auto &[box, goods] : {std::pair{"DcFkala", "215.101"}, std::pair{"DcTkala", "217.101"}})
                    if (auto *combo = w.findChild<datalib::DataCombo *>(QString::fromLatin1(box)))
                        combo->setBoundText(key(goods));
            auto *kind = what == QStringLiteral("Frm_DisplayAlarm")
                             ? w.findChild<datalib::DataCombo *>(QStringLiteral("DcbNoeKala"))
                             : nullptr;
            if (kind && !kind->list().isEmpty())
                test::chooseByTyping(kind, kind->list().front().text);
        });
        core::session().gVemakSN = dec("1.101");
        core::session().gPeymankarInfoTarafeSanadID = 0;
        if (!window)
            continue;
        for (datalib::DataView *view : shownViews(*window)) {
            datalib::DataViewEngine &e = view->engine();
            const QStringList every = rowsRead(e);
            for (const datalib::FilterColumn &f : e.filterColumns()) {
                const int c = e.model().columnIndex(f.key);
                if (c < 0)
                    continue;
                ColumnValues read = valuesOf(e, c, f.byRow);
                if (read.kind == ColumnValues::Other)
                    continue;
                std::sort(read.values.begin(), read.values.end());
                const Decimal median = read.values[read.values.size() / 2].first;
                QString typed = median.normalized().toString();
                // As a clerk types it too: on a Persian keyboard, and where the column is compared as
                // figures, with the grid's separators (a code of a list's text column is typed bare).
                QString typedPersian = typed;
                const bool figures = f.byRow || f.kind == datalib::FilterColumn::Kind::Decimal ||
                                     f.kind == datalib::FilterColumn::Kind::Integer;
                if (read.kind == ColumnValues::Dates) {
                    const shamsi::Date d = shamsi::fromDayNumber(int(median.truncated()));
                    typed = typedPersian = QStringLiteral("%1/%2/%3").arg(d.year).arg(d.month).arg(d.day);
                } else if (const qsizetype point = typed.indexOf(u'.'); figures && (point < 0 ? typed.size() : point) > 3) {
                    for (qsizetype at = (point < 0 ? typed.size() : point) - 3; at > (typed.startsWith(u'-') ? 1 : 0); at -= 3)
                        typedPersian.insert(at, QChar(0x066C));
                }
                typedPersian = persianDigits(typedPersian);
                QStringList kept;
                for (const auto &[value, row] : read.values)
                    if (median < value)
                        kept << rowText(e, row);
                kept.sort();
                const QString where = QStringLiteral("%1 «%2»").arg(what, f.caption);
                checked << where;
                const auto keeps = [&](datalib::FilterOperator op, const QString &value, const QStringList &byHand) {
                    datalib::Filter filter;
                    filter.terms = {{datalib::FilterJoin::And, 0, f.key, op, value, 0}};
                    boxes.clear();
                    datalib::FilterControl control;
                    control.setDataView(&e);
                    control.setFilterClip(filter.print());
                    if (!control.DoFilter())
                        faults << QStringLiteral("%1: %2 refused: %3").arg(where, filter.print(), boxes.texts().join(u';'));
                    else if (rowsRead(e) != byHand)
                        faults << QStringLiteral("%1: %2 keeps %3 rows, by hand %4 of %5")
                                      .arg(where, filter.print())
                                      .arg(e.DataRows())
                                      .arg(byHand.size())
                                      .arg(every.size());
                    control.UnFilter();
                    QApplication::processEvents();
                    if (rowsRead(e) != every)
                        faults << QStringLiteral("%1: unfiltered, %2 rows of %3").arg(where).arg(e.DataRows()).arg(every.size());
                };
                for (const QString &value : QSet<QString>{typed, typedPersian})
                    keeps(datalib::FilterOperator::Greater, value, kept);
                if (read.kind != ColumnValues::Dates)
                    continue;
                // A date shown from its stored form (a _Text column) has no value where its stored one has none.
                const int stored = f.key.endsWith(QStringLiteral("_Text"), Qt::CaseInsensitive)
                                       ? e.model().columnIndex(f.key.chopped(5))
                                       : c;
                QSet<qint64> dayRows;
                for (const auto &[value, row] : read.values)
                    if (value == median)
                        dayRows << row;
                QStringList ofTheDay, others;
                for (qint64 r = 0; r < e.DataRows(); ++r)
                    if (stored >= 0 && !dbvalue::isNull(e.model().rawValue(int(r), stored)))
                        (dayRows.contains(r) ? ofTheDay : others) << rowText(e, r);
                ofTheDay.sort();
                others.sort();
                const shamsi::Date d = shamsi::fromDayNumber(int(median.truncated()));
                const QString whole = QStringLiteral("%1%2%3").arg(d.year).arg(d.month, 2, 10, QLatin1Char('0')).arg(d.day, 2, 10, QLatin1Char('0'));
                for (const QString &value : QStringList{whole.left(4) + u'/' + whole.mid(4, 2) + u'/' + whole.mid(6), whole, whole.mid(2), persianDigits(whole)}) {
                    keeps(datalib::FilterOperator::Equal, value, ofTheDay);
                    keeps(datalib::FilterOperator::NotEqual, value, others);
                }
            }
        }
        host.closeWithWhatItOpened(window, before);
    }
    EXPECT_EQ(faults, QStringList()) << faults.join(u'\n').toStdString();
    for (const char *column : {"frm_RptPricing «ريال وارده»", "Frm_DoreGardeshmavad «دوره گردش مواد»", "frm_RptPricing «تاريخ سند»", "frm_SanadBeMali «تاريخ سند»",
                               "frm_TotalReport «تاريخ»", "Frm_PDelayKalaRoz Opt_Delay0 «اختلاف روز»",
                               "Frm_DisplayMojavez «تاريخ ثبت مجوز»", "Frm_DisplayMojavez «شماره مجوز»",
                               "Frm_DisplayMojavez «تعداد تصويبي»", "Frm_DisplayAlarm «سطح مطلوب»",
                               "frmPeymankarInfo «شماره پيمانكار»", "frmPeymankarInfo «تاريخ ثبت در سيستم»",
                               "Frm_OpenRequestDetailed «تاريخ»", "Frm_OpenRequestTotal «مقدار»",
                               "Frm_PDelayKalaRoz Opt_Delay2 «تاريخ ثبت اطلاعيه»",
                               "Frm_PDelayKalaRoz Opt_Delay2 «اختلاف اطلاعيه ورود موقت - نهايي»"})
        EXPECT_TRUE(checked.contains(QString::fromUtf8(column))) << column << " not among\n"
                                                                 << checked.join(u'\n').toStdString();
}

// Lists compared in SQL: a code typed on a Persian keyboard finds the code stored with Latin
// digits, and a computed number of a view keeps «شروع با», as filters saved on it use it. Each
// keeps the rows a hand filter of the rows shown keeps, and at least one.
TEST_F(ReportRefresh, AListsCodesTypedInPersianDigitsAndItsComputedNumbersFindTheirRows)
{
    addRowsTheDemoLacks();
    test::MdiAreaHost host(QSize(1366, 768));
    const struct {
        test::ReportShow show;
        const char *caption;
        datalib::FilterOperator op;
        const char *typed;
        std::function<bool(const QString &)> keeps;
    } cases[] = {
        {{"frmaKala", nullptr}, "كد كالا", datalib::FilterOperator::Equal, "۱۰۰۰۰۱", [](const QString &v) { return v == u"100001"; }},
        {{"frmaKala", nullptr}, "كد كالا", datalib::FilterOperator::Contains, "۰۰۰۱", [](const QString &v) { return v.contains(u"0001"); }},
        {{"FrmKardexPay", "CmdOk"}, "كد طرف حساب", datalib::FilterOperator::Greater, "۴۰۰۲",
         [](const QString &v) { return v.toInt() > 4002; }},
        {{"Frm_DisplayMojavez", nullptr}, "شماره سند", datalib::FilterOperator::StartsWith, "25",
         [](const QString &v) { return v.startsWith(u"25"); }},
        {{"Frm_DisplayMojavez", nullptr}, "شماره سند", datalib::FilterOperator::StartsWith, "۲۵",
         [](const QString &v) { return v.startsWith(u"25"); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.show.screen) + " " + c.typed);
        const QList<QWidget *> before = test::MdiAreaHost::windowsUp();
        QStringList unshown;
        core::session().gPeymankarInfoTarafeSanadID = 11.101;
        const QPointer<QWidget> window = showReport(c.show, unshown);
        core::session().gPeymankarInfoTarafeSanadID = 0;
        ASSERT_TRUE(window) << unshown.join(u';').toStdString();
        datalib::DataViewEngine *view = nullptr;
        QString key;
        for (datalib::FlexGrid *grid : window->findChildren<datalib::FlexGrid *>()) {
            datalib::DataView *v = datalib::DataView::ofGrid(grid);
            if (!v || !v->engine().hasSource() || view)
                continue;
            for (const datalib::FilterColumn &f : v->engine().filterColumns()) {
                if (f.caption == u8(c.caption) && datalib::filterOperatorsFor(f.kind, f.byText).contains(c.op)) {
                    view = &v->engine();
                    key = f.key;
                }
            }
        }
        ASSERT_TRUE(view) << "no column «" << c.caption << "» offering the operator";
        datalib::DataViewEngine &e = *view;
        const int column = e.model().columnIndex(key);
        QStringList kept;
        for (qint64 r = 0; r < e.DataRows(); ++r)
            if (const QString v = dbvalue::toText(e.model().rawValue(int(r), column)); c.keeps(v))
                kept << v;
        kept.sort();
        EXPECT_FALSE(kept.isEmpty());
        datalib::Filter filter;
        filter.terms = {{datalib::FilterJoin::And, 0, key, c.op, u8(c.typed), 0}};
        datalib::FilterControl control;
        control.setDataView(&e);
        boxes.clear();
        control.setFilterClip(filter.print());
        EXPECT_TRUE(control.DoFilter()) << boxes.texts().join(u';').toStdString();
        QStringList read;
        for (qint64 r = 0; r < e.DataRows(); ++r)
            read << dbvalue::toText(e.model().rawValue(int(r), column));
        read.sort();
        EXPECT_EQ(read, kept);
        control.UnFilter();
        host.closeWithWhatItOpened(window, before);
    }
}

// The pricing report's rials typed as the grid writes them, Latin or Persian, keep the rows a
// figure keeps; a text that is no figure in groups of three is refused, by the column's heading.
TEST_F(ReportRefresh, ThePricingReportsRialsTypedWithSeparatorsAreFigures)
{
    addPricingRows({83200, 150000, 1500000, 9000000, 12000000, 640000});
    FormOnReport report({"frm_RptPricing", "CmdCalc"});
    ASSERT_TRUE(report.view);
    datalib::DataViewEngine &e = report.view->engine();
    QString rial;
    for (const datalib::FilterColumn &f : e.filterColumns())
        if (f.caption == u8("ريال وارده"))
            rial = f.key;
    ASSERT_FALSE(rial.isEmpty());
    const int column = e.model().columnIndex(rial);
    datalib::FilterControl control;
    control.setDataView(&e);
    for (const char *typed : {"10000000", "10,000,000", "۱۰٬۰۰۰٬۰۰۰", "١٠,٠٠٠,٠٠٠"}) {
        SCOPED_TRACE(typed);
        datalib::Filter filter;
        filter.terms = {{datalib::FilterJoin::And, 0, rial, datalib::FilterOperator::Greater, u8(typed), 0}};
        boxes.clear();
        control.setFilterClip(filter.print());
        ASSERT_TRUE(control.DoFilter()) << boxes.texts().join(u';').toStdString();
        ASSERT_EQ(e.DataRows(), 1);
        EXPECT_EQ(dbvalue::toDecimal(e.model().rawValue(0, column)), Decimal(12000000));
        control.UnFilter();
    }
    for (const char *typed : {"1,5", "10,00,000", "10,000.000,5"}) {
        SCOPED_TRACE(typed);
        datalib::Filter filter;
        filter.terms = {{datalib::FilterJoin::And, 0, rial, datalib::FilterOperator::Greater, u8(typed), 0}};
        boxes.clear();
        control.setFilterClip(filter.print());
        EXPECT_FALSE(control.DoFilter());
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("«%1» براي «ريال وارده» عدد نيست.").arg(u8(typed))});
        EXPECT_EQ(e.DataRows(), 6);
    }
}

// «17 - گزارش دوره گردش مواد» writes each goods item's turnover into a text column, a figure as
// "19.00" or «-» where the item had no consumption, and its stock's first date in the stored six
// digits: each value is compared as what it is, and so again when the window reads rows it did
// not hold when the filter was applied.
TEST_F(ReportRefresh, TheTurnoverReportComparesEachValueAsWhatItIsOnEveryRead)
{
    onTheDemosDay();
    test::MdiAreaHost host(QSize(1366, 768));
    const QList<QWidget *> before = test::MdiAreaHost::windowsUp();
    QStringList unshown;
    const QPointer<QWidget> window = showReport({"Frm_DoreGardeshmavad", "cmdOk"}, unshown, [](QWidget &w) {
        auto *turnover = qobject_cast<reports::Frm_DoreGardeshmavad *>(&w);
        ASSERT_NE(turnover, nullptr);
        turnover->fromDate()->setValue(QStringLiteral("050101"));
        turnover->toDate()->setValue(QStringLiteral("050926"));
    });
    ASSERT_TRUE(window) << unshown.join(u';').toStdString();
    const QList<datalib::DataView *> views = shownViews(*window);
    ASSERT_EQ(views.size(), 1);
    datalib::DataViewEngine &e = views.front()->engine();
    const int turn = e.model().columnIndex(QStringLiteral("A/B"));
    const int started = e.model().columnIndex(QStringLiteral("DateMojodi"));
    const int code = e.model().columnIndex(QStringLiteral("kalaCode"));
    ASSERT_GE(turn, 0);
    ASSERT_GE(started, 0);
    const auto column = [&](int c) {
        QStringList values;
        for (qint64 r = 0; r < e.DataRows(); ++r)
            values << dbvalue::toText(e.model().rawValue(int(r), c));
        values.sort();
        return values;
    };
    // The run's figures beside items of no consumption, and one first date.
    const QStringList turns = column(turn);
    ASSERT_EQ(turns.count(QStringLiteral("-")), 6) << turns.join(u' ').toStdString();
    ASSERT_EQ(turns.size(), 10);
    ASSERT_EQ(column(started), QStringList(10, QStringLiteral("050101")));
    // A hand filter of the values read: each a figure or not.
    const auto figuresAbove = [&](double bound) {
        QStringList kept;
        for (const QString &t : turns) {
            bool ok = false;
            if (const double v = t.toDouble(&ok); ok && v > bound)
                kept << t;
        }
        return kept;
    };
    const QString first = figuresAbove(-1).value(0);  // a figure's text, "18.93" on the demo
    QStringList others = turns;
    others.removeOne(first);
    datalib::FilterControl control;
    control.setDataView(&e);
    const auto kept = [&](const QString &clip) {
        boxes.clear();
        control.setFilterClip(clip);
        EXPECT_TRUE(control.DoFilter()) << clip.toStdString() << boxes.texts().join(u';').toStdString();
        return column(turn);
    };
    const struct {
        QString clip;
        QStringList rows;
    } cases[] = {
        {u8("vf1 [A/B] > \"20\""), figuresAbove(20)},
        {u8("vf1 [A/B] > \"5\""), figuresAbove(5)},
        {u8("vf1 [A/B] > \"۵\""), figuresAbove(5)},
        {u8("vf1 [A/B] >= \"0\""), figuresAbove(-1)},
        {u8("vf1 [A/B] = \"") + first + u'"', {first}},
        {u8("vf1 [A/B] = \"") + first + u8("00\""), {first}},
        {u8("vf1 [A/B] <> \"") + first + u'"', others},
        {u8("vf1 [A/B] = \"-\""), QStringList(6, QStringLiteral("-"))},
        {u8("vf1 [DateMojodi] = \"50101\""), {}},
        {u8("vf1 [DateMojodi] = \"050101\""), turns},
        {u8("vf1 [DateMojodi] = \"۰۵۰۱۰۱\""), turns},
    };
    EXPECT_EQ(figuresAbove(20).size(), 2);
    EXPECT_EQ(figuresAbove(5).size(), 3);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.clip.toStdString());
        EXPECT_EQ(kept(c.clip), c.rows);
    }

    // Read again over rows of the window's table the test writes, as the window's run reads it
    // after its procedure, the filter kept from the read it was applied on: figures only, then
    // figures with a dash, then a text among figures.
    const auto runOver = [&](const QStringList &values) {
        warehouse().Execute(QStringLiteral("DELETE FROM #T_DoreGardeshMavad"));
        for (qsizetype i = 0; i < values.size(); ++i)
            warehouse().Execute(QStringLiteral("INSERT INTO #T_DoreGardeshMavad (KalaID, kalaCode, KalaName, DateMojodi, [A/B]) "
                                               "VALUES (?, ?, ?, '050101', ?)"),
                                {dbvalue::fromDecimal(Decimal(int(i + 1))), QString::number(100001 + i), QStringLiteral("كالا"), values[i]});
        e.setSQLSelect(QStringLiteral("select * from #T_DoreGardeshMavad"));
        EXPECT_TRUE(e.Refresh());
        QApplication::processEvents();
        EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
        return column(turn);
    };
    kept(u8("vf1 [A/B] > \"5\""));
    EXPECT_EQ(runOver({"19.00", "25.00", "3.00", "8.00"}), (QStringList{"19.00", "25.00", "8.00"}));
    EXPECT_EQ(runOver({"19.00", "-", "30.00"}), (QStringList{"19.00", "30.00"}));
    kept(u8("vf1 [A/B] = \"بي حركت\" or [A/B] <> \"25\""));
    EXPECT_EQ(runOver({"19.00", u8("بي حركت"), "25.00"}), (QStringList{"19.00", u8("بي حركت")}));
    control.UnFilter();
    host.closeWithWhatItOpened(window, before);
}

// «فيلتر» of the pricing report's bar, through the program's filter form as a clerk fills it
// in: «وماک» «خالي نباشد» keeps every row the report read, under the window's headings and
// formats, and «لغو فيلتر» leaves them all.
TEST_F(ReportRefresh, ThePricingReportsFilterFormKeepsItsRowsUnderItsHeadings)
{
    addPricingRows();
    FormOnReport report({"frm_RptPricing", "CmdCalc"});
    ASSERT_TRUE(report.view);
    dataview::frmFilter *form = report.form.get();
    datalib::DataView &view = *report.view;
    datalib::DataViewEngine &e = view.engine();
    const GridLook shown = lookOf(view);
    const QStringList every = rowsRead(e);
    ASSERT_EQ(every.size(), 3);
    ASSERT_TRUE(shown.headings.contains(QStringLiteral("Vemak=وماک"))) << describe(shown).toStdString();
    boxes.clear();

    report.throughTheForm([&] {
        const QList<QWidget *> rows = test::filterEditorRows(form->picFilter);
        ASSERT_EQ(rows.size(), 1);
        test::fillFilterRow(rows.front(), QStringLiteral("وماک"), QStringLiteral("خالي نباشد"), QString());
        QTest::mouseClick(form->cmdFilter, Qt::LeftButton);
    });
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(datalib::FilterControl::appliedClip(e), QStringLiteral("vf1 [Vemak] notempty"));
    EXPECT_EQ(rowsRead(e), every);
    EXPECT_EQ(lookOf(view), shown) << describe(lookOf(view)).toStdString();

    // The bar's refresh keeps it.
    QAbstractButton *refresh = view.commandButton(datalib::CmdRefresh);
    ASSERT_NE(refresh, nullptr);
    QTest::mouseClick(refresh, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(datalib::FilterControl::appliedClip(e), QStringLiteral("vf1 [Vemak] notempty"));
    EXPECT_EQ(lookOf(view), shown) << describe(lookOf(view)).toStdString();

    report.throughTheForm([&] { QTest::mouseClick(form->cmdUnfilter, Qt::LeftButton); });
    EXPECT_TRUE(datalib::FilterControl::appliedClip(e).isEmpty());
    EXPECT_EQ(rowsRead(e), every);
    EXPECT_EQ(lookOf(view), shown) << describe(lookOf(view)).toStdString();
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

// A filter saved on «17 - گزارش دوره گردش مواد» when the filter list still offered the goods
// key its grid hides applies from the filter form as it did, its condition shown by the key's
// caption, and «تصحيح فيلتر» stores it by the key again; a new condition is not offered the key.
TEST_F(ReportRefresh, AFilterSavedOnAColumnTheGridHidesAppliesFromTheFilterFormAsItDid)
{
    onTheDemosDay();
    FormOnReport report({"Frm_DoreGardeshmavad", "cmdOk"});
    ASSERT_TRUE(report.view);
    dataview::frmFilter *form = report.form.get();
    datalib::DataView &view = *report.view;
    datalib::DataViewEngine &e = view.engine();
    const GridLook shown = lookOf(view);
    ASSERT_TRUE(shown.hidden.contains(QStringLiteral("KalaID"))) << describe(shown).toStdString();
    ASSERT_EQ(e.DataRows(), 10);
    const int goods = e.model().columnIndex(QStringLiteral("KalaID"));
    QStringList kept;
    for (qint64 r = 0; r < e.DataRows(); ++r) {
        if (dbvalue::toText(e.model().rawValue(int(r), goods)) == QStringLiteral("7.101"))
            kept << dbvalue::toText(e.model().rawValue(int(r), e.model().columnIndex(QStringLiteral("kalaCode"))));
    }
    ASSERT_EQ(kept.size(), 1);
    const QString name = QStringLiteral("كالاي 7");
    const QString clip = QStringLiteral("vf1 [KalaID] = \"7.101\"");
    warehouse().Execute(QStringLiteral("INSERT INTO tFilterName (FilterNameSN, Name, UserID, DataViewID, FilterClip) VALUES (?, ?, ?, ?, ?)"),
                        {key("1.101"), name, core::session().gUserID, e.ID(), clip});
    const auto conditionColumn = [&] {
        const QList<QWidget *> rows = test::filterEditorRows(form->picFilter);
        return rows.size() == 1 ? test::rowPart<QComboBox>(rows.front(), "cboColumn") : nullptr;
    };
    boxes.clear();

    report.throughTheForm([&] {
        QComboBox *column = conditionColumn();
        ASSERT_NE(column, nullptr);
        EXPECT_LT(column->findData(QStringLiteral("KalaID")), 0);
        test::doubleClickGridRow(*form->savedFilterView()->Grid(), 1);
        EXPECT_EQ(datalib::FilterControl::programControl()->FilterClip(), clip);
        column = conditionColumn();
        ASSERT_NE(column, nullptr);
        EXPECT_EQ(column->currentData().toString(), QStringLiteral("KalaID"));
        EXPECT_EQ(column->currentText(), QStringLiteral("كد كالا"));  // the key's caption
        QTest::mouseClick(form->cmdFilter, Qt::LeftButton);
        EXPECT_FALSE(form->isVisible());
    });
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(datalib::FilterControl::appliedClip(e), clip);
    ASSERT_EQ(e.DataRows(), 1);
    EXPECT_EQ(dbvalue::toText(e.model().rawValue(0, e.model().columnIndex(QStringLiteral("kalaCode")))), kept.front());

    // Saved again over its row, under its name: the clip keeps the key.
    report.throughTheForm([&] {
        test::doubleClickGridRow(*form->savedFilterView()->Grid(), 1);
        EXPECT_EQ(form->txtFilterName->text(), name);
        QTest::mouseClick(form->cmdUpdateFilter, Qt::LeftButton);
    });
    EXPECT_EQ(scalar(QStringLiteral("SELECT FilterClip FROM tFilterName WHERE Name = ?"), {name}).toString(), clip);
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

// «22-گزارش تاخير ثبت»'s three kinds fill one view, and so share one list of saved filters: a
// filter saved in kind «تاخير كالا روز» on «كد كالا», applied in kind «اختلاف روز در ثبت _ بدون
// اطلاعيه ورود», which has no such column, is told by its name and its condition's place, in
// Persian with no Latin name, and the rows stay.
TEST_F(ReportRefresh, AFilterSavedInOneKindOfTheDelayReportIsToldInAnotherThatLacksItsColumn)
{
    onTheDemosDay();
    FormOnReport report({"Frm_PDelayKalaRoz", "Cmd_Ok"});
    ASSERT_TRUE(report.view);
    dataview::frmFilter *form = report.form.get();
    datalib::DataView &view = *report.view;
    const QString name = QStringLiteral("كد كالاي 100");
    boxes.clear();
    report.throughTheForm([&] {
        const QList<QWidget *> rows = test::filterEditorRows(form->picFilter);
        ASSERT_EQ(rows.size(), 1);
        test::fillFilterRow(rows.front(), QStringLiteral("كد كالا"), QStringLiteral("برابر"), QStringLiteral("100"));
        test::typeReplacing(form->txtFilterName, name);
        QTest::mouseClick(form->cmdAddFilter, Qt::LeftButton);
    });
    ASSERT_EQ(scalar(QStringLiteral("SELECT FilterClip FROM tFilterName WHERE Name = ?"), {name}).toString(),
              QStringLiteral("vf1 [kalaCode] = \"100\""));

    buttonNamed(*report.window, "Opt_Delay0")->click();
    buttonNamed(*report.window, "Cmd_Ok")->click();
    QApplication::processEvents();
    ASSERT_EQ(shownViews(*report.window), QList<datalib::DataView *>{&view});
    const GridLook shown = lookOf(view);
    const QStringList every = rowsRead(view.engine());
    ASSERT_FALSE(shown.headings.join(u' ').contains(QStringLiteral("kalaCode"), Qt::CaseInsensitive));
    report.throughTheForm([&] {
        test::doubleClickGridRow(*form->savedFilterView()->Grid(), 1);
        QTest::mouseClick(form->cmdFilter, Qt::LeftButton);
        EXPECT_TRUE(form->isVisible());
    });
    ASSERT_EQ(boxes.texts(), QStringList{QStringLiteral("ستون شرط 1 فيلتر «كد كالاي 100» در اين فهرست نيست.")});
    EXPECT_TRUE(datalib::FilterControl::appliedClip(view.engine()).isEmpty());
    EXPECT_EQ(rowsRead(view.engine()), every);
    EXPECT_EQ(lookOf(view), shown) << describe(lookOf(view)).toStdString();

    // Applied in its own kind, the filter stays when the clerk runs another kind that lacks its
    // column: the read is told in Persian, by the column's caption, and shows no row.
    buttonNamed(*report.window, "Opt_Delay1")->click();
    buttonNamed(*report.window, "Cmd_Ok")->click();
    QApplication::processEvents();
    report.throughTheForm([&] {
        test::doubleClickGridRow(*form->savedFilterView()->Grid(), 1);
        QTest::mouseClick(form->cmdFilter, Qt::LeftButton);
    });
    ASSERT_EQ(datalib::FilterControl::appliedClip(view.engine()), QStringLiteral("vf1 [kalaCode] = \"100\""));
    boxes.clear();
    buttonNamed(*report.window, "Opt_Delay0")->click();
    buttonNamed(*report.window, "Cmd_Ok")->click();
    QApplication::processEvents();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("ستون «كد كالا» فيلتر در اين فهرست نيست؛ «لغو فيلتر» را بزنيد.")});
    EXPECT_EQ(view.engine().DataRows(), 0);
}

// A filter on each figure of «22-گزارش تاخير ثبت»'s kind «تاخير كالا روز», kept while the clerk
// runs another kind: the run is told in Persian by the caption the filter named the column by,
// from the columns the run returned (kind 2 has `DelayRoz` too, under another caption), and
// shows no row: kind 0 no empty total row, kind 2 its row of zero totals. The filter form
// then holds the condition applied, and its «فيلتر» tells the condition's place, its column
// box in hand, not the run's box again. Back in its own kind the filter applies again.
TEST_F(ReportRefresh, AFilterOnAGoodsDayDelayFigureKeptIntoAnotherKindIsToldByItsCaption)
{
    addRowsTheDemoLacks();
    FormOnReport report({"Frm_PDelayKalaRoz", "Cmd_Ok"});
    ASSERT_TRUE(report.view);
    dataview::frmFilter *form = report.form.get();
    datalib::DataView &view = *report.view;
    datalib::DataViewEngine &e = view.engine();
    const datalib::FlexGrid &g = *view.flexGrid();
    const auto run = [&](const char *kind) {
        buttonNamed(*report.window, kind)->click();
        buttonNamed(*report.window, "Cmd_Ok")->click();
        QApplication::processEvents();
    };
    const auto onlyRow = [&]() -> QWidget * {
        const QList<QWidget *> rows = test::filterEditorRows(form->picFilter);
        EXPECT_EQ(rows.size(), 1);
        return rows.size() == 1 ? rows.front() : nullptr;
    };
    const struct {
        const char *caption;
        const char *key;
    } figures[] = {{"مقدارارسالي", "SUMMeghdareVaredeh"}, {"اختلاف روز", "DelayRoz"}, {"ميانگين تاخير كالا روز", "AvgKalaRoz"}};
    const struct {
        const char *option;
        int rowsBelowTitles;  // kind 0 no total row; kind 2 its row of zero totals
    } others[] = {{"Opt_Delay0", 0}, {"Opt_Delay2", 1}};
    for (const auto &figure : figures) {
        for (const auto &other : others) {
            const QString caption = QString::fromUtf8(figure.caption);
            const QString key = QString::fromLatin1(figure.key);
            SCOPED_TRACE(QStringLiteral("%1 into %2").arg(key, QString::fromLatin1(other.option)).toStdString());
            run("Opt_Delay1");
            const int column = e.model().columnIndex(key);
            ASSERT_GE(column, 0);
            qint64 kept = 0;
            for (qint64 r = 0; r < e.DataRows(); ++r)
                kept += dbvalue::toDecimal(e.model().rawValue(int(r), column)).value_or(Decimal()) > Decimal() ? 1 : 0;
            ASSERT_GT(kept, 0);
            boxes.clear();
            report.throughTheForm([&] {
                QWidget *row = onlyRow();
                ASSERT_NE(row, nullptr);
                test::fillFilterRow(row, caption, QStringLiteral("بيشتر از"), QStringLiteral("0"));
                QTest::mouseClick(form->cmdFilter, Qt::LeftButton);
                EXPECT_FALSE(form->isVisible());
            });
            const QString clip = QStringLiteral("vf1 [%1] > \"0\"").arg(key);
            ASSERT_EQ(datalib::FilterControl::appliedClip(e), clip) << boxes.texts().join(u'|').toStdString();
            EXPECT_EQ(e.DataRows(), kept);

            boxes.clear();
            run(other.option);
            ASSERT_EQ(boxes.texts(), QStringList{QStringLiteral("ستون «%1» فيلتر در اين فهرست نيست؛ «لغو فيلتر» را بزنيد.").arg(caption)});
            EXPECT_FALSE(boxes.texts().front().contains(QRegularExpression(QStringLiteral("[A-Za-z]"))));
            EXPECT_EQ(e.DataRows(), 0);
            EXPECT_EQ(g.Rows() - g.FixedRows(), other.rowsBelowTitles) << describe(lookOf(view)).toStdString();
            EXPECT_EQ(datalib::FilterControl::appliedClip(e), clip);
            if (key == u"DelayRoz" && QByteArray(other.option) == "Opt_Delay2")
                EXPECT_TRUE(lookOf(view).headings.contains(QStringLiteral("DelayRoz=اختلاف صدور رسيد و ثبت سيستمي")));

            boxes.clear();
            report.throughTheForm([&] {
                EXPECT_EQ(datalib::FilterControl::programControl()->FilterClip(), clip);
                QWidget *row = onlyRow();
                ASSERT_NE(row, nullptr);
                QComboBox *columnBox = test::rowPart<QComboBox>(row, "cboColumn");
                EXPECT_EQ(columnBox->currentText(), QStringLiteral("ستون ناموجود"));
                EXPECT_EQ(columnBox->currentData().toString(), key);
                EXPECT_EQ(test::rowPart<QComboBox>(row, "cboOperator")->currentText(), QStringLiteral("بيشتر از"));
                EXPECT_EQ(test::rowPart<QLineEdit>(row, "txtValue")->text(), QStringLiteral("0"));
                QTest::mouseClick(form->cmdFilter, Qt::LeftButton);
                EXPECT_TRUE(form->isVisible());
                EXPECT_EQ(QApplication::focusWidget(), columnBox);
                QTest::mouseClick(form->cmdUnfilter, Qt::LeftButton);
            });
            EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("ستون شرط 1 فيلتر در اين فهرست نيست.")});
            EXPECT_TRUE(datalib::FilterControl::appliedClip(e).isEmpty());
        }
    }

    // Kept from kind «تاخير كالا روز» through another kind and back, it applies as it did.
    run("Opt_Delay1");
    const QStringList every = rowsRead(e);
    ASSERT_FALSE(every.isEmpty());
    const int delay = e.model().columnIndex(QStringLiteral("DelayRoz"));
    Decimal most;
    for (qint64 r = 0; r < e.DataRows(); ++r)
        most = std::max(most, dbvalue::toDecimal(e.model().rawValue(int(r), delay)).value_or(Decimal()));
    report.throughTheForm([&] {
        QWidget *row = onlyRow();
        ASSERT_NE(row, nullptr);
        test::fillFilterRow(row, QStringLiteral("اختلاف روز"), QStringLiteral("كمتر از"), most.toString());
        QTest::mouseClick(form->cmdFilter, Qt::LeftButton);
    });
    const QStringList kept = rowsRead(e);
    ASSERT_LT(kept.size(), every.size());
    run("Opt_Delay2");
    boxes.clear();
    run("Opt_Delay1");
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(rowsRead(e), kept);
}

// «تاريخ سند» of the pricing report compares as a date, and «شروع با» on it, through the
// program's filter form as a clerk fills it in, still keeps the rows whose date starts so: a
// clip saved with it applies as it did.
TEST_F(ReportRefresh, ThePricingReportsDateColumnStillTakesStartsWith)
{
    addPricingRows({83200, 150000, 1500000, 9000000, 12000000, 640000});
    const std::unique_ptr<dataview::frmFilter> form = dataview::registerFilterForm();
    test::MdiAreaHost host(QSize(1366, 768));
    QStringList unshown;
    const QList<QWidget *> before = test::MdiAreaHost::windowsUp();
    const QPointer<QWidget> window = showReport({"frm_RptPricing", "CmdCalc"}, unshown);
    ASSERT_TRUE(window) << unshown.join(u';').toStdString();
    const QList<datalib::DataView *> views = shownViews(*window);
    ASSERT_EQ(views.size(), 1);
    datalib::DataView &view = *views.front();
    datalib::DataViewEngine &e = view.engine();
    const int date = e.model().columnIndex(QStringLiteral("DocDate"));
    ASSERT_GE(date, 0);
    QStringList dates;
    for (qint64 r = 0; r < e.DataRows(); ++r)
        dates << dbvalue::toText(e.model().rawValue(int(r), date));
    std::sort(dates.begin(), dates.end());
    ASSERT_GE(dates.size(), 2);
    const QString month = dates.front().left(7);
    ASSERT_NE(dates.back().left(7), month) << "the rows are of one month";
    QStringList kept;
    for (qint64 r = 0; r < e.DataRows(); ++r) {
        if (dbvalue::toText(e.model().rawValue(int(r), date)).startsWith(month))
            kept << rowText(e, r);
    }
    kept.sort();
    boxes.clear();

    bool ran = false;
    QTimer::singleShot(0, [&] {
        ran = true;
        const QList<QWidget *> rows = test::filterEditorRows(form->picFilter);
        if (rows.size() == 1)
            test::fillFilterRow(rows.front(), QStringLiteral("تاريخ سند"), QStringLiteral("شروع با"), month);
        QTest::mouseClick(form->cmdFilter, Qt::LeftButton);
        if (form->isVisible())
            QTest::mouseClick(form->cmdCancel, Qt::LeftButton);
    });
    QAbstractButton *filter = view.commandButton(datalib::CmdFilter);
    ASSERT_TRUE(filter && filter->isVisibleTo(window) && filter->isEnabled());
    QTest::mouseClick(filter, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(datalib::FilterControl::appliedClip(e), QStringLiteral("vf1 [DocDate] starts \"%1\"").arg(month));
    EXPECT_EQ(rowsRead(e), kept);
    host.closeWithWhatItOpened(window, before);
}

}  // namespace
