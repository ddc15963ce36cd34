// The shared set-up of the reports' preview and its toolbar, on a small report over the demo
// database: the tools in order and the Persian captions, where the preview stands, each of
// the eight tools pressed as a user presses it (files chosen or the dialog cancelled), the
// saved pages loaded again without a query, and what the user is told when a file fails.

#include "core/SessionState.h"
#include "dataview/CReportMan.h"
#include "dataview/CXDataView.h"
#include "dataview/CXInterface.h"
#include "dataview/ReportViewerSetup.h"
#include "platform/base/ResultSet.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/DataViewEngine.h"
#include "platform/datalib/ui/GridReportCtrl.h"
#include "platform/datalib/ui/QtMessageBoxes.h"
#include "platform/datalib/ui/ReportForms.h"
#include "platform/datalib/ui/SystemObject.h"
#include "platform/os/FileDialog.h"
#include "platform/os/FileSizeLimit.h"
#include "platform/os/MessageBox.h"
#include "platform/os/ProgramLog.h"
#include "platform/os/ShownPath.h"
#include "platform/reportman/Report.h"
#include "platform/reportman/ReportViewer.h"
#include "server/engine/DataFolder.h"
#include "support/FileSizeLimit.h"
#include "support/RefusedFolders.h"
#include "support/SmallDisk.h"
#include "support/TempDir.h"
#include "support/Values.h"
#include "support/WorkbookParts.h"
#include "support/gui/PreviewTools.h"
#include "support/db/TestDataFolder.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdio>
#include <gtest/gtest.h>
#include <optional>

#include <functional>
#include <memory>

using namespace vemak;
using namespace vemak::dataview;
using vemak::reportman::Report;
using vemak::reportman::ToolbarTool;
using vemak::test::TestDataFolder;

namespace {

const char *const kAppended[] = {"ذخيره", "بازيابي", "PDF", "RTF", "Excel", "Text", "توقف", "بازگشت"};

// A report of the system's kind: its start sets the preview up, its toolbar clicks go to
// the shared handler; rows from the warehouse connection.
class TypesReport : public Report {
public:
    TypesReport()
    {
        setRightToLeft(true);
        pageHeader().setHeight(400);
        pageHeader().addLabel(QStringLiteral("lblTitle"), QStringLiteral("انواع"), QRect(0, 0, 4000, 400));
        detail().setHeight(300);
        detail().addField(QStringLiteral("F_Code"), QStringLiteral("NoeVemakCode"), QRect(0, 0, 1000, 300));
        detail().addField(QStringLiteral("F_Dsc"), QStringLiteral("Dsc"), QRect(1000, 0, 3000, 300));
        dataControl().setSource(QStringLiteral("SELECT NoeVemakCode, Dsc FROM aNoeVemak ORDER BY NoeVemakCode"));
        onReportStart([this] {
            bool flag = true;
            SetupReportViewer(*this, flag);
        });
        onToolbarClick([this](ToolbarTool &tool) { HandleReportToolbar(*this, tool); });
    }
};

class ReportToolbarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        core::resetSession();
        auto conn = datalib::NewConnection(folder.server(), QStringLiteral("Vemak"), QString(), QString());
        conn->OpenConnection();
        core::session().gConnection = std::shared_ptr<datalib::Connection>(std::move(conn));
    }
    void TearDown() override { core::resetSession(); }

    datalib::Connection &conn() { return *core::session().gConnection; }

    // Presses the tool with this caption in the preview.
    static void press(Report &report, const QString &caption)
    {
        ToolbarTool *tool = report.viewer()->toolByCaption(caption);
        ASSERT_NE(tool, nullptr) << caption.toStdString();
        report.viewer()->clickTool(tool->index());
    }

    static QStringList captions(Report &report)
    {
        QStringList out;
        for (int i = 0; i < report.viewer()->toolCount(); ++i)
            out << report.viewer()->tool(i).caption();
        return out;
    }

    TestDataFolder folder{TestDataFolder::WithDemo};
    os::ScriptedFileDialogs dialogs;
    os::ScriptedMessageBoxes boxes;
    vemak::test::TempDir dir;
};

TEST_F(ReportToolbarTest, TheSetUpGivesThePersianToolbar)
{
    TypesReport report;
    report.Show();
    reportman::ReportViewer *viewer = report.viewer();
    const QStringList tools = captions(report);
    ASSERT_GE(tools.size(), 8);
    QStringList appended;
    for (const char *c : kAppended)
        appended << u8(c);
    EXPECT_EQ(tools.mid(tools.size() - 8), appended);
    for (const char *renamed : {"قبلي", "بعدي", "چاپ"})
        EXPECT_TRUE(tools.contains(u8(renamed))) << renamed;
    for (const char *engine : {"&Back", "F&orward", "&Print..."})
        EXPECT_FALSE(tools.contains(QLatin1String(engine))) << engine;
    EXPECT_EQ(viewer->engineTool(ToolbarTool::Back)->caption(), u8("قبلي"));
    EXPECT_EQ(viewer->engineTool(ToolbarTool::Forward)->caption(), u8("بعدي"));
    EXPECT_EQ(viewer->engineTool(ToolbarTool::Print)->caption(), u8("چاپ"));

    EXPECT_EQ(viewer->viewerText(0), u8("فهرست"));
    EXPECT_EQ(viewer->viewerText(1), u8("عرض صفحه"));
    EXPECT_EQ(viewer->viewerText(2), u8("كل صفحه"));
    EXPECT_EQ(viewer->zoom(), -1);
    EXPECT_EQ(viewer->toolbarFont().pointSizeF(), 8.0);
    EXPECT_FALSE(viewer->toolbarFont().bold());
    EXPECT_TRUE(viewer->isToolbarVisible());
    EXPECT_EQ(report.printQuality(), -3);
    EXPECT_EQ(report.dataControl().connection(), &conn());
    EXPECT_GT(report.pages().count(), 0);

    // A report run again keeps one set of tools.
    report.Run();
    EXPECT_EQ(captions(report), tools);
}

// What a preview offers follows the print flag of the user logged in, which the report manager
// is handed at every login: a user who may print gets the set-up's tools, one who may only look
// none of them; the engine's print stays where each preview had it (the report manager's own
// limit takes it from one who may only look), the grid print's «Design» for both. Each change
// of user is followed by the previews opened after it.
TEST_F(ReportToolbarTest, EveryPreviewOffersWhatTheUserLoggedInMay)
{
    datalib::SystemObject system;
    system.setInterface(&programInterface());
    auto restoreInterface = qScopeGuard([&system] { system.setInterface(nullptr); });
    auto reports = std::make_shared<CReportMan>();
    reports->DefineConnection(core::session().gConnection);
    reports->InitBaseData(1405, *Decimal::parse(QStringLiteral("1.101")));
    core::session().gReportMan = reports;
    registerPrintOut(QStringLiteral("TestPrintOut"), [] {
        auto report = std::make_unique<Report>();
        report->detail().setHeight(300);
        report->detail().addField(QStringLiteral("txtDsc"), QStringLiteral("Dsc"), {0, 0, 3000, 300});
        return report;
    });

    QWidget screen;
    screen.setObjectName(QStringLiteral("frmTypes"));
    auto *layout = new QVBoxLayout(&screen);
    auto *grid = new QWidget(&screen);
    auto *commands = new QWidget(&screen);
    layout->addWidget(grid);
    layout->addWidget(commands);
    std::unique_ptr<CXDataView> dv = NewXDataView(conn());
    dv->Init(grid, nullptr, commands, nullptr, datalib::OptPrint | datalib::OptRefresh);
    dv->setTableName(QStringLiteral("aNoeVemak"));
    dv->Fields().Add(QStringLiteral("NoeVemakCode"));
    dv->Fields().Add(QStringLiteral("Dsc"));
    ASSERT_TRUE(dv->Refresh());
    screen.show();

    struct Preview {
        const char *name;
        std::function<reportman::ReportViewer *()> open;
        bool printForViewOnly;  // the engine's print before the set-up reached it
        QStringList own;
    };
    TypesReport layout1;
    const Preview previews[] = {
        {"a data view's print",
         [&]() -> reportman::ReportViewer * {
             QTest::mouseClick(commands->findChild<QToolButton *>(QStringLiteral("Print")), Qt::LeftButton);
             auto *ctrl = dv->FlexGrid()->findChild<datalib::GridReportCtrl *>();
             return ctrl && ctrl->reportForm() ? ctrl->reportForm()->report().viewer() : nullptr;
         },
         true,
         {QStringLiteral("Design")}},
        {"a layout that sets its viewer up itself (the permit and kardex print-outs)",
         [&]() -> reportman::ReportViewer * {
             layout1.Show();
             return layout1.viewer();
         },
         true,
         {}},
        {"a report of the report manager",
         [&]() -> reportman::ReportViewer * {
             reports->GetReport(0, QStringLiteral("TypeOfNerkh"), QString());
             return reports->openReports().isEmpty() ? nullptr : reports->openReports().last()->viewer();
         },
         false,
         {}},
        {"a print-out of the report manager",
         [&]() -> reportman::ReportViewer * {
             reports->ShowReport(QStringLiteral("TestPrintOut"), QStringLiteral("SELECT Dsc FROM aNoeVemak"));
             return reports->openReports().isEmpty() ? nullptr : reports->openReports().last()->viewer();
         },
         false,
         {}},
    };
    // The administrator, the clerk who may only look at reports, the administrator again.
    for (const bool viewOnly : {false, true, false}) {
        reports->SetUserID(viewOnly ? 2 : 1, viewOnly, QStringLiteral("12"), QString(), QString());
        for (const Preview &p : previews) {
            SCOPED_TRACE(std::string(p.name) + (viewOnly ? ", view only" : ", every right"));
            boxes.clear();
            reportman::ReportViewer *viewer = p.open();
            ASSERT_NE(viewer, nullptr) << boxes.texts().join(u'|').toStdString();
            EXPECT_TRUE(viewer->isVisible());
            test::expectOffered(*viewer, viewOnly, !viewOnly || p.printForViewOnly, p.own);
            // A tool not offered does nothing when pressed.
            if (viewOnly) {
                dialogs.clear();
                for (const QString &tool : test::setUpTools())
                    viewer->clickTool(viewer->toolByCaption(tool)->index());
                EXPECT_TRUE(dialogs.asked().isEmpty());
                EXPECT_TRUE(viewer->isVisible());
            }
            viewer->report()->Close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    core::session().gReportMan.reset();
}

TEST_F(ReportToolbarTest, ThePreviewStandsAtItsPlace)
{
    TypesReport free;
    free.Run();
    EXPECT_EQ(free.viewer()->pos(), QPoint(1, 40));  // 15 and 600 twips

    QMainWindow main;
    auto *area = new QMdiArea(&main);
    main.setCentralWidget(area);
    main.resize(900, 700);
    main.show();
    TypesReport child;
    QMdiSubWindow *sub = area->addSubWindow(child.viewer());
    sub->move(120, 80);
    child.Run();
    EXPECT_EQ(sub->pos(), QPoint(0, 0));
}

TEST_F(ReportToolbarTest, EachExportToolWritesItsFile)
{
    TypesReport report;
    report.Show();
    const struct {
        const char *tool;
        const char *file;
        const char *filter;
        const char *ext;
        QByteArray start;
    } cases[] = {
        {"PDF", "out.pdf", "Portable Document Format (*.pdf)|*.pdf", ".pdf", "%PDF"},
        {"RTF", "out.rtf", "Rich Text Format (*.rtf)|*.rtf", ".rtf", "{\\rtf"},
        {"Excel", "out.xlsx", "Excel Format (*.xlsx)|*.xlsx", ".xlsx", "PK"},
        {"Text", "out.txt", "Text Format (*.txt)|*.txt", ".txt", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tool);
        dialogs.clear();
        boxes.clear();
        dialogs.answer(dir.file(QLatin1String(c.file)));
        press(report, QLatin1String(c.tool));
        // The clerk is told that the file was written, and where.
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].text, u8("فايل ذخيره شد") + u'\n' + os::shownPath(dir.file(QLatin1String(c.file))));
        EXPECT_EQ(boxes.shown()[0].title, QLatin1String(c.tool));
        EXPECT_TRUE(boxes.shown()[0].flags & os::MbInformation);
        ASSERT_EQ(dialogs.asked().size(), 1);
        EXPECT_EQ(dialogs.asked()[0].mode, os::FileDialogRequest::Save);
        EXPECT_EQ(dialogs.asked()[0].filter, QLatin1String(c.filter));
        EXPECT_EQ(dialogs.asked()[0].defaultExtension, QLatin1String(c.ext));
        QFile file(dir.file(QLatin1String(c.file)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_TRUE(bytes.startsWith(c.start));
        EXPECT_GT(bytes.size(), 0);
    }
    // The text export holds the rows.
    QFile text(dir.file(QStringLiteral("out.txt")));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(text.readAll()).contains(u8("قطعات يدكي")));
}

// The saved file's notice in the program's own box: the clerk selects the path it names and
// copies it; pasted, it is the file as the file system names it, and it opens. The box shows it
// set apart for the Persian words around it.
TEST_F(ReportToolbarTest, ThePathCopiedFromTheSavedFilesNoticeOpens)
{
    TypesReport report;
    report.Show();
    const QString folderPath = dir.file(QStringLiteral("گزارش‌ها/داده‌هاي انبار"));
    ASSERT_TRUE(QDir().mkpath(folderPath));
    const QString file = folderPath + QStringLiteral("/موجودي.pdf");
    dialogs.answer(file);
    QGuiApplication::clipboard()->clear();
    os::MessageBoxHandler *before = os::messageBoxHandler();
    datalib::QtMessageBoxes real;
    os::setMessageBoxHandler(&real);
    QString shown;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        poll.stop();
        auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        if (label) {
            shown = label->text();
            const qsizetype at = shown.indexOf(u'\n') + 1;
            label->setSelection(int(at), int(shown.size() - at));
            QTest::keyClick(label, Qt::Key_C, Qt::ControlModifier);
            QApplication::processEvents();
        }
        QTest::keyClick(box, Qt::Key_Return);
    });
    poll.start(5);
    press(report, QStringLiteral("PDF"));
    QApplication::processEvents();
    os::setMessageBoxHandler(before);
    EXPECT_EQ(shown, u8("فايل ذخيره شد") + u'\n' + os::shownPath(file));
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_EQ(copied, QDir::toNativeSeparators(file));
    QFile pasted(copied);
    EXPECT_TRUE(pasted.open(QIODevice::ReadOnly)) << copied.toStdString();
}

// The box that tells the clerk how an export went sits over the main window, and the main
// window is active when it closes (the box below stands for that): the preview, a window of
// its own, is in front again afterwards, the file written or not.
TEST_F(ReportToolbarTest, ThePreviewIsInFrontAfterTheExportsBox)
{
    class BoxOverTheMainWindow final : public os::MessageBoxHandler {
    public:
        explicit BoxOverTheMainWindow(QWidget &main) : m_main(main) {}
        int show(const os::MessageRequest &request) override
        {
            texts << request.text;
            m_main.raise();
            m_main.activateWindow();
            QTest::qWaitForWindowActive(&m_main);
            return os::MbResultOk;
        }
        QStringList texts;

    private:
        QWidget &m_main;
    };
    QMainWindow main;
    main.resize(900, 700);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    TypesReport report;
    report.Show();
    QWidget *preview = report.viewer();
    ASSERT_TRUE(QTest::qWaitForWindowActive(preview));
    BoxOverTheMainWindow box(main);
    os::setMessageBoxHandler(&box);
    const struct {
        const char *name;
        QString file;
        const char *told;
    } cases[] = {
        {"written", dir.file(QStringLiteral("front.pdf")), "فايل ذخيره شد"},
        {"refused", dir.file(QStringLiteral("missing/front.pdf")), "ذخيره فايل انجام نشد"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        box.texts.clear();
        dialogs.answer(c.file);
        press(report, QStringLiteral("PDF"));
        ASSERT_EQ(box.texts.size(), 1);
        EXPECT_TRUE(box.texts[0].startsWith(u8(c.told))) << box.texts[0].toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == preview; }, 2000))
            << "the main window stayed in front";
    }
    os::setMessageBoxHandler(&boxes);
}

TEST_F(ReportToolbarTest, ExcelCancelledWritesNothingAndShowsNothing)
{
    TypesReport report;
    report.Show();
    press(report, QStringLiteral("Excel"));
    ASSERT_EQ(dialogs.asked().size(), 1);
    EXPECT_EQ(dialogs.asked()[0].filter, QStringLiteral("Excel Format (*.xlsx)|*.xlsx"));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_TRUE(report.viewer()->isVisible());
}

TEST_F(ReportToolbarTest, SavedPagesComeBackWithoutRunningTheQuery)
{
    TypesReport report;
    report.Show();
    const reportman::Pages saved = report.pages();
    const QString file = dir.file(QStringLiteral("types.rdf"));
    dialogs.answer(file);
    press(report, u8("ذخيره"));
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_EQ(dialogs.asked().last().filter, QStringLiteral("Report Document File (*.rdf)|*.rdf"));
    EXPECT_EQ(dialogs.asked().last().mode, os::FileDialogRequest::Save);

    // The data changes and the report runs again: other pages.
    conn().Execute(QStringLiteral("DELETE FROM aUserVemak"));
    // The rows of the base data, the documents and the stocktaking periods that name those
    // types go first: the keys are enforced.
    conn().Execute(QStringLiteral("DELETE FROM aKalaVemak; DELETE FROM aVemakTarakonesh; DELETE FROM aTarafeVemak; "
                                  "DELETE FROM aSanad; DELETE FROM aBarnameh; DELETE FROM tMojavezHa; DELETE FROM tMojavez; "
                                  "DELETE FROM tDastresiDarkhastKala; DELETE FROM TDastresiDarkhastUser2; DELETE FROM tDastresiDarkhast; "
                                  "DELETE FROM aVemakGardani"));
    conn().Execute(QStringLiteral("DELETE FROM aNoeVemak WHERE NoeVemakCode > 1"));
    report.Run();
    ASSERT_FALSE(report.pages() == saved);

    const qint64 statements = conn().statementCount();
    dialogs.answer(file);
    press(report, u8("بازيابي"));
    EXPECT_EQ(dialogs.asked().last().mode, os::FileDialogRequest::Open);
    EXPECT_TRUE(report.pages() == saved);
    EXPECT_EQ(conn().statementCount(), statements);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(ReportToolbarTest, FailedFilesAreToldAndLeaveNothing)
{
    TypesReport report;
    report.Show();
    const reportman::Pages shown = report.pages();

    // A corrupt page file.
    const QString bad = dir.file(QStringLiteral("bad.rdf"));
    {
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a page file at all");
    }
    dialogs.answer(bad);
    EXPECT_FALSE(LoadReportPages(report));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(u8("بازيابي فايل انجام نشد")));
    EXPECT_TRUE(report.pages() == shown);

    // Exports and a page save into a folder that is not there.
    const QString missing = dir.file(QStringLiteral("no-such-folder/x"));
    const struct {
        const char *what;
        std::function<bool()> run;
    } cases[] = {
        {"pdf", [&] { return ExportReport(2, report); }},
        {"text", [&] { return ExportReport(0, report); }},
        {"workbook", [&] { return ExportReport(1, report); }},
        {"rich text", [&] { return ExportReport(3, report); }},
        {"pages", [&] { return SaveReportPages(report); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        dialogs.answer(missing);
        EXPECT_FALSE(c.run());
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_TRUE(boxes.shown()[0].text.startsWith(u8("ذخيره فايل انجام نشد")));
        EXPECT_GT(boxes.shown()[0].text.size(), u8("ذخيره فايل انجام نشد").size() + 1);  // with the reason
        EXPECT_FALSE(QFile::exists(missing));
    }
    EXPECT_FALSE(QDir(dir.file(QStringLiteral("no-such-folder"))).exists());
}

// The report's writers as the preview's tools run them: its exports and its page file.
struct ReportWriter {
    const char *what;
    std::function<bool()> run;
};

QList<ReportWriter> reportWriters(Report &report)
{
    return {
        {"pdf", [&report] { return ExportReport(2, report); }},
        {"workbook", [&report] { return ExportReport(1, report); }},
        {"text", [&report] { return ExportReport(0, report); }},
        {"rich text", [&report] { return ExportReport(3, report); }},
        {"pages", [&report] { return SaveReportPages(report); }},
    };
}

// Every writer of the program under a file-size limit below what it writes (ulimit -f): each
// tells it, in Persian with the reason, and leaves no cut file behind as if it were whole.
TEST_F(ReportToolbarTest, UnderAFileSizeLimitEveryWriterTellsItAndLeavesNoCutFile)
{
    TypesReport report;
    report.Show();
    const QString reason = os::fileSizeLimitReason();
    const auto entries = [](const QString &path) {
        return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };

    // The report's exports and its page file: written whole first, then again under a limit of
    // half that size.
    const QList<ReportWriter> exports = reportWriters(report);
    for (const auto &c : exports) {
        SCOPED_TRACE(c.what);
        const QString whole = dir.file(QStringLiteral("whole"));
        const QString cut = dir.file(QStringLiteral("cut"));
        dialogs.answer(whole);
        ASSERT_TRUE(c.run());
        const qint64 size = QFileInfo(whole).size();
        ASSERT_GT(size, 64);
        boxes.clear();
        const QStringList before = entries(dir.path());
        {
            test::FileSizeLimit limit(size / 2);
            ASSERT_TRUE(limit.isSet());
            dialogs.answer(cut);
            EXPECT_FALSE(c.run());
        }
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_TRUE(boxes.shown()[0].text.startsWith(u8("ذخيره فايل انجام نشد"))) << boxes.shown()[0].text.toStdString();
        EXPECT_TRUE(boxes.shown()[0].text.contains(reason)) << boxes.shown()[0].text.toStdString();
        EXPECT_FALSE(QFile::exists(cut));
        EXPECT_EQ(entries(dir.path()), before) << "a temporary file stayed";
        QFile::remove(whole);
    }

    // The error log: the line it cannot take whole is not cut into it; it goes to the error
    // output with why.
    {
        datalib::SystemObject system;
        const QString log = dir.file(QStringLiteral("Vemak.log"));
        system.setLogFileName(log);
        // Lines before, enough that the error output (a file as well) may take what is told.
        for (int i = 0; i < 50; ++i)
            os::logLine(QStringLiteral("the first lines"));
        QFile read(log);
        ASSERT_TRUE(read.open(QIODevice::ReadOnly));
        const QByteArray before = read.readAll();
        read.close();
        ASSERT_TRUE(before.contains("the first lines"));
        testing::internal::CaptureStderr();
        {
            test::FileSizeLimit limit(before.size() + 10);
            os::logLine(QStringLiteral("a line longer than the ten bytes the log may still grow"));
        }
        const QString told = QString::fromLocal8Bit(testing::internal::GetCapturedStderr());
        ASSERT_TRUE(read.open(QIODevice::ReadOnly));
        EXPECT_EQ(read.readAll(), before) << "the log holds a cut line";
        EXPECT_TRUE(told.contains(os::terminalPaths(os::shownPath(log)))) << told.toStdString();
        EXPECT_TRUE(told.contains(reason)) << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("a line longer than the ten bytes"))) << told.toStdString();
    }

    // The demo's creation (scripts/run's first start): told naming the database that could
    // grow no more, and the folder it made taken away, so that the next start makes it again.
    {
        const QString demo = dir.file(QStringLiteral("demo"));
        QString told;
        {
            test::FileSizeLimit limit(300 * 1024);
            try {
                server::createDataFolder(demo, true);
            } catch (const DbError &e) {
                told = e.message();
            }
        }
        EXPECT_TRUE(told.contains(reason)) << told.toStdString();
        EXPECT_TRUE(told.contains(os::shownPath(demo))) << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral(".sqlite"))) << "names the database file\n" << told.toStdString();
        EXPECT_FALSE(QFileInfo::exists(demo));
    }
}

// Every writer of the report, and the demo's creation, on a full disk (a small disk of the
// test's own, with less room left than each writes): each tells it in Persian, naming the file
// and that its disk is full, in place of the system's "Unknown error" or the database
// library's English, and leaves no cut file behind.
TEST_F(ReportToolbarTest, OnAFullDiskEveryWriterTellsItInPersianNamingTheFile)
{
    test::SmallDisk disk(4 << 20);
    if (!disk.isMounted())
        GTEST_SKIP() << "a small disk cannot be mounted here";
    TypesReport report;
    report.Show();
    const QString reason = os::fullDiskReason();
    const QList<ReportWriter> exports = reportWriters(report);
    for (const auto &c : exports) {
        SCOPED_TRACE(c.what);
        const QString whole = dir.file(QStringLiteral("whole"));
        dialogs.answer(whole);
        ASSERT_TRUE(c.run());
        const qint64 size = QFileInfo(whole).size();
        QFile::remove(whole);
        ASSERT_GT(size, 64);
        boxes.clear();
        const QString cut = QDir(disk.file(QStringLiteral("گزارش‌ها"))).filePath(QStringLiteral("موجودي.out"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(cut).path()));
        ASSERT_TRUE(disk.leave(size / 2));
        dialogs.answer(cut);
        EXPECT_FALSE(c.run());
        disk.empty();
        ASSERT_EQ(boxes.shown().size(), 1);
        const QString told = boxes.shown()[0].text;
        EXPECT_TRUE(told.startsWith(u8("ذخيره فايل انجام نشد"))) << told.toStdString();
        EXPECT_TRUE(told.contains(os::shownPath(cut))) << told.toStdString();
        EXPECT_TRUE(told.contains(reason)) << told.toStdString();
        EXPECT_FALSE(told.contains(QStringLiteral("Unknown error"))) << told.toStdString();
        EXPECT_FALSE(QFile::exists(cut));
        EXPECT_EQ(QDir(QFileInfo(cut).path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList())
            << "a temporary file stayed";
    }

    // The demo's creation, with no room at all (its first file's first write refused) and with
    // some: told naming the database file that could not be written and why, and the folder
    // it made taken away.
    const QString demo = disk.file(QStringLiteral("demo"));
    static const QRegularExpression named(QStringLiteral("\u2066([^\u2069]*)\u2069"));
    for (const qint64 room : {0, 256 * 1024}) {
        SCOPED_TRACE(room);
        ASSERT_TRUE(disk.leave(room));
        QString told;
        try {
            server::createDataFolder(demo, true);
        } catch (const DbError &e) {
            told = e.message();
        }
        disk.empty();
        EXPECT_TRUE(told.contains(reason)) << told.toStdString();
        QStringList paths;
        for (auto it = named.globalMatch(told); it.hasNext();)
            paths << it.next().captured(1).remove(QChar(0x200E));
        ASSERT_EQ(paths.size(), 2) << "the folder and the database file\n" << told.toStdString();
        EXPECT_EQ(paths[0], QDir::toNativeSeparators(demo));
        EXPECT_TRUE(paths[1].startsWith(QDir::toNativeSeparators(demo + u'/')) && paths[1].endsWith(QStringLiteral(".sqlite")))
            << told.toStdString();
        EXPECT_FALSE(told.contains(QStringLiteral("database or disk is full")) || told.contains(QStringLiteral("disk I/O error")))
            << told.toStdString();
        EXPECT_FALSE(QFileInfo::exists(demo));
    }
}

// The report's workbook is made in the temporary folder first: on a full disk there (a small
// disk of the test's own, with no room left and with less than the workbook takes) it is told
// in Persian, the folder named, in place of the workbook library's «Zip generic error», and
// neither the file nor anything in the temporary folder is left.
TEST_F(ReportToolbarTest, TheWorkbookOnAFullTemporaryDiskIsToldInPersian)
{
    TypesReport report;
    report.Show();
    const QString whole = dir.file(QStringLiteral("whole.xlsx"));
    dialogs.answer(whole);
    ASSERT_TRUE(ExportReport(1, report));
    const qint64 size = QFileInfo(whole).size();
    ASSERT_GT(size, 1024);
    QFile::remove(whole);

    test::SmallDisk disk(4 << 20);
    if (!disk.isMounted())
        GTEST_SKIP() << "a small disk cannot be mounted here: " << disk.error().toStdString();
    const test::TemporaryFolderAt temporary(disk.path());
    for (const qint64 room : {qint64(0), size / 2}) {
        SCOPED_TRACE(room);
        boxes.clear();
        ASSERT_TRUE(disk.leave(room));
        const QString path = dir.file(QStringLiteral("موجودي.xlsx"));
        dialogs.answer(path);
        EXPECT_FALSE(ExportReport(1, report));
        ASSERT_EQ(boxes.shown().size(), 1);
        const QString told = boxes.shown()[0].text;
        EXPECT_TRUE(told.startsWith(u8("ذخيره فايل انجام نشد"))) << told.toStdString();
        EXPECT_TRUE(told.endsWith(os::shownPath(path) + u'\n' + os::fullTemporaryDiskReason())) << told.toStdString();
        EXPECT_EQ(latinOutsidePaths(told), QString()) << told.toStdString();
        EXPECT_FALSE(QFileInfo::exists(path));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        EXPECT_EQ(QDir(disk.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{QStringLiteral(".filler")});
    }
}

// Every writer of the report into a folder it cannot write in (one the user may not write in,
// tried as a user without the right; one on a read-only disk; one that is not there): each
// tells it in Persian to its end, the reason after the file's path, in place of the system's
// English «Permission denied», and leaves nothing behind.
TEST_F(ReportToolbarTest, IntoAFolderItCannotWriteInEveryWriterTellsWhyInPersian)
{
    TypesReport report;
    report.Show();
    const test::RefusedFolders refused;
    if (!refused.notMounted().isEmpty())
        std::printf("a read-only disk is left out: %s\n", refused.notMounted().toLocal8Bit().constData());
    for (const test::RefusedFolder &where : refused.folders()) {
        for (const auto &c : reportWriters(report)) {
            SCOPED_TRACE(std::string(where.what) + ", " + c.what);
            boxes.clear();
            const QString file = QDir(where.folder).filePath(QStringLiteral("موجودي.out"));
            dialogs.answer(file);
            {
                std::optional<test::WithoutRights> user;
                if (where.withoutRights) {
                    user.emplace();
                    ASSERT_TRUE(user->stopped());
                }
                EXPECT_FALSE(c.run());
            }
            ASSERT_EQ(boxes.shown().size(), 1);
            const QString told = boxes.shown()[0].text;
            EXPECT_TRUE(told.startsWith(u8("ذخيره فايل انجام نشد"))) << told.toStdString();
            EXPECT_TRUE(told.endsWith(os::shownPath(file) + u'\n' + where.reason)) << told.toStdString();
            EXPECT_FALSE(QFileInfo::exists(file));
        }
        if (QFileInfo(where.folder).isDir())
            EXPECT_EQ(QDir(where.folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }
}

// Every writer of the report given a name its disk does not take (longer than a name may be
// there; or, over a file of that name, one whose save's temporary name is) or the name of a
// folder: each tells why in Persian to its end, after the file's path, in place of Qt's «File
// name too long», «Unknown error» or «Filename refers to a directory», and leaves what stood
// there as it was.
TEST_F(ReportToolbarTest, ANameTooLongOrAFolderInTheFilesPlaceIsToldInPersian)
{
    TypesReport report;
    report.Show();
    const QString before = QStringLiteral("كار ديروز");
    enum Standing { Nothing, File, Folder };  // what stands at the name before
    const struct {
        const char *what;
        QString name;
        Standing standing;
        QString reason;
    } cases[] = {
        {"a name longer than the disk takes", QString(150, QChar(u'م')) + QStringLiteral(".out"), Nothing,
         os::nameTooLongReason()},
        {"over a file whose name leaves no room for the save's temporary name", QString(124, QChar(u'م')) + QStringLiteral(".out"),
         File, os::nameTooLongReason()},
        {"a folder in the file's place", QStringLiteral("گزارش‌ها"), Folder, os::folderInPlaceReason()},
    };
    for (const auto &c : cases) {
        const QString file = dir.file(c.name);
        for (const auto &w : reportWriters(report)) {
            SCOPED_TRACE(std::string(c.what) + ", " + w.what);
            if (c.standing == Folder) {
                ASSERT_TRUE(QDir().mkpath(file));
            } else if (c.standing == File) {
                QFile made(file);
                ASSERT_TRUE(made.open(QIODevice::WriteOnly));
                made.write(before.toUtf8());
            }
            const QStringList entries = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
            boxes.clear();
            dialogs.answer(file);
            EXPECT_FALSE(w.run());
            ASSERT_EQ(boxes.shown().size(), 1);
            const QString told = boxes.shown()[0].text;
            EXPECT_TRUE(told.startsWith(u8("ذخيره فايل انجام نشد"))) << told.toStdString();
            EXPECT_TRUE(told.endsWith(os::shownPath(file) + u'\n' + c.reason)) << told.toStdString();
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), entries);
            if (c.standing == Folder) {
                EXPECT_TRUE(QFileInfo(file).isDir());
                EXPECT_TRUE(QDir(file).isEmpty());
            } else if (c.standing == File) {
                QFile stood(file);
                ASSERT_TRUE(stood.open(QIODevice::ReadOnly));
                EXPECT_EQ(QString::fromUtf8(stood.readAll()), before);
            }
        }
    }
}

// The workbook library writes the sheet to a temporary file of its own and packs it without
// looking at what the writes returned: a sheet larger than the file-size limit, packed into a
// workbook smaller than it, was cut at the limit and told written. Under limits between the
// package's size and the sheet's, the Excel tool refuses it in Persian with the reason and
// leaves nothing; without a limit the same report is written whole.
TEST_F(ReportToolbarTest, AWorkbookWhoseSheetPassesTheFileSizeLimitIsRefused)
{
    TypesReport report;
    ResultSet rows;
    rows.columns = {ColumnInfo{QStringLiteral("NoeVemakCode")}, ColumnInfo{QStringLiteral("Dsc")}};
    const QString names[] = {u8("مواد اوليه"), u8("قطعات يدكي"), u8("محصول")};
    for (int i = 0; i < 1500; ++i)
        rows.rows.append({QVariant(1000 + i), QVariant(names[i % 3])});
    report.dataControl().setRows(rows);
    report.Show();

    const QString whole = dir.file(QStringLiteral("whole.xlsx"));
    dialogs.answer(whole);
    press(report, QStringLiteral("Excel"));
    ASSERT_EQ(boxes.shown().size(), 1);
    ASSERT_TRUE(boxes.shown()[0].text.startsWith(u8("فايل ذخيره شد"))) << boxes.shown()[0].text.toStdString();
    const auto limits = test::limitsCuttingTheSheet(whole);
    if (!limits)
        GTEST_SKIP() << "unzip is not installed";
    ASSERT_FALSE(limits->empty());

    for (const qint64 bytes : *limits) {
        SCOPED_TRACE(bytes);
        boxes.clear();
        const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        const QString cut = dir.file(QStringLiteral("cut.xlsx"));
        dialogs.answer(cut);
        {
            test::FileSizeLimit limit(bytes);
            ASSERT_TRUE(limit.isSet());
            press(report, QStringLiteral("Excel"));
        }
        ASSERT_EQ(boxes.shown().size(), 1);
        const QString told = boxes.shown()[0].text;
        EXPECT_TRUE(told.startsWith(u8("ذخيره فايل انجام نشد"))) << told.toStdString();
        EXPECT_TRUE(told.contains(os::fileSizeLimitReason())) << told.toStdString();
        EXPECT_FALSE(QFile::exists(cut));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    }
}

TEST_F(ReportToolbarTest, AKindOutsideTheFourAsksNothing)
{
    TypesReport report;
    report.Run();
    for (const int kind : {-1, 4, 99}) {
        SCOPED_TRACE(kind);
        EXPECT_FALSE(ExportReport(kind, report));
        EXPECT_FALSE(reportExportKind(kind).has_value());
    }
    EXPECT_TRUE(dialogs.asked().isEmpty());
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(ReportToolbarTest, StopEndsTheRunAndBackClosesThePreview)
{
    // "توقف" pressed while the rows print: the run ends after that row.
    TypesReport report;
    int printed = 0;
    report.detail().onBeforePrint([&] {
        if (++printed == 1)
            press(report, u8("توقف"));
    });
    report.Show();
    EXPECT_TRUE(report.wasStopped());
    EXPECT_EQ(printed, 1);

    // An engine tool is the engine's: no dialog, no message.
    report.viewer()->engineTool(ToolbarTool::Forward)->action()->trigger();
    EXPECT_TRUE(dialogs.asked().isEmpty());

    press(report, u8("بازگشت"));
    EXPECT_FALSE(report.viewer()->isVisible());
}

}  // namespace
