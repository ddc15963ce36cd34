// The look of the command buttons: each command-button class button gets the picture of its
// command, the appearance settings and its tooltip, and loses its caption (BatchSave and
// BatchAbort keep theirs); other buttons and other names are left alone. Also the command
// bars of real data views once the program's look is installed.

#include "dataview/CXInterface.h"
#include "dataview/icons/CommandIcons.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/DataView.h"
#include "support/db/TestDataFolder.h"

#include <QImage>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

using namespace vemak;
using namespace vemak::datalib;
using namespace vemak::dataview;
using vemak::test::TestDataFolder;

namespace {

// Renders the icon at size by size in ARGB32, so two icons can be compared pixel by pixel. One
// case also compares them at 48.
QImage picture(const QIcon &icon, int size = 16)
{
    return icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
}

// A tool button marked with the command-button class property. Its tooltip is empty unless one is
// given.
std::unique_ptr<QToolButton> commandButton(const QString &caption, const QString &tooltip = {})
{
    auto button = std::make_unique<QToolButton>();
    button->setProperty(kCommandClassProperty, QString::fromLatin1(kCommandButtonClass));
    button->setText(caption);
    button->setToolTip(tooltip);
    return button;
}

class CommandLookTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every test opens its own connection to a folder holding only the schema.
        conn = NewConnection(folder.server(), QStringLiteral("Vemak"), QString(), QString());
        conn->OpenConnection();
    }
    // Resets the command-properties hook to an empty value after each test, so nothing set during
    // one test stays for the next.
    void TearDown() override { setCommandPropertiesHook({}); }

    // Applies the look to a button as the library does.
    void style(QAbstractButton *button, const QString &name)
    {
        // SetCommandProperties takes the button and name by reference. The check requires that the
        // button pointer is not replaced.
        DataView view(*conn);
        QAbstractButton *same = button;
        QString commandName = name;
        programInterface().SetCommandProperties(view, same, commandName, false);
        EXPECT_EQ(same, button);
    }

    TestDataFolder folder{TestDataFolder::SchemaOnly};
    std::unique_ptr<Connection> conn;
};

TEST_F(CommandLookTest, EachCommandGetsItsPictureAndLosesItsCaption)
{
    const struct {
        const char *command;
        const char *icon;
        bool flag;
        bool keepsCaption;
    } cases[] = {
        {"First", "SKIPTOP2", false, false}, {"Prev", "NEXTOVER", false, false},
        {"Next", "BACKOVER", false, false},  {"Last", "SKIPTOP1", false, false},
        {"New", "MNEW", false, false},       {"Edit", "MEDIT", false, false},
        {"Delete", "XDEL3", true, false},    {"Find", "MFIND", false, false},
        {"Filter", "MFILTER", false, false}, {"Refresh", "MDATAEX", true, false},
        {"Print", "MPRINT", false, false},   {"Close", "MCLOSE", false, false},
        {"Save", "MSAVE", false, false},     {"Abort", "F1", false, false},
        {"BatchSave", "MSAVE", false, true}, {"BatchAbort", "F1", false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        // The caption names its command, so the tooltip check shows it came from this very button.
        const QString caption = QStringLiteral("caption of ") + QLatin1String(c.command);
        auto button = commandButton(caption);
        style(button.get(), QLatin1String(c.command));
        ASSERT_FALSE(button->icon().isNull());
        EXPECT_EQ(picture(button->icon()), picture(iconResource(QLatin1String(c.icon))));
        EXPECT_EQ(picture(button->icon(), 48), picture(iconResource(QLatin1String(c.icon)), 48));
        EXPECT_EQ(button->property(kAppearanceProperty), QVariant(0));
        EXPECT_EQ(button->property(kAppearanceFlagProperty).toBool(), c.flag);
        EXPECT_EQ(button->toolTip(), caption);  // an empty tooltip takes the caption
        EXPECT_EQ(button->text(), c.keepsCaption ? caption : QString());
        // Buttons that keep their caption show text beside the picture. The rest show the picture
        // only.
        EXPECT_EQ(button->toolButtonStyle(), c.keepsCaption ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
    }
}

TEST_F(CommandLookTest, ASetTooltipStaysAndTheCaptionStillGoes)
{
    auto button = commandButton(QStringLiteral("Save"), QStringLiteral("store the row"));
    style(button.get(), QStringLiteral("Save"));
    EXPECT_EQ(button->toolTip(), QStringLiteral("store the row"));
    EXPECT_EQ(button->text(), QString());
    EXPECT_FALSE(button->icon().isNull());
}

TEST_F(CommandLookTest, WhatIsNotAStyledCommandIsLeftAsItIs)
{
    const struct {
        const char *what;
        const char *name;
        bool marked;
        const char *markedAs;
    } cases[] = {
        {"a custom command of a screen", "Copy", true, kCommandButtonClass},
        {"a name compared exactly", "save", true, kCommandButtonClass},
        {"a plain tool button", "Save", false, ""},
        {"a button of another class", "Save", true, "OtherButton"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QToolButton button;
        // Only marked buttons get the class property. The plain tool button has none.
        if (c.marked)
            button.setProperty(kCommandClassProperty, QString::fromLatin1(c.markedAs));
        button.setText(QStringLiteral("caption"));
        style(&button, QLatin1String(c.name));
        EXPECT_TRUE(button.icon().isNull());
        EXPECT_EQ(button.text(), QStringLiteral("caption"));
        EXPECT_EQ(button.toolTip(), QString());
        // An untouched button has no appearance property at all, not even 0.
        EXPECT_FALSE(button.property(kAppearanceProperty).isValid());
    }
    // A push button is not of the command-button class either.
    QPushButton push(QStringLiteral("caption"));
    // SetCommandProperties takes a QAbstractButton, so the push button can be passed, but it is
    // expected to be left unchanged.
    style(&push, QStringLiteral("New"));
    EXPECT_TRUE(push.icon().isNull());
    EXPECT_EQ(push.text(), QStringLiteral("caption"));
}

TEST_F(CommandLookTest, IconResourcesAreFoundWithoutRegardToLetterCase)
{
    const QStringList names = iconResourceNames();
    // The names come back in upper case and sorted, and the list holds fourteen of them.
    EXPECT_EQ(names, (QStringList{"BACKOVER", "F1", "MCLOSE", "MDATAEX", "MEDIT", "MFILTER", "MFIND", "MNEW", "MPRINT",
                                  "MSAVE", "NEXTOVER", "SKIPTOP1", "SKIPTOP2", "XDEL3"}));
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(hasIconResource(name.toLower()));
        EXPECT_EQ(picture(iconResource(name.toLower())), picture(iconResource(name)));
        EXPECT_FALSE(picture(iconResource(name)).isNull());
        // Every picture differs from every other.
        for (const QString &other : names) {
            if (other != name) {
                EXPECT_NE(picture(iconResource(name)), picture(iconResource(other))) << other.toStdString();
            }
        }
    }
    // No resource is named REFRESH. The Refresh command uses MDATAEX instead.
    EXPECT_TRUE(iconResource(QStringLiteral("REFRESH")).isNull());
    EXPECT_FALSE(hasIconResource(QStringLiteral("nothing")));
}

TEST_F(CommandLookTest, TwoDataViewsOpenedOneAfterTheOtherShowEachButtonsOwnPicture)
{
    // Installed before any view is built, so the command bars built below show pictures.
    installCommandLook();
    const struct {
        int command;
        const char *icon;
    } expected[] = {
        {CmdNew, "mNew"},          {CmdEdit, "mEdit"},       {CmdDelete, "XDel3"},  {CmdSave, "mSave"},
        {CmdAbort, "F1"},          {CmdRefresh, "mDataeX"},  {CmdPrint, "mPrint"},  {CmdFilter, "mFilter"},
        {CmdFind, "mFind"},        {CmdClose, "mClose"},     {CmdFirst, "SkipTop2"}, {CmdPrev, "NextOver"},
        {CmdNext, "BACKOVER"},     {CmdLast, "SkipTop1"},
    };
    // Two rounds, each with a new window and view, check that a second view does not show the
    // first view's pictures.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *grid = new QWidget(&window);
        auto *commands = new QWidget(&window);
        auto *navigator = new QWidget(&window);
        for (QWidget *box : {grid, commands, navigator})
            layout->addWidget(box);
        DataView view(*conn);
        // The 255 option mask is expected to give a button for each of the fourteen commands.
        view.Init(grid, nullptr, commands, navigator, 255);
        for (const auto &e : expected) {
            SCOPED_TRACE(e.icon);
            QAbstractButton *button = view.commandButton(e.command);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(picture(button->icon()), picture(iconResource(QLatin1String(e.icon))));
            EXPECT_EQ(button->text(), QString());
            EXPECT_FALSE(button->toolTip().isEmpty());  // the Persian caption, kept as tooltip
        }
    }
}

TEST_F(CommandLookTest, WithoutTheProgramsLookTheBarKeepsItsCaptions)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *grid = new QWidget(&window);
    auto *commands = new QWidget(&window);
    layout->addWidget(grid);
    layout->addWidget(commands);
    DataView view(*conn);
    // Only the New and Print options are asked for, with no navigator.
    view.Init(grid, nullptr, commands, nullptr, OptNew | OptPrint);
    QAbstractButton *print = view.commandButton(CmdPrint);
    ASSERT_NE(print, nullptr);
    EXPECT_TRUE(print->icon().isNull());
    EXPECT_FALSE(print->text().isEmpty());
    // Without the program's look, the button keeps this class value and its caption.
    EXPECT_EQ(print->property(kCommandClassProperty).toString(), QStringLiteral("NobCommand"));
}

}  // namespace
