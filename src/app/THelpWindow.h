#pragma once

#include <QString>
#include <QUrl>
#include <QWidget>
#include <functional>

class QTextBrowser;
class QToolButton;

namespace karvel {

// The help viewer: the HTML pages of the data folder's help/, shown in a window of their own.
// Topics come in the game's names ("karvel.chm::/settings.htm", "Contents"); only a plain page name
// inside the help folder is ever opened.
class THelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit THelpWindow(QWidget* parent = nullptr);  // the pages of TAppPaths::HelpDir()
    explicit THelpWindow(const QString& helpDir, QWidget* parent = nullptr);
    ~THelpWindow() override;

    // Opens the topic and brings the window up. False when the topic is refused or has no page; the
    // window then says so in plain text.
    bool ShowTopic(const QString& topic);

    // The page a topic names ("index.htm" for "Contents"), or empty when the topic is not a plain
    // page name (a folder, "..", another file type).
    static QString TopicFileName(const QString& topic);

    // A link clicked on a page: a page of the help folder opens here, web and mail addresses go to
    // the desktop, anything else is refused.
    bool FollowLink(const QUrl& url);

    using TUrlOpener = std::function<bool(const QUrl&)>;
    void SetUrlOpener(TUrlOpener opener) { opener_ = std::move(opener); }

    QTextBrowser* Browser() const { return browser_; }
    QString HelpDir() const { return helpDir_; }
    // The file shown, or empty while a message is shown.
    QString CurrentPage() const { return currentPage_; }

private:
    bool OpenPage(const QString& fileName, const QString& fragment);
    // The canonical path of a file inside the help folder, or empty when it lies elsewhere or is missing.
    QString PageInsideHelp(const QString& path) const;
    void ShowMessage(const QString& text);
    void UpdateTitle();
    void BringUp();

    QString helpDir_;
    QString currentPage_;
    QTextBrowser* browser_ = nullptr;
    QToolButton* back_ = nullptr;
    QToolButton* forward_ = nullptr;
    TUrlOpener opener_;
};

}  // namespace karvel
