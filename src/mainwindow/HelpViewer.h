#pragma once
// F1 help: the pages of the compiled help file Help.chm of the program folder, shown in the
// program's own viewer. A topic is addressed as the older program did, "Html\Setting.htm",
// a page of the help file's Html folder; pictures and style sheets of the page, and pages it
// links to, are read from the same file.
//
// The file is read through HelpSource, so the viewer works, and is tested, without a help
// file; ChmHelpSource reads a real one with chmlib. A missing file or page gives a message,
// never an error.

#include <QByteArray>
#include <QString>
#include <QTextBrowser>
#include <QUrl>
#include <QWidget>
#include <memory>
#include <optional>

struct chmFile;

namespace vemak::mainwindow {

// Where the help pages come from.
class HelpSource {
public:
    virtual ~HelpSource() = default;
    // The object at a path of the help file ("/Html/Setting.htm"); nullopt when it has none.
    virtual std::optional<QByteArray> read(const QString &path) = 0;
};

// A compiled help file read with chmlib. Paths are matched as the file's directory matches
// them (without regard to letter case).
class ChmHelpSource final : public HelpSource {
public:
    // nullptr when the file is missing or is not a compiled help file.
    static std::unique_ptr<ChmHelpSource> open(const QString &file);
    ~ChmHelpSource() override;
    std::optional<QByteArray> read(const QString &path) override;

private:
    explicit ChmHelpSource(::chmFile *file) : m_file(file) {}
    ::chmFile *m_file;
};

// The help file's path of a topic: "Html\Setting.htm" gives "/Html/Setting.htm".
QString helpPathOfTopic(const QString &topic);

// A page's text, decoded by the character set its meta tag names (windows-1256 for the older
// pages), UTF-8 when it names none.
QString decodeHelpPage(const QByteArray &page);

// The text browser that reads pages, pictures and style sheets from the help source.
class HelpBrowser final : public QTextBrowser {
    Q_OBJECT
public:
    explicit HelpBrowser(QWidget *parent = nullptr);
    void setHelpSource(std::shared_ptr<HelpSource> source) { m_source = std::move(source); }
    // Shows a page of the source; false when it has no such page.
    bool showPage(const QString &path);
    QString currentPage() const { return m_page; }

    QVariant loadResource(int type, const QUrl &name) override;

private:
    void followLink(const QUrl &link);

    std::shared_ptr<HelpSource> m_source;
    QString m_page;
};

// The help window: one for the program, a window of its own without an owner, raised when a
// topic is shown again.
class HelpViewer final : public QWidget {
    Q_OBJECT
public:
    // The open window, else nullptr.
    static HelpViewer *openViewer();
    // The window (made when there is none) showing the topic. False after the message when
    // the source has no such page.
    static bool showTopic(std::shared_ptr<HelpSource> source, const QString &topic);

    HelpBrowser *browser() const { return m_browser; }

private:
    HelpViewer();
    HelpBrowser *m_browser;
};

// The messages of F1 help.
namespace helpText {
inline constexpr char16_t kNoHelpFile[] = u"فايل راهنما وجود ندارد";
inline constexpr char16_t kNoHelpTopic[] = u"اين موضوع در فايل راهنما وجود ندارد";
inline constexpr char16_t kHelpTitle[] = u"راهنما";
}  // namespace helpText

// What ShowHtmlHelp does: opens the help file and shows the topic; a missing file or topic
// gives its message. False when nothing was shown.
bool showHelpFileTopic(const QString &helpFile, const QString &topic);

}  // namespace vemak::mainwindow
