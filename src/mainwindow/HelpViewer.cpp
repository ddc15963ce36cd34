/*
 * Shows pages of a compiled HTML help file in one shared window. ChmHelpSource opens the file and
 * reads its objects by path, helpPathOfTopic turns a topic into such a path, and decodeHelpPage
 * turns page bytes into text by the charset the page declares. HelpBrowser shows each page under a
 * base address of the help scheme, so the page's relative links and resources resolve back into
 * the same file. showTopic checks that the page exists before it creates or reuses the single
 * viewer, which deletes itself when closed.
 */
#include "mainwindow/HelpViewer.h"

#include "core/ui/FormHelpers.h"
#include "platform/os/MessageBox.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextDocument>
#include <QVBoxLayout>
#include <chm_lib.h>

namespace vemak::mainwindow {

namespace {

// The scheme the browser's base address carries, so that relative links of a page resolve
// to paths of the help file.
const QString kScheme = QStringLiteral("help");

QUrl urlOfPath(const QString &path)
{
    QUrl url;
    url.setScheme(kScheme);
    url.setPath(path);
    return url;
}

void showHelpMessage(const char16_t *text)
{
    os::messageBox(QString::fromUtf16(text), os::MbExclamation | os::MbRightAlign | os::MbRtlReading,
                   QString::fromUtf16(helpText::kHelpTitle));
}

QPointer<HelpViewer> &viewerInstance()
{
    static QPointer<HelpViewer> viewer;
    return viewer;
}

}  // namespace

// --- the help file

std::unique_ptr<ChmHelpSource> ChmHelpSource::open(const QString &file)
{
    if (!QFileInfo(file).isFile())
        return nullptr;
    // chm_open takes a local 8-bit file name, which is why the name is passed through
    // QFile::encodeName.
    chmFile *handle = chm_open(QFile::encodeName(file).constData());
    if (!handle)
        return nullptr;
    return std::unique_ptr<ChmHelpSource>(new ChmHelpSource(handle));
}

ChmHelpSource::~ChmHelpSource()
{
    chm_close(m_file);
}

std::optional<QByteArray> ChmHelpSource::read(const QString &path)
{
    chmUnitInfo unit{};
    const QByteArray name = path.toUtf8();
    // A path the file does not hold gives no data, and callers take that as a missing topic.
    if (chm_resolve_object(m_file, name.constData(), &unit) != CHM_RESOLVE_SUCCESS)
        return std::nullopt;
    // Help pages are small; a length beyond what a page can be is a damaged file.
    constexpr LONGUINT64 kLargest = 64u * 1024u * 1024u;
    if (unit.length > kLargest)
        return std::nullopt;
    QByteArray data(qsizetype(unit.length), Qt::Uninitialized);
    const LONGINT64 got =
        chm_retrieve_object(m_file, &unit, reinterpret_cast<unsigned char *>(data.data()), 0, LONGINT64(unit.length));
    // A failed or short read gives no page at all rather than a truncated one.
    if (got < 0 || LONGUINT64(got) != unit.length)
        return std::nullopt;
    return data;
}

QString helpPathOfTopic(const QString &topic)
{
    // For example, " Html\Alarms.htm " becomes "/Html/Alarms.htm".
    QString path = topic.trimmed();
    path.replace(u'\\', u'/');
    if (!path.startsWith(u'/'))
        path.prepend(u'/');
    return path;
}

QString decodeHelpPage(const QByteArray &page)
{
    static const QRegularExpression charset(QStringLiteral("charset\\s*=\\s*[\"']?([A-Za-z0-9_\\-]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    // Only the first 2048 bytes are searched, read as Latin-1 so that every byte maps to a
    // character. For example, charset="windows-1252" selects that decoder for the whole page.
    const QRegularExpressionMatch m = charset.match(QString::fromLatin1(page.left(2048)));
    if (m.hasMatch()) {
        QStringDecoder decoder(m.captured(1).toLatin1().constData());
        if (decoder.isValid())
            return decoder.decode(page);
    }
    // A missing charset, or one Qt has no decoder for, falls back to UTF-8.
    return QString::fromUtf8(page);
}

// --- the browser

HelpBrowser::HelpBrowser(QWidget *parent) : QTextBrowser(parent)
{
    // Clicked links go to followLink instead of the browser's own navigation, so only paths inside
    // the help file are ever opened.
    setOpenLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &HelpBrowser::followLink);
}

bool HelpBrowser::showPage(const QString &path)
{
    if (!m_source)
        return false;
    const std::optional<QByteArray> page = m_source->read(path);
    if (!page)
        return false;
    // The current path changes only after a successful read, so after a failed link, relative
    // links still resolve against the page still on screen.
    m_page = path;
    document()->setBaseUrl(urlOfPath(path));
    setHtml(decodeHelpPage(*page));
    return true;
}

QVariant HelpBrowser::loadResource(int type, const QUrl &name)
{
    // Relative names resolve against the current page: from "/Html/Alarms.htm", "img/a.gif"
    // becomes "/Html/img/a.gif".
    const QUrl url = name.isRelative() ? urlOfPath(m_page).resolved(name) : name;
    if (m_source && url.scheme() == kScheme) {
        if (const std::optional<QByteArray> data = m_source->read(url.path())) {
            // HTML and style sheets are returned as decoded text; images and other resources are
            // returned as raw bytes.
            if (type == QTextDocument::HtmlResource || type == QTextDocument::StyleSheetResource)
                return decodeHelpPage(*data);
            return *data;
        }
        return {};
    }
    // Nothing outside the help file is fetched.
    return {};
}

void HelpBrowser::followLink(const QUrl &link)
{
    const QUrl url = link.isRelative() ? urlOfPath(m_page).resolved(link) : link;
    if (url.scheme() != kScheme)
        return;
    // A link to a fragment of the page already shown only scrolls to that fragment, without
    // reading the page again.
    if (url.path() == m_page && url.hasFragment()) {
        scrollToAnchor(url.fragment());
        return;
    }
    if (!showPage(url.path()))
        showHelpMessage(helpText::kNoHelpTopic);
    else if (url.hasFragment())
        scrollToAnchor(url.fragment());
}

// --- the window

HelpViewer::HelpViewer()
{
    setObjectName(QStringLiteral("HelpViewer"));
    // Closing deletes the window, and the QPointer then reads null, so the next topic builds a new
    // viewer.
    setAttribute(Qt::WA_DeleteOnClose);
    setLayoutDirection(Qt::RightToLeft);
    setWindowTitle(QString::fromUtf16(helpText::kHelpTitle));
    m_browser = new HelpBrowser(this);
    m_browser->setObjectName(QStringLiteral("browser"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    resize(760, 560);
    if (QWidget *main = core::mainWindow())
        setWindowIcon(main->windowIcon());
}

HelpViewer *HelpViewer::openViewer()
{
    // Returns null when no viewer is open.
    return viewerInstance();
}

bool HelpViewer::showTopic(std::shared_ptr<HelpSource> source, const QString &topic)
{
    const QString path = helpPathOfTopic(topic);
    // Checked before the window is touched, so a page already shown stays as it was.
    if (!source || !source->read(path)) {
        showHelpMessage(helpText::kNoHelpTopic);
        return false;
    }
    HelpViewer *viewer = viewerInstance();
    // A viewer is created on first use, or again after the previous one was closed.
    if (!viewer) {
        viewer = new HelpViewer();
        viewerInstance() = viewer;
    }
    // The source is replaced on every topic, so the file of the last topic stays open for as long
    // as the viewer holds it.
    viewer->m_browser->setHelpSource(std::move(source));
    viewer->m_browser->showPage(path);
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
    return true;
}

bool showHelpFileTopic(const QString &helpFile, const QString &topic)
{
    std::shared_ptr<HelpSource> source = ChmHelpSource::open(helpFile);
    if (!source) {
        // A help file that is missing or cannot be opened gets its own message, separate from the
        // one for a missing topic.
        showHelpMessage(helpText::kNoHelpFile);
        return false;
    }
    return HelpViewer::showTopic(std::move(source), topic);
}

}  // namespace vemak::mainwindow
