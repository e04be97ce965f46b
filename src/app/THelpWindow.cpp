#include "app/THelpWindow.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/HandlerGuard.h"
#include "platform/TAppPaths.h"

namespace karvel {

namespace {

const QString kIndexPage = QStringLiteral("index.htm");

QToolButton* MakeButton(const QString& text, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

}  // namespace

THelpWindow::THelpWindow(QWidget* parent) : THelpWindow(TAppPaths::HelpDir(), parent) {}

THelpWindow::THelpWindow(const QString& helpDir, QWidget* parent) : QWidget(parent, Qt::Window), helpDir_(helpDir) {
    if (!helpDir_.endsWith(QLatin1Char('/'))) helpDir_ += QLatin1Char('/');
    setWindowTitle(QStringLiteral("Help"));
    resize(760, 560);

    auto* contents = MakeButton(QStringLiteral("Contents"), this);
    back_ = MakeButton(QStringLiteral("Back"), this);
    forward_ = MakeButton(QStringLiteral("Forward"), this);
    browser_ = new QTextBrowser(this);
    // We follow links ourselves, so that no link leads out of the help folder.
    browser_->setOpenLinks(false);
    browser_->setSearchPaths({helpDir_});

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contents);
    buttons->addWidget(back_);
    buttons->addWidget(forward_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(buttons);
    layout->addWidget(browser_);

    back_->setEnabled(false);
    forward_->setEnabled(false);
    connect(contents, &QToolButton::clicked, this, [this] { Guarded([&] { ShowTopic(QStringLiteral("Contents")); }); });
    connect(back_, &QToolButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward_, &QToolButton::clicked, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QToolButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QToolButton::setEnabled);
    connect(browser_, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& url) { Guarded([&] { FollowLink(url); }); });
    connect(browser_, &QTextBrowser::sourceChanged, this, [this](const QUrl& url) {
        Guarded([&] {
            currentPage_ = url.isLocalFile() ? PageInsideHelp(url.toLocalFile()) : QString();
            UpdateTitle();
        });
    });

    opener_ = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

THelpWindow::~THelpWindow() = default;

QString THelpWindow::TopicFileName(const QString& topic) {
    QString name = topic.trimmed();
    if (name.compare(QStringLiteral("Contents"), Qt::CaseInsensitive) == 0) return kIndexPage;
    for (const QString& prefix :
         {QStringLiteral("karvel.chm::/"), QStringLiteral("karvel.chm::"), QStringLiteral("karvel.chm")}) {
        if (name.startsWith(prefix, Qt::CaseInsensitive)) {
            name = name.mid(prefix.size());
            break;
        }
    }
    name = name.section(QLatin1Char('#'), 0, 0);
    if (name.isEmpty()) return kIndexPage;
    // One plain page name: no folder part, no "..", nothing but an .htm or .html page.
    static const QRegularExpression page(QStringLiteral("^[A-Za-z0-9_-]+\\.html?$"),
                                         QRegularExpression::CaseInsensitiveOption);
    return page.match(name).hasMatch() ? name : QString();
}

bool THelpWindow::ShowTopic(const QString& topic) {
    BringUp();
    const QString fileName = TopicFileName(topic);
    if (fileName.isEmpty()) {
        ShowMessage(QStringLiteral("There is no help topic \"%1\".").arg(topic));
        return false;
    }
    const qsizetype hash = topic.indexOf(QLatin1Char('#'));
    return OpenPage(fileName, hash >= 0 ? topic.mid(hash + 1) : QString());
}

bool THelpWindow::OpenPage(const QString& fileName, const QString& fragment) {
    const QString page = PageInsideHelp(helpDir_ + fileName);
    if (page.isEmpty()) {
        ShowMessage(QStringLiteral("Can't find the help page %1 in %2").arg(fileName, helpDir_));
        return false;
    }
    QUrl url = QUrl::fromLocalFile(page);
    if (!fragment.isEmpty()) url.setFragment(fragment);
    if (browser_->source() == url) browser_->reload();
    else browser_->setSource(url);
    currentPage_ = page;
    UpdateTitle();
    return true;
}

bool THelpWindow::FollowLink(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto"))
        return opener_ && opener_(url);
    if (url.isRelative() && url.path().isEmpty() && url.hasFragment()) {
        browser_->scrollToAnchor(url.fragment());
        return true;
    }
    if (!scheme.isEmpty() && scheme != QLatin1String("file")) {
        ShowMessage(QStringLiteral("This link cannot be opened: %1").arg(url.toString()));
        return false;
    }
    const QUrl base =
        currentPage_.isEmpty() ? QUrl::fromLocalFile(helpDir_ + kIndexPage) : QUrl::fromLocalFile(currentPage_);
    const QUrl target = base.resolved(url);
    const QString page = PageInsideHelp(target.toLocalFile());
    if (page.isEmpty()) {
        ShowMessage(QStringLiteral("Can't find the help page %1").arg(url.toString()));
        return false;
    }
    QUrl source = QUrl::fromLocalFile(page);
    if (target.hasFragment()) source.setFragment(target.fragment());
    browser_->setSource(source);
    currentPage_ = page;
    UpdateTitle();
    return true;
}

QString THelpWindow::PageInsideHelp(const QString& path) const {
    const QString folder = QFileInfo(helpDir_).canonicalFilePath();
    const QFileInfo info(path);
    const QString file = info.canonicalFilePath();  // empty when missing; symbolic links resolved
    if (folder.isEmpty() || file.isEmpty() || !info.isFile()) return QString();
    return file.startsWith(folder + QLatin1Char('/')) ? file : QString();
}

void THelpWindow::ShowMessage(const QString& text) {
    // Topic and link texts may come from anywhere: shown as plain text, never as markup.
    browser_->setPlainText(text);
    currentPage_.clear();
    UpdateTitle();
}

void THelpWindow::UpdateTitle() {
    const QString title = browser_->documentTitle().trimmed();
    // The desktop adds the program's name ("Help - Contents — Karvel"), as to every window of it.
    setWindowTitle(title.isEmpty() || currentPage_.isEmpty() ? QStringLiteral("Help")
                                                             : QStringLiteral("Help - ") + title);
}

void THelpWindow::BringUp() {
    if (isMinimized()) showNormal();
    else show();
    raise();
    activateWindow();
}

}  // namespace karvel
