// F1 help: the message for a missing help file or page, and the viewer reading pages,
// pictures and links from a help source (a stand-in for the compiled help file, which needs a
// compiler this machine lacks).

#include "mainwindow/HelpViewer.h"
#include "mainwindow/MainWindowFixture.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QTextDocument>

using namespace vemak;
using namespace vemak::test;
using namespace vemak::mainwindow;

namespace {

class FakeHelp final : public HelpSource {
public:
    QHash<QString, QByteArray> objects;
    QStringList asked;
    std::optional<QByteArray> read(const QString &path) override
    {
        asked << path;
        const auto it = objects.constFind(path.toLower());
        if (it == objects.constEnd())
            return std::nullopt;
        return *it;
    }
};

QByteArray png()
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void closeViewer()
{
    if (HelpViewer *viewer = HelpViewer::openViewer()) {
        viewer->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace

TEST(HelpTopics, ATopicIsAPathOfTheHelpFile)
{
    const struct {
        const char *topic;
        const char *path;
    } cases[] = {
        {"Html\\Setting.htm", "/Html/Setting.htm"},
        {"Html\\Arrival and Exit.htm", "/Html/Arrival and Exit.htm"},
        {"Html\\Show Open  Majavez.htm", "/Html/Show Open  Majavez.htm"},
        {"/Html/Kala.htm", "/Html/Kala.htm"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.topic);
        EXPECT_EQ(helpPathOfTopic(QString::fromLatin1(c.topic)), QString::fromLatin1(c.path));
    }
}

TEST(HelpTopics, APageIsReadInTheCharacterSetItNames)
{
    // "سلام" in windows-1256, and in UTF-8.
    const QByteArray cp1256 = QByteArray("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                                         "charset=windows-1256\"></head><body>") +
                              QByteArray("\xD3\xE1\xC7\xE3") + "</body></html>";
    EXPECT_TRUE(decodeHelpPage(cp1256).contains(QStringLiteral("سلام")));
    EXPECT_TRUE(decodeHelpPage(QStringLiteral("<p>سلام</p>").toUtf8()).contains(QStringLiteral("سلام")));
}

TEST_F(MainWindowTest, F1WithoutAHelpFileSaysSo)
{
    mainwindow::mdiMain &w = makeWindow();
    w.ShowHtmlHelp(QStringLiteral("Html\\Setting.htm"), QString());
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().text, QString::fromUtf16(helpText::kNoHelpFile));
    EXPECT_EQ(boxes.shown().first().title, QString::fromUtf16(helpText::kHelpTitle));
    EXPECT_EQ(HelpViewer::openViewer(), nullptr);

    // A file of that name that is no compiled help file is the same to the user.
    boxes.clear();
    QFile bad(programDir.file(QStringLiteral("Help.chm")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a help file");
    bad.close();
    w.ShowHtmlHelp(QStringLiteral("Html\\Setting.htm"), QStringLiteral(" "));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().text, QString::fromUtf16(helpText::kNoHelpFile));
    EXPECT_EQ(HelpViewer::openViewer(), nullptr);
}

TEST_F(MainWindowTest, TheViewerShowsATopicWithItsPicturesAndFollowsItsLinks)
{
    auto help = std::make_shared<FakeHelp>();
    help->objects.insert(QStringLiteral("/html/setting.htm"),
                         QByteArray("<html><body><h1>Settings</h1><img src=\"../images/logo.png\">"
                                    "<a href=\"Kala.htm#units\">goods</a></body></html>"));
    help->objects.insert(QStringLiteral("/html/kala.htm"), QByteArray("<html><body><p>Goods page</p></body></html>"));
    help->objects.insert(QStringLiteral("/images/logo.png"), png());

    // A topic the file does not have: the message, and no window.
    EXPECT_FALSE(HelpViewer::showTopic(help, QStringLiteral("Html\\Nothing.htm")));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().text, QString::fromUtf16(helpText::kNoHelpTopic));
    EXPECT_EQ(HelpViewer::openViewer(), nullptr);

    ASSERT_TRUE(HelpViewer::showTopic(help, QStringLiteral("Html\\Setting.htm")));
    HelpViewer *viewer = HelpViewer::openViewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    HelpBrowser *browser = viewer->browser();
    EXPECT_EQ(browser->currentPage(), QStringLiteral("/Html/Setting.htm"));
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("Settings")));
    // The picture came from the help file, resolved against the page.
    const QVariant picture = browser->loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("../images/logo.png")));
    EXPECT_EQ(picture.toByteArray(), png());
    EXPECT_TRUE(help->asked.contains(QStringLiteral("/images/logo.png")));
    // Nothing outside the help file is read.
    EXPECT_FALSE(browser->loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("http://example.com/a.png"))).isValid());

    // A link goes to the other page; a second topic reuses the window.
    Q_EMIT browser->anchorClicked(QUrl(QStringLiteral("Kala.htm#units")));
    EXPECT_EQ(browser->currentPage(), QStringLiteral("/Html/Kala.htm"));
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("Goods page")));
    ASSERT_TRUE(HelpViewer::showTopic(help, QStringLiteral("Html\\Setting.htm")));
    EXPECT_EQ(HelpViewer::openViewer(), viewer);

    // A missing topic leaves the page shown as it was.
    EXPECT_FALSE(HelpViewer::showTopic(help, QStringLiteral("Html\\Nothing.htm")));
    EXPECT_EQ(browser->currentPage(), QStringLiteral("/Html/Setting.htm"));

    // The viewer is not one of the program's forms: it does not stop a login.
    mainwindow::mdiMain &w = makeWindow();
    EXPECT_TRUE(w.IsAllFormClosed());
    closeViewer();
}
