// The stock figures of one goods item and the two stock boxes, read through the scripted
// message-box hook: the quantities as a table of cases set on the procedure's outputs, and the
// boxes on the demo folder's real figures.

#include "RequestScreenFixture.h"
#include "permits/StockFigures.h"

#include <functional>
#include "admin/AdminFixture.h"
#include "support/gui/MdiAreaHost.h"
#include "permits/Screens.h"

using namespace vemak;
using namespace vemak::test;
using datalib::SpArg;

namespace {

const QString kStockTitle = QStringLiteral("موجودي كالا ");
constexpr int kStockFlags = 524288;

// While it lives, "sp_GetVaredehSadereh" answers each call with the next set of four outputs
// (a null QVariant leaves that output null) and records its arguments.
class StockFiguresOverride {
public:
    StockFiguresOverride()
    {
        const server::Procedure *p = server::findProcedure(QStringLiteral("sp_GetVaredehSadereh"));
        EXPECT_NE(p, nullptr);
        if (!p)
            return;
        m_original = *p;
        server::Procedure replaced = m_original;
        replaced.body = [this](server::ProcContext &c) {
            QStringList args;
            for (int i = 0; i < 5; ++i)
                args << (c.isNull(i) ? QStringLiteral("NULL") : dbvalue::toText(c.arg(i)));
            calls << args;
            if (!failWith.isEmpty())
                throw DbError(failWith);
            const QList<QVariant> outs = answers.isEmpty() ? QList<QVariant>{} : answers.takeFirst();
            for (int i = 0; i < outs.size(); ++i)
                c.setOut(5 + i, outs[i]);
            return 0;
        };
        server::registerProcedure(replaced);
    }
    ~StockFiguresOverride()
    {
        if (m_original.body)
            server::registerProcedure(m_original);
    }
    StockFiguresOverride(const StockFiguresOverride &) = delete;
    StockFiguresOverride &operator=(const StockFiguresOverride &) = delete;

    QList<QList<QVariant>> answers;
    QList<QStringList> calls;
    // Not empty: every call fails with this message, its outputs unset.
    QString failWith;

private:
    server::Procedure m_original;
};

QVariant d(const char *text)
{
    return dbvalue::fromDecimal(*Decimal::parse(QString::fromLatin1(text)));
}

QString box(const QString &inFinal, const QString &inOpen, const QString &outFinal, const QString &outOpen,
            const QString &stock)
{
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("مقداروارده تاييد شده = ") + inFinal + crlf + QStringLiteral("مقداروارده تاييد نشده = ") + inOpen
           + crlf + crlf + QStringLiteral("مقدارصادره تاييد شده = ") + outFinal + crlf
           + QStringLiteral("مقدارصادره تاييد نشده = ") + outOpen + crlf + crlf + QStringLiteral("موجودي كالا = ") + stock
           + crlf;
}

class StockFigures : public RequestScreenTest {};

TEST_F(StockFigures, FormatQuantityRoundsGroupsAndLeavesFractionsOfOneEmpty)
{
    struct Case {
        QVariant value;
        const char *shown;
    } cases[] = {
        {QVariant(), "0"},
        {QString(), "0"},
        {0, "0"},
        {d("0.000"), "0"},
        {d("0.3"), ""},
        {d("-0.4"), ""},
        {d("0.5"), "1"},
        {d("1234.4"), "1,234"},
        {d("1234.5"), "1,235"},
        {d("-2500"), "-2,500"},
        {d("1234567890"), "1,234,567,890"},
        {QStringLiteral("42"), "42"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        EXPECT_EQ(permits::FormatQuantity(c.value), QString::fromUtf8(c.shown));
    }
}

TEST_F(StockFigures, TheBoxesShowTheFiguresAndTheStockLineByLine)
{
    struct Case {
        const char *name;
        QList<QVariant> sending;  // received open, received final, issued open, issued final
        QList<QVariant> receiving;
        QString single;
        QString receivingStock;
    } cases[] = {
        {"all zero", {0, 0, 0, 0}, {0, 0, 0, 0}, box("0", "0", "0", "0", "0"), "0"},
        {"unconfirmed receipts do not count",
         {d("50"), d("1000"), d("200"), d("300")},
         {d("0"), d("40"), d("0"), d("15.5")},
         box("1,000", "50", "300", "200", "500"),
         "25"},
        {"fractions", {d("0.3"), d("1234.4"), d("0"), d("0")}, {0, 0, 0, 0}, box("1,234", "", "0", "0", "1,234"), "0"},
        {"issues beyond the receipts",
         {d("0"), d("100"), d("80"), d("70")},
         {d("0"), d("0"), d("5"), d("0")},
         box("100", "0", "70", "80", "-50"),
         "-5"},
        {"a null output makes the stock 0",
         {d("10"), QVariant(), d("3"), d("4")},
         {d("0"), d("9"), QVariant(), d("1")},
         box("0", "10", "4", "3", "0"),
         "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StockFiguresOverride figures;
        figures.answers = {c.sending};
        boxes.clear();
        permits::ShowKalaMojoodi(key("5.101"), key("3.101"), QStringLiteral("030302"), key("215.101"));
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].text, c.single);
        EXPECT_EQ(boxes.shown()[0].title, kStockTitle);
        EXPECT_EQ(boxes.shown()[0].flags, kStockFlags);
        ASSERT_EQ(figures.calls.size(), 1);
        EXPECT_EQ(figures.calls[0], (QStringList{"5.101", "3.101", "030302", "215.101", "-1"}));

        figures.answers = {c.sending, c.receiving};
        figures.calls.clear();
        boxes.clear();
        permits::ShowKalaMojoodiTransfer(key("5.101"), key("1.101"), key("3.101"), QStringLiteral("030302"), key("215.101"));
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].text,
                  c.single + QStringLiteral("موجودي كالا (وماک گيرنده) = ") + c.receivingStock + QStringLiteral("\r\n"));
        EXPECT_EQ(boxes.shown()[0].title, kStockTitle);
        EXPECT_EQ(boxes.shown()[0].flags, kStockFlags);
        ASSERT_EQ(figures.calls.size(), 2);
        EXPECT_EQ(figures.calls[0][0], QStringLiteral("5.101"));
        EXPECT_EQ(figures.calls[1], (QStringList{"1.101", "3.101", "030302", "215.101", "-1"}));
    }
}

// A call that fails leaves its outputs unset: that is no stock of 0, so the clerk reads the
// server's message and no figures box.
TEST_F(StockFigures, AFailedCallShowsTheServersMessageAndNoFigures)
{
    const QString failure = QStringLiteral("كالا پيدا نشد");
    StockFiguresOverride figures;
    figures.failWith = failure;
    const struct {
        const char *name;
        std::function<void()> show;
        int calls;
    } cases[] = {
        {"one warehouse", [&] { permits::ShowKalaMojoodi(key("5.101"), key("3.101"), QStringLiteral("030302"), key("215.101")); }, 1},
        {"a transfer",
         [&] { permits::ShowKalaMojoodiTransfer(key("5.101"), key("1.101"), key("3.101"), QStringLiteral("030302"), key("215.101")); },
         1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        figures.calls.clear();
        c.show();
        EXPECT_EQ(boxes.texts(), QStringList{failure});
        EXPECT_EQ(figures.calls.size(), c.calls) << "the receiving warehouse is not asked after the sending one failed";
    }
    QVariant inOpen, inFinal, outOpen, outFinal;
    boxes.clear();
    EXPECT_FALSE(permits::GetVaredehSadereh(inOpen, inFinal, outOpen, outFinal, key("5.101"), key("3.101"),
                                            QStringLiteral("030302"), key("215.101")));
    EXPECT_TRUE(inFinal.isNull());
    figures.failWith.clear();
    figures.answers = {{d("1"), d("2"), d("3"), d("4")}};
    EXPECT_TRUE(permits::GetVaredehSadereh(inOpen, inFinal, outOpen, outFinal, key("5.101"), key("3.101"),
                                           QStringLiteral("030302"), key("215.101")));
    EXPECT_EQ(dbvalue::toText(inFinal), QStringLiteral("2"));
}

TEST_F(StockFigures, EmptyGoodsMakeNoCallAndShowNoBox)
{
    StockFiguresOverride figures;
    for (const QVariant &goods : {QVariant(), QVariant(QString())}) {
        permits::ShowKalaMojoodi(key("5.101"), key("3.101"), QStringLiteral("030302"), goods);
        permits::ShowKalaMojoodiTransfer(key("5.101"), key("1.101"), key("3.101"), QStringLiteral("030302"), goods);
    }
    EXPECT_TRUE(figures.calls.isEmpty());
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// On the demo folder: the box shows the procedure's own figures for goods the product warehouse
// holds, and a goods item the warehouse never held shows zeros.
TEST_F(StockFigures, TheBoxOfTheDemoFiguresAgreesWithTheDocuments)
{
    // The documents are dated back from the day the folder was made: the figures up to the
    // warehouse's last document of the folder's year (the opening document of the next year,
    // which the demo's year-end count issued, left out).
    const QString date = dbvalue::toText(warehouse().scalar(
        QStringLiteral("SELECT MAX(Date) FROM aSanad WHERE VemakID = 5.101 AND NoeVemakID = 3.101 AND TarakoneshID <> 80")));
    ASSERT_FALSE(date.isEmpty());
    QVariant inOpen, inFinal, outOpen, outFinal;
    permits::GetVaredehSadereh(inOpen, inFinal, outOpen, outFinal, key("5.101"), key("3.101"), date, key("215.101"));
    ASSERT_FALSE(dbvalue::isNull(inFinal));
    const Decimal stock = *dbvalue::toDecimal(inFinal) - (*dbvalue::toDecimal(outOpen) + *dbvalue::toDecimal(outFinal));
    // The product warehouse holds the goods (its opening stock and a receipt, less a sale).
    EXPECT_GT(*dbvalue::toDecimal(outFinal), Decimal());
    EXPECT_GT(stock, Decimal());
    permits::ShowKalaMojoodi(key("5.101"), key("3.101"), date, key("215.101"));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text,
              box(permits::FormatQuantity(inFinal), permits::FormatQuantity(inOpen), permits::FormatQuantity(outFinal),
                  permits::FormatQuantity(outOpen), permits::FormatQuantity(QVariant::fromValue(stock))));

    boxes.clear();
    permits::ShowKalaMojoodi(key("5.101"), key("3.101"), QStringLiteral("030302"), key("99999.101"));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, box("0", "0", "0", "0", "0"));
}

// The permit and request screens as the registry holds them.
void permitScreens()
{
    permits::registerPermitScreens();
}
class PermitScreensClosed : public test::AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        core::clearScreenRegistry();
        permitScreens();
    }
    void TearDown() override
    {
        core::clearScreenRegistry();
        AdminTest::TearDown();
    }
};

// Every permit and request screen closed while one of its boxes holds the focus: the box's focus-out
// handlers run after the window's unload and end nothing.
TEST_F(PermitScreensClosed, EveryScreenClosesWithTheFocusInAnyOfItsBoxes)
{
    test::MdiAreaHost host(QSize(1280, 900));
    int swept = 0;
    EXPECT_EQ(host.closeEveryScreenWithFocus(swept), QStringList());
    EXPECT_GT(swept, 0);
}

}  // namespace
